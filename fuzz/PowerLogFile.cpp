// Power-log files of any bytes: both questions answer without throwing, an available answer keeps its ordering
// and range rules, no reason the reader never gives comes back, and no file is left beside the one read.
#include "FuzzCheck.hpp"

#include <PowerUseService/History/PowerLogEnergyHistoryReader.hpp>

#include <Platform/Foundation/Date.hpp>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

using namespace PowerUseService;

namespace {

void checkEnergy(const EnergyHistory& answer, const EnergyWindow& asked) {
    if (const auto reason = answer.unavailableReason()) {
        RUVO_FUZZ_CHECK(*reason != EnergyHistory::UnavailableReason::sandbox);
        RUVO_FUZZ_CHECK(*reason != EnergyHistory::UnavailableReason::fileMissing);
        return;
    }
    const EnergyHistory::Available& available = *answer.availableValue();
    RUVO_FUZZ_CHECK(available.window.start() <= available.window.end());
    RUVO_FUZZ_CHECK(available.window.end() == asked.end());
    RUVO_FUZZ_CHECK(available.systemEnergy >= 0);
    for (std::size_t index = 0; index < available.consumers.size(); ++index) {
        const EnergyConsumer& consumer = available.consumers[index];
        RUVO_FUZZ_CHECK(consumer.attributedEnergy > 0 && !consumer.bundleID.empty());
        RUVO_FUZZ_CHECK(!consumer.foregroundDuration || *consumer.foregroundDuration >= 0);
        if (index > 0) {
            const EnergyConsumer& previous = available.consumers[index - 1];
            RUVO_FUZZ_CHECK(
                previous.attributedEnergy > consumer.attributedEnergy ||
                (previous.attributedEnergy == consumer.attributedEnergy && previous.bundleID < consumer.bundleID));
        }
    }
}

void checkCharge(const ChargeHistory& answer) {
    if (const auto* stretch = answer.foundStretch()) {
        for (const auto& charge : {stretch->chargeAtStart, stretch->chargeAtEnd}) {
            RUVO_FUZZ_CHECK(!charge || (*charge >= 0 && *charge <= 100));
        }
    } else if (const auto reason = answer.unavailableReason()) {
        RUVO_FUZZ_CHECK(*reason != EnergyHistory::UnavailableReason::sandbox);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/power-log-fuzz-" + std::to_string(::getpid()) + ".sqlite";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A file may hold views that never end; a short budget bounds them.
    PowerLogEnergyHistoryReader reader(path, 0.1, [](const std::string&) {});
    using Platform::Foundation::Date;
    for (const EnergyWindow& window :
         {EnergyWindow(Date::fromTimeIntervalSince1970(0), Date::fromTimeIntervalSince1970(1e10)),
          EnergyWindow(Date::fromTimeIntervalSince1970(1000), Date::fromTimeIntervalSince1970(1000))}) {
        checkEnergy(reader.history(window), window);
    }
    checkCharge(reader.lastOnBattery());
    // The reader writes nothing beside the file it reads, a WAL-mode one included.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        RUVO_FUZZ_CHECK(::access((path + suffix).c_str(), F_OK) != 0);
    }
    std::remove(path.c_str());
    return 0;
}
