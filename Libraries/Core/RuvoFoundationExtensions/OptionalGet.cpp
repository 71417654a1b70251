#include <RuvoFoundationExtensions/OptionalGet.hpp>

#include <Platform/Core/TypeName.hpp>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace RuvoFoundationExtensions {

namespace {
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}
} // namespace

std::string readableTypeName(const std::type_info& type) {
    std::string name = Platform::Core::demangledName(type.name());
    // The library's inline namespace and the spelled-out string type say nothing to a reader.
    replaceAll(name, "std::__cxx11::", "std::");
    replaceAll(name, "std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
    return name;
}

} // namespace RuvoFoundationExtensions
