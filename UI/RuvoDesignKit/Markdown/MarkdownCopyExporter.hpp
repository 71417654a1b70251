#pragma once

#include <Platform/Foundation/Data.hpp>
#include <Platform/Pasteboard/Pasteboard.hpp>
#include <Platform/RichText/AttributedString.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoDesignKit {

/// Copies markdown to a pasteboard as HTML and RTF made from its rendered text, and as the plain string. Runs on
/// the caller's thread.
class MarkdownCopyExporter {
public:
    /// One rich form of copied text.
    struct Representation {
        Platform::Pasteboard::PasteboardType type;
        Platform::Foundation::Data data;

        friend bool operator==(const Representation&, const Representation&) = default;
    };

    struct Flavors {
        /// HTML first, then RTF; either may be missing.
        std::vector<Representation> representations;
        /// Written under the plain-string type.
        std::string plainText;

        friend bool operator==(const Flavors&, const Flavors&) = default;
    };

    /// Sources of up to this many user-perceived characters are converted at copy time; longer ones when a reader
    /// first asks.
    static constexpr std::size_t eagerCharacterLimit = 4000;

    MarkdownCopyExporter() = delete;

    /// Writes a message's source to `to`: nothing for an empty source; every flavour at once up to the limit;
    /// beyond it HTML, RTF and the string declared with an owner that makes the rich forms on demand, and only the
    /// source written as the string.
    static void copy(std::string_view markdown, Platform::Pasteboard::Pasteboard& to);
    /// The rich forms of the source rendered in the default style at width 0, with the source itself as the plain
    /// text; none for an empty source.
    [[nodiscard]] static std::optional<Flavors> flavors(std::string_view markdown);
    /// A copy of rendered text fit for export: spacer lines deleted, every "ruvo." key and the text colours removed;
    /// fonts, paragraph styles, links and text blocks stay.
    [[nodiscard]] static Platform::RichText::AttributedString
    exportable(const Platform::RichText::AttributedString& text);
    /// HTML then RTF of the whole text; a form whose conversion fails is left out, and an empty text has none.
    [[nodiscard]] static std::vector<Representation> representations(const Platform::RichText::AttributedString& text);
    /// Declares the representations' types in order and then the string type, without an owner, and sets their data
    /// in that order.
    static void write(const std::vector<Representation>& representations, std::string_view plainText,
                      Platform::Pasteboard::Pasteboard& to);
};

} // namespace RuvoDesignKit
