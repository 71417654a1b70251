# Whether <file>, or a test header it includes (and so on), names RUVO_TEST_DIR. Test headers are those included by
# a quoted path, or by a library path through a Tests/ or Testing/ folder; no other header reads the test folder.
function(ruvo_reads_test_dir file result)
    set(bases ${PROJECT_SOURCE_DIR})
    foreach(component IN LISTS RUVO_COMPONENTS)
        get_filename_component(base ${PROJECT_SOURCE_DIR}/${component} DIRECTORY)
        list(APPEND bases ${base})
    endforeach()
    list(REMOVE_DUPLICATES bases)
    set(found FALSE)
    set(pending ${file})
    set(seen "")
    while(pending AND NOT found)
        list(POP_FRONT pending current)
        if(current IN_LIST seen OR NOT EXISTS ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        file(STRINGS ${current} lines REGEX "RUVO_TEST_DIR|^#include [\"<]")
        get_filename_component(folder ${current} DIRECTORY)
        foreach(line IN LISTS lines)
            if(line MATCHES "RUVO_TEST_DIR")
                set(found TRUE)
                break()
            elseif(line MATCHES "^#include \"([^\"]+)\"")
                get_filename_component(included ${CMAKE_MATCH_1} ABSOLUTE BASE_DIR ${folder})
                list(APPEND pending ${included})
            elseif(line MATCHES "^#include <([^>]*/Test(s|ing)/[^>]+)>")
                set(path ${CMAKE_MATCH_1})
                foreach(base IN LISTS bases)
                    if(EXISTS ${base}/${path})
                        list(APPEND pending ${base}/${path})
                    endif()
                endforeach()
            endif()
        endforeach()
    endwhile()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# Sources that never share a unit with others: each defines a file-local name that another source of its target
# defines too, has compile definitions of its own, or otherwise reads differently beside it.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unbatched-tests.txt RUVO_UNBATCHED_TESTS REGEX "^[^#]")
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unbatched-sources.txt RUVO_UNBATCHED_SOURCES REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/unbatched-tests.txt
             ${CMAKE_CURRENT_LIST_DIR}/unbatched-sources.txt)

# ruvo_write_units(<target> <kind> <pool> <candidates> <size> <sources...>)
#
# Compiles <sources> of <target> in units of about <size> sources each: a source is often small beside the headers
# it includes, so one unit of several parses those headers and their templates once instead of once per source.
# <candidates> counts the sources of the pool before any were taken out to compile alone, so that taking one out
# moves no other. A source's unit is chosen by a hash of its path, so adding or removing one source changes only its
# own unit, and the other units stay in the compiler cache. The generated unit includes its sources by paths
# relative to itself, which a fresh clone shares. The units' paths are added to the global property
# RUVO_<kind>_UNITS (the listing scripts/check-units.py reads) and to <pool>_units in the caller's scope.
function(ruvo_write_units target kind pool candidates size)
    set(written "")
    if(NOT ARGN)
        set(${pool}_units "" PARENT_SCOPE)
        return()
    endif()
    set(units_folder ${CMAKE_CURRENT_BINARY_DIR}/${target}Units)
    math(EXPR units "(${candidates} + ${size} - 1) / ${size}")
    set(members "")
    foreach(source IN LISTS ARGN)
        file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
        string(SHA1 hash ${path})
        string(SUBSTRING ${hash} 0 6 hash)
        math(EXPR unit "0x${hash} % ${units}")
        list(APPEND members_${unit} ${source})
        list(APPEND members ${unit})
    endforeach()
    list(REMOVE_DUPLICATES members)
    set(description "library sources")
    if(kind STREQUAL "TEST")
        set(description "test sources")
    endif()
    foreach(unit IN LISTS members)
        set(in_unit ${members_${unit}})
        unset(members_${unit})
        list(LENGTH in_unit length)
        if(length EQUAL 1)
            target_sources(${target} PRIVATE ${in_unit})
            continue()
        endif()
        set(output ${units_folder}/${pool}-${unit}.cpp)
        set(content "// Generated: ${description} compiled as one unit.\n")
        foreach(source IN LISTS in_unit)
            file(RELATIVE_PATH included ${units_folder} ${source})
            string(APPEND content "#include \"${included}\"\n")
        endforeach()
        file(CONFIGURE OUTPUT ${output} CONTENT "${content}")
        set_property(GLOBAL APPEND PROPERTY RUVO_${kind}_UNITS ${output})
        # Listed but not compiled on their own, so that tools still see them as the target's sources.
        set_property(SOURCE ${in_unit} TARGET_DIRECTORY ${target} PROPERTY HEADER_FILE_ONLY ON)
        target_sources(${target} PRIVATE ${output} ${in_unit})
        if(kind STREQUAL "SOURCE")
            # A source's file name (a log line's source tag) reads as when it compiles alone. ccache rewrites the
            # paths below the checkout relative to the build folder, and so do these, so that clones share them.
            file(RELATIVE_PATH unit_folder ${CMAKE_BINARY_DIR} ${units_folder})
            file(RELATIVE_PATH up ${units_folder} ${PROJECT_SOURCE_DIR})
            file(RELATIVE_PATH root ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
            string(REGEX REPLACE "([^/])$" "\\1/" up ${up})
            if(root)
                string(REGEX REPLACE "([^/])$" "\\1/" root ${root})
            endif()
            # GCC warns of a class whose member has a file-local type only outside the main file, as in a unit.
            set_property(SOURCE ${output} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                         -fmacro-prefix-map=${unit_folder}/${up}=${root}
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        endif()
        list(APPEND written ${output})
    endforeach()
    set(${pool}_units ${written} PARENT_SCOPE)
endfunction()

# ruvo_library_sources(<target> <sources...>)
#
# Adds a library's sources to <target> in units of about RUVO_SOURCE_BATCH sources (see ruvo_write_units). Those
# listed in cmake/unbatched-sources.txt, those with compile definitions or options of their own, and those that
# include a moc output of their own (AUTOMOC reads the include in the source itself) compile alone.
function(ruvo_library_sources target)
    set(size ${RUVO_SOURCE_BATCH})
    set(alone "")
    set(batched "")
    set(candidates 0)
    foreach(source IN LISTS ARGN)
        math(EXPR candidates "${candidates} + 1")
        file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
        get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
        get_source_file_property(options ${source} COMPILE_OPTIONS)
        set(own_moc FALSE)
        if(path MATCHES "/Widgets/")
            file(STRINGS ${source} moc_includes
                 REGEX "^#include [\"<]([^\">]*/)?(moc_[^\">]*\\.cpp|[^\">]*\\.moc)[\">]")
            if(moc_includes)
                set(own_moc TRUE)
            endif()
        endif()
        if(size LESS 2 OR path IN_LIST RUVO_UNBATCHED_SOURCES OR definitions OR options OR own_moc)
            list(APPEND alone ${source})
        else()
            list(APPEND batched ${source})
        endif()
    endforeach()
    target_sources(${target} PRIVATE ${alone})
    ruvo_write_units(${target} SOURCE sources ${candidates} ${size} ${batched})
endfunction()

# ruvo_test_sources(<target> <test folder> <sources...>)
#
# Adds a test program's sources to <target>, compiling them in units of about RUVO_TEST_BATCH sources each (see
# ruvo_write_units). RUVO_TEST_DIR, the test folder's absolute path, is given only to the sources that read it (see
# ruvo_reads_test_dir) and their units: the path differs between checkouts, so every other test source compiles
# alike in each clone and hits the compiler cache.
function(ruvo_test_sources target folder)
    set(size ${RUVO_TEST_BATCH})
    set(alone "")
    set(plain "")
    set(reading "")
    set(plain_candidates 0)
    set(reading_candidates 0)
    foreach(source IN LISTS ARGN)
        file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
        ruvo_reads_test_dir(${source} reads)
        if(reads)
            set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS
                         RUVO_TEST_DIR="${folder}")
        endif()
        # The number of units counts the listed sources too, so that listing one moves no other.
        set(pool plain)
        if(reads)
            set(pool reading)
        endif()
        math(EXPR ${pool}_candidates "${${pool}_candidates} + 1")
        if(size LESS 2 OR path IN_LIST RUVO_UNBATCHED_TESTS)
            list(APPEND alone ${source})
        else()
            list(APPEND ${pool} ${source})
        endif()
    endforeach()
    target_sources(${target} PRIVATE ${alone})
    ruvo_write_units(${target} TEST plain ${plain_candidates} ${size} ${plain})
    ruvo_write_units(${target} TEST reading ${reading_candidates} ${size} ${reading})
    if(reading_units)
        set_property(SOURCE ${reading_units} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS
                     RUVO_TEST_DIR="${folder}")
    endif()
endfunction()

# ruvo_library(<Name>
#   [INCLUDE_BASE <dir>]      folder that holds <Name>/ for #include <Name/...>; default: the parent folder
#   [LINKS <targets...>]      public dependencies
#   [PRIVATE_LINKS <targets...>]
#   [TEST_LINKS <targets...>] extra dependencies of the test executable
#   [TSAN]                    its tests also run under ThreadSanitizer
#   [STATIC]                  a static library (the program's own code) in place of a shared one
#   [WIDGETS]                 its Widgets/ folders hold a Qt side (below)
#   [WIDGETS_LINKS <targets...>]) public dependencies of the Qt side beyond <Name> and Qt
#
# Sources are every .cpp below the library folder outside Tests/; tests are every .cpp in Tests/ and build into
# <Name>Tests, registered with ctest under the prefix "<Name>.". Tests read their fixtures through RUVO_TEST_DIR.
#
# Under WIDGETS the Widgets/ folders, at any depth, build into <Name>Widgets, which links <Name>, Qt6::Widgets and
# Qt6::Svg with AUTOMOC; <Name> itself never sees Qt. Widgets/Tests/ build into <Name>WidgetsTests (prefix
# "<Name>Widgets.", label unit: Qt is not built with ThreadSanitizer), run offscreen on the widget test fixture.
# Widgets/Testing/ builds into <Name>WidgetsTesting, the library's widget test helpers; the first one (Platform/Views)
# is the fixture with the test program's main that every view library's widget tests link.
# The ThreadSanitizer build skips the Qt side.
function(ruvo_library name)
    cmake_parse_arguments(ARG "TSAN;STATIC;WIDGETS" "INCLUDE_BASE" "LINKS;PRIVATE_LINKS;TEST_LINKS;WIDGETS_LINKS"
                          ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT ARG_INCLUDE_BASE)
        get_filename_component(ARG_INCLUDE_BASE ${dir} DIRECTORY)
    endif()

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "^${dir}/Tests/")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.hpp)
    list(FILTER headers EXCLUDE REGEX "^${dir}/Tests/")
    if(ARG_WIDGETS)
        set(widgets_sources ${sources})
        set(widgets_headers ${headers})
        list(FILTER sources EXCLUDE REGEX "^${dir}/(.*/)?Widgets/")
        list(FILTER headers EXCLUDE REGEX "^${dir}/(.*/)?Widgets/")
        list(FILTER widgets_sources INCLUDE REGEX "^${dir}/(.*/)?Widgets/")
        list(FILTER widgets_headers INCLUDE REGEX "^${dir}/(.*/)?Widgets/")
        set(testing_sources ${widgets_sources})
        set(testing_headers ${widgets_headers})
        list(FILTER widgets_sources EXCLUDE REGEX "/Widgets/(Tests|Testing)/")
        list(FILTER widgets_headers EXCLUDE REGEX "/Widgets/(Tests|Testing)/")
        list(FILTER testing_sources INCLUDE REGEX "/Widgets/Testing/")
        list(FILTER testing_headers INCLUDE REGEX "/Widgets/Testing/")
    endif()

    set(kind SHARED)
    if(ARG_STATIC)
        set(kind STATIC)
    endif()
    if(sources)
        add_library(${name} ${kind} ${headers})
        ruvo_library_sources(${name} ${sources})
        target_include_directories(${name} PUBLIC ${ARG_INCLUDE_BASE})
        target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE ${headers})
        target_include_directories(${name} INTERFACE ${ARG_INCLUDE_BASE})
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    endif()

    if(ARG_WIDGETS AND NOT RUVO_TSAN_ONLY)
        ruvo_widgets_targets()
    endif()

    file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/Tests/*.cpp)
    if(NOT test_sources OR NOT RUVO_BUILD_TESTS)
        return()
    endif()
    if(RUVO_TSAN_ONLY AND NOT ARG_TSAN)
        return()
    endif()
    add_executable(${name}Tests)
    ruvo_test_sources(${name}Tests "${dir}/Tests" ${test_sources})
    target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_TEST_LINKS} GTest::gmock GTest::gtest_main)
    # One label: a list here would be split into separate properties.
    set(label unit)
    if(ARG_TSAN)
        set(label tsan)
    endif()
    ruvo_discover_tests(${name}Tests "${name}." ${label})
    set_property(GLOBAL APPEND PROPERTY RUVO_TEST_TARGETS ${name}Tests)
endfunction()

# The Qt side of ruvo_library(... WIDGETS): its library, its fixture library and its tests.
macro(ruvo_widgets_targets)
    set(widgets ${name}Widgets)
    add_library(${widgets} ${kind} ${widgets_headers})
    ruvo_library_sources(${widgets} ${widgets_sources})
    target_include_directories(${widgets} PUBLIC ${ARG_INCLUDE_BASE})
    target_link_libraries(${widgets} PUBLIC ${name} ${ARG_WIDGETS_LINKS} Qt6::Widgets Qt6::Svg)
    # Qt's keyword macros ("slots", "signals", "emit") would rewrite names in the platform layers' headers.
    target_compile_definitions(${widgets} PUBLIC QT_NO_KEYWORDS)
    set_target_properties(${widgets} PROPERTIES AUTOMOC ON)

    if(RUVO_BUILD_TESTS AND testing_sources)
        add_library(${widgets}Testing STATIC ${testing_sources} ${testing_headers})
        target_link_libraries(${widgets}Testing PUBLIC ${widgets} Qt6::Test GTest::gmock GTest::gtest)
        set_target_properties(${widgets}Testing PROPERTIES AUTOMOC ON)
        get_property(fixture GLOBAL PROPERTY RUVO_WIDGETS_FIXTURE)
        if(fixture)
            target_link_libraries(${widgets}Testing PUBLIC ${fixture})
        else()
            set_property(GLOBAL PROPERTY RUVO_WIDGETS_FIXTURE ${widgets}Testing)
        endif()
    endif()

    file(GLOB_RECURSE widgets_test_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER widgets_test_sources INCLUDE REGEX "^${dir}/(.*/)?Widgets/Tests/[^/]*\\.cpp$")
    get_property(fixture GLOBAL PROPERTY RUVO_WIDGETS_FIXTURE)
    if(RUVO_BUILD_TESTS AND widgets_test_sources)
        if(NOT fixture)
            message(FATAL_ERROR "${name}: widget tests need the widget test fixture (Platform/Views) added before")
        endif()
        add_executable(${widgets}Tests)
        ruvo_test_sources(${widgets}Tests "${dir}/Widgets/Tests" ${widgets_test_sources})
        # The fixture brings the test program's main, which sets up the offscreen application.
        if(TARGET ${widgets}Testing)
            set(fixture ${widgets}Testing)
        endif()
        target_link_libraries(${widgets}Tests PRIVATE ${widgets} ${fixture} ${ARG_TEST_LINKS} Qt6::Test)
        set_target_properties(${widgets}Tests PROPERTIES AUTOMOC ON)
        ruvo_discover_tests(${widgets}Tests "${widgets}." unit)
        set_property(GLOBAL APPEND PROPERTY RUVO_TEST_TARGETS ${widgets}Tests)
    endif()
endmacro()

# ruvo_benchmark(<name> <sources...> LINKS <targets...>)
function(ruvo_benchmark name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    if(NOT RUVO_BUILD_BENCH)
        return()
    endif()
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
    # CI compiles every benchmark through this target so none can rot.
    if(NOT TARGET all-benchmarks)
        add_custom_target(all-benchmarks)
    endif()
    add_dependencies(all-benchmarks ${name})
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
