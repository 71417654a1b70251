#include <RuvoHarness/Model/CompactionSummaryBlock.hpp>

#include <RuvoHarness/Model/HarnessTagEscaping.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

std::string CompactionSummaryBlock::wireText() const {
    return "<agent-note kind=\"compaction_summary\">" + escapedForHarnessTag(text_) + "</agent-note>";
}

void CompactionSummaryBlock::encode(Platform::Foundation::Encoder& encoder) const {
    encoder.container().encode("text", text_);
}

CompactionSummaryBlock CompactionSummaryBlock::decode(const Platform::Foundation::Decoder& decoder) {
    return CompactionSummaryBlock(decoder.container().decode<std::string>("text"));
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::CompactionSummaryBlock>::operator()(
    const RuvoHarness::CompactionSummaryBlock& block) const noexcept {
    return Platform::Foundation::hashValues(block.text());
}
