list(APPEND KV_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/system_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_order.cpp
  ${CMAKE_CURRENT_LIST_DIR}/volumes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_stack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_read_ahead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_delete.cpp
  ${CMAKE_CURRENT_LIST_DIR}/launcher_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/safe_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/case_fold.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/c_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trash_cache.cpp
)
