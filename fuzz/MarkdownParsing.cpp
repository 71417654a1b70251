// Markdown parsing on any bytes: runs cover the text without gaps, hold valid UTF-8, never repeat their
// neighbour's attributes, lie in at least one block whose identities grow outwards-in, and breaks have their texts.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/RichText/MarkdownParsing.hpp>

namespace RichText = Platform::RichText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = RichText::MarkdownParsing::parse(RuvoFuzz::text(data, size));
    if (!parsed) {
        return 0;
    }
    RUVO_FUZZ_CHECK(Platform::Foundation::isValidUTF8(parsed->string()));
    std::size_t offset = 0;
    const RichText::Attributes* previous = nullptr;
    for (const auto& run : parsed->runs()) {
        RUVO_FUZZ_CHECK(run.range.location == offset && run.range.length > 0);
        RUVO_FUZZ_CHECK(Platform::Foundation::isValidUTF8(run.text));
        RUVO_FUZZ_CHECK(previous == nullptr || !(*previous == run.attributes));
        offset = run.range.end();
        previous = &run.attributes;

        const auto& intent = run.attributes.presentationIntent;
        RUVO_FUZZ_CHECK(intent && !intent->components().empty());
        for (std::size_t index = 1; index < intent->components().size(); ++index) {
            RUVO_FUZZ_CHECK(intent->components()[index].identity < intent->components()[index - 1].identity);
        }
        if (intent->components().front().kind == RichText::PresentationIntent::Kind::thematicBreak) {
            RUVO_FUZZ_CHECK(run.text == "\n");
        }
        if (const auto& inlineIntent = run.attributes.inlinePresentationIntent) {
            RUVO_FUZZ_CHECK(!inlineIntent->isEmpty());
            // Breaks with nothing between them join into one run, as equal runs always do.
            if (inlineIntent->contains(RichText::InlinePresentationIntent::softBreak)) {
                RUVO_FUZZ_CHECK(run.text.find_first_not_of(' ') == std::string_view::npos);
            }
            if (inlineIntent->contains(RichText::InlinePresentationIntent::lineBreak)) {
                RUVO_FUZZ_CHECK(run.text.find_first_not_of('\n') == std::string_view::npos);
            }
        }
    }
    RUVO_FUZZ_CHECK(offset == parsed->length());
    return 0;
}
