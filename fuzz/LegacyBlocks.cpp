// Stored legacy content blocks: the migration gives blocks or throws a decoding error, nothing else, and gives the
// same blocks every time.
#include "FuzzCheck.hpp"

#include <RuvoHarness/Model/ContentBlockMigrator.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/DecodingError.hpp>

using namespace RuvoHarness;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    std::vector<ContentBlock> blocks;
    try {
        blocks = ContentBlockMigrator::migrateToV1ContentBlocks(text, defaultJSONDecoder());
    } catch (const Platform::Foundation::DecodingError&) {
        return 0;
    }
    RUVO_FUZZ_CHECK(ContentBlockMigrator::migrateToV1ContentBlocks(text, defaultJSONDecoder()) == blocks);
    return 0;
}
