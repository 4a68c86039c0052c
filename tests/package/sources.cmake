# The Debian package of this build tree, unpacked and checked (needs the program and the
# screenshot built, which the default build does).
add_test(NAME package_deb
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(package_deb PROPERTIES TIMEOUT 300)
