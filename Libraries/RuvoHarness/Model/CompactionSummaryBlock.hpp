#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace RuvoHarness {

/// The model-written summary that replaces compacted history.
class CompactionSummaryBlock {
public:
    static constexpr std::string_view rawKind = "compaction_summary";

    explicit CompactionSummaryBlock(std::string text) : text_(std::move(text)) {}

    [[nodiscard]] const std::string& text() const { return text_; }
    /// The summary escaped inside `<agent-note kind="compaction_summary">…</agent-note>`.
    [[nodiscard]] std::string wireText() const;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static CompactionSummaryBlock decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const CompactionSummaryBlock&, const CompactionSummaryBlock&) = default;

private:
    std::string text_;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::CompactionSummaryBlock> {
    std::size_t operator()(const RuvoHarness::CompactionSummaryBlock& block) const noexcept;
};
