/*
 * Keeps the text of each alert kind in one place, rawValue(), which fromRawValue() searches, so
 * the two directions cannot disagree.
 */
#include <RuvoDesignKit/Markdown/MarkdownAlertKind.hpp>

namespace RuvoDesignKit::MarkdownAlertKinds {

std::string_view rawValue(MarkdownAlertKind kind) noexcept {
    switch (kind) {
    case MarkdownAlertKind::note:
        return "NOTE";
    case MarkdownAlertKind::tip:
        return "TIP";
    case MarkdownAlertKind::important:
        return "IMPORTANT";
    case MarkdownAlertKind::warning:
        return "WARNING";
    case MarkdownAlertKind::caution:
        return "CAUTION";
    }
    return "NOTE";
}

std::optional<MarkdownAlertKind> fromRawValue(std::string_view value) noexcept {
    // Only kinds listed in allCases can be found, so a new kind must be added there too. Case
    // counts: "note" finds nothing.
    for (const auto kind : allCases) {
        if (rawValue(kind) == value) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace RuvoDesignKit::MarkdownAlertKinds
