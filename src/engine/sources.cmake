list(APPEND KV_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/age_guard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clean_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_clean.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space_charts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space_now.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space_recorder.cpp
)
