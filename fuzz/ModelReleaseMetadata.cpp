// Model release metadata: only the system's errors escape, and comments around a readable file change nothing.
#include "FuzzCheck.hpp"

#include <CapabilityFront/FolderIntelligenceModels/ModelReleaseMetadata.hpp>
#include <Platform/Core/Error.hpp>

using CapabilityFront::ModelReleaseMetadata;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    try {
        const auto metadata = ModelReleaseMetadata::read(input);
        RUVO_FUZZ_CHECK(ModelReleaseMetadata::read("/* release */\n" + std::string(input) + "\n// end") == metadata);
    } catch (const Platform::Core::Error&) {
    }
    return 0;
}
