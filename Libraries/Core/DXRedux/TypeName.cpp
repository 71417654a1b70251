#include <DXRedux/TypeName.hpp>

#include <Platform/Foundation/UUID.hpp>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <regex>

namespace DXRedux {

std::string unqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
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
