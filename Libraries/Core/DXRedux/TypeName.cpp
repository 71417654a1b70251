#include <DXRedux/TypeName.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <regex>

namespace DXRedux {

namespace {

std::string randomUUIDText() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(device());
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        static constexpr char digits[] = "0123456789ABCDEF";
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

} // namespace

std::string unqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    static const std::regex qualifier(R"((?:[A-Za-z_][A-Za-z0-9_]*|\(anonymous namespace\))::)");
    return std::regex_replace(name, qualifier, "");
}

std::string isolationQueueLabel(const std::type_info& storeType) {
    return unqualifiedTypeName(storeType) + ".isolationQueue." + randomUUIDText();
}

void stopOnMisuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace DXRedux
