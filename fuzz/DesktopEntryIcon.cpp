// Any bytes as a desktop entry: the reader answers an icon value or none, never throws. An answer is never empty and
// is one of the entry's lines (a value after "="), so a line break can only come from a "\n" escape; reading the same
// bytes twice gives the same answer.
#include "FuzzCheck.hpp"

#include <RuvoDesignKit/Icons/DesktopEntryIcon.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto contents = RuvoFuzz::text(data, size);
    const auto icon = RuvoDesignKit::desktopEntryIcon(contents);
    RUVO_FUZZ_CHECK(icon == RuvoDesignKit::desktopEntryIcon(contents));
    if (icon) {
        RUVO_FUZZ_CHECK(!icon->empty());
        RUVO_FUZZ_CHECK(icon->size() <= size);
        RUVO_FUZZ_CHECK(contents.find("[Desktop Entry]") != std::string_view::npos);
        RUVO_FUZZ_CHECK(icon->find('\n') == std::string::npos || contents.find("\\n") != std::string_view::npos);
    }
    (void)RuvoDesignKit::isDesktopEntryName(contents);
    return 0;
}
