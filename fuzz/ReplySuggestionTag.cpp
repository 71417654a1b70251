// Reply-suggestion markers: the visible text of a complete or a streaming answer never holds a marker, text without
// one comes back unchanged, and a suggestion is valid and normalised.
#include "FuzzCheck.hpp"

#include <RuvoDomain/Chat/ReplySuggestion.hpp>
#include <RuvoDomain/Chat/ReplySuggestionTag.hpp>

using RuvoDomain::ReplySuggestion;
using RuvoDomain::ReplySuggestionTag;

namespace {

bool holdsMarker(std::string_view text) {
    return text.find(ReplySuggestionTag::open) != std::string_view::npos ||
           text.find(ReplySuggestionTag::close) != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);

    const auto split = ReplySuggestionTag::split(text);
    RUVO_FUZZ_CHECK(!holdsMarker(split.visibleText));
    if (!holdsMarker(text)) {
        RUVO_FUZZ_CHECK(split.visibleText == text && !split.suggestion);
    }
    if (split.suggestion) {
        RUVO_FUZZ_CHECK(ReplySuggestion::make(split.suggestion->text()) == split.suggestion);
        RUVO_FUZZ_CHECK(ReplySuggestion::make(split.suggestion->text())->text() == split.suggestion->text());
    }

    for (const std::size_t length : {text.size(), text.size() / 2, text.size() / 3}) {
        const auto visible = ReplySuggestionTag::visiblePart(text.substr(0, length));
        RUVO_FUZZ_CHECK(!holdsMarker(visible));
    }

    if (const auto suggestion = ReplySuggestion::make(text)) {
        RUVO_FUZZ_CHECK(ReplySuggestion::make(suggestion->text())->text() == suggestion->text());
    }
    return 0;
}
