list(APPEND KV_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/command_line_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_kind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_log.cpp
)
