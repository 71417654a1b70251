# The kit's resources, installed in the library's resource folder beside it, where RuvoDesignKitResources looks.
set(design_kit_resources ${CMAKE_CURRENT_SOURCE_DIR}/Resources)
file(GLOB_RECURSE design_kit_resource_files CONFIGURE_DEPENDS ${design_kit_resources}/*)
foreach(file IN LISTS design_kit_resource_files)
    file(RELATIVE_PATH relative ${design_kit_resources} ${file})
    configure_file(${file} ${CMAKE_CURRENT_BINARY_DIR}/RuvoDesignKit.resources/${relative} COPYONLY)
endforeach()

# The typed colour, image and string accessors and the colour tokens, written from the tables at build time; a
# table that lacks a promised name, holds an unknown one or breaks the text format rule stops the build.
# Debian's interpreter: the script needs nothing beyond the standard library.
find_program(RUVO_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(design_kit_generator ${CMAKE_CURRENT_SOURCE_DIR}/Tokens/generate_accessors.py)
set(design_kit_generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(design_kit_accessors)
foreach(stem IN ITEMS RuvoDesignKitAsset RuvoDesignKitStrings AppColor)
    list(APPEND design_kit_accessors ${design_kit_generated}/RuvoDesignKit/Tokens/${stem}.hpp
         ${design_kit_generated}/RuvoDesignKit/Tokens/${stem}.cpp)
endforeach()
add_custom_command(
    OUTPUT ${design_kit_accessors}
    COMMAND ${RUVO_SYSTEM_PYTHON3} ${design_kit_generator} --resources ${design_kit_resources}
            --output ${design_kit_generated}
    DEPENDS ${design_kit_generator} ${PROJECT_SOURCE_DIR}/cmake/resource_accessors.py ${design_kit_resource_files}
    COMMENT "Generating the design kit's resource accessors"
    VERBATIM)
target_sources(RuvoDesignKit PRIVATE ${design_kit_accessors})
target_include_directories(RuvoDesignKit PUBLIC ${design_kit_generated})

if(RUVO_BUILD_TESTS AND NOT RUVO_TSAN_ONLY)
    add_test(NAME RuvoDesignKit.Generator.RejectsBrokenTables
             COMMAND ${RUVO_SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/Tests/generator_rejects_broken_tables.py
                     ${design_kit_generator} ${design_kit_resources})
    set_tests_properties(RuvoDesignKit.Generator.RejectsBrokenTables PROPERTIES LABELS unit)
endif()

# The toolkit-free side stays loadable without Qt: its tests also run under ThreadSanitizer.
if(RUVO_BUILD_TESTS AND NOT RUVO_TSAN_ONLY)
    set(library $<TARGET_FILE:RuvoDesignKit>)
    add_test(NAME RuvoDesignKit.Linkage.LoadsNoQtLibrary
             COMMAND sh -c "ldd '${library}' > /dev/null && ! ldd '${library}' | grep -i qt")
    set_tests_properties(RuvoDesignKit.Linkage.LoadsNoQtLibrary PROPERTIES LABELS unit)
endif()
