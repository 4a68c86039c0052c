list(APPEND KV_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/folder_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_list_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kv_archive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kv_date_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kv_doc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_refresh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space_stats.cpp
)
