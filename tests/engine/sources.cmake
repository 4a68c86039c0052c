list(APPEND KV_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/age_guard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clean_run_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_record_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_folder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection_rules_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space_test.cpp
)
list(APPEND KV_CORE_WORKER_SUITES CleanRunWorker RunRecord RunRecordConflict RunRecordWorker ScanFolderWorker)
list(APPEND KV_CORE_WORKER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/clean_run_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_record_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_folder_test.cpp
)
