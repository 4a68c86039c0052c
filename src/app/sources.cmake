list(APPEND KV_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/user_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line_info.cpp
)
list(APPEND KV_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/kv_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_dlg.cpp
)
