#pragma once

#include <Platform/RichText/AttributedString.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform::RichText {

/// One piece of a paragraph whose attributes do not change.
struct DocumentPiece {
    std::string_view text;
    const Attributes* attributes = nullptr;
};

/// A paragraph of text, without the line feed that ends it.
struct DocumentParagraph {
    /// The style of the paragraph's first character; none when it has none.
    const ParagraphStyle* style = nullptr;
    std::vector<DocumentPiece> pieces;
};

struct DocumentTableCell {
    /// The text block the cell's paragraphs share.
    const TextBlock* block = nullptr;
    std::vector<DocumentParagraph> paragraphs;
};

/// Consecutive paragraphs laid out in cells of one table, its rows in text order.
struct DocumentTable {
    const TextTable* table = nullptr;
    std::vector<std::vector<DocumentTableCell>> rows;
};

using DocumentBlock = std::variant<DocumentParagraph, DocumentTable>;

/// The paragraphs and tables of `text`, in order, for the document writers. A paragraph belongs to a table when its
/// style's outermost table cell block says so; views into `text`, valid until it changes.
[[nodiscard]] std::vector<DocumentBlock> documentBlocks(const AttributedString& text);

/// The Unicode scalars of `text` as document writers need them: ill-formed bytes and control characters other than
/// the tab read as U+FFFD.
[[nodiscard]] std::u32string documentScalars(std::string_view text);

} // namespace Platform::RichText
