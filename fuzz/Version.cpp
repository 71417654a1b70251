// Version ordering on versions built from the input: a strict weak order that equality agrees with. The input is
// read as up to three versions, one a line: "major.minor.patch", then "-" and dot-separated pre-release
// identifiers, then "+" and build metadata.
#include "FuzzCheck.hpp"

#include <RuvoFoundationExtensions/Version.hpp>

#include <charconv>
#include <optional>
#include <vector>

using RuvoFoundationExtensions::InvalidVersion;
using RuvoFoundationExtensions::Version;

namespace {

std::vector<std::string> identifiers(std::string_view text) {
    std::vector<std::string> parts;
    while (true) {
        const auto dot = text.find('.');
        parts.emplace_back(text.substr(0, dot));
        if (dot == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(dot + 1);
    }
}

std::int64_t number(std::string_view text) {
    std::int64_t value = 0;
    (void)std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<Version> version(std::string_view line) {
    const auto plus = line.find('+');
    const auto core = line.substr(0, plus);
    const auto dash = core.find('-');
    const auto numbers = identifiers(core.substr(0, dash));
    try {
        return Version(number(numbers[0]), numbers.size() > 1 ? number(numbers[1]) : 0,
                       numbers.size() > 2 ? number(numbers[2]) : 0,
                       dash == std::string_view::npos ? std::vector<std::string>{} : identifiers(core.substr(dash + 1)),
                       plus == std::string_view::npos ? std::vector<std::string>{}
                                                      : identifiers(line.substr(plus + 1)));
    } catch (const InvalidVersion&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Version> versions;
    auto input = RuvoFuzz::text(data, size);
    while (versions.size() < 3) {
        const auto newline = input.find('\n');
        if (auto parsed = version(input.substr(0, newline))) {
            versions.push_back(std::move(*parsed));
        }
        if (newline == std::string_view::npos) {
            break;
        }
        input.remove_prefix(newline + 1);
    }
    for (const auto& a : versions) {
        RUVO_FUZZ_CHECK(!(a < a) && a == a);
        for (const auto& b : versions) {
            RUVO_FUZZ_CHECK(!(a < b && b < a));
            RUVO_FUZZ_CHECK((a == b) == (!(a < b) && !(b < a)));
            RUVO_FUZZ_CHECK(((a <=> b) < 0) == ((b <=> a) > 0));
            for (const auto& c : versions) {
                RUVO_FUZZ_CHECK(!(a < b && b < c) || a < c);
                RUVO_FUZZ_CHECK(!(a == b && b == c) || a == c);
                RUVO_FUZZ_CHECK(!(a == b && b < c) || a < c);
                RUVO_FUZZ_CHECK(!(a < b && b == c) || a < c);
            }
        }
    }
    return 0;
}
