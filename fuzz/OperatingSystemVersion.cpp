// The kernel release: any text reads as three numbers that are not negative, and their own text reads the same.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/OperatingSystemVersion.hpp>

#include <string>

using Platform::Foundation::OperatingSystemVersion;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto version = OperatingSystemVersion::parse(RuvoFuzz::text(data, size));
    RUVO_FUZZ_CHECK(version.majorVersion >= 0 && version.minorVersion >= 0 && version.patchVersion >= 0);
    const std::string text = std::to_string(version.majorVersion) + "." + std::to_string(version.minorVersion) + "." +
                             std::to_string(version.patchVersion);
    RUVO_FUZZ_CHECK(OperatingSystemVersion::parse(text) == version);
    return 0;
}
