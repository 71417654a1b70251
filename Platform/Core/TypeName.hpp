#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Platform::Core {

/// The readable form of a mangled type name as the compiler's runtime gives it; the mangled text when it cannot be
/// read.
[[nodiscard]] inline std::string demangledName(const char* mangled) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

} // namespace Platform::Core
