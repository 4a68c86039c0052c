list(APPEND KV_APP_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/command_line_info_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kv_app_test.cpp
)
