// Skill files: the header reader never fails, sees CR LF and CR like LF, gives only a non-empty name, and the fields
// it parses have trimmed, non-empty keys that open no comment.
#include "FuzzCheck.hpp"

#include <RuvoHarness/Skills/Frontmatter.hpp>
#include <RuvoHarness/Skills/SkillLoader.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <string>

using namespace RuvoHarness;

namespace {

std::string withLineFeeds(std::string_view text) {
    std::string result;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\r') {
            result.push_back('\n');
            if (index + 1 < text.size() && text[index + 1] == '\n') {
                ++index;
            }
        } else {
            result.push_back(text[index]);
        }
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    const auto header = SkillLoader::skillHeader(text);
    RUVO_FUZZ_CHECK(header == SkillLoader::skillHeader(withLineFeeds(text)));
    if (header) {
        RUVO_FUZZ_CHECK(!header->name.empty());
        RUVO_FUZZ_CHECK(SkillLoader::frontmatterBlock(withLineFeeds(text)).has_value());
    }
    if (const auto block = SkillLoader::frontmatterBlock(text)) {
        RUVO_FUZZ_CHECK(text.starts_with("---"));
        RUVO_FUZZ_CHECK(block->size() < text.size());
    }
    for (const auto& [key, value] : Frontmatter::parseFields(text)) {
        RUVO_FUZZ_CHECK(!key.empty());
        RUVO_FUZZ_CHECK(key.front() != '#');
        RUVO_FUZZ_CHECK(Platform::Foundation::Unicode::trimming(key, [](char32_t scalar) {
                            return Platform::Foundation::Unicode::isWhitespace(scalar);
                        }).size() == key.size());
    }
    return 0;
}
