/*
 * Rewrites flat, older JSON blocks as current ones. Decoding the array runs
 * MigratingElement::decode on each element, which offers it to legacyBlock first and hands it to
 * ContentBlock::decode only when that returns nothing. legacyBlock picks the conversion by the
 * "type" field and leaves turn seals and skill notes to their own helpers. No state passes between
 * elements, and an error in one of them ends the whole call.
 */
#include <RuvoHarness/Model/ContentBlockMigrator.hpp>

#include <RuvoHarness/Skills/SkillLoader.hpp>

#include <Platform/Foundation/Decoder.hpp>

#include <optional>
#include <string>

namespace RuvoHarness::ContentBlockMigrator {
namespace {

using Platform::Foundation::Decoder;
using Platform::Foundation::KeyedDecodingContainer;

constexpr std::string_view baseDirectoryLead = "Base directory for this skill:";

/// The `kind` object of a legacy meta note.
struct MetaKind {
    std::string category;
    // A note without a subkind matches neither name that legacyBlock tests, since an empty
    // optional equals no string.
    std::optional<std::string> subkind;

    static MetaKind decode(const Decoder& decoder) {
        auto container = decoder.container();
        return MetaKind{container.decode<std::string>("category"), container.decodeIfPresent<std::string>("subkind")};
    }
};

// The header is looked up after the lead is cut, so skillHeader sees the skill's own text from its
// start.
SkillBlock skillFromLegacyNote(std::string text) {
    if (text.starts_with(baseDirectoryLead)) {
        // The base-directory line and the blank line after it go; the folder it names is not kept.
        if (const auto blank = text.find("\n\n"); blank != std::string::npos) {
            // Counts both newlines: in "X\n\nBody" the blank is found at 1, three characters go
            // and "Body" is left. Without a blank line the text stays whole, lead included.
            text.erase(0, blank + 2);
        }
    }
    auto header = SkillLoader::skillHeader(text);
    if (!header) {
        // A note without a readable header still becomes a skill block, under a fixed name and
        // with its text kept.
        return SkillBlock("skill", "", std::move(text), std::nullopt);
    }
    return SkillBlock(std::move(header->name), std::move(header->description), std::move(text), std::nullopt);
}

TurnSealBlock legacyTurnSeal(const KeyedDecodingContainer& container) {
    auto reason = container.decode<std::string>("reason");
    if (reason == TurnSealBlock::Reason::cancelled.rawValue) {
        // A seal without "force" counts as not forced.
        return TurnSealBlock::cancelled(container.decodeIfPresent<bool>("force").value_or(false));
    }
    if (reason == TurnSealBlock::Reason::failed.rawValue) {
        auto kind = container.decodeIfPresent<std::string>("kind").value_or("");
        auto detail = container.decodeIfPresent<std::string>("detail").value_or("");
        return TurnSealBlock::failed(std::move(kind), std::move(detail));
    }
    auto detail = container.decodeIfPresent<std::string>("detail");
    // The reason is copied here because it is moved into the seal on the next line. Without a
    // detail the text repeats the reason; a detail that is present but empty stays empty.
    std::string text = detail ? std::move(*detail) : reason;
    return TurnSealBlock{TurnSealBlock::Reason{std::move(reason)}, {}, std::move(text)};
}

/// The legacy block of an element, or none when it is to be read in the current form.
std::optional<ContentBlock> legacyBlock(const KeyedDecodingContainer& container) {
    // Once a type name below matches, a missing required field throws; the element does not fall
    // back to the current form.
    const auto type = container.decodeIfPresent<std::string>("type");
    if (!type) {
        return std::nullopt;
    }
    if (*type == "text") {
        return ContentBlock(TextBlock{container.decode<std::string>("text")});
    }
    if (*type == "tool_use") {
        // Reading into locals fixes the order, so with several bad fields the error raised is that
        // of the first one read.
        auto id = container.decode<std::string>("id");
        auto input = container.decodeIfPresent<JSONValue::Object>("input").value_or(JSONValue::Object{});
        auto name = container.decode<std::string>("name");
        return ContentBlock(ToolUseBlock{std::move(id), std::move(input), std::move(name)});
    }
    if (*type == "tool_result") {
        auto toolUseId = container.decode<std::string>("tool_use_id");
        auto content = container.decode<std::string>("content");
        const bool isError = container.decodeIfPresent<bool>("is_error").value_or(false);
        return ContentBlock(ToolResultBlock(std::move(toolUseId), std::move(content), isError, std::nullopt));
    }
    if (*type == "turn_seal") {
        return ContentBlock(legacyTurnSeal(container));
    }
    if (*type == "meta") {
        // Both are read, and must be valid, before the kind decides.
        const auto kind = container.decode<MetaKind>("kind");
        auto text = container.decode<std::string>("text");
        if (kind.category == "agent_note" && kind.subkind == "compaction_summary") {
            return ContentBlock(CompactionSummaryBlock(std::move(text)));
        }
        if (kind.category == "agent_note" && kind.subkind == "skill") {
            return ContentBlock(skillFromLegacyNote(std::move(text)));
        }
    }
    // Reached by other types and by meta notes whose category or subkind did not match, even
    // though their fields were read.
    return std::nullopt;
}

/// One element of the array, migrated.
struct MigratingElement {
    ContentBlock block;

    static MigratingElement decode(const Decoder& decoder) {
        if (auto block = legacyBlock(decoder.container())) {
            return MigratingElement{std::move(*block)};
        }
        // Starts again from the same decoder, so the current form sees the whole element.
        return MigratingElement{ContentBlock::decode(decoder)};
    }
};

} // namespace

std::vector<ContentBlock> migrateToV1ContentBlocks(std::string_view text,
                                                   const Platform::Foundation::JSONDecoder& decoder) {
    // The whole array is decoded before the first block is moved out, so an error leaves no
    // partial result.
    auto elements = decoder.decode<std::vector<MigratingElement>>(text);
    std::vector<ContentBlock> blocks;
    blocks.reserve(elements.size());
    for (auto& element : elements) {
        blocks.push_back(std::move(element.block));
    }
    return blocks;
}

std::vector<ContentBlock> migrateToV1ContentBlocks(const Platform::Foundation::Data& data,
                                                   const Platform::Foundation::JSONDecoder& decoder) {
    const auto& bytes = data.bytes();
    // The view borrows the bytes of data, which the caller keeps alive during the call.
    return migrateToV1ContentBlocks(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                    decoder);
}

} // namespace RuvoHarness::ContentBlockMigrator
