# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-x86-64), with the
# posix thread model that Qt 6 needs; the Qt-free check of the host's Windows code uses it too.
#
# ORVIK_MINGW_SDK names an unpacked Windows SDK (Qt for MinGW and the client's libraries, with their
# own toolchain.cmake beside qt6/ and deps/); its prefixes are then searched as well. It is kept in
# the environment so that CMake's compiler checks, which read this file again, see it too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(ORVIK_MINGW_SDK)
  set(ENV{ORVIK_MINGW_SDK} "${ORVIK_MINGW_SDK}")
endif()
if(DEFINED ENV{ORVIK_MINGW_SDK} AND NOT "$ENV{ORVIK_MINGW_SDK}" STREQUAL "")
  set(_orvik_sdk "$ENV{ORVIK_MINGW_SDK}")
  list(APPEND CMAKE_FIND_ROOT_PATH "${_orvik_sdk}/qt6" "${_orvik_sdk}/deps")
  set(CMAKE_PREFIX_PATH "${_orvik_sdk}/qt6" "${_orvik_sdk}/deps")
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  # pkg-config finds the SDK's libraries (libqrencode) and MinGW's, never the host's.
  set(ENV{PKG_CONFIG_LIBDIR} "${_orvik_sdk}/deps/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
