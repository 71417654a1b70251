# ruvo_library(<Name>
#   [INCLUDE_BASE <dir>]      folder that holds <Name>/ for #include <Name/...>; default: the parent folder
#   [LINKS <targets...>]      public dependencies
#   [PRIVATE_LINKS <targets...>]
#   [TEST_LINKS <targets...>] extra dependencies of the test executable
#   [TSAN]                    its tests also run under ThreadSanitizer
#   [STATIC])                 a static library (the program's own code) in place of a shared one
#
# Sources are every .cpp below the library folder outside Tests/; tests are every .cpp in Tests/ and build into
# <Name>Tests, registered with ctest under the prefix "<Name>.". Tests read their fixtures through RUVO_TEST_DIR.
function(ruvo_library name)
    cmake_parse_arguments(ARG "TSAN;STATIC" "INCLUDE_BASE" "LINKS;PRIVATE_LINKS;TEST_LINKS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT ARG_INCLUDE_BASE)
        get_filename_component(ARG_INCLUDE_BASE ${dir} DIRECTORY)
    endif()

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "^${dir}/Tests/")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.hpp)
    list(FILTER headers EXCLUDE REGEX "^${dir}/Tests/")

    set(kind SHARED)
    if(ARG_STATIC)
        set(kind STATIC)
    endif()
    if(sources)
        add_library(${name} ${kind} ${sources} ${headers})
        target_include_directories(${name} PUBLIC ${ARG_INCLUDE_BASE})
        target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE ${headers})
        target_include_directories(${name} INTERFACE ${ARG_INCLUDE_BASE})
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    endif()

    file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/Tests/*.cpp)
    if(NOT test_sources OR NOT RUVO_BUILD_TESTS)
        return()
    endif()
    if(RUVO_TSAN_ONLY AND NOT ARG_TSAN)
        return()
    endif()
    add_executable(${name}Tests ${test_sources})
    target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_TEST_LINKS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name}Tests PRIVATE RUVO_TEST_DIR="${dir}/Tests")
    # One label: a list here would be split into separate properties.
    set(label unit)
    if(ARG_TSAN)
        set(label tsan)
    endif()
    gtest_discover_tests(${name}Tests TEST_PREFIX "${name}." PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
    set_property(GLOBAL APPEND PROPERTY RUVO_TEST_TARGETS ${name}Tests)
endfunction()

# ruvo_benchmark(<name> <sources...> LINKS <targets...>)
function(ruvo_benchmark name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    if(NOT RUVO_BUILD_BENCH)
        return()
    endif()
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# ruvo_embed_resources(<target> FOLDER <dir> NAMESPACE <C++ namespace> FUNCTION <name>)
#
# Compiles every file below <dir> into <target>: the generated source defines
#     std::span<const Platform::Foundation::EmbeddedResource> <namespace>::<name>();
# the files by their paths relative to <dir>, sorted, with their bytes. The target declares that function and
# wraps it in a `Platform::Foundation::EmbeddedResources`. Adding, removing or changing a file rebuilds the set; a
# missing folder gives an empty set.
function(ruvo_embed_resources target)
    cmake_parse_arguments(ARG "" "FOLDER;NAMESPACE;FUNCTION" "" ${ARGN})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARG_FOLDER}/*)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${ARG_FUNCTION}.cpp)
    # Rewritten only when the list changes, so that a removed file also rebuilds the set.
    file(CONFIGURE OUTPUT ${output}.files CONTENT "${files}")
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${ARG_FOLDER} -DOUTPUT=${output} -DNAMESPACE=${ARG_NAMESPACE}
                -DFUNCTION=${ARG_FUNCTION} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
        DEPENDS ${files} ${output}.files ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
        COMMENT "Embedding the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    target_link_libraries(${target} PRIVATE PlatformFoundation)
endfunction()
