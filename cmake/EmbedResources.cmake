# Script mode (cmake -P), run by ruvo_embed_resources at build time:
#   -DFOLDER=<dir> -DOUTPUT=<file.cpp> -DNAMESPACE=<C++ namespace> -DFUNCTION=<name>
# Writes a source that defines NAMESPACE::FUNCTION(), a span over every file below FOLDER: its path relative to
# FOLDER ("/" between folders) and its bytes. A missing folder gives an empty span. The output is replaced only when
# its text changes, so an unchanged set compiles nothing again.
if(EXISTS "${FOLDER}")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/*")
    list(SORT files)
else()
    set(files "")
endif()

# Every byte as a hexadecimal escape, in literals of 32 bytes each: no text needs quoting.
string(REPEAT "." 64 ruvo_line_of_digits)
function(ruvo_escaped_literal hex out)
    string(REGEX REPLACE "(${ruvo_line_of_digits})" "\\1\"\n    \"" lines "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${lines}")
    set(${out} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

set(text "// Generated from the files of ${FOLDER}; do not edit.\n")
string(APPEND text "#include <Platform/Foundation/EmbeddedResources.hpp>\n\n#include <span>\n\n")
string(APPEND text "namespace ${NAMESPACE} {\n\nnamespace {\n")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
    file(READ "${FOLDER}/${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    ruvo_escaped_literal("${hex}" bytes)
    string(HEX "${file}" nameHex)
    ruvo_escaped_literal("${nameHex}" name)
    string(APPEND text "constexpr char bytes${index}[] = ${bytes};\n")
    string(APPEND entries "    {${name}, {bytes${index}, ${size}}},\n")
    math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
    string(APPEND text "constexpr std::span<const Platform::Foundation::EmbeddedResource> resources{};\n")
else()
    string(APPEND text "constexpr Platform::Foundation::EmbeddedResource resources[] = {\n${entries}};\n")
endif()
string(APPEND text "} // namespace\n\n")
string(APPEND text "std::span<const Platform::Foundation::EmbeddedResource> ${FUNCTION}() {\n    return resources;\n}\n\n")
string(APPEND text "} // namespace ${NAMESPACE}\n")

file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
