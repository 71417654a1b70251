// The link destination rewrite only turns spaces into "%20" and leaves a text without "](" unchanged; the render
// pass hands every parsed run to exactly one writer, in order, and asks the table writer only for a collected table.
#include "FuzzCheck.hpp"

#include "../UI/RuvoDesignKit/Tests/MarkdownRecordingWriters.hpp"

#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderContext.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <Platform/RichText/MarkdownParsing.hpp>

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

} // namespace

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
    return 0;
}
