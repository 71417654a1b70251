# The kit's resources, installed in the library's resource folder beside it, where RuvoDesignKitResources looks,
# and the typed colour, image and string accessors and the colour tokens written from its tables at build time.
set(design_kit_resources ${CMAKE_CURRENT_SOURCE_DIR}/Resources)
set(design_kit_generator ${CMAKE_CURRENT_SOURCE_DIR}/Tokens/generate_accessors.py)
ruvo_resource_bundle(RuvoDesignKit RESOURCES ${design_kit_resources} GENERATOR ${design_kit_generator}
                     FOLDER RuvoDesignKit/Tokens STEMS RuvoDesignKitAsset RuvoDesignKitStrings AppColor)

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
