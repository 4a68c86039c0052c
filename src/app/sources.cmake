list(APPEND KV_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/command_line_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kv_app.cpp
)
