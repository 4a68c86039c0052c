list(APPEND KV_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/command_line_info_test.cpp
)
