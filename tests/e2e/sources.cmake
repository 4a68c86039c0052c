# The built program started as a user would, on temporary lists and settings.
kv_add_widget_test(program_e2e_test ${CMAKE_CURRENT_LIST_DIR}/program_e2e_test.cpp)
# Unattended events of the built program started headless.
kv_add_widget_test(event_e2e_test ${CMAKE_CURRENT_LIST_DIR}/event_e2e_test.cpp)
