// Rows of the chat database: a row that reads as a record writes values that read back, and from then on the
// record and its values stay the same (the first write may cut a date to the millisecond). The input is a JSON array of
// column values in the table's column order: a string is text, {"blob": "…"} a blob, numbers are integers or reals,
// null is NULL.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/SQLite/DatabaseValue.hpp>
#include <Platform/SQLite/Row.hpp>
#include <RuvoPersistence/Records/Chat.hpp>
#include <RuvoPersistence/Records/ReplyVote.hpp>
#include <RuvoPersistence/Records/SessionMessage.hpp>
#include <RuvoPersistence/Records/SessionMetadata.hpp>
#include <RuvoPersistence/Records/Settings.hpp>

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Platform::Foundation::DecodingError;
using Platform::Foundation::JSONValue;
using Platform::SQLite::Blob;
using Platform::SQLite::DatabaseValue;
using Platform::SQLite::Row;

namespace {

std::optional<DatabaseValue> databaseValue(const JSONValue& json) {
    if (json.isNull()) {
        return DatabaseValue();
    }
    if (const auto* text = json.stringValue()) {
        return DatabaseValue(std::string(*text));
    }
    if (const auto integer = json.intValue()) {
        return DatabaseValue(*integer);
    }
    if (const auto real = json.doubleValue()) {
        return DatabaseValue(*real);
    }
    if (const auto* object = json.objectValue()) {
        if (const auto* bytes = object->find("blob"); bytes && bytes->stringValue()) {
            return DatabaseValue(Blob{*bytes->stringValue()});
        }
    }
    return std::nullopt;
}

template <typename Record> Row rowOf(std::vector<DatabaseValue> values) {
    auto names =
        std::make_shared<Platform::SQLite::ColumnNames>(Record::databaseColumns.begin(), Record::databaseColumns.end());
    values.resize(names->size());
    return Row(std::move(names), std::move(values));
}

template <typename Record> void expectRoundTrip(const std::vector<DatabaseValue>& values) {
    std::optional<Record> record;
    try {
        record.emplace(Record::decode(rowOf<Record>(values)));
    } catch (const DecodingError&) {
        return;
    }
    const auto written = record->databaseValues();
    RUVO_FUZZ_CHECK(written.size() == Record::databaseColumns.size());
    const Record reread = Record::decode(rowOf<Record>(written));
    RUVO_FUZZ_CHECK(reread.databaseValues() == written);
    const Record again = Record::decode(rowOf<Record>(reread.databaseValues()));
    RUVO_FUZZ_CHECK(again.databaseValues() == written);
    if constexpr (std::equality_comparable<Record>) {
        RUVO_FUZZ_CHECK(again == reread);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    JSONValue root;
    try {
        root = Platform::Foundation::JSONReader::read(RuvoFuzz::text(data, size));
    } catch (const DecodingError&) {
        return 0;
    }
    const auto* array = root.arrayValue();
    if (!array) {
        return 0;
    }
    std::vector<DatabaseValue> values;
    for (const auto& element : *array) {
        const auto value = databaseValue(element);
        if (!value) {
            return 0;
        }
        values.push_back(*value);
    }
    using namespace RuvoPersistence;
    expectRoundTrip<Chat>(values);
    expectRoundTrip<ReplyVote>(values);
    expectRoundTrip<SessionMessage>(values);
    expectRoundTrip<SessionMetadata>(values);
    expectRoundTrip<Settings>(values);
    return 0;
}
