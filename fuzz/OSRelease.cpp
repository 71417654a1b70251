// os-release texts: any bytes give either no version or a non-empty one without a line break.
#include "FuzzCheck.hpp"

#include <Platform/Localization/SystemEnvironment.hpp>

using Platform::Localization::SystemEnvironment;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto version = SystemEnvironment::versionID(RuvoFuzz::text(data, size));
    if (version) {
        RUVO_FUZZ_CHECK(!version->empty());
        RUVO_FUZZ_CHECK(version->find('\n') == std::string::npos);
    }
    return 0;
}
