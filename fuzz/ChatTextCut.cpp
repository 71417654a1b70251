// Chat text on its way to the host: arbitrary UTF-8 runs through the personal-data filter and is cut to an
// arbitrary limit. The result is never longer than the limit in characters, a cut never ends in a broken bracketed
// placeholder, and a text within the limit passes unchanged.
#include "FuzzCheck.hpp"

#include <RuvoModule/Telemetry/FilteredChatContentReporter.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using RuvoModule::FilteredChatContentReporter;
namespace Unicode = Platform::Foundation::Unicode;

bool endsInPlaceholderFragment(const std::string& text) {
    const auto bracket = text.rfind('[');
    return bracket != std::string::npos && std::all_of(text.begin() + std::ptrdiff_t(bracket) + 1, text.end(),
                                                       [](char c) { return c == '_' || (c >= 'A' && c <= 'Z'); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // Two bytes of limit, from below zero to past the largest setting.
    const std::int64_t limit = std::int64_t(((data[0] << 8) | data[1]) % 17100) - 100;
    const auto text = RuvoFuzz::text(data + 2, size - 2);

    static const auto filter = FilteredChatContentReporter::TextFilter::standard();
    const auto filtered = FilteredChatContentReporter::filter(filter, text);
    const auto cut = FilteredChatContentReporter::cut(filtered, limit);
    RUVO_FUZZ_CHECK(cut.mode != FilteredChatContentReporter::Mode::filtered ||
                    filtered.mode == FilteredChatContentReporter::Mode::filtered);
    if (!filtered.text) {
        RUVO_FUZZ_CHECK(!cut.text);
        return 0;
    }
    const auto before = std::int64_t(Unicode::graphemeCount(*filtered.text));
    if (before <= std::max<std::int64_t>(limit, 0)) {
        RUVO_FUZZ_CHECK(cut == filtered);
        return 0;
    }
    if (cut.text) {
        RUVO_FUZZ_CHECK(!cut.text->empty());
        RUVO_FUZZ_CHECK(std::int64_t(Unicode::graphemeCount(*cut.text)) <= limit);
        RUVO_FUZZ_CHECK(filtered.text->starts_with(*cut.text));
        RUVO_FUZZ_CHECK(!endsInPlaceholderFragment(*cut.text));
    }
    return 0;
}
