#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>

#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderMarkers.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>

namespace RuvoDesignKit {

using Platform::RichText::AttributedString;
using Platform::RichText::CustomAttributeValue;
using Platform::Views::Rect;

namespace {

struct AttributeRange {
    MarkdownTextRange range;
    const CustomAttributeValue* value;
};

/// The ranges over which `key` holds one value, adjacent runs of equal values joined.
std::vector<AttributeRange> attributeRanges(const AttributedString& text, const MarkdownUTF16Index& offsets,
                                            std::string_view key) {
    std::vector<AttributeRange> ranges;
    std::optional<AttributedString::Range> current;
    const CustomAttributeValue* currentValue = nullptr;
    auto flush = [&] {
        if (current) {
            const std::size_t start = offsets.utf16Offset(current->location);
            ranges.push_back({{start, offsets.utf16Offset(current->end()) - start}, currentValue});
            current.reset();
        }
    };
    for (const auto& run : text.runs()) {
        const auto* value = run.attributes.customValue(key);
        if (value && current && *value == *currentValue && current->end() == run.range.location) {
            current->length += run.range.length;
            continue;
        }
        flush();
        if (value) {
            current = run.range;
            currentValue = value;
        }
    }
    flush();
    return ranges;
}

template <typename Marker> const Marker* markerOf(const CustomAttributeValue* value) {
    const auto* object = std::get_if<std::shared_ptr<Platform::RichText::AttributeObject>>(value);
    return object ? dynamic_cast<const Marker*>(object->get()) : nullptr;
}

/// Shortest decimal form with at least one fractional digit ("600.0", "600.5").
std::string decimalWithFraction(double value) {
    std::string text = fmt::format("{}", value);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace

MarkdownContentLayout::MarkdownContentLayout(std::string content, std::shared_ptr<const MarkdownTextSystem> textSystem,
                                             bool isIdealProbe, double width, const MarkdownStyle& style,
                                             bool isFirstPart)
    : content_(std::move(content)), textSystem_(std::move(textSystem)), width_(width), isFirstPart_(isFirstPart) {
    collect(style);
    const auto used = textSystem_->usedRect();
    double tablesMaxX = 0;
    for (const auto& table : tables_) {
        tablesMaxX = std::max(tablesMaxX, table.frame.maxX());
    }
    const bool hugs =
        codeBlocks_.empty() && (isIdealProbe || (style.configuration().hugsWrappedLines && tables_.empty()));
    usedWidth_ = hugs ? std::min(width_, std::ceil(std::max(used ? used->width() : 0.0, tablesMaxX))) : width_;

    const double textBottom = textSystem_->extraLineTop().value_or(used ? used->maxY() : 0.0);
    double geometryBottom = 0;
    for (const auto& quote : quotes_) {
        geometryBottom = std::max(geometryBottom, quote.barFrame.maxY());
    }
    for (const auto& code : codeBlocks_) {
        geometryBottom = std::max(geometryBottom, code.frame.maxY());
    }
    for (const auto& table : tables_) {
        geometryBottom = std::max(geometryBottom, table.frame.maxY());
    }
    height_ = std::ceil(std::max(textBottom, geometryBottom));
}

void MarkdownContentLayout::collect(const MarkdownStyle& style) {
    const auto held = textSystem_->text();
    const auto& text = *held;
    const auto& offsets = textSystem_->offsets();
    const auto& metrics = style.metrics();
    const auto rectOf = [this](MarkdownTextRange range) { return textSystem_->rect(range).value_or(Rect{}); };

    const double h = metrics.tableCellHorizontalPadding;
    const double v = metrics.tableCellVerticalPadding;
    const double r = metrics.tableCardRing;
    for (const auto& [range, value] : attributeRanges(text, offsets, MarkdownAttributeKey::tableMarker)) {
        const auto* marker = markerOf<MarkdownTableMarker>(value);
        if (!marker) {
            continue;
        }
        const Rect whole = rectOf(range);
        std::map<int, double> rowTops;
        std::map<int, double> columnLefts;
        const auto& string = text.string();
        const std::size_t end = offsets.byteOffset(range.end());
        for (std::size_t start = offsets.byteOffset(range.location); start < end;) {
            const std::size_t lineEnd = string.find('\n', start);
            const std::size_t paragraphEnd = lineEnd == std::string::npos ? end : std::min(lineEnd + 1, end);
            const auto& paragraph = text.attributes(start).paragraphStyle;
            if (paragraph && !paragraph->textBlocks.empty() && paragraph->textBlocks.front()->table) {
                const auto& block = *paragraph->textBlocks.front();
                const std::size_t utf16Start = offsets.utf16Offset(start);
                const Rect rect = rectOf({utf16Start, offsets.utf16Offset(paragraphEnd) - utf16Start});
                const auto [row, rowAdded] = rowTops.try_emplace(block.row, rect.minY());
                if (!rowAdded) {
                    row->second = std::min(row->second, rect.minY());
                }
                const auto [column, columnAdded] = columnLefts.try_emplace(block.column, rect.minX());
                if (!columnAdded) {
                    column->second = std::min(column->second, rect.minX());
                }
            }
            start = paragraphEnd;
        }
        MarkdownTableGeometry table;
        table.id = static_cast<int>(tables_.size());
        table.frame = {whole.minX() - h - r, whole.minY() - v - r, marker->width + 2 * r,
                       whole.height() + 2 * v + 2 * r};
        for (const auto& [row, top] : rowTops) {
            if (row >= 1) {
                table.dividers.push_back({0, top - v - r - table.frame.minY(), table.frame.width(), 1});
            }
        }
        for (const auto& [column, left] : columnLefts) {
            if (column >= 1) {
                table.dividers.push_back({left - h - r - table.frame.minX(), 0, 1, table.frame.height()});
            }
        }
        tables_.push_back(std::move(table));
    }

    for (const auto& [range, value] : attributeRanges(text, offsets, MarkdownAttributeKey::codeBlockMarker)) {
        if (const auto* marker = markerOf<MarkdownCodeBlockMarker>(value)) {
            const Rect rect = rectOf(range);
            codeBlocks_.push_back({static_cast<int>(codeBlocks_.size()),
                                   {0, rect.minY(), width_, rect.height()},
                                   metrics.codeBlockHeaderHeight,
                                   marker->languageHint,
                                   marker->code});
        }
    }

    for (const auto& [range, value] : attributeRanges(text, offsets, MarkdownAttributeKey::quoteMarker)) {
        if (const auto* marker = markerOf<MarkdownQuoteMarker>(value)) {
            const Rect rect = rectOf(range);
            std::optional<Platform::RichText::Color> color;
            if (marker->alertKind) {
                color = markdownAlert(style, *marker->alertKind).color;
            }
            quotes_.push_back(
                {static_cast<int>(quotes_.size()), {0, rect.minY(), metrics.quoteBarWidth, rect.height()}, color});
        }
    }

    for (const auto& spacer : attributeRanges(text, offsets, MarkdownAttributeKey::spacer)) {
        nonSelectable_.push_back(spacer.range);
    }

    for (const auto& run : text.runs()) {
        const std::size_t start = offsets.utf16Offset(run.range.location);
        const std::size_t length = offsets.utf16Offset(run.range.end()) - start;
        if (!colorRuns_.empty() && colorRuns_.back().color == run.attributes.foregroundColor) {
            colorRuns_.back().range.length += length;
        } else {
            colorRuns_.push_back({{start, length}, run.attributes.foregroundColor});
        }
    }
}

std::vector<MarkdownFadeTarget::ColorRun> MarkdownContentLayout::foregroundRuns(MarkdownTextRange range) const {
    std::vector<ColorRun> runs;
    const std::size_t end = std::min(range.end(), textSystem_->offsets().utf16Length());
    if (range.location >= end) {
        return runs;
    }
    auto run =
        std::ranges::upper_bound(colorRuns_, range.location, {}, [](const ColorRun& each) { return each.range.end(); });
    for (; run != colorRuns_.end() && run->range.location < end; ++run) {
        const std::size_t start = std::max(run->range.location, range.location);
        runs.push_back({{start, std::min(run->range.end(), end) - start}, run->color});
    }
    return runs;
}

namespace {

std::atomic<std::size_t> liveLayouts{0};

} // namespace

MarkdownContentLayout::Live::Live() noexcept {
    liveLayouts.fetch_add(1, std::memory_order_relaxed);
}

MarkdownContentLayout::Live::~Live() {
    liveLayouts.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t MarkdownContentLayout::liveCount() noexcept {
    return liveLayouts.load(std::memory_order_relaxed);
}

MarkdownContentLayout::LayoutCache& MarkdownContentLayout::layoutCache() {
    static LayoutCache cache(128, 500000);
    return cache;
}

MarkdownContentLayout::SizeCache& MarkdownContentLayout::sizeCache() {
    static SizeCache cache(1024);
    return cache;
}

std::size_t MarkdownContentLayout::contentHash(std::string_view content) {
    return std::hash<std::string_view>{}(content);
}

std::string MarkdownContentLayout::cacheKey(std::string_view content, double width, const MarkdownStyle& style,
                                            Platform::Views::ColorScheme scheme) {
    return cacheKey(contentHash(content), width, style, scheme);
}

std::string MarkdownContentLayout::cacheKey(std::size_t contentHash, double width, const MarkdownStyle& style,
                                            Platform::Views::ColorScheme scheme) {
    std::string key = fmt::format("{}|{}|{}", contentHash, decimalWithFraction(width),
                                  std::hash<std::size_t>{}(style.layoutIdentity()));
    if (scheme == Platform::Views::ColorScheme::dark) {
        key += "|dark";
    }
    return key;
}

Platform::Views::Size MarkdownContentLayout::estimatedSize(std::string_view content, double width,
                                                           const MarkdownStyle& style,
                                                           Platform::Views::ColorScheme scheme) {
    return estimatedSize(contentHash(content), Platform::Foundation::Unicode::graphemeCount(content), width, style,
                         scheme);
}

Platform::Views::Size MarkdownContentLayout::estimatedSize(std::size_t contentHash, std::size_t characters,
                                                           double width, const MarkdownStyle& style,
                                                           Platform::Views::ColorScheme scheme) {
    if (const auto cached = sizeCache().value(cacheKey(contentHash, width, style, scheme))) {
        return *cached;
    }
    const double pointSize = style.baseFont()->pointSize();
    const double quotient = width / (0.6 * pointSize);
    // A zero size or an unbounded width would make the count infinite; one character per line stays finite.
    const double perLine = pointSize > 0 && std::isfinite(quotient) ? std::max(1.0, std::floor(quotient)) : 1.0;
    const auto count = static_cast<double>(characters);
    const double lines = std::max(1.0, std::ceil(count / perLine));
    return {width, pointSize * 1.3 * lines};
}

} // namespace RuvoDesignKit
