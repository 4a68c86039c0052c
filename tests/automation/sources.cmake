list(APPEND KV_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/command_line_builder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_runner_test.cpp
)
list(APPEND KV_CORE_WORKER_SUITES EventRunnerWorker EventRunnerWriteBackWorker)
list(APPEND KV_CORE_WORKER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/event_runner_test.cpp
)
