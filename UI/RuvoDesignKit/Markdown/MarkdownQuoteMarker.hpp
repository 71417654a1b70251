#pragma once

#include <RuvoDesignKit/Markdown/MarkdownAlertKind.hpp>

#include <Platform/RichText/Attributes.hpp>

#include <optional>

namespace RuvoDesignKit {

/// Marks every paragraph of one block quote with the same object, so that the layout draws one bar beside them.
class MarkdownQuoteMarker final : public Platform::RichText::AttributeObject {
public:
    using AlertKind = MarkdownAlertKind;

    /// The alert the quote is, set by the writer that recognises it; none for a plain quote.
    std::optional<AlertKind> alertKind;
};

} // namespace RuvoDesignKit
