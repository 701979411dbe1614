# What the client ships and runs, with the texts of their licences, bundled into the app library
# (qrc:/OrvikVpn/licenses/) for the licences page and its browser. One row per component:
#
#   orvik_license(<id> <name> <licence> <role> <text files>...)
#
# role: "main" (also in the licences page's list of main components), "other", or "toolkit" (the
# licence the user-interface toolkit is distributed under, shown in full on the licences page).
# The text files are joined in order: Debian's copyright file of the installed package, then the
# full text of the licence it points to when that is not inside the file.
set(doc /usr/share/doc)
set(common /usr/share/common-licenses)
set(here ${CMAKE_CURRENT_LIST_DIR})

orvik_license(qt-base "Qt ${Qt6_VERSION}: Core, GUI, Network, D-Bus" "LGPL-3.0" main ${doc}/libqt6core6/copyright)
orvik_license(qt-declarative "Qt ${Qt6_VERSION}: QML, Quick, Quick Controls, Shapes" "LGPL-3.0" main
  ${doc}/libqt6quick6/copyright)
orvik_license(qt-svg "Qt ${Qt6_VERSION}: SVG" "LGPL-3.0" main ${doc}/libqt6svg6/copyright)
orvik_license(qt-translations "Qt ${Qt6_VERSION}: translations" "LGPL-3.0" other
  ${doc}/qt6-translations-l10n/copyright)
orvik_license(qcoro "QCoro ${QCoro6_VERSION}" "MIT" main ${doc}/libqcoro6core0/copyright)
orvik_license(nlohmann-json "JSON for Modern C++ (nlohmann-json) ${nlohmann_json_VERSION}" "MIT" main
  ${doc}/nlohmann-json3-dev/copyright)
orvik_license(zlib "zlib ${ZLIB_VERSION_STRING}" "Zlib" main ${doc}/zlib1g/copyright)
orvik_license(xray-core "Xray core" "MPL-2.0" main ${here}/xray_core.txt ${common}/MPL-2.0)
# On Linux the client runs Debian's v2ray through its own core adapter: a main component there.
if(UNIX AND NOT APPLE)
  set(v2ray_role main)
else()
  set(v2ray_role other)
endif()
orvik_license(v2ray "V2Ray: the core on Linux, through the client's adapter" "MIT" ${v2ray_role}
  ${doc}/v2ray/copyright)
# The sans faces of the screens and the Burmese ones, and the serif face of the splash screen.
orvik_license(noto-fonts "Noto Sans and Noto Serif fonts" "OFL-1.1" main ${doc}/fonts-noto-core/copyright)
orvik_license(noto-emoji "Noto Color Emoji" "OFL-1.1, Apache-2.0" other ${doc}/fonts-noto-color-emoji/copyright
  ${common}/Apache-2.0)
orvik_license(zxing-cpp "zxing-cpp ${ZXing_VERSION}: reads QR codes" "Apache-2.0" main ${doc}/libzxing2/copyright
  ${doc}/libzxing2/NOTICE ${common}/Apache-2.0)
orvik_license(qrencode "libqrencode ${QRENCODE_VERSION}: draws QR codes" "LGPL-2.1-or-later" main
  ${doc}/libqrencode4/copyright ${common}/LGPL-2.1)
orvik_license(orvik-assets "ORVIK VPN icons and images" "ORVIK VPN's own work" main
  ${PROJECT_SOURCE_DIR}/app/assets/LICENSES.md)
orvik_license(lgpl-3 "GNU Lesser General Public License, version 3" "LGPL-3.0" toolkit ${common}/LGPL-3
  ${common}/GPL-3)
