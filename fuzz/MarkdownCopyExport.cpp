// Any markdown exports without failing: the cleaned text keeps no key of our own and no text colour, the HTML and
// RTF stay ASCII (everything beyond it written as references or "\uN?"), and the RTF's groups balance.
#include "FuzzCheck.hpp"

#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownCopyExporter.hpp>

#include <Platform/RichText/HTMLWriter.hpp>
#include <Platform/RichText/RTFWriter.hpp>

#include <algorithm>

namespace {

/// Seven points a byte, so widths do not depend on fonts.
class FixedWidthMeasurer final : public RuvoDesignKit::MarkdownTextMeasuring {
public:
    [[nodiscard]] double width(const Platform::RichText::AttributedString& text) const override {
        return 7.0 * static_cast<double>(text.length());
    }
};

bool isASCII(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool groupsBalance(std::string_view rtf) {
    int depth = 0;
    for (std::size_t index = 0; index < rtf.size(); ++index) {
        if (rtf[index] == '\\') {
            ++index;
        } else if (rtf[index] == '{') {
            ++depth;
        } else if (rtf[index] == '}' && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto measurer = std::make_shared<const FixedWidthMeasurer>();
    const auto source = RuvoFuzz::text(data, size);
    const auto rendered =
        RuvoDesignKit::renderMarkdown(source, RuvoDesignKit::MarkdownStyle::defaultStyle(), 0, measurer);
    const auto exported = RuvoDesignKit::MarkdownCopyExporter::exportable(rendered);
    RUVO_FUZZ_CHECK(exported.length() <= rendered.length());
    for (const auto& run : exported.runs()) {
        RUVO_FUZZ_CHECK(run.attributes.custom.empty());
        RUVO_FUZZ_CHECK(!run.attributes.foregroundColor);
    }
    const auto html = Platform::RichText::writeHTML(exported);
    RUVO_FUZZ_CHECK(isASCII(html));
    RUVO_FUZZ_CHECK(html.ends_with("</body>\n</html>\n"));
    const auto rtf = Platform::RichText::writeRTF(exported);
    RUVO_FUZZ_CHECK(isASCII(rtf));
    RUVO_FUZZ_CHECK(groupsBalance(rtf));
    return 0;
}
