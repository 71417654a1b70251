# The bundle's resources (everything in Resources/ but the code), installed in the folder "RuvoModule.resources"
# beside the module's library, where RuvoModuleResources looks.
set(module_resources ${CMAKE_CURRENT_SOURCE_DIR}/Resources)
file(GLOB_RECURSE module_resource_files CONFIGURE_DEPENDS ${module_resources}/*)
list(FILTER module_resource_files EXCLUDE REGEX "\\.(hpp|cpp|py|cmake)$")
foreach(file IN LISTS module_resource_files)
    file(RELATIVE_PATH relative ${module_resources} ${file})
    configure_file(${file} ${CMAKE_CURRENT_BINARY_DIR}/RuvoModule.resources/${relative} COPYONLY)
endforeach()

# The typed string and image accessors, written from the tables at build time; a table that lacks a listed key,
# holds an unlisted one or breaks the format rule stops the build. The generator takes "--resources <folder>
# --output <folder>" and writes RuvoModule/Resources/RuvoModule{Strings,Asset}.{hpp,cpp} below the output folder.
find_program(RUVO_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(module_generator ${CMAKE_CURRENT_SOURCE_DIR}/Resources/generate_module_accessors.py)
set(module_generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(module_accessors)
foreach(stem IN ITEMS RuvoModuleStrings RuvoModuleAsset)
    list(APPEND module_accessors ${module_generated}/RuvoModule/Resources/${stem}.hpp
         ${module_generated}/RuvoModule/Resources/${stem}.cpp)
endforeach()
add_custom_command(
    OUTPUT ${module_accessors}
    COMMAND ${RUVO_SYSTEM_PYTHON3} ${module_generator} --resources ${module_resources} --output ${module_generated}
    DEPENDS ${module_generator} ${PROJECT_SOURCE_DIR}/UI/RuvoDesignKit/Tokens/generate_accessors.py
            ${module_resource_files}
    COMMENT "Generating the module's resource accessors"
    VERBATIM)
target_sources(RuvoModule PRIVATE ${module_accessors})
target_include_directories(RuvoModule PUBLIC ${module_generated})

if(RUVO_BUILD_TESTS)
    # A stand-in host that loads the module from another folder at run time, and the code it calls the module with.
    add_library(RuvoModuleProbe MODULE ${CMAKE_CURRENT_SOURCE_DIR}/Tests/Probe/ModuleProbe.cpp)
    target_link_libraries(RuvoModuleProbe PRIVATE RuvoModule)
    add_executable(RuvoModuleProbeHost ${CMAKE_CURRENT_SOURCE_DIR}/Tests/Probe/ProbeHost.cpp)
    target_link_libraries(RuvoModuleProbeHost PRIVATE ${CMAKE_DL_LIBS})
    if(TARGET RuvoModuleTests)
        add_dependencies(RuvoModuleTests RuvoModuleProbe RuvoModuleProbeHost)
        target_compile_definitions(RuvoModuleTests PRIVATE
            RUVO_MODULE_LIBRARY="$<TARGET_FILE:RuvoModule>"
            RUVO_MODULE_PROBE="$<TARGET_FILE:RuvoModuleProbe>"
            RUVO_MODULE_PROBE_HOST="$<TARGET_FILE:RuvoModuleProbeHost>"
            RUVO_MODULE_RESOURCES="${module_resources}")
    endif()
endif()

if(RUVO_BUILD_TESTS AND NOT RUVO_TSAN_ONLY)
    add_test(NAME RuvoModule.Generator.RejectsBrokenTables
             COMMAND ${RUVO_SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/Tests/generator_rejects_broken_tables.py
                     ${module_generator} ${module_resources})
    set_tests_properties(RuvoModule.Generator.RejectsBrokenTables PROPERTIES LABELS unit)
endif()
