list(APPEND KV_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/file_clean_run_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_search_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mask_rules_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search_folder_tree_test.cpp
)
list(APPEND KV_CORE_WORKER_SUITES SearchFolderTreeWorker SearchFolderTreeWorkerOrderTest
     SearchFolderTreeWorkerSharedTest SearchFolderTreeProgramTest
     SearchFolderTreeTrashTest)
list(APPEND KV_CORE_WORKER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/search_folder_tree_test.cpp
)
