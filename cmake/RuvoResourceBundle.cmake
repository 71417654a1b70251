# ruvo_resource_bundle(<target> RESOURCES <dir> GENERATOR <script> FOLDER <include folder> STEMS <stems...>)
#
# A library's resource bundle and its typed accessors. The files below <dir> are copied into the folder
# "<target>.resources" beside the library's file, where `Bundle::containing` finds them; code kept beside them
# (.hpp, .cpp, .py, .cmake: accessor code, the generator) stays out of the bundle. <script> (a generator built on
# cmake/resource_accessors.py) writes <FOLDER>/<stem>.hpp and .cpp for each stem from those tables at build time,
# compiled into <target> and included as <FOLDER/stem.hpp>; a table that lacks a promised name, holds an unknown one
# or breaks the text format rule stops the build. Sets RUVO_SYSTEM_PYTHON3 for the generator's tests.
function(ruvo_resource_bundle target)
    cmake_parse_arguments(ARG "" "RESOURCES;GENERATOR;FOLDER" "STEMS" ${ARGN})
    file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${ARG_RESOURCES}/*)
    list(FILTER resource_files EXCLUDE REGEX "\\.(hpp|cpp|py|cmake)$")
    foreach(file IN LISTS resource_files)
        file(RELATIVE_PATH relative ${ARG_RESOURCES} ${file})
        configure_file(${file} ${CMAKE_CURRENT_BINARY_DIR}/${target}.resources/${relative} COPYONLY)
    endforeach()

    # Debian's interpreter: the generators need nothing beyond the standard library.
    find_program(RUVO_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
    set(accessors)
    foreach(stem IN LISTS ARG_STEMS)
        list(APPEND accessors ${generated}/${ARG_FOLDER}/${stem}.hpp ${generated}/${ARG_FOLDER}/${stem}.cpp)
    endforeach()
    add_custom_command(
        OUTPUT ${accessors}
        COMMAND ${RUVO_SYSTEM_PYTHON3} ${ARG_GENERATOR} --resources ${ARG_RESOURCES} --output ${generated}
        DEPENDS ${ARG_GENERATOR} ${PROJECT_SOURCE_DIR}/cmake/resource_accessors.py ${resource_files}
        COMMENT "Generating the resource accessors of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${accessors})
    target_include_directories(${target} PUBLIC ${generated})
endfunction()
