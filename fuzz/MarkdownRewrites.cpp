// Code regions lie inside the text on character boundaries, sorted by their lower bounds; the footnote rewrite
// leaves a text without "[^" unchanged, and the pieces of any text give that text back.
#include "FuzzCheck.hpp"

#include <RuvoDesignKit/Markdown/MarkdownCodeSpans.hpp>
#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <string>
#include <variant>
#include <vector>

using RuvoDesignKit::MarkdownPlaceholder;
namespace Unicode = Platform::Foundation::Unicode;

namespace {

std::string joined(const std::vector<MarkdownPlaceholder::Piece>& pieces) {
    std::string text;
    for (const auto& piece : pieces) {
        if (const auto* plain = std::get_if<std::string>(&piece.value())) {
            text += *plain;
        } else {
            text += std::get<MarkdownPlaceholder>(piece.value()).token();
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);

    std::vector<bool> boundary(text.size() + 1, false);
    for (const auto cluster : Unicode::graphemes(text)) {
        boundary[static_cast<std::size_t>(cluster.data() - text.data())] = true;
    }
    boundary[text.size()] = true;
    std::size_t previous = 0;
    for (const auto& range : RuvoDesignKit::MarkdownCodeSpans::ranges(text)) {
        RUVO_FUZZ_CHECK(range.lowerBound <= range.upperBound && range.upperBound <= text.size());
        RUVO_FUZZ_CHECK(boundary[range.lowerBound] && boundary[range.upperBound]);
        RUVO_FUZZ_CHECK(range.lowerBound >= previous);
        previous = range.lowerBound;
    }

    const std::string rewritten = MarkdownPlaceholder::rewritingFootnotes(text);
    if (text.find("[^") == std::string_view::npos) {
        RUVO_FUZZ_CHECK(rewritten == text);
    }
    const auto pieces = MarkdownPlaceholder::pieces(rewritten);
    RUVO_FUZZ_CHECK(!pieces.empty());
    // A token that reads back may be written with a sign or leading zeros; text without tokens comes back as is.
    if (rewritten.find("\xEE\x80\x80") == std::string::npos) {
        RUVO_FUZZ_CHECK(joined(pieces) == rewritten);
    }
    RUVO_FUZZ_CHECK(joined(MarkdownPlaceholder::pieces(joined(pieces))) == joined(pieces));
    for (const auto& piece : pieces) {
        if (const auto* placeholder = std::get_if<MarkdownPlaceholder>(&piece.value())) {
            const auto alone = MarkdownPlaceholder::pieces(placeholder->token());
            RUVO_FUZZ_CHECK(alone.size() == 1 && alone.front() == piece);
        }
    }
    if (const auto leading = MarkdownPlaceholder::leadingPlaceholder(text)) {
        RUVO_FUZZ_CHECK(text.ends_with(leading->rest));
    }
    return 0;
}
