// The harness's settings records and the tool search answer: each reads, writes and reads back to an equal record.
#include "RecordRoundTrip.hpp"

#include <RuvoHarness/Engine/DeferredToolsConfig.hpp>
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Tools/ToolSearchTool.hpp>

using namespace RuvoHarness;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RuvoFuzz::expectRoundTrips<DeferredToolsConfig, DeferredToolsConfig::Mode, DeferredToolsConfig::PinnedTool,
                                      ToolConcurrencyConfig, ToolSearchTool::SearchResult>(RuvoFuzz::text(data, size));
}
