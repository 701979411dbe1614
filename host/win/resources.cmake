# Renders the executable's resource script: the version of the build with its build number
# ("1.0.0+1", and 1,0,0,1 for the numeric fields).
set(ORVIK_BUILD_NUMBER "1" CACHE STRING "Build number after the version (1.0.0+<number>)")

function(orvik_host_resources out_var version)
  set(ORVIK_HOST_WIN_DIR ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  string(REPLACE "." "," ORVIK_VERSION_COMMAS "${version},${ORVIK_BUILD_NUMBER}")
  set(ORVIK_VERSION_TEXT "${version}+${ORVIK_BUILD_NUMBER}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/orvikvpn.rc)
  configure_file(${ORVIK_HOST_WIN_DIR}/orvikvpn.rc.in ${rc} @ONLY)
  set(${out_var} ${rc} PARENT_SCOPE)
endfunction()
