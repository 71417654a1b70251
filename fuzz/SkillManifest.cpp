// Skill manifests as a skill bundle carries them: any text reads to a manifest or fails with the JSON reader's or
// the manifest's own error, and a manifest that reads writes JSON that reads back to the same manifest.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/RSkillManifest/Manifest.hpp>

using Platform::RSkillManifest::Manifest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Platform::Foundation::JSONValue json;
    try {
        json = Platform::Foundation::JSONReader::read(RuvoFuzz::text(data, size));
    } catch (const Platform::Foundation::DecodingError&) {
        return 0;
    }
    try {
        const Manifest manifest = Manifest::read(json);
        RUVO_FUZZ_CHECK(Manifest::read(manifest.json()) == manifest);
    } catch (const Platform::RSkillManifest::ManifestReadError&) {
    }
    return 0;
}
