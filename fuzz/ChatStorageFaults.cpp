// The chat storage under a schedule of storage faults read from the input, one step a byte: once the faults stop,
// the file holds every record written (each once, in its order), and no write or read failed.

#include "FuzzCheck.hpp"

#include "../Libraries/RuvoPersistence/Tests/StorageFaultSchedule.hpp"
#include "../Platform/SQLite/Tests/TemporaryFolder.hpp"

#include <RuvoLoggingCore/Logger.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool silenced = [] {
        RuvoLoggingCore::Logger::bootstrap({});
        return true;
    }();
    static_cast<void>(silenced);
    // Long enough for faults to meet each other; short enough for many inputs a second.
    const std::size_t steps = std::min<std::size_t>(size, 1200);
    const Platform::SQLite::Testing::TemporaryFolder scratch;
    const auto violations = RuvoPersistence::Testing::runStorageFaultSchedule(
        scratch.path(), RuvoPersistence::Testing::scheduleFromBytes({data, steps}));
    for (const auto& violation : violations) {
        std::fprintf(stderr, "%s\n", violation.c_str());
    }
    RUVO_FUZZ_CHECK(violations.empty());
    return 0;
}
