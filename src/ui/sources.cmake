list(APPEND KV_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/qt_user_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kv_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_list_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/find_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/proc_msg_wnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clean_confirm_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clean_commands.cpp
)
