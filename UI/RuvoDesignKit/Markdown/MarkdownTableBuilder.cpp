#include <RuvoDesignKit/Markdown/MarkdownTableBuilder.hpp>

#include <RuvoDesignKit/Markdown/BoundedCache.hpp>
#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderContext.hpp>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>

namespace RuvoDesignKit {

using Platform::RichText::AttributedString;
using Platform::RichText::Attributes;
using Platform::RichText::TextAlignment;
using Kind = Platform::RichText::PresentationIntent::Kind;

namespace {

/// Added to every measured width beside twice the horizontal padding.
constexpr double measuredExtra = 12;
/// How many texts a measuring pass takes at most: a long table's cells and words at once would hold a hundred
/// megabytes.
constexpr std::size_t measuredPerPass = 4096;

/// A content's measurement key and the measurer that took it: measurers differ (the copy export's fallback
/// against the toolkit's), and one's widths would misfit the columns of the other's layouts.
struct MeasurementCacheKey {
    std::uint64_t measurer = 0;
    std::string content;
    friend bool operator==(const MeasurementCacheKey&, const MeasurementCacheKey&) = default;
};

struct MeasurementCacheKeyHash {
    std::size_t operator()(const MeasurementCacheKey& key) const noexcept {
        return std::hash<std::string>()(key.content) ^ (std::hash<std::uint64_t>()(key.measurer) * 0x9E3779B97F4A7C15U);
    }
};

BoundedCache<MeasurementCacheKey, MarkdownTableBuilder::CellMeasurement, MeasurementCacheKeyHash>& measurementCache() {
    static BoundedCache<MeasurementCacheKey, MarkdownTableBuilder::CellMeasurement, MeasurementCacheKeyHash> cache(
        4096);
    return cache;
}

TextAlignment alignmentOf(Platform::RichText::TableColumnAlignment alignment) {
    switch (alignment) {
    case Platform::RichText::TableColumnAlignment::center:
        return TextAlignment::center;
    case Platform::RichText::TableColumnAlignment::right:
        return TextAlignment::right;
    case Platform::RichText::TableColumnAlignment::left:
    case Platform::RichText::TableColumnAlignment::unspecified:
        return TextAlignment::natural;
    }
    return TextAlignment::natural;
}

/// The byte ranges of `text` between its line break opportunities, trailing spaces left out: the stretches a line
/// never breaks, as the layout breaks lines. A word's parts by the word rules would be too narrow for a word that
/// holds punctuation ("deeply/"), which the layout then broke anywhere in a column made to their width.
std::vector<AttributedString::Range> unbreakableRanges(const std::string& text) {
    // One iterator a thread: opening one loads its rules, which took longer than finding a short cell's stretches.
    struct Closer {
        void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
    };
    thread_local const std::unique_ptr<UBreakIterator, Closer> opened = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* iterator = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            ubrk_close(iterator);
            iterator = nullptr;
        }
        return std::unique_ptr<UBreakIterator, Closer>(iterator);
    }();
    std::vector<AttributedString::Range> ranges;
    UBreakIterator* iterator = opened.get();
    if (!iterator) {
        return ranges;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
    if (U_SUCCESS(status)) {
        ubrk_setUText(iterator, utext, &status);
    }
    if (U_SUCCESS(status)) {
        std::int32_t start = ubrk_first(iterator);
        for (std::int32_t end = ubrk_next(iterator); end != UBRK_DONE; start = end, end = ubrk_next(iterator)) {
            std::int32_t kept = end;
            while (kept > start) {
                std::int32_t before = kept;
                UChar32 character = 0;
                U8_PREV(text.data(), start, before, character);
                if (!u_isUWhiteSpace(character)) {
                    break;
                }
                kept = before;
            }
            if (kept > start) {
                ranges.push_back({static_cast<std::size_t>(start), static_cast<std::size_t>(kept - start)});
            }
        }
    }
    // The iterator keeps no hold on the text it last went through.
    UErrorCode cleared = U_ZERO_ERROR;
    UText* empty = utext_openUTF8(nullptr, "", 0, &cleared);
    ubrk_setUText(iterator, empty, &cleared);
    utext_close(empty);
    utext_close(utext);
    return ranges;
}

/// Adds the texts a content's measurement takes: the whole, then each unbreakable stretch that is not the whole.
/// Returns whether the whole is one such stretch, which is measured once for both.
bool addMeasuredTexts(const AttributedString& content, std::vector<AttributedString>& texts) {
    texts.push_back(content);
    bool wholeIsAWord = false;
    for (const auto& word : unbreakableRanges(content.string())) {
        if (word.location == 0 && word.length == content.length()) {
            wholeIsAWord = true;
        } else {
            texts.push_back(content.substring(word));
        }
    }
    return wholeIsAWord;
}

/// The measurement from the widths of `addMeasuredTexts`'s texts, `count` of them from `first`.
MarkdownTableBuilder::CellMeasurement measurementOf(const std::vector<double>& widths, std::size_t first,
                                                    std::size_t count, bool wholeIsAWord) {
    MarkdownTableBuilder::CellMeasurement measurement;
    measurement.ideal = widths[first];
    if (wholeIsAWord) {
        measurement.longestWord = measurement.ideal;
    }
    for (std::size_t index = first + 1; index < first + count; ++index) {
        measurement.longestWord = std::max(measurement.longestWord, widths[index]);
    }
    return measurement;
}

} // namespace

void MarkdownTableBuilder::addCell(const std::vector<MarkdownBlockRun>& runs,
                                   const std::vector<Platform::RichText::PresentationIntent::IntentType>& components) {
    if (components.empty() || components.front().kind != Kind::tableCell) {
        return;
    }
    const int column = components.front().columnIndex;
    if (column < 0) {
        return;
    }
    std::optional<int> rowIdentity;
    bool isHeader = false;
    TextAlignment alignment = TextAlignment::natural;
    for (std::size_t index = 1; index < components.size(); ++index) {
        const auto& component = components[index];
        if (component.kind == Kind::tableRow) {
            rowIdentity = component.identity;
        } else if (component.kind == Kind::tableHeaderRow) {
            rowIdentity = component.identity;
            isHeader = true;
        } else if (component.kind == Kind::table) {
            if (column >= 0 && static_cast<std::size_t>(column) < component.columns.size()) {
                alignment = alignmentOf(component.columns[static_cast<std::size_t>(column)]);
            }
        }
    }
    const int identity = rowIdentity.value_or(-1);
    int row = 0;
    if (isHeader) {
        rowIDs[identity] = 0;
        lastRow = std::max(lastRow, 0);
    } else if (const auto found = rowIDs.find(identity); found != rowIDs.end()) {
        row = found->second;
    } else {
        row = lastRow + 1;
        rowIDs[identity] = row;
        lastRow = row;
    }

    const auto& style = context.style;
    const auto font =
        markdownFontSystem().systemFont(style.tableCellFontSize(), isHeader ? Platform::RichText::FontWeight::semibold
                                                                            : Platform::RichText::FontWeight::regular);
    AttributedString content;
    appendInlineRuns(style, runs, font, content, {.imageLinks = false, .softBreakSeparators = false});
    cells.push_back({row, column, isHeader, alignment, std::move(content)});
    columnCount = std::max(columnCount, column + 1);
}

void MarkdownTableBuilder::build(MarkdownRenderContext& renderContext) {
    if (cells.empty()) {
        return;
    }
    // Complete the grid: every row that has a cell gets one in every column.
    std::vector<std::optional<TextAlignment>> columnAlignment(static_cast<std::size_t>(columnCount));
    std::map<int, std::vector<bool>> present;
    for (const auto& cell : cells) {
        auto& alignment = columnAlignment[static_cast<std::size_t>(cell.column)];
        if (!alignment) {
            alignment = cell.alignment;
        }
        auto& row = present[cell.row];
        row.resize(static_cast<std::size_t>(columnCount));
        row[static_cast<std::size_t>(cell.column)] = true;
    }
    for (auto& [row, columns] : present) {
        columns.resize(static_cast<std::size_t>(columnCount));
        for (int column = 0; column < columnCount; ++column) {
            if (!columns[static_cast<std::size_t>(column)]) {
                cells.push_back({row,
                                 column,
                                 row == 0,
                                 columnAlignment[static_cast<std::size_t>(column)].value_or(TextAlignment::natural),
                                 {}});
            }
        }
    }
    std::ranges::stable_sort(
        cells, [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });

    const auto& style = renderContext.style;
    const auto& metrics = style.metrics();
    const double available = std::max(0.0, renderContext.availableWidth - 2 * metrics.tableCardRing);
    const auto widths = columnWidths(cells, columnCount, metrics.tableCellHorizontalPadding, available);
    const double contentWidth = std::accumulate(widths.begin(), widths.end(), 0.0);

    auto table = std::make_shared<Platform::RichText::TextTable>();
    table->numberOfColumns = columnCount;
    table->collapsesBorders = true;
    table->contentWidth = contentWidth;
    const std::shared_ptr<const Platform::RichText::TextTable> sharedTable = table;

    auto& output = renderContext.output;
    if (!output.empty()) {
        output.append(MarkdownRenderContext::spacerLine({}, metrics.tableTopSpacing));
    }
    const std::size_t start = output.length();
    const double headerMargin = metrics.tableCellVerticalPadding + metrics.tableCardRing + metrics.tableCardTopMargin +
                                markdownPoints(style, style.spacingScale().blockSpacing);
    for (const auto& cell : cells) {
        auto block = std::make_shared<Platform::RichText::TextBlock>();
        block->table = sharedTable;
        block->row = cell.row;
        block->column = cell.column;
        block->contentWidth = widths[static_cast<std::size_t>(cell.column)];
        block->borderColor = Platform::RichText::Color::system(Platform::RichText::SystemColor::clear);
        block->border.top = cell.row > 0 ? 1 : 0;
        block->border.left = cell.column > 0 ? 1 : 0;
        block->padding = {metrics.tableCellVerticalPadding, metrics.tableCellHorizontalPadding,
                          metrics.tableCellVerticalPadding, metrics.tableCellHorizontalPadding};
        if (cell.row == 0 && start > 0) {
            block->margin.top = headerMargin;
        }
        Platform::RichText::ParagraphStyle paragraph;
        paragraph.alignment = cell.alignment;
        paragraph.textBlocks = {block};
        AttributedString text = cell.content;
        text.append("\n", {});
        text.updateAttributes({0, text.length()},
                              [&paragraph](Attributes& attributes) { attributes.paragraphStyle = paragraph; });
        output.append(text);
    }
    const std::shared_ptr<Platform::RichText::AttributeObject> marker =
        std::make_shared<MarkdownTableMarker>(contentWidth);
    output.updateAttributes({start, output.length() - start}, [&marker](Attributes& attributes) {
        attributes.custom.insert_or_assign(std::string(MarkdownAttributeKey::tableMarker), marker);
    });
    Attributes closing;
    closing.font = markdownFontSystem().systemFont(1, Platform::RichText::FontWeight::regular);
    closing.custom.emplace(std::string(MarkdownAttributeKey::spacer), true);
    output.append("\n", closing);

    renderContext.precedingBlock = MarkdownPrecedingBlock::other;
    cells.clear();
    rowIDs.clear();
    lastRow = -1;
    columnCount = 0;
}

std::vector<double> MarkdownTableBuilder::columnWidths(const std::vector<Cell>& forCells, int columns,
                                                       double horizontalPadding, double availableWidth) const {
    const auto count = static_cast<std::size_t>(std::max(columns, 0));
    std::vector<double> ideal(count, 0);
    std::vector<double> minimum(count, 0);
    const MarkdownTextMeasuring& measuring = measurer ? *measurer : *MarkdownTextMeasuring::shared();
    auto& cache = measurementCache();
    // The contents the cache does not hold are measured in passes of a bounded number of texts, each distinct
    // content once.
    struct Pending {
        std::size_t first;
        std::size_t count;
        bool wholeIsAWord;
        MeasurementCacheKey key;
        std::vector<std::size_t> cells;
    };
    std::vector<CellMeasurement> measured(forCells.size());
    std::vector<Pending> pending;
    std::unordered_map<std::string, std::size_t> pendingByKey;
    std::vector<AttributedString> texts;
    const auto measurePending = [&] {
        const auto widths = measuring.widths(texts);
        for (auto& each : pending) {
            const auto measurement = measurementOf(widths, each.first, each.count, each.wholeIsAWord);
            for (const std::size_t cell : each.cells) {
                measured[cell] = measurement;
            }
            cache.insert(each.key, measurement);
        }
        pending.clear();
        pendingByKey.clear();
        texts.clear();
    };
    for (std::size_t index = 0; index < forCells.size(); ++index) {
        const auto& cell = forCells[index];
        if (cell.column < 0 || static_cast<std::size_t>(cell.column) >= count) {
            continue;
        }
        MeasurementCacheKey key{measuring.identity(), measurementKey(cell.content)};
        if (const auto found = pendingByKey.find(key.content); found != pendingByKey.end()) {
            pending[found->second].cells.push_back(index);
            continue;
        }
        if (auto cached = cache.value(key)) {
            measured[index] = *cached;
            continue;
        }
        const std::size_t first = texts.size();
        const bool wholeIsAWord = addMeasuredTexts(cell.content, texts);
        pendingByKey.emplace(key.content, pending.size());
        pending.push_back({first, texts.size() - first, wholeIsAWord, std::move(key), {index}});
        if (texts.size() >= measuredPerPass) {
            measurePending();
        }
    }
    if (!pending.empty()) {
        measurePending();
    }
    for (std::size_t index = 0; index < forCells.size(); ++index) {
        const auto& cell = forCells[index];
        if (cell.column < 0 || static_cast<std::size_t>(cell.column) >= count) {
            continue;
        }
        const auto column = static_cast<std::size_t>(cell.column);
        ideal[column] = std::max(ideal[column], measured[index].ideal + 2 * horizontalPadding + measuredExtra);
        minimum[column] =
            std::max(minimum[column], measured[index].longestWord + 2 * horizontalPadding + measuredExtra);
    }
    return fitColumns(std::move(ideal), std::move(minimum), availableWidth);
}

std::vector<double> MarkdownTableBuilder::fitColumns(std::vector<double> ideal, std::vector<double> minimum,
                                                     double availableWidth) {
    const double idealSum = std::accumulate(ideal.begin(), ideal.end(), 0.0);
    if (availableWidth <= 0 || availableWidth >= idealSum || ideal.empty()) {
        return ideal;
    }
    const double minimumSum = std::accumulate(minimum.begin(), minimum.end(), 0.0);
    std::vector<double> widths(ideal.size());
    if (minimumSum >= availableWidth) {
        // No column narrower than a stretch its lines cannot break, which would break it anywhere: the table is
        // wider than the room and scrolls sideways. A column takes its content's width up to half the room, so that
        // short contents keep to a line, and no more than the room: a stretch wider than that breaks all the same.
        for (std::size_t index = 0; index < widths.size(); ++index) {
            widths[index] =
                std::min(std::max(minimum[index], std::min(ideal[index], availableWidth / 2)), availableWidth);
        }
        return largestRemainder(widths);
    }
    double slack = 0;
    for (std::size_t index = 0; index < ideal.size(); ++index) {
        slack += ideal[index] - minimum[index];
    }
    const double rest = availableWidth - minimumSum;
    for (std::size_t index = 0; index < widths.size(); ++index) {
        widths[index] = slack > 0 ? minimum[index] + (ideal[index] - minimum[index]) / slack * rest
                                  : minimum[index] + rest / static_cast<double>(widths.size());
    }
    return largestRemainder(widths);
}

MarkdownTableBuilder::CellMeasurement MarkdownTableBuilder::measure(const AttributedString& content) const {
    return measure(content, measurer ? *measurer : *MarkdownTextMeasuring::shared());
}

MarkdownTableBuilder::CellMeasurement MarkdownTableBuilder::measure(const AttributedString& content,
                                                                    const MarkdownTextMeasuring& measuring) {
    const MeasurementCacheKey key{measuring.identity(), measurementKey(content)};
    auto& cache = measurementCache();
    if (auto cached = cache.value(key)) {
        return *cached;
    }
    std::vector<AttributedString> texts;
    const bool wholeIsAWord = addMeasuredTexts(content, texts);
    const auto measurement = measurementOf(measuring.widths(texts), 0, texts.size(), wholeIsAWord);
    cache.insert(key, measurement);
    return measurement;
}

std::string MarkdownTableBuilder::measurementKey(const AttributedString& content) {
    std::string key = content.string();
    const Platform::RichText::Font* previous = nullptr;
    for (const auto& run : content.runs()) {
        // Runs split by other attributes still form one font range.
        const auto* font = run.attributes.font.get();
        const bool continues = font && previous && *font == *previous;
        previous = font;
        if (font && !continues) {
            const double size = run.attributes.font->pointSize();
            std::string written = fmt::format("{}", size);
            if (written.find_first_of(".eE") == std::string::npos && std::isfinite(size)) {
                written += ".0";
            }
            key += fmt::format("|{}:{}:{}", run.range.location, run.attributes.font->postScriptName(), written);
        }
    }
    return key;
}

std::vector<double> MarkdownTableBuilder::largestRemainder(const std::vector<double>& values) {
    std::vector<double> result(values.size());
    double sum = 0;
    double floors = 0;
    for (std::size_t index = 0; index < values.size(); ++index) {
        result[index] = std::floor(values[index]);
        sum += values[index];
        floors += result[index];
    }
    const double missing = std::round(sum - floors);
    if (missing > 0) {
        std::vector<std::size_t> order(values.size());
        std::iota(order.begin(), order.end(), 0);
        std::ranges::stable_sort(
            order, [&](std::size_t a, std::size_t b) { return values[a] - result[a] > values[b] - result[b]; });
        const auto count = std::min(order.size(), static_cast<std::size_t>(missing));
        for (std::size_t index = 0; index < count; ++index) {
            result[order[index]] += 1;
        }
    }
    return result;
}

} // namespace RuvoDesignKit
