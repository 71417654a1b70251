# The kit's resources, installed in the library's resource folder beside it, where RuvoDesignKitResources looks,
# and the typed colour, image and string accessors and the colour tokens written from its tables at build time.
set(design_kit_resources ${CMAKE_CURRENT_SOURCE_DIR}/Resources)
set(design_kit_generator ${CMAKE_CURRENT_SOURCE_DIR}/Tokens/generate_accessors.py)
ruvo_resource_bundle(RuvoDesignKit RESOURCES ${design_kit_resources} GENERATOR ${design_kit_generator}
                     FOLDER RuvoDesignKit/Tokens STEMS RuvoDesignKitAsset RuvoDesignKitStrings AppColor)

file(GLOB_RECURSE design_kit_resource_files CONFIGURE_DEPENDS ${design_kit_resources}/*)

# The monospaced face stands in for the platform's: Debian's DejaVu Sans Mono, copied into the bundle.
set(design_kit_mono_font /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
if(NOT EXISTS ${design_kit_mono_font})
    message(FATAL_ERROR "${design_kit_mono_font} is missing: install fonts-dejavu-core")
endif()
configure_file(${design_kit_mono_font} ${CMAKE_CURRENT_BINARY_DIR}/RuvoDesignKit.resources/DejaVuSansMono.ttf COPYONLY)

# The symbol images: the icon theme's SVGs that Symbols.json names, copied at build time (adwaita-icon-theme is
# needed to build, never to run); a symbol without a file stops the build.
set(design_kit_icon_theme /usr/share/icons/Adwaita)
set(design_kit_symbols_stamp ${CMAKE_CURRENT_BINARY_DIR}/design_kit_symbols.stamp)
add_custom_command(
    OUTPUT ${design_kit_symbols_stamp}
    COMMAND ${RUVO_SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/Tokens/bundle_symbols.py
            --table ${design_kit_resources}/Symbols.json --cases ${CMAKE_CURRENT_SOURCE_DIR}/Tokens/SFSymbol.cpp
            --resources ${design_kit_resources}
            --theme ${design_kit_icon_theme} --licence /usr/share/doc/adwaita-icon-theme/copyright
            --output ${CMAKE_CURRENT_BINARY_DIR}/RuvoDesignKit.resources --stamp ${design_kit_symbols_stamp}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Tokens/bundle_symbols.py ${CMAKE_CURRENT_SOURCE_DIR}/Tokens/SFSymbol.cpp
            ${design_kit_resource_files}
    COMMENT "Copying the design kit's symbol images"
    VERBATIM)
add_custom_target(RuvoDesignKitSymbols DEPENDS ${design_kit_symbols_stamp})
add_dependencies(RuvoDesignKit RuvoDesignKitSymbols)
# The view toolkit's registrar reads the PostScript names of font files through fontconfig.
if(TARGET RuvoDesignKitWidgets)
    target_link_libraries(RuvoDesignKitWidgets PRIVATE PkgConfig::FONTCONFIG)
endif()

if(RUVO_BUILD_TESTS AND NOT RUVO_TSAN_ONLY)
    add_test(NAME RuvoDesignKit.Generator.RejectsBrokenTables
             COMMAND ${RUVO_SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/Tests/generator_rejects_broken_tables.py
                     ${design_kit_generator} ${design_kit_resources})
    set_tests_properties(RuvoDesignKit.Generator.RejectsBrokenTables PROPERTIES LABELS unit)
endif()

if(RUVO_BUILD_TESTS AND NOT RUVO_TSAN_ONLY)
    add_test(NAME RuvoDesignKit.Symbols.TheCopyRejectsBrokenTables
             COMMAND ${RUVO_SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/Tests/symbol_copy_rejects_broken_tables.py
                     ${CMAKE_CURRENT_SOURCE_DIR}/Tokens/bundle_symbols.py ${design_kit_resources}
                     ${CMAKE_CURRENT_SOURCE_DIR}/Tokens/SFSymbol.cpp)
    set_tests_properties(RuvoDesignKit.Symbols.TheCopyRejectsBrokenTables PROPERTIES LABELS unit)
endif()

# The toolkit-free side stays loadable without Qt: its tests also run under ThreadSanitizer.
if(RUVO_BUILD_TESTS AND NOT RUVO_TSAN_ONLY)
    set(library $<TARGET_FILE:RuvoDesignKit>)
    add_test(NAME RuvoDesignKit.Linkage.LoadsNoQtLibrary
             COMMAND sh -c "ldd '${library}' > /dev/null && ! ldd '${library}' | grep -i qt")
    set_tests_properties(RuvoDesignKit.Linkage.LoadsNoQtLibrary PROPERTIES LABELS unit)
endif()
