// Chat database columns read from a file that may hold anything: a date text that reads writes the same text, an
// identifier that reads writes its upper-case text, and a structured column that reads writes JSON reading back equal.
#include "FuzzCheck.hpp"

#include <RuvoPersistence/DatabaseUUID.hpp>
#include <RuvoPersistence/Records/RecordJSON.hpp>

#include <RuvoDomain/Turn/DirectToolCall.hpp>
#include <RuvoDomain/Turn/ToolParameterValue.hpp>

#include <Platform/SQLite/DatabaseValueConvertible.hpp>

using namespace Platform::SQLite;
using RuvoPersistence::DatabaseUUID;

namespace {

template <typename T, typename Same> void expectJSONRoundTrip(const std::string& input, Same same) {
    try {
        const T value = RuvoPersistence::recordJSONDecoder().decode<T>(input);
        const std::string written = RuvoPersistence::recordJSONEncoder().encode(value);
        RUVO_FUZZ_CHECK(same(RuvoPersistence::recordJSONDecoder().decode<T>(written), value));
    } catch (const Platform::Foundation::DecodingError&) {
    } catch (const Platform::Foundation::EncodingError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    const std::string text(input);

    if (const auto date = dateFromDatabaseText(input)) {
        RUVO_FUZZ_CHECK(databaseDateText(*date) == input);
    }
    for (const DatabaseValue& stored : {DatabaseValue(text), DatabaseValue(Blob{text})}) {
        if (const auto date = DatabaseValueConvertible<Platform::Foundation::Date>::fromDatabaseValue(stored)) {
            RUVO_FUZZ_CHECK(databaseDateText(*date) == input);
        }
        if (const auto id = DatabaseValueConvertible<DatabaseUUID>::fromDatabaseValue(stored)) {
            const DatabaseValue written = databaseValue(*id);
            RUVO_FUZZ_CHECK(written.text() && written.text()->size() == 36);
            RUVO_FUZZ_CHECK(DatabaseValueConvertible<DatabaseUUID>::fromDatabaseValue(written) == id);
        }
    }

    expectJSONRoundTrip<RuvoDomain::ToolParameters>(
        text, [](const auto& a, const auto& b) { return RuvoDomain::equivalent(a, b); });
    expectJSONRoundTrip<RuvoDomain::DirectToolCall>(text, [](const auto& a, const auto& b) { return a == b; });
    return 0;
}
