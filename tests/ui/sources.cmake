# One line per window test: kv_add_widget_test(<name> ${CMAKE_CURRENT_LIST_DIR}/<file>.cpp)
# (support/temp_tree.cpp comes with each through kv_widget_test_support).
kv_add_widget_test(folder_option_dialogs_test ${CMAKE_CURRENT_LIST_DIR}/folder_option_dialogs_test.cpp)
kv_add_widget_test(proc_msg_wnd_test ${CMAKE_CURRENT_LIST_DIR}/proc_msg_wnd_test.cpp)
# The progress window's activation once more on a real X display: offscreen activates
# every window it shows.
add_test(NAME proc_msg_wnd_x11_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/with_tray.sh $<TARGET_FILE:proc_msg_wnd_test>
         KeysWorkTheButtonOfTheActiveWindow)
set_tests_properties(proc_msg_wnd_x11_test PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 120)
# Its icons on a screen at scale 2.
add_test(NAME proc_msg_wnd_scale2_test COMMAND proc_msg_wnd_test IconsFollowThePixelRatio)
set_tests_properties(proc_msg_wnd_scale2_test PROPERTIES ENVIRONMENT "${KV_TEST_ENV};QT_SCALE_FACTOR=2" TIMEOUT 60)
kv_add_widget_test(clean_confirm_dlg_test ${CMAKE_CURRENT_LIST_DIR}/clean_confirm_dlg_test.cpp)
kv_add_widget_test(clean_history_dlg_test ${CMAKE_CURRENT_LIST_DIR}/clean_history_dlg_test.cpp)
kv_add_widget_test(clean_commands_test WORKERS ${CMAKE_CURRENT_LIST_DIR}/clean_commands_test.cpp)
kv_add_widget_test(folder_commands_test ${CMAKE_CURRENT_LIST_DIR}/folder_commands_test.cpp)
# The file commands over the document, with the main window that shows it.
kv_add_widget_test(file_commands_test ${CMAKE_CURRENT_LIST_DIR}/file_commands_test.cpp)
kv_add_widget_test(kv_view_test ${CMAKE_CURRENT_LIST_DIR}/kv_view_test.cpp)
kv_add_widget_test(folder_list_model_test ${CMAKE_CURRENT_LIST_DIR}/folder_list_model_test.cpp)
# The key-lock panes once more on a real X display, whose keyboard tells the locks.
add_test(NAME kv_view_x11_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/with_tray.sh $<TARGET_FILE:kv_view_test> keyLockPanes)
set_tests_properties(kv_view_x11_test PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 120)
kv_add_widget_test(recent_file_list_test ${CMAKE_CURRENT_LIST_DIR}/recent_file_list_test.cpp)
kv_add_widget_test(file_clean_dlg_test WORKERS ${CMAKE_CURRENT_LIST_DIR}/search/file_clean_dlg_test.cpp)
kv_add_widget_test(find_folder_dlg_test WORKERS ${CMAKE_CURRENT_LIST_DIR}/search/find_folder_dlg_test.cpp)
kv_add_widget_test(window_run_test WORKERS ${CMAKE_CURRENT_LIST_DIR}/worker/window_run_test.cpp)
# The tray needs a real notification area: the test runs on Xvfb beside trayer.
kv_widget_test_executable(event_frame_test kv_widget_test_support ${CMAKE_CURRENT_LIST_DIR}/event_frame_test.cpp)
add_test(NAME event_frame_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/with_tray.sh $<TARGET_FILE:event_frame_test>)
set_tests_properties(event_frame_test PROPERTIES TIMEOUT 300)
# The frame under a StatusNotifierItem host and a notification service, on a session bus of
# its own and an X display without an X11 notification area.
kv_widget_test_executable(desktop_bus_test kv_widget_test_support ${CMAKE_CURRENT_LIST_DIR}/desktop_bus_test.cpp)
add_test(NAME desktop_bus_test COMMAND dbus-run-session -- xvfb-run -a -s "-screen 0 1024x768x24"
         env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 KV_PROGRAM=$<TARGET_FILE:kelvane> $<TARGET_FILE:desktop_bus_test>)
set_tests_properties(desktop_bus_test PROPERTIES TIMEOUT 120)
kv_add_widget_test(create_shortcut_dlg_test ${CMAKE_CURRENT_LIST_DIR}/create_shortcut_dlg_test.cpp)
kv_add_widget_test(event_property_sheet_test ${CMAKE_CURRENT_LIST_DIR}/event_property_sheet_test.cpp)
# The sheet in German needs the program's translations, built with it.
target_compile_definitions(event_property_sheet_test PRIVATE KV_TRANSLATIONS_DIR="${CMAKE_BINARY_DIR}/translations")
add_dependencies(event_property_sheet_test kelvane_lrelease)
# The windows once more on a screen of 640x450 (1280x900 at scale 2).
add_test(NAME small_screen_test COMMAND file_clean_dlg_test StaysWithinTheScreen)
add_test(NAME small_screen_main_window_test COMMAND kv_view_test mainWindowStaysWithinTheScreen)
set_tests_properties(small_screen_test small_screen_main_window_test PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/small_screen.json;LC_ALL=C.UTF-8" TIMEOUT 60)
# Every window walked through QAccessible: no input without a name.
kv_add_widget_test(accessibility_test ${CMAKE_CURRENT_LIST_DIR}/accessibility_test.cpp)
kv_add_widget_test(preview_dlg_test WORKERS ${CMAKE_CURRENT_LIST_DIR}/preview_dlg_test.cpp)
kv_add_widget_test(space_dlg_test WORKERS ${CMAKE_CURRENT_LIST_DIR}/space_dlg_test.cpp)
# Every dialog once under weston's headless Wayland compositor.
kv_widget_test_executable(wayland_dialogs_test kv_widget_test_support ${CMAKE_CURRENT_LIST_DIR}/wayland_dialogs_test.cpp)
add_test(NAME wayland_dialogs_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/with_weston.sh $<TARGET_FILE:wayland_dialogs_test>)
set_tests_properties(wayland_dialogs_test PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 180)
# Every window walked with Tab and Shift+Tab: no trap, every control, the window's order.
kv_add_widget_test(tab_order_test ${CMAKE_CURRENT_LIST_DIR}/tab_order_test.cpp)
# The menus' keys in English and German, and F1; the German windows' texts uncut.
kv_add_widget_test(menu_keys_test ${CMAKE_CURRENT_LIST_DIR}/menu_keys_test.cpp)
kv_add_widget_test(german_layout_test ${CMAKE_CURRENT_LIST_DIR}/german_layout_test.cpp)
foreach(t menu_keys_test german_layout_test)
  target_compile_definitions(${t} PRIVATE KV_TRANSLATIONS_DIR="${CMAKE_BINARY_DIR}/translations")
  add_dependencies(${t} kelvane_lrelease)
endforeach()
