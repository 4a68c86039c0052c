list(APPEND KV_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/about_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clean_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clean_confirm_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clean_history_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_source/event_source_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/find_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_chooser_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_list_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_contents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_lock_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kv_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_failure_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/clean_option_group.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/f_page_one.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/folder_property_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/set_options_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preferences_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview/preview_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview/preview_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/proc_msg_wnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/properties_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_user_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/radio_group_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recent_file_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/refresh_folder_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search/file_clean_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search/file_popup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search/file_type_look.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search/find_folder_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search/found_file_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search/listing_failures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search/search_animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shortcut/create_shortcut_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/space/space_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_meter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tray/event_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tray/event_property_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/worker/busy_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/worker/update_pacer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/worker/window_worker.cpp
)
# A build tree finds the help pages in the sources; an installed program in share/kelvane/help.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/help_contents.cpp PROPERTIES
  COMPILE_DEFINITIONS "KV_SOURCE_HELP_DIR=\"${CMAKE_SOURCE_DIR}/resources/help\"")
