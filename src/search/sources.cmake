list(APPEND KV_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/file_clean_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mask_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search_folder_tree.cpp
)
