#include <Platform/Foundation/OperatingSystemVersion.hpp>

#include <charconv>
#include <sys/utsname.h>

namespace Platform::Foundation {

OperatingSystemVersion OperatingSystemVersion::current() {
    utsname name{};
    if (::uname(&name) != 0) {
        return {};
    }
    return parse(name.release);
}

OperatingSystemVersion OperatingSystemVersion::parse(std::string_view release) {
    std::int64_t numbers[3] = {0, 0, 0};
    const char* cursor = release.data();
    const char* end = release.data() + release.size();
    for (int index = 0; index < 3; ++index) {
        if (cursor == end || *cursor < '0' || *cursor > '9') {
            break;
        }
        std::int64_t value = 0;
        auto [next, error] = std::from_chars(cursor, end, value);
        if (error != std::errc{}) {
            break;
        }
        numbers[index] = value;
        if (next == end || *next != '.') {
            break;
        }
        cursor = next + 1;
    }
    return {numbers[0], numbers[1], numbers[2]};
}

} // namespace Platform::Foundation
