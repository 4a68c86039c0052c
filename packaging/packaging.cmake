# What an installed Kelvane brings beside its program: help pages, launcher, icon, MIME
# type, AppStream metadata with a screenshot, manual page; and the Debian package of it.
include(GNUInstallDirs)

# One reverse-DNS id names the launcher and the AppStream component.
set(KV_APP_ID com.quenstra.Kelvane)
set(KV_HOMEPAGE "https://kelvane.invalid" CACHE STRING "Home page; the software centre loads the screenshot from <homepage>/screenshots/")

# The screenshot is rendered from the built window, so it never shows an older one.
add_executable(kelvane_screenshot ${CMAKE_CURRENT_LIST_DIR}/screenshot.cpp)
target_link_libraries(kelvane_screenshot PRIVATE kvui)
set(KV_SCREENSHOT ${CMAKE_BINARY_DIR}/packaging/main_window.png)
add_custom_command(OUTPUT ${KV_SCREENSHOT}
  COMMAND kelvane_screenshot ${KV_SCREENSHOT}
  DEPENDS kelvane_screenshot
  COMMENT "Rendering the main window for the AppStream screenshot")

# Debian keeps manual pages compressed.
set(KV_MANPAGE ${CMAKE_BINARY_DIR}/packaging/kelvane.1.gz)
add_custom_command(OUTPUT ${KV_MANPAGE}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/man/kelvane.1 > ${KV_MANPAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/man/kelvane.1)
add_custom_target(kv_install_extras ALL DEPENDS ${KV_SCREENSHOT} ${KV_MANPAGE})

string(TIMESTAMP KV_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${KV_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${KV_APP_ID}.metainfo.xml @ONLY)

install(TARGETS kelvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvane/help)
install(FILES ${KV_SCREENSHOT} DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvane/screenshots)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/kelvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The icons of the launchers "Create shortcut" writes, one per event kind.
foreach(kind folder file wait)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/event_${kind}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME kelvane-event-${kind}.svg)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/${KV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/kelvane-kvl.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${KV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KV_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR Quenstra)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "folder cleaner for the desktop")
set(CPACK_PACKAGE_DESCRIPTION "Kelvane cleans registered folders of unwanted files, each folder\nwith its own rules, into the trash or for good, from its window or\nunattended from cron and systemd timers.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kelvane developers <dev@kelvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KV_HOMEPAGE})
# Libraries come from the binary; Qt's plugins (windowing, SVG icons) are loaded at run time,
# so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
