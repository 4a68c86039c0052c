# The built program started as a user would, on temporary lists and settings.
kv_add_widget_test(program_e2e_test ${CMAKE_CURRENT_LIST_DIR}/program_e2e_test.cpp)
# Unattended events of the built program started headless.
kv_add_widget_test(event_e2e_test ${CMAKE_CURRENT_LIST_DIR}/event_e2e_test.cpp)
# The built program under weston's headless Wayland compositor.
add_test(NAME wayland_e2e_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/wayland_e2e.sh $<TARGET_FILE:kelvane>)
set_tests_properties(wayland_e2e_test PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 120)
# The options for timers (--dry-run, --report, --history, --restore) of the built program.
kv_add_widget_test(timers_e2e_test ${CMAKE_CURRENT_LIST_DIR}/timers_e2e_test.cpp)
