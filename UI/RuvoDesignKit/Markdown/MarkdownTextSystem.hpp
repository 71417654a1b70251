#pragma once

#include <RuvoDesignKit/Markdown/MarkdownTextRange.hpp>
#include <RuvoDesignKit/Markdown/MarkdownUTF16Index.hpp>

#include <Platform/RichText/AttributedString.hpp>
#include <Platform/Views/ColorScheme.hpp>
#include <Platform/Views/Rect.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RuvoDesignKit {

/// A rendered text laid out at one width for one colour scheme, by the view toolkit's text layout. Ranges are in
/// UTF-16 units of `text()`, rectangles in the coordinates of the laid-out document. The toolkit's is made on the main
/// thread or the toolkit's layout thread, and used on the main thread once handed over.
class MarkdownTextSystem {
public:
    virtual ~MarkdownTextSystem() = default;

    /// The rendered text the layout was made from, with its attributes. Made again when the text system has let
    /// them go (`keepsAttributes()`), which costs what rendering it did: for a copy, not for every paint.
    [[nodiscard]] virtual std::shared_ptr<const Platform::RichText::AttributedString> text() const = 0;
    /// The rendered text's characters, kept as long as the text system.
    [[nodiscard]] virtual const std::string& string() const = 0;
    /// False once the text system keeps only the characters of its text: a long text's attributes hold about a
    /// hundred bytes for each of its characters, and nothing needs them once its layout is measured.
    [[nodiscard]] virtual bool keepsAttributes() const { return true; }
    /// Makes `text()` without holding the text system: for a copy whose flavours are made when a paste asks.
    [[nodiscard]] virtual std::function<std::shared_ptr<const Platform::RichText::AttributedString>()>
    textMaker() const {
        return [text = text()] { return text; };
    }
    [[nodiscard]] virtual const MarkdownUTF16Index& offsets() const = 0;
    [[nodiscard]] virtual double width() const = 0;
    /// The scheme the text's colours were resolved for.
    [[nodiscard]] virtual Platform::Views::ColorScheme colorScheme() const = 0;

    /// The union of the rectangles of the lines that hold the characters of `range`; none when no line does.
    [[nodiscard]] virtual std::optional<Platform::Views::Rect> rect(MarkdownTextRange range) const = 0;
    /// The union of all lines, as wide as the largest line start plus its natural width; none for no lines.
    [[nodiscard]] virtual std::optional<Platform::Views::Rect> usedRect() const = 0;
    /// The top of the empty last line of a text that ends with a line end; none otherwise.
    [[nodiscard]] virtual std::optional<double> extraLineTop() const = 0;
};

} // namespace RuvoDesignKit
