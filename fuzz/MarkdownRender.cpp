// The link destination rewrite only turns spaces into "%20" and leaves a text without "](" unchanged; the render
// pass hands every parsed run to exactly one writer, in order, and asks the table writer only for a collected table.
// The kit's writers render any input without failing: valid UTF-8 in gives valid UTF-8 out, runs tile the text, and
// every marker is one of the kit's with finite sizes.
#include "FuzzCheck.hpp"

#include "../UI/RuvoDesignKit/Tests/MarkdownRecordingWriters.hpp"

#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderContext.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/RichText/MarkdownParsing.hpp>

#include <cmath>

#include <optional>
#include <string>

using RuvoDesignKit::MarkdownRenderContext;

namespace {

std::string spacesEncoded(std::string_view text) {
    std::string result;
    for (const char c : text) {
        result += c == ' ' ? std::string_view("%20") : std::string_view(&c, 1);
    }
    return result;
}

/// Seven points a byte, so widths do not depend on fonts.
class FixedWidthMeasurer final : public RuvoDesignKit::MarkdownTextMeasuring {
public:
    [[nodiscard]] double width(const Platform::RichText::AttributedString& text) const override {
        return 7.0 * static_cast<double>(text.length());
    }
};

void checkRendered(std::string_view source) {
    static const auto measurer = std::make_shared<const FixedWidthMeasurer>();
    const auto rendered =
        RuvoDesignKit::renderMarkdown(source, RuvoDesignKit::MarkdownStyle::defaultStyle(), 320, measurer);
    if (Platform::Foundation::isValidUTF8(source)) {
        RUVO_FUZZ_CHECK(Platform::Foundation::isValidUTF8(rendered.string()));
    }
    std::size_t end = 0;
    for (const auto& run : rendered.runs()) {
        RUVO_FUZZ_CHECK(run.range.location == end && run.range.end() <= rendered.length());
        end = run.range.end();
        for (const auto& [key, value] : run.attributes.custom) {
            RUVO_FUZZ_CHECK(key.starts_with("ruvo.markdown"));
            const auto* object = std::get_if<std::shared_ptr<Platform::RichText::AttributeObject>>(&value);
            if (object == nullptr) {
                continue;
            }
            if (const auto* table = dynamic_cast<const RuvoDesignKit::MarkdownTableMarker*>(object->get())) {
                RUVO_FUZZ_CHECK(std::isfinite(table->width) && table->width >= 0);
            } else {
                RUVO_FUZZ_CHECK(dynamic_cast<const RuvoDesignKit::MarkdownCodeBlockMarker*>(object->get()) ||
                                dynamic_cast<const RuvoDesignKit::MarkdownQuoteMarker*>(object->get()));
            }
        }
    }
    RUVO_FUZZ_CHECK(end == rendered.length());
}

} // namespace

// fontconfig keeps a block of its configuration unreachable once per process (as scripts/lsan.supp says for the
// tests); the libFuzzer runs read no suppression file.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);

    const std::string encoded = MarkdownRenderContext::percentEncodingLinkDestinationSpaces(text);
    if (text.find("](") == std::string_view::npos) {
        RUVO_FUZZ_CHECK(encoded == text);
    }
    RUVO_FUZZ_CHECK(spacesEncoded(encoded) == spacesEncoded(text));

    std::optional<Platform::RichText::AttributedString> parsed;
    const MarkdownRenderContext::Parser parser = [&parsed](std::string_view markdown) {
        parsed = Platform::RichText::MarkdownParsing::parse(markdown);
        return parsed;
    };
    RuvoDesignKitTests::RecordingWriters writers;
    (void)MarkdownRenderContext::render(text, RuvoDesignKit::MarkdownStyle::defaultStyle(), 400, writers, parser);
    const std::string expected = parsed ? parsed->string() : std::string(text);
    std::string handedOver;
    for (std::size_t index = 0; index < writers.calls.size(); ++index) {
        const auto& call = writers.calls[index];
        if (call.starts_with("table ")) {
            RUVO_FUZZ_CHECK(call.find(" 0 cells") == std::string::npos);
        } else if (call.starts_with("thematicBreak")) {
            RUVO_FUZZ_CHECK(writers.runs[index].empty());
            handedOver += "\n";
        } else {
            RUVO_FUZZ_CHECK(!writers.runs[index].empty());
        }
        for (const auto& run : writers.runs[index]) {
            handedOver += run.text;
        }
    }
    RUVO_FUZZ_CHECK(handedOver == expected);

    checkRendered(text);
    return 0;
}
