list(APPEND KV_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/case_fold_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_delete_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_listing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_stack_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/launcher_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_order_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_folder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_error_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_folder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regular_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/safe_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_error_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trash_interop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_timer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/volumes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wall_clock_test.cpp
)
list(APPEND KV_CORE_WORKER_SUITES FolderListingWorker)
list(APPEND KV_CORE_WORKER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/folder_listing_test.cpp
)
