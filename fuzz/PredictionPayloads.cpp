// Stored prediction payloads: reading never fails, and a payload that reads as an archetype or lineage writes a
// text that reads back to the same value.
#include "FuzzCheck.hpp"

#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPayloads.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictions.hpp>

#include <Platform/Foundation/EncodingError.hpp>

#include <string>

using namespace CapabilityFront;

// Stores the same input bytes under three record kinds, so a single input reaches each payload
// reader. What reads is written out again, stored in a fresh record and read a second time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string payload(RuvoFuzz::text(data, size));
    const Platform::Foundation::Date at;
    const auto view = FolderPredictions::make("/p",
                                              {FolderPredictionRecord("/p", "cold", "t", payload, at),
                                               FolderPredictionRecord("/p", "archetype", "t", payload, at),
                                               FolderPredictionRecord("/p", "lineage", "t+apps.0", payload, at)},
                                              false);
    // The view must exist whatever the payload holds; only its archetype and lineage may be
    // absent.
    RUVO_FUZZ_CHECK(view.has_value());
    if (view->archetype) {
        const auto& a = *view->archetype;
        try {
            const auto again = FolderPredictions::make(
                "/p",
                {FolderPredictionRecord("/p", "archetype", "t",
                                        archetypePayload(a.name, a.clusterID, a.centroidDistance), at)},
                false);
            // Compares the optionals themselves, so a second reading that yields no archetype
            // fails as well as one that yields a different one.
            RUVO_FUZZ_CHECK(again->archetype == view->archetype);
        } catch (const Platform::Foundation::EncodingError&) {
            // A distance that read as infinite cannot be written.
        }
    }
    // Tested independently of the archetype, since both records carry the same payload.
    if (view->lineage) {
        try {
            // The first record carried "t+apps.0" in its third field and this one carries "t", so
            // equality also requires that field to leave the lineage unchanged.
            const auto again = FolderPredictions::make(
                "/p", {FolderPredictionRecord("/p", "lineage", "t", lineagePayload(*view->lineage), at)}, false);
            RUVO_FUZZ_CHECK(again->lineage == view->lineage);
        } catch (const Platform::Foundation::EncodingError&) {
        }
    }
    return 0;
}
