#pragma once

#include <Platform/RichText/AttributedString.hpp>

#include <QFont>
#include <QTextDocument>

#include <memory>

namespace InboxSweepModule {

/// The attributed text as a document in `font`, for a label or a cell to draw. An inline image becomes the design
/// kit's symbol of its name drawn at the font's line height, its description as the image's tool tip; an image of
/// an unknown symbol is left out. Other attributes are the caller's styling and are not carried over.
[[nodiscard]] std::unique_ptr<QTextDocument> attributedTextDocument(const Platform::RichText::AttributedString& text,
                                                                    const QFont& font);

} // namespace InboxSweepModule
