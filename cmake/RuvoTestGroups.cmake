# ruvo_discover_tests(<target> <prefix> <label>)
#
# Registers the cases of GoogleTest program <target> with CTest once it is built, like gtest_discover_tests, but
# runs them in groups of up to RUVO_TEST_GROUP cases a process (cmake/test_groups.py says how they are grouped and
# named); the cases named in cmake/test-cases-alone.txt run each in a process of its own.
find_program(RUVO_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
function(ruvo_discover_tests target prefix label)
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
    add_custom_command(TARGET ${target} POST_BUILD BYPRODUCTS ${base}_groups.cmake
        COMMAND ${RUVO_SYSTEM_PYTHON3} ${PROJECT_SOURCE_DIR}/cmake/test_groups.py
                --executable $<TARGET_FILE:${target}> --prefix ${prefix} --label ${label} --group ${RUVO_TEST_GROUP}
                --working-directory ${CMAKE_CURRENT_BINARY_DIR} --timeout 60
                --alone ${PROJECT_SOURCE_DIR}/cmake/test-cases-alone.txt --output ${base}_groups.cmake
        VERBATIM)
    # The listing is made after each link; a change of the grouping relinks so that it is made again.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/test_groups.py
                 ${PROJECT_SOURCE_DIR}/cmake/test-cases-alone.txt)
    file(WRITE ${base}_include.cmake
         "if(EXISTS \"${base}_groups.cmake\")\n"
         "  include(\"${base}_groups.cmake\")\n"
         "else()\n"
         "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()
