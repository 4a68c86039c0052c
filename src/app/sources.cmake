list(APPEND KV_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/command_line_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_type_registration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kv_app.cpp
)
