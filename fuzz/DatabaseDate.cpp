// Dates as the chat database stores them: stored text that reads writes back as the same text, and a date read
// from a stored number writes text that reads back to the same millisecond.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/Date.hpp>
#include <Platform/SQLite/DatabaseValue.hpp>
#include <Platform/SQLite/DatabaseValueConvertible.hpp>

#include <cmath>
#include <cstring>

using Platform::Foundation::Date;
using Platform::SQLite::DatabaseValue;
using Convertible = Platform::SQLite::DatabaseValueConvertible<Date>;

namespace {

void checkWrittenTextReadsBack(Date date) {
    const DatabaseValue written = Convertible::databaseValue(date);
    const auto* text = written.textOrBlobBytes();
    RUVO_FUZZ_CHECK(text != nullptr);
    const auto reread = Convertible::fromDatabaseValue(written);
    RUVO_FUZZ_CHECK(reread.has_value());
    RUVO_FUZZ_CHECK(*Convertible::databaseValue(*reread).textOrBlobBytes() == *text);
    RUVO_FUZZ_CHECK(std::fabs(reread->timeIntervalSince(date)) < 0.001 + 1e-6);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    if (const auto date = Convertible::fromDatabaseValue(DatabaseValue(input))) {
        RUVO_FUZZ_CHECK(*Convertible::databaseValue(*date).textOrBlobBytes() == input);
    }
    if (size == sizeof(double)) {
        double seconds = 0;
        std::memcpy(&seconds, data, sizeof seconds);
        if (const auto date = Convertible::fromDatabaseValue(DatabaseValue(seconds))) {
            checkWrittenTextReadsBack(*date);
        }
        std::int64_t whole = 0;
        std::memcpy(&whole, data, sizeof whole);
        if (const auto date = Convertible::fromDatabaseValue(DatabaseValue(whole))) {
            checkWrittenTextReadsBack(*date);
        }
    }
    return 0;
}
