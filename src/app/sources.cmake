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
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/kelvane.svg DESTINATION share/icons/hicolor/scalable/apps)
# The million-folder benchmark (bench/list_load.sh) drives the real document and windows.
add_executable(list_load_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/list_load.cpp)
target_link_libraries(list_load_bench PRIVATE kvui)
set_target_properties(list_load_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
