list(APPEND KV_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/command_line_info_test.cpp
)
kv_add_widget_test(recent_file_list_test ${CMAKE_CURRENT_LIST_DIR}/recent_file_list_test.cpp)
