# One line per window test: kv_add_widget_test(<name> ${CMAKE_CURRENT_LIST_DIR}/<file>.cpp)
