list(APPEND KV_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/user_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line_info.cpp
)
list(APPEND KV_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/kv_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recent_file_list.cpp
)
# A build tree finds the help pages in the sources; an installed program in share/kelvane/help.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/kv_app.cpp PROPERTIES
  COMPILE_DEFINITIONS "KV_SOURCE_HELP_DIR=\"${CMAKE_SOURCE_DIR}/resources/help\"")
