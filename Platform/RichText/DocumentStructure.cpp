#include <Platform/RichText/DocumentStructure.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace Platform::RichText {

namespace {

const TextBlock* tableCellBlock(const ParagraphStyle* style) {
    if (!style) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(style->textBlocks, [](const auto& block) { return block && block->table; });
    return found == style->textBlocks.end() ? nullptr : found->get();
}

DocumentParagraph paragraph(const AttributedString& text, const std::vector<AttributedString::Run>& runs,
                            AttributedString::Range range) {
    DocumentParagraph paragraph;
    if (range.location < text.length()) {
        const auto& style = text.attributes(range.location).paragraphStyle;
        paragraph.style = style ? &*style : nullptr;
    }
    const auto first = std::ranges::upper_bound(runs, range.location, {},
                                                [](const AttributedString::Run& run) { return run.range.end(); });
    for (auto run = first; run != runs.end() && run->range.location < range.end(); ++run) {
        const std::size_t start = std::max(run->range.location, range.location);
        const std::size_t end = std::min(run->range.end(), range.end());
        if (end > start) {
            paragraph.pieces.push_back({std::string_view(text.string()).substr(start, end - start), &run->attributes});
        }
    }
    return paragraph;
}

} // namespace

std::vector<DocumentBlock> documentBlocks(const AttributedString& text) {
    std::vector<DocumentBlock> blocks;
    const auto runs = text.runs();
    const std::string_view string = text.string();
    std::size_t start = 0;
    while (start < string.size()) {
        const std::size_t lineFeed = string.find('\n', start);
        const std::size_t end = lineFeed == std::string_view::npos ? string.size() : lineFeed;
        auto next = paragraph(text, runs, {start, end - start});
        start = lineFeed == std::string_view::npos ? string.size() : lineFeed + 1;

        const TextBlock* cell = tableCellBlock(next.style);
        if (!cell) {
            blocks.emplace_back(std::move(next));
            continue;
        }
        auto* table = blocks.empty() ? nullptr : std::get_if<DocumentTable>(&blocks.back());
        if (!table || table->table != cell->table.get()) {
            table = &std::get<DocumentTable>(blocks.emplace_back(DocumentTable{cell->table.get(), {}}));
        }
        auto& rows = table->rows;
        if (rows.empty() || rows.back().back().block->row != cell->row) {
            rows.emplace_back();
        }
        auto& row = rows.back();
        if (row.empty() || row.back().block != cell) {
            row.push_back({cell, {}});
        }
        row.back().paragraphs.push_back(std::move(next));
    }
    return blocks;
}

std::u32string documentScalars(std::string_view text) {
    std::u32string scalars = Foundation::Unicode::scalars(text);
    for (auto& scalar : scalars) {
        if ((scalar < 0x20 && scalar != U'\t') || (scalar >= 0x7F && scalar < 0xA0)) {
            scalar = 0xFFFD;
        }
    }
    return scalars;
}

} // namespace Platform::RichText
