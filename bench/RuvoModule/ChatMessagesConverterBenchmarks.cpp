/*
 * Times a chat messages converter over one long streamed turn. The events are built once, before
 * timing starts, and each timed pass feeds all 2,001 of them in order to a converter made for that
 * pass, so nothing a converter keeps from one pass reaches the next. The rows that come back are
 * summed to give each pass a result that can't be optimised away.
 */
#include <RuvoModule/Transcript/ChatMessagesConverter.hpp>
#include <RuvoModule/Usecase/ChatToolNames.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace RuvoDomain;
using RuvoModule::ChatMessagesConverter;

RuvoModule::ToolDisplayNameTable table() {
    return RuvoModule::ToolDisplayNameTable(RuvoModule::capabilityToolPrefix(),
                                            AgentAbilitiesMCP::CapabilityMCPProjection::serverName(),
                                            {AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat()});
}

HelperTools helperTools() {
    // Bound once, so both iterators come from the same container.
    const auto& names = RuvoModule::chatHelperToolNames();
    return HelperTools(HelperTools::CommandIDs(names.begin(), names.end()));
}

/// One turn streaming 2,000 growing texts of up to 8 KB, display markers and a marker cut at the end now and then,
/// closed by the end of the turn.
std::vector<TurnEvent> streamedTurn() {
    const Phantom<TurnEvent, UUID> turn(UUID::random());
    const Phantom<Chat, UUID> chat(UUID::random());
    const std::string pieces[] = {"Your ",        "Downloads ", "folder ",   "holds ",     "4 GB ",       "of old ",
                                  "installers. ", "\n",         "<display>", "\n- item\n", "</display>\n"};
    std::vector<TurnEvent> events;
    std::string text;
    for (std::size_t index = 0; index < 2000; ++index) {
        // Grows by whole pieces, and only when short of 4 bytes per event: event 0 takes "Your "
        // (5 bytes), event 1 adds "folder " (12), and event 2 needs 12, so it repeats event 1's
        // text.
        while (text.size() < (index + 1) * 4) {
            text += pieces[(text.size() / 3 + index) % std::size(pieces)];
        }
        // The cut marker goes on the copy shown at events 0, 7, 14 and so on, never into `text`,
        // so later events don't carry it along.
        const auto shown = index % 7 == 0 ? text + "</disp" : text;
        events.emplace_back(turn, chat, TurnEvent::Kind::assistantTextStreamed(shown.substr(0, 8192)),
                            Platform::Foundation::Date());
    }
    events.emplace_back(turn, chat, TurnEvent::Kind::turnCompleted(), Platform::Foundation::Date());
    return events;
}

void BM_ConvertStreamedTurn(benchmark::State& state) {
    const auto names = table();
    const auto events = streamedTurn();
    for (auto _ : state) {
        ChatMessagesConverter converter(helperTools(), names);
        std::size_t rows = 0;
        for (const auto& event : events) {
            rows += converter.messages(event).size();
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * events.size()));
}
BENCHMARK(BM_ConvertStreamedTurn)->Unit(benchmark::kMillisecond);

} // namespace
