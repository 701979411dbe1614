# Lints the QML module with the compiler's warnings on and fails when a binding or function cannot
# be compiled ahead of time because it reads a property of an untyped value ("Cannot load property
# … from QVariant") or has no type annotations. Run by the module's strict lint target:
#   cmake -DQMLLINT=<qmllint> -DARGS=<a|b|…> -DFILES=<a|b|…> -DEXEMPT=<a|b|…> -P QmlStrictLint.cmake
# in the module's source folder; ARGS are the import and resource options, FILES the module's QML
# files and EXEMPT those whose findings are reported but do not fail, as paths relative to it.
cmake_minimum_required(VERSION 3.21)

string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" exempt "${EXEMPT}")

execute_process(
  COMMAND "${QMLLINT}" --bare --compiler warning ${args} ${files}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
string(REPLACE "\n" ";" lines "${out}\n${err}")

set(failing 0)
set(exempted 0)
set(total 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^Warning: ([^:]+):[0-9]+:[0-9]+: ")
    continue()
  endif()
  math(EXPR total "${total} + 1")
  set(file "${CMAKE_MATCH_1}")
  if(NOT line MATCHES "Cannot load property [^ ]+ from QVariant" AND NOT line MATCHES "without type annotation")
    continue()
  endif()
  if(file IN_LIST exempt)
    math(EXPR exempted "${exempted} + 1")
  else()
    math(EXPR failing "${failing} + 1")
    message("${line}")
  endif()
endforeach()

message(STATUS "qmllint --compiler warning: ${total} warnings; untyped reads and parameters: ${failing} "
               "failing, ${exempted} in exempt files")
if(failing GREATER 0)
  message(FATAL_ERROR "QML reads a property of an untyped value or declares an untyped function: "
                      "give it a type (see the lines above)")
endif()
