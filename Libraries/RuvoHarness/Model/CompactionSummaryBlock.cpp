/*
 * Escapes the summary text alone; the surrounding tag and its kind attribute are fixed and go out
 * as written.
 */
#include <RuvoHarness/Model/CompactionSummaryBlock.hpp>

#include <RuvoHarness/Model/HarnessTagEscaping.hpp>

namespace RuvoHarness {

std::string CompactionSummaryBlock::wireText() const {
    return "<agent-note kind=\"compaction_summary\">" + escapedForHarnessTag(text_) + "</agent-note>";
}

} // namespace RuvoHarness
