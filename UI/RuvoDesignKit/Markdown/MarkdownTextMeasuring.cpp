#include <RuvoDesignKit/Markdown/MarkdownTextMeasuring.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <atomic>
#include <cmath>

namespace RuvoDesignKit {

namespace {

std::shared_ptr<const MarkdownTextMeasuring> fixedAdvance() {
    static const auto measurer = std::make_shared<const MarkdownFixedAdvanceMeasurer>();
    return measurer;
}

std::atomic<std::shared_ptr<const MarkdownTextMeasuring>>& installed() {
    static std::atomic<std::shared_ptr<const MarkdownTextMeasuring>> measurer;
    return measurer;
}

} // namespace

MarkdownTextMeasuring::MarkdownTextMeasuring() {
    static std::atomic<std::uint64_t> next = 0;
    identity_ = next.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<const MarkdownTextMeasuring> MarkdownTextMeasuring::shared() {
    auto measurer = installed().load();
    return measurer ? measurer : fixedAdvance();
}

void MarkdownTextMeasuring::install(std::shared_ptr<const MarkdownTextMeasuring> measurer) {
    installed().store(std::move(measurer));
}

std::vector<double>
MarkdownTextMeasuring::widths(const std::vector<Platform::RichText::AttributedString>& texts) const {
    std::vector<double> result;
    result.reserve(texts.size());
    for (const auto& text : texts) {
        result.push_back(width(text));
    }
    return result;
}

double MarkdownFixedAdvanceMeasurer::width(const Platform::RichText::AttributedString& text) const {
    double width = 0;
    for (const auto& run : text.runs()) {
        const double size = run.attributes.font ? run.attributes.font->pointSize() : 12;
        width += 0.6 * size * static_cast<double>(Platform::Foundation::Unicode::graphemeCount(run.text));
    }
    return std::ceil(width);
}

} // namespace RuvoDesignKit
