/*
 * Holds one summary text and a field table that names it, from which both equality and the hash
 * are derived.
 */
#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace RuvoHarness {

/// The model-written summary that replaces compacted history.
class CompactionSummaryBlock {
public:
    // The same word is spelled out again in wireText() and in the type names of ContentBlock, so a
    // change here has to be made there too.
    static constexpr std::string_view rawKind = "compaction_summary";

    explicit CompactionSummaryBlock(std::string text) : text_(std::move(text)) {}

    [[nodiscard]] const std::string& text() const { return text_; }
    /// The summary escaped inside `<agent-note kind="compaction_summary">…</agent-note>`.
    [[nodiscard]] std::string wireText() const;

    friend bool operator==(const CompactionSummaryBlock& a, const CompactionSummaryBlock& b) {
        return fields.equal(a, b);
    }

private:
    std::string text_;

public:
    // Stands below text_ because a static member's initializer sees only the members declared
    // before it.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("text", &CompactionSummaryBlock::text_));
    }();
};

} // namespace RuvoHarness

template <>
struct std::hash<RuvoHarness::CompactionSummaryBlock>
    : Platform::Foundation::FieldTableHash<RuvoHarness::CompactionSummaryBlock> {};
