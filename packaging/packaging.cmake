# What an installed Kelvane brings beside its program: help pages, launcher, icon, MIME
# type, AppStream metadata with a screenshot, manual page; and the Debian package of it.
include(GNUInstallDirs)

# One reverse-DNS id names the launcher and the AppStream component.
set(KV_APP_ID com.quenstra.Kelvane)
set(KV_HOMEPAGE_URL "" CACHE STRING "Home page, if the project has one; the software centre loads the screenshot from <homepage>/screenshots/")

# The shipped program is built with Debian's hardening flags (fortify, stack protector, relro,
# bind-now) and the two Debian's next release adds (stack clash protection and control-flow
# protection); the build type keeps its own optimisation and debug flags, and the sanitizer
# builds of the tests stay without them (fortified calls hide faults from ASan).
# --as-needed keeps libraries the program never calls (libGLX, libOpenGL) out of its needs.
option(KV_HARDENING "Build the program with Debian's hardening flags" ON)
find_program(KV_DPKG_BUILDFLAGS dpkg-buildflags)
if(KV_HARDENING AND KV_DPKG_BUILDFLAGS)
  set(kv_hardening_compile)
  set(kv_hardening_link)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${KV_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-g$|^-O[0-9s]?$|^-ffile-prefix-map=")
    if(kind STREQUAL LDFLAGS)
      list(APPEND kv_hardening_link ${flags})
    else()
      list(APPEND kv_hardening_compile ${flags})
    endif()
  endforeach()
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "KV_HAS${flag}" kv_has_flag)
    check_cxx_compiler_flag(${flag} ${kv_has_flag})
    if(${kv_has_flag} AND NOT flag IN_LIST kv_hardening_compile)
      list(APPEND kv_hardening_compile ${flag})
    endif()
  endforeach()
  foreach(target kvcore kvui kvapp kelvane)
    target_compile_options(${target} PRIVATE ${kv_hardening_compile})
  endforeach()
  target_link_options(kelvane PRIVATE ${kv_hardening_link} -Wl,--as-needed)
endif()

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

# The release date is the date of the newest entry of the package's changelog, so every
# build of one release describes it alike.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog kv_trailer REGEX "^ -- ")
list(GET kv_trailer 0 kv_trailer)
string(REGEX MATCH "([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])" kv_trailer "${kv_trailer}")
set(kv_day ${CMAKE_MATCH_1})
set(kv_year ${CMAKE_MATCH_3})
set(kv_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND kv_months ${CMAKE_MATCH_2} kv_month)
math(EXPR kv_month "${kv_month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" kv_month ${kv_month})
string(REGEX REPLACE "^([0-9])$" "0\\1" kv_day ${kv_day})
set(KV_RELEASE_DATE ${kv_year}-${kv_month}-${kv_day})
# The release's description is the newest changelog entry's items, one list item each.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog kv_lines)
set(kv_items)
set(kv_item)
foreach(line IN LISTS kv_lines)
  if(line MATCHES "^ -- ")
    break()
  elseif(line MATCHES "^  \\* (.*)$")
    list(APPEND kv_items "${kv_item}")
    set(kv_item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    +(.*)$")
    string(APPEND kv_item " ${CMAKE_MATCH_1}")
  endif()
endforeach()
list(APPEND kv_items "${kv_item}")
set(KV_RELEASE_ITEMS "")
foreach(item IN LISTS kv_items)
  if(item)
    string(REPLACE "&" "&amp;" item "${item}")
    string(REPLACE "<" "&lt;" item "${item}")
    string(APPEND KV_RELEASE_ITEMS "            <li>${item}</li>\n")
  endif()
endforeach()
# Web addresses only where the project has a home page: the software centre has no other
# place to load the screenshot from.
set(KV_METAINFO_WEB "")
if(KV_HOMEPAGE_URL)
  set(KV_METAINFO_WEB "  <url type=\"homepage\">${KV_HOMEPAGE_URL}</url>
  <screenshots>
    <screenshot type=\"default\">
      <caption>The main window with a folder list</caption>
      <image type=\"source\">${KV_HOMEPAGE_URL}/screenshots/main_window.png</image>
    </screenshot>
  </screenshots>
")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/${KV_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${KV_APP_ID}.metainfo.xml @ONLY)

install(TARGETS kelvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvane/help)
install(FILES ${KV_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvane/translations)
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
# Debian's copyright file and, for this native package, its changelog.
set(KV_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${KV_CHANGELOG}
  COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${KV_CHANGELOG}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
add_custom_target(kv_package_docs ALL DEPENDS ${KV_CHANGELOG})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${KV_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvane)

set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR Quenstra)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "folder cleaner for the desktop")
set(CPACK_PACKAGE_DESCRIPTION "Kelvane cleans registered folders of unwanted files, each folder\nwith its own rules, into the trash or for good, from its window or\nunattended from cron and systemd timers.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kelvane developers <dev@kelvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
if(KV_HOMEPAGE_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KV_HOMEPAGE_URL})
endif()
# Libraries come from the binary (Qt Charts' libqt6charts6 for the Space window among them); the SVG icon plugin is loaded at run time, so no library
# dependency names it (the X11 windowing plugin comes with libqt6gui6, Wayland's is
# qt6-wayland).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# Qt's own translations give the standard buttons (OK, Cancel, Yes, No) the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland, qt6-translations-l10n")
include(CPack)
