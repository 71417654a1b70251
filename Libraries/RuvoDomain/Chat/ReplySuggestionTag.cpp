#include <RuvoDomain/Chat/ReplySuggestionTag.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <vector>

namespace RuvoDomain {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

constexpr auto npos = std::string_view::npos;

/// The first occurrence of `marker` at or after a position that only ever grows; a found occurrence is reused until
/// the position passes it, so a scan searches every stretch of the text about once.
class MarkerFinder {
public:
    MarkerFinder(std::string_view text, std::string_view marker) : text_(text), marker_(marker) {}

    std::size_t from(std::size_t position) {
        if (found_ == npos ? position < searchedFrom_ : found_ < position) {
            found_ = text_.find(marker_, position);
            searchedFrom_ = position;
        }
        return found_;
    }

private:
    std::string_view text_;
    std::string_view marker_;
    std::size_t found_ = npos;
    std::size_t searchedFrom_ = npos;
};

/// Appends marker-free text to marker-free visible text. Cutting a marker out can join the text around it into a new
/// one ("<sugg" + "ested_reply>"), and cutting that can join another: every marker ends in '>', so checking the end
/// of the visible text at each '>' and cutting what it ends with removes them all in one linear pass.
bool appendRemovingJoinedMarkers(std::string& visible, std::string_view text) {
    bool removed = false;
    while (!text.empty()) {
        const auto end = text.find('>');
        if (end == npos) {
            visible.append(text);
            break;
        }
        visible.append(text.substr(0, end + 1));
        text.remove_prefix(end + 1);
        for (const auto marker : {ReplySuggestionTag::open, ReplySuggestionTag::close}) {
            if (visible.ends_with(marker)) {
                visible.resize(visible.size() - marker.size());
                removed = true;
                break;
            }
        }
    }
    return removed;
}

struct Parsed {
    std::string visible;
    std::string_view tail;
    std::vector<std::string_view> contents;
    bool isMalformed = false;
    std::optional<std::size_t> unclosedOpen;
    bool removedMarker = false;

    void show(std::string_view text) {
        if (appendRemovingJoinedMarkers(visible, text)) {
            isMalformed = true;
        }
    }
};

Parsed scan(std::string_view text) {
    const auto open = ReplySuggestionTag::open;
    const auto close = ReplySuggestionTag::close;
    MarkerFinder opens(text, open);
    MarkerFinder closes(text, close);
    Parsed parsed;
    std::size_t position = 0;
    while (true) {
        const auto firstOpen = opens.from(position);
        const auto firstClose = closes.from(position);
        if (firstOpen == npos && firstClose == npos) {
            parsed.tail = text.substr(position);
            return parsed;
        }
        if (firstClose != npos && (firstOpen == npos || firstOpen > firstClose)) {
            parsed.show(text.substr(position, firstClose - position));
            position = firstClose + close.size();
            parsed.isMalformed = true;
            parsed.removedMarker = true;
            continue;
        }
        parsed.show(text.substr(position, firstOpen - position));
        const auto inside = firstOpen + open.size();
        const auto insideClose = closes.from(inside);
        const auto insideOpen = opens.from(inside);
        parsed.removedMarker = true;
        if (insideClose != npos && (insideOpen == npos || insideOpen > insideClose)) {
            parsed.contents.push_back(text.substr(inside, insideClose - inside));
            position = insideClose + close.size();
        } else if (insideOpen != npos) {
            // Only the first open marker goes; the text up to the next one is shown on the next pass.
            parsed.isMalformed = true;
            position = inside;
        } else {
            parsed.unclosedOpen = inside;
            return parsed;
        }
    }
}

bool isWhiteSpace(char32_t scalar) {
    return Unicode::isWhitespaceOrNewline(scalar);
}

/// `text` without its trailing white space; leading white space stays.
std::string_view trimmingTrailingWhiteSpace(std::string_view text) {
    const auto trimmed = Unicode::trimming(text, isWhiteSpace);
    if (trimmed.empty()) {
        return {};
    }
    return text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
}

std::string trimmingTrailingWhiteSpace(std::string text) {
    text.resize(trimmingTrailingWhiteSpace(std::string_view(text)).size());
    return text;
}

/// The longest proper prefix of `marker` that `tail` ends with.
std::size_t heldBackLength(std::string_view tail, std::string_view marker) {
    for (auto n = std::min(marker.size() - 1, tail.size()); n > 0; --n) {
        if (tail.ends_with(marker.substr(0, n))) {
            return n;
        }
    }
    return 0;
}

} // namespace

ReplySuggestionTag::Split ReplySuggestionTag::split(std::string_view text) {
    auto parsed = scan(text);
    if (!parsed.removedMarker) {
        return Split{std::string(text), std::nullopt};
    }
    parsed.show(parsed.unclosedOpen ? text.substr(*parsed.unclosedOpen) : parsed.tail);
    std::optional<ReplySuggestion> suggestion;
    if (parsed.contents.size() == 1 && !parsed.isMalformed && !parsed.unclosedOpen) {
        suggestion = ReplySuggestion::make(parsed.contents.front());
    }
    return Split{trimmingTrailingWhiteSpace(std::move(parsed.visible)), std::move(suggestion)};
}

std::string ReplySuggestionTag::visiblePart(std::string_view ofStreaming) {
    auto parsed = scan(ofStreaming);
    if (!parsed.unclosedOpen) {
        parsed.show(parsed.tail);
    }
    // Held back from all of the visible text, not only the tail: the text before a cut-out marker can still join
    // what follows it into a marker once more text arrives.
    auto& visible = parsed.visible;
    visible.resize(visible.size() - std::max(heldBackLength(visible, open), heldBackLength(visible, close)));
    return trimmingTrailingWhiteSpace(std::move(visible));
}

} // namespace RuvoDomain
