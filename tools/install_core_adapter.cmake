# cmake -DADAPTER=<built adapter> -DCORE=<run tree>/xray/xray -P install_core_adapter.cmake
# A real core put there by the user is never replaced; only a copy of this adapter is.
if(IS_SYMLINK "${CORE}")
  return()
endif()
if(EXISTS "${CORE}")
  file(STRINGS "${CORE}" ours REGEX "ORVIK-LINUX-CORE-ADAPTER" LIMIT_COUNT 1)
  if(NOT ours)
    return()
  endif()
endif()
get_filename_component(dir "${CORE}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(COPY_FILE "${ADAPTER}" "${CORE}" ONLY_IF_DIFFERENT)
