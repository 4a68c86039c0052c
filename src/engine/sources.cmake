list(APPEND KV_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/clean_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection_rules.cpp
)
