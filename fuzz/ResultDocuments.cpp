// Result documents read back by the typed decode, and the capability folder card and capability results by the
// frame's decoder: anything that reads writes, and what it writes reads back equal and writes the same text again;
// only the decoder's errors and the version and kind failures stop a read.
#include "FuzzCheck.hpp"

#include <AgentAbilitiesCore/Catalog/CapabilityResult.hpp>
#include <AgentAbilitiesCore/Outputs/FolderCard.hpp>
#include <AgentAbilitiesCore/ResultSchema/AppFootprint.hpp>
#include <AgentAbilitiesCore/ResultSchema/Battery.hpp>
#include <AgentAbilitiesCore/ResultSchema/Clean.hpp>
#include <AgentAbilitiesCore/ResultSchema/DiskSpace.hpp>
#include <AgentAbilitiesCore/ResultSchema/DormantSpace.hpp>
#include <AgentAbilitiesCore/ResultSchema/Failure.hpp>
#include <AgentAbilitiesCore/ResultSchema/FolderCard.hpp>
#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>
#include <AgentAbilitiesCore/ResultSchema/Level.hpp>
#include <AgentAbilitiesCore/ResultSchema/Message.hpp>
#include <AgentAbilitiesCore/ResultSchema/Performance.hpp>
#include <AgentAbilitiesCore/ResultSchema/PerformanceAction.hpp>
#include <AgentAbilitiesCore/ResultSchema/Profile.hpp>
#include <AgentAbilitiesCore/ResultSchema/RecentChanges.hpp>
#include <AgentAbilitiesCore/ResultSchema/Run.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>
#include <AgentAbilitiesCore/ResultSchema/Status.hpp>

#include <Platform/Foundation/DecodingError.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace R = AgentAbilitiesCore::ResultSchemaV2;

namespace {

template <typename T> void roundTrip(std::string_view text) {
    std::optional<T> document;
    try {
        document.emplace(R::decode<T>(text));
    } catch (const Platform::Foundation::DecodingError&) {
        return;
    } catch (const R::DecodingFailure&) {
        return;
    }
    const std::string written = R::encoder().encode(*document);
    const T reread = R::decode<T>(written);
    RUVO_FUZZ_CHECK(reread == *document);
    RUVO_FUZZ_CHECK(std::hash<T>{}(reread) == std::hash<T>{}(*document));
    RUVO_FUZZ_CHECK(R::encoder().encode(reread) == written);
    RUVO_FUZZ_CHECK(R::json(reread).has_value());
}

/// A record outside the document frame, read with the frame's decoder.
template <typename T> void roundTripRecord(std::string_view text) {
    std::optional<T> record;
    try {
        record.emplace(R::decoder().decode<T>(std::string(text)));
    } catch (const Platform::Foundation::DecodingError&) {
        return;
    }
    const std::string written = R::encoder().encode(*record);
    const T reread = R::decoder().decode<T>(written);
    RUVO_FUZZ_CHECK(reread == *record);
    RUVO_FUZZ_CHECK(std::hash<T>{}(reread) == std::hash<T>{}(*record));
    RUVO_FUZZ_CHECK(R::encoder().encode(reread) == written);
}

/// A record holding free JSON, whose whole doubles are written without a fraction and read back as integers: from
/// its first writing on, the text is stable and reads back equal.
template <typename T> void roundTripFreeJSON(std::string_view text) {
    std::optional<T> record;
    try {
        record.emplace(R::decoder().decode<T>(std::string(text)));
    } catch (const Platform::Foundation::DecodingError&) {
        return;
    }
    const std::string written = R::encoder().encode(*record);
    const T reread = R::decoder().decode<T>(written);
    const std::string rewritten = R::encoder().encode(reread);
    RUVO_FUZZ_CHECK(rewritten == written);
    const T again = R::decoder().decode<T>(rewritten);
    RUVO_FUZZ_CHECK(again == reread);
    RUVO_FUZZ_CHECK(std::hash<T>{}(again) == std::hash<T>{}(reread));
}

/// Every element of an array of capability results, as the golden files hold them.
void roundTripResults(std::string_view text) {
    using Results = std::vector<AgentAbilitiesCore::CapabilityResult>;
    std::optional<Results> results;
    try {
        results.emplace(R::decoder().decode<Results>(std::string(text)));
    } catch (const Platform::Foundation::DecodingError&) {
        return;
    }
    for (const auto& result : *results) {
        roundTripFreeJSON<AgentAbilitiesCore::CapabilityResult>(R::encoder().encode(result));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    roundTrip<R::Scan>(text);
    roundTrip<R::Level>(text);
    roundTrip<R::Clean>(text);
    roundTrip<R::Folders>(text);
    roundTrip<R::Profile>(text);
    roundTrip<R::DormantSpace>(text);
    roundTrip<R::RecentChanges>(text);
    roundTrip<R::AppFootprint>(text);
    roundTrip<R::FolderCard>(text);
    roundTrip<R::Message>(text);
    roundTrip<R::Battery>(text);
    roundTrip<R::Performance>(text);
    roundTrip<R::PerformanceAction>(text);
    roundTrip<R::Run>(text);
    roundTrip<R::Status>(text);
    roundTrip<R::DiskSpace>(text);
    roundTrip<R::Failure>(text);
    roundTripRecord<AgentAbilitiesCore::FolderCard>(text);
    roundTripFreeJSON<AgentAbilitiesCore::CapabilityResult>(text);
    roundTripResults(text);
    return 0;
}
