# The Linux installation and its Debian package (cpack -G DEB in the build folder): the run tree
# under /usr/lib/orvikvpn with /usr/bin/orvikvpn pointing at it, the desktop entry, the icon, the
# AppStream metainfo and the copyright file. The host finds the module and the core beside its own
# file, so the tree stays together as it is in the build folder.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(ORVIK_APP_ID com.orvik.orvikvpn)
set(ORVIK_INSTALL_DIR lib/orvikvpn)
set(packaging ${PROJECT_SOURCE_DIR}/packaging/linux)
set(generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS orvikvpn RUNTIME DESTINATION ${ORVIK_INSTALL_DIR})
install(TARGETS app LIBRARY DESTINATION ${ORVIK_INSTALL_DIR}/data/qml/OrvikVpn)
install(FILES ${ORVIK_QML_DIR}/OrvikVpn/qmldir DESTINATION ${ORVIK_INSTALL_DIR}/data/qml/OrvikVpn)
# On Linux the core is the adapter over Debian's v2ray; a real core put at xray/xray replaces it.
install(PROGRAMS $<TARGET_FILE:orvik_core_adapter_bin> DESTINATION ${ORVIK_INSTALL_DIR}/xray RENAME xray)
# Stripping in the package covers installed targets only; the renamed adapter is stripped here.
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ORVIK_INSTALL_DIR}/xray/xray\")")

file(MAKE_DIRECTORY ${generated})
file(CREATE_LINK ../lib/orvikvpn/orvikvpn ${generated}/orvikvpn SYMBOLIC)
install(FILES ${generated}/orvikvpn DESTINATION bin)
install(FILES ${packaging}/${ORVIK_APP_ID}.desktop DESTINATION share/applications)
# The desktop's icon at the size its folder names (app/assets/make_logo_png.py 256); the screens'
# logo is drawn larger.
install(FILES ${packaging}/${ORVIK_APP_ID}-256.png DESTINATION share/icons/hicolor/256x256/apps
        RENAME ${ORVIK_APP_ID}.png)
configure_file(${packaging}/${ORVIK_APP_ID}.metainfo.xml ${generated}/${ORVIK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${ORVIK_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${packaging}/copyright DESTINATION share/doc/orvikvpn)
configure_file(${packaging}/changelog ${generated}/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${generated}/changelog OUTPUT_FILE ${generated}/changelog.gz)
install(FILES ${generated}/changelog.gz DESTINATION share/doc/orvikvpn)
configure_file(${packaging}/orvikvpn.1 ${generated}/orvikvpn.1 @ONLY)
execute_process(COMMAND gzip -9nc ${generated}/orvikvpn.1 OUTPUT_FILE ${generated}/orvikvpn.1.gz)
install(FILES ${generated}/orvikvpn.1.gz DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvikvpn)
set(CPACK_PACKAGE_VERSION ${ORVIK_VERSION})
set(CPACK_PACKAGE_CONTACT "ORVIK VPN <support@orvik.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VPN client for Xray share links and subscriptions")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ORVIK VPN imports proxy servers as share links or subscription URLs, lets
you pick one and connects with one press. It runs the core as a child
process and points the desktop's system proxy (GNOME or KDE Plasma) at it;
disconnecting puts your own proxy settings back.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvik.example/")
# The libraries it links come from dpkg-shlibdeps; the QML modules and plugins it loads at run time
# and the core it runs are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "v2ray, qml6-module-qtquick, qml6-module-qtquick-controls, \
qml6-module-qtquick-templates, qml6-module-qtquick-shapes, qml6-module-qtquick-window, \
qml6-module-qtquick-layouts, qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, \
qml6-module-qtquick-dialogs, qml6-module-qt-labs-folderlistmodel")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-color-emoji, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)
