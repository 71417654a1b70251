/*
 * Turns run-time type information into short names and unique queue labels, and ends the process
 * after writing a message to standard error.
 */
#include <DXRedux/TypeName.hpp>

#include <Platform/Core/TypeName.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>

namespace DXRedux {

std::string unqualifiedTypeName(const std::type_info& type) {
    const std::string name = Platform::Core::demangledName(type.name());
    // Each match removes one `name::`, also inside template arguments: `a::B<c::D>` becomes
    // `B<D>`. Being static, the pattern is compiled once.
    static const std::regex qualifier(R"((?:[A-Za-z_][A-Za-z0-9_]*|\(anonymous namespace\))::)");
    return std::regex_replace(name, qualifier, "");
}

std::string isolationQueueLabel(const std::type_info& storeType) {
    return unqualifiedTypeName(storeType) + ".isolationQueue." + Platform::Foundation::UUID::random().uuidString();
}

void stopOnMisuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace DXRedux
