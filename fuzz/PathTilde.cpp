// "~" paths against a fixed home folder: abbreviating and expanding again gives the path back, and a path outside
// the home folder stays as it is.
#include "FuzzCheck.hpp"

#include <RuvoFoundationExtensions/PathTilde.hpp>

#include <filesystem>
#include <string>

using namespace RuvoFoundationExtensions;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = RuvoFuzz::text(data, size);
    for (const std::filesystem::path home : {"/home/ada", "/home/ada/", "/"}) {
        const std::string abbreviated = abbreviatingWithTilde(path, home);
        if (!path.starts_with('~')) {
            RUVO_FUZZ_CHECK(expandingWithTilde(abbreviated, home) == path);
            RUVO_FUZZ_CHECK(abbreviated == path || abbreviated.starts_with('~'));
        }
        // Only "~" and "~/..." name the given home; "~name" asks the system, which the fuzzer should not flood.
        if (path == "~" || path.starts_with("~/")) {
            const std::string expanded = expandingWithTilde(path, home);
            RUVO_FUZZ_CHECK(expanded.ends_with(path.substr(1)));
        }
    }
    return 0;
}
