/*
 * Checks how column values turn into C++ values and back: dates as text of fixed width, enums by
 * their raw text, and rows decoded by column name. The date tests go through the conversion
 * functions directly and then through an in-memory database, where the text must also sort by
 * time. The row tests select literals under aliases, so they need no table, and check that a
 * failed decode reports its kind and the column it came from.
 */
#include <Platform/SQLite/Database.hpp>
#include <Platform/SQLite/DatabaseValueConvertible.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace Platform::SQLite;
using Platform::Foundation::Date;
using Platform::Foundation::DecodingError;

namespace {

enum class Mood { calm, busy };
// Pairs each case with its stored text; 'busy' decodes to a case below, while 'nope', which is not
// listed, is refused.
constexpr auto rawValues(Mood) {
    return std::to_array<std::pair<Mood, std::string_view>>({{Mood::calm, "calm"}, {Mood::busy, "busy"}});
}

// 2024-03-01T09:05:07.250Z
const Date marchFirst = Date::fromTimeIntervalSince1970(1709283907.25);

TEST(DateColumn, WritesFixedWidthUTCTextCutToTheMillisecond) {
    struct Case {
        double since1970;
        const char* text;
    };
    // The cut is a floor, which matters below zero: -0.0005 is half a millisecond before 1970, so
    // it belongs to 23:59:59.999 of the day before. Cutting toward zero would give 1970-01-01
    // 00:00:00.000 instead.
    const Case cases[] = {
        {1709283907.25, "2024-03-01 09:05:07.250"},
        {1709283907.2509, "2024-03-01 09:05:07.250"}, // cut, not rounded
        {1709283907.9999, "2024-03-01 09:05:07.999"},
        {1709283907.123, "2024-03-01 09:05:07.123"}, // binary rounding does not lose the millisecond
        {0, "1970-01-01 00:00:00.000"},
        {-0.0005, "1969-12-31 23:59:59.999"}, // before 1970 the cut goes toward the past
        {253402300799.999, "9999-12-31 23:59:59.999"},
    };
    for (const Case& c : cases) {
        const DatabaseValue value = databaseValue(Date::fromTimeIntervalSince1970(c.since1970));
        ASSERT_NE(value.text(), nullptr);
        EXPECT_EQ(*value.text(), c.text) << c.since1970;
    }
}

TEST(DateColumn, ReadsTextBlobsAndNumbersAndRefusesTheRest) {
    struct Case {
        DatabaseValue stored;
        std::optional<Date> expected;
    };
    // Text must match the written form exactly: a `T` separator, missing milliseconds, hour 24 or
    // February 30 are refused. Numbers count as seconds since 1970 and are held to the years 0000
    // to 9999: -62167219200 is the first second of year 0 and 253402300800 the first of year
    // 10000, so the former is read and the latter is not.
    const Case cases[] = {
        {DatabaseValue("2024-03-01 09:05:07.250"), marchFirst},
        {DatabaseValue(Blob{"2024-03-01 09:05:07.250"}), marchFirst},
        {DatabaseValue(std::int64_t(0)), Date::fromTimeIntervalSince1970(0)},
        {DatabaseValue(1.5), Date::fromTimeIntervalSince1970(1.5)},
        {DatabaseValue("not a date"), std::nullopt},
        {DatabaseValue("2024-02-30 09:05:07.250"), std::nullopt},
        {DatabaseValue("2024-03-01T09:05:07.250"), std::nullopt},
        {DatabaseValue("2024-03-01 09:05:07"), std::nullopt},
        {DatabaseValue("2024-03-01 24:05:07.250"), std::nullopt},
        {DatabaseValue(), std::nullopt},
        // A number whose date has no four-digit year would write text that no read takes back.
        {DatabaseValue(std::int64_t(-62167219200)), Date::fromTimeIntervalSince1970(-62167219200)},
        {DatabaseValue(253402300799.5), Date::fromTimeIntervalSince1970(253402300799.5)},
        {DatabaseValue(std::int64_t(-62167219201)), std::nullopt},
        {DatabaseValue(std::int64_t(253402300800)), std::nullopt},
        {DatabaseValue(std::int64_t(-9223372036854775807 - 1)), std::nullopt},
        {DatabaseValue(1e300), std::nullopt},
        {DatabaseValue(std::nan("")), std::nullopt},
    };
    // A refusal is an empty optional rather than an exception, so one comparison covers both
    // outcomes.
    for (const Case& c : cases) {
        EXPECT_EQ(DatabaseValueConvertible<Date>::fromDatabaseValue(c.stored), c.expected) << describe(c.stored);
    }
    // Decimal milliseconds have no exact binary form: the read is within a microsecond and writes the same text.
    const auto read = DatabaseValueConvertible<Date>::fromDatabaseValue(DatabaseValue("2024-03-01 09:05:07.123"));
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->timeIntervalSince1970(), 1709283907.123, 1e-6);
    EXPECT_EQ(databaseDateText(*read), "2024-03-01 09:05:07.123");
    // Far from 2001 a double's steps are microseconds: every text still writes back as read.
    for (const char* text : {"2524-03-01 09:05:07.225", "4152-02-29 12:30:05.249", "9999-12-31 23:59:59.999",
                             "0000-01-01 00:00:00.001", "0001-01-01 00:00:00.001", "1969-12-31 23:59:59.999"}) {
        // Goes from text to date to text, which would show a millisecond lost when the nearest
        // double lies just below the one written.
        const auto far = dateFromDatabaseText(text);
        ASSERT_TRUE(far) << text;
        EXPECT_EQ(databaseDateText(*far), text);
    }
}

TEST(DateColumn, TextRoundTripsThroughTheDatabaseInTimeOrder) {
    auto db = Database::openInMemory();
    db->execute("CREATE TABLE t (d DATETIME NOT NULL)");
    // The later date is inserted first, so the rows come back in time order only because ORDER BY
    // sorts their text correctly.
    const Date later = marchFirst.addingTimeInterval(0.001);
    db->execute("INSERT INTO t VALUES (?)", {databaseValue(later)});
    db->execute("INSERT INTO t VALUES (?)", {databaseValue(marchFirst)});
    const auto rows = db->fetchAll("SELECT d FROM t ORDER BY d");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].decode<Date>("d"), marchFirst);
    // Compared as text, because .251 seconds has no exact binary form; .250 has one, so the row
    // before it can be compared as a date.
    EXPECT_EQ(databaseDateText(rows[1].decode<Date>("d")), "2024-03-01 09:05:07.251");
}

TEST(RowDecoding, FailuresNameTheColumn) {
    auto db = Database::openInMemory();
    const auto row = db->fetchOne("SELECT NULL AS empty, 'nope' AS mood, 'busy' AS known, 3.5 AS half, 4.0 AS whole");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->decode<Mood>("known"), Mood::busy);
    EXPECT_EQ(row->decode<std::optional<Mood>>("empty"), std::nullopt);
    // A real with a whole value is accepted as an integer, while 3.5 from `half` is refused below
    // instead of being cut to 3.
    EXPECT_EQ(row->decode<int>("whole"), 4);
    // Column names match without regard to case.
    EXPECT_EQ(row->decode<std::string>("KNOWN"), "busy");

    struct Case {
        std::function<void()> read;
        DecodingError::Kind kind;
        const char* path;
    };
    // An optional turns only NULL into an empty value: `mood` holds text that names no case, so it
    // stays corrupt data even when read as an optional.
    const Case cases[] = {
        {[&] { (void)row->decode<std::string>("missing"); }, DecodingError::Kind::keyNotFound, "missing"},
        {[&] { (void)row->decode<std::string>("empty"); }, DecodingError::Kind::valueNotFound, "empty"},
        {[&] { (void)row->decode<Mood>("mood"); }, DecodingError::Kind::dataCorrupted, "mood"},
        {[&] { (void)row->decode<std::optional<Mood>>("mood"); }, DecodingError::Kind::dataCorrupted, "mood"},
        {[&] { (void)row->decode<std::int64_t>("half"); }, DecodingError::Kind::dataCorrupted, "half"},
        {[&] { (void)row->decode<Date>("mood"); }, DecodingError::Kind::dataCorrupted, "mood"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // Reached only when the read did not throw; without it a decode that wrongly succeeds
            // would pass unnoticed.
            ADD_FAILURE() << c.path << " decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.path;
            EXPECT_EQ(error.codingPathText(), c.path);
            EXPECT_NE(error.description().find(c.path), std::string::npos) << error.description();
        }
    }
}

TEST(RowDecoding, ScopesReadTheirOwnColumns) {
    auto db = Database::openInMemory();
    const auto row = db->fetchOne("SELECT 1 AS id, 'a' AS name, 2 AS id, 'b' AS name");
    ASSERT_TRUE(row);
    // Starts at column 2 and spans two columns, the second `id` and `name`. The whole row finds
    // the first of two equal names, so a joined table's columns can be reached only through such a
    // scope.
    const Row second = row->scope(2, 2);
    EXPECT_EQ(row->decode<int>("id"), 1);
    EXPECT_EQ(second.decode<int>("id"), 2);
    EXPECT_EQ(second.decode<std::string>("name"), "b");
    EXPECT_EQ(second.count(), 2u);
    EXPECT_FALSE(row->scope(0, 2).hasColumn("missing"));
}

} // namespace
