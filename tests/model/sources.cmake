list(APPEND KV_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/folder_data_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_list_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_list_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kv_archive_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kv_date_time_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_refresh_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space_stats_test.cpp
)
