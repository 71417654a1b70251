// A chat database file's pages read by hand from bytes that may hold anything, as a salvage of a damaged file reads
// them: nothing is read past the bytes, no page is walked twice, and every value comes from the bytes.
#include "FuzzCheck.hpp"

#include <Platform/SQLite/TablePages.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file = RuvoFuzz::text(data, size);
    for (std::uint32_t root = 1; root <= 4; ++root) {
        std::size_t bytes = 0;
        for (const auto& row : Platform::SQLite::tableRowsFromPages(file, root)) {
            for (const auto& value : row.values) {
                bytes += value.textOrBlobBytes() ? value.textOrBlobBytes()->size() : 0;
            }
        }
        // A record's text and bytes are each read once from its cells and their overflow pages.
        RUVO_FUZZ_CHECK(bytes <= size);
    }
    return 0;
}
