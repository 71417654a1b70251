/*
 * Checks how a Date is written to and read from JSON and ISO 8601 text, where its range ends, and
 * how it converts to and from clock time points. The tests share one constant instant with a
 * quarter-second fraction, which binary floating point holds exactly, so plain equality works.
 * Encoders and decoders are built per strategy, and refusals are checked through the error's kind
 * and coding path as well as the throw itself.
 */
#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform::Foundation;

namespace {

// 2024-02-29T12:30:05.250Z
const Date leapDay = Date::fromTimeIntervalSince1970(1709209805.25);

// The three forms describe one instant. The reference date is 2001-01-01, 978307200 seconds after
// 1970, so 1709209805.25 becomes 730902605.25, and in milliseconds it becomes 1709209805250.
TEST(Date, WritesEachDateForm) {
    struct Case {
        DateCodingStrategy strategy;
        const char* expected;
    };
    const Case cases[] = {
        {DateCodingStrategy::secondsSinceReferenceDate, "730902605.25"},
        {DateCodingStrategy::millisecondsSince1970, "1709209805250"},
        {DateCodingStrategy::iso8601, "\"2024-02-29T12:30:05Z\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JSONEncoder({.dateCodingStrategy = c.strategy}).encode(leapDay), c.expected);
        // ISO 8601 is left out of the round trip because its text drops the quarter second, so
        // decoding it cannot give leapDay back. The check after the loop expects the whole second
        // instead.
        if (c.strategy != DateCodingStrategy::iso8601) {
            EXPECT_EQ(JSONDecoder({.dateCodingStrategy = c.strategy}).decode<Date>(c.expected), leapDay);
        }
    }
    EXPECT_EQ(JSONDecoder({.dateCodingStrategy = DateCodingStrategy::iso8601}).decode<Date>("\"2024-02-29T12:30:05Z\""),
              Date::fromTimeIntervalSince1970(1709209805));
    // A default Date is the reference date, so 0 also shows which strategy a default encoder uses:
    // milliseconds since 1970 would give 978307200000.
    EXPECT_EQ(JSONEncoder().encode(Date()), "0");
}

TEST(Date, FormatsISO8601InUTC) {
    EXPECT_EQ(leapDay.iso8601String(), "2024-02-29T12:30:05Z");
    EXPECT_EQ(leapDay.iso8601String(true), "2024-02-29T12:30:05.250Z");
    EXPECT_EQ(Date().iso8601String(), "2001-01-01T00:00:00Z");
    EXPECT_EQ(Date::distantPast().iso8601String(), "0001-01-01T00:00:00Z");
    // A time before 1970 must be split by rounding down: -0.5 is second -1 plus 500 ms. Cutting
    // toward zero would give second 0 and a negative fraction.
    EXPECT_EQ(Date::fromTimeIntervalSince1970(-0.5).iso8601String(true), "1969-12-31T23:59:59.500Z");
    EXPECT_EQ(Date::fromTimeIntervalSince1970(253402300799).iso8601String(), "9999-12-31T23:59:59Z");
}

TEST(Date, FractionalTextReadsAndWritesBackUnchanged) {
    for (const char* text : {"2024-05-11T12:30:00.123Z", "2024-05-11T12:30:00.300Z", "1969-12-31T23:59:59.999Z",
                             "0000-01-01T00:00:00.001Z", "9999-12-31T23:59:59.999Z", "2001-01-01T00:00:00.000Z"}) {
        std::string written = text;
        // Several rounds show that the text does not drift. A value such as .123 has no exact
        // binary form, so plain truncation could lose a millisecond on a pass.
        for (int round = 0; round < 3; ++round) {
            written = Date::fromISO8601(written, true).value().iso8601String(true);
        }
        EXPECT_EQ(written, text);
    }
    EXPECT_EQ(Date::fromISO8601("2024-05-11T12:30:00.3Z", true)->iso8601String(true), "2024-05-11T12:30:00.300Z");
    // Milliseconds are rounded and the carry goes all the way up: 59.9996 becomes 60.000, which is
    // written as the next minute.
    EXPECT_EQ(Date::fromISO8601("2024-05-11T12:30:59.9996Z", true)->iso8601String(true), "2024-05-11T12:31:00.000Z");
    // Without the fraction the text is cut to the second, not rounded, so .9999 stays in second
    // 00.
    EXPECT_EQ(Date::fromISO8601("2024-05-11T12:30:00.9999Z", true)->iso8601String(), "2024-05-11T12:30:00Z");
}

TEST(Date, ISO8601TextStaysWithinFourDigitYears) {
    struct Case {
        const char* text;
        bool reads;
    };
    // The limit applies to the instant in UTC, not to the digits as written. 23:59:59-23:59 on the
    // last day falls in year 10000 and is refused, while +23:59 moves it back to 00:00:59 on the
    // same day.
    const Case cases[] = {
        {"9999-12-31T23:59:59-23:59", false}, {"9999-12-31T23:59:59Z", true}, {"9999-12-31T23:59:59+23:59", true},
        {"0000-01-01T00:00:00+00:01", false}, {"0000-01-01T00:00:00Z", true}, {"0000-01-01T00:00:00-00:01", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Date::fromISO8601(c.text).has_value(), c.reads) << c.text;
    }

    const JSONEncoder iso({.dateCodingStrategy = DateCodingStrategy::iso8601});
    // Half a second past the last writable second still encodes, because the fraction is dropped.
    const Date last = Date::fromTimeIntervalSince1970(253402300799.5);
    EXPECT_EQ(iso.encode(last), R"("9999-12-31T23:59:59Z")");
    EXPECT_EQ(iso.encode(Date::fromTimeIntervalSince1970(-62167219200)), R"("0000-01-01T00:00:00Z")");
    // Just outside on each side: adding 0.5 reaches 10000-01-01T00:00:00, and -62167219200.5
    // rounds down to the second before year 0.
    for (const Date outside : {last.addingTimeInterval(0.5), Date::fromTimeIntervalSince1970(-62167219200.5)}) {
        try {
            (void)iso.encode(std::map<std::string, Date>{{"at", outside}});
            ADD_FAILURE() << outside.timeIntervalSince1970() << " was encoded";
        } catch (const EncodingError& error) {
            EXPECT_EQ(error.kind(), EncodingError::Kind::invalidValue);
            EXPECT_EQ(error.codingPathText(), "at");
        }
    }
}

TEST(Date, ReadsISO8601Strictly) {
    struct Case {
        const char* text;
        std::optional<double> since1970;
    };
    // The first three texts are one instant: 14:30:05 less 2:00 and 10:00:05 plus 2:30 both give
    // 12:30:05 UTC. An absent value means the text must be refused, here for a fraction that was
    // not asked for, a day, hour or second out of range, or a shape that differs by even one
    // character.
    const Case cases[] = {
        {"2024-02-29T12:30:05Z", 1709209805},       {"2024-02-29T14:30:05+02:00", 1709209805},
        {"2024-02-29T10:00:05-02:30", 1709209805},  {"1970-01-01T00:00:00Z", 0},
        {"2024-02-29T12:30:05.250Z", std::nullopt}, {"2023-02-29T12:30:05Z", std::nullopt},
        {"2024-13-01T00:00:00Z", std::nullopt},     {"2024-01-01T24:00:00Z", std::nullopt},
        {"2024-01-01T00:00:60Z", std::nullopt},     {"2024-01-01T00:00:00", std::nullopt},
        {"2024-01-01t00:00:00z", std::nullopt},     {"2024-01-01 00:00:00Z", std::nullopt},
        {"2024-01-01T00:00:00Z ", std::nullopt},    {"2024-1-01T00:00:00Z", std::nullopt},
        {"2024-01-01T00:00:00+0100", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto date = Date::fromISO8601(c.text);
        EXPECT_EQ(date.has_value(), c.since1970.has_value()) << c.text;
        // The values are compared only when both are there, since a mismatch in presence is
        // already reported above.
        if (date && c.since1970) {
            EXPECT_EQ(date->timeIntervalSince1970(), *c.since1970) << c.text;
        }
    }
    EXPECT_EQ(Date::fromISO8601("2024-02-29T12:30:05.25Z", true), leapDay);
    // Allowing fractions does not allow an empty one: a point needs at least one digit after it.
    EXPECT_FALSE(Date::fromISO8601("2024-02-29T12:30:05.Z", true));

    // The decoder takes no fractions, so the text with .250 fails as corrupted data at the key
    // that holds it.
    const JSONDecoder iso({.dateCodingStrategy = DateCodingStrategy::iso8601});
    try {
        (void)iso.decode<std::map<std::string, Date>>(R"({"at":"2024-02-29T12:30:05.250Z"})");
        ADD_FAILURE();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        EXPECT_EQ(error.codingPathText(), "at");
    }
    EXPECT_THROW((void)iso.decode<Date>("0"), DecodingError);
}

TEST(Date, ISO8601EncodingRefusesDatesItCannotWrite) {
    const JSONEncoder iso({.dateCodingStrategy = DateCodingStrategy::iso8601});
    // 1e300 is finite, so a check for NaN and infinity alone would let it through to the calendar
    // arithmetic.
    for (const double interval : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300}) {
        try {
            (void)iso.encode(std::map<std::string, Date>{{"at", Date(interval)}});
            ADD_FAILURE() << interval << " was encoded";
        } catch (const EncodingError& error) {
            EXPECT_EQ(error.codingPathText(), "at");
        }
    }
    // The two zeros compare equal as doubles but differ in their bits, so a hash of the raw bits
    // would tell equal dates apart.
    EXPECT_EQ(std::hash<Date>{}(Date(-0.0)), std::hash<Date>{}(Date(0.0)));
}

TEST(Date, ConvertsToAndFromTimePoints) {
    const auto point = std::chrono::system_clock::time_point(std::chrono::milliseconds(1709209805250));
    EXPECT_EQ(Date::fromTimePoint(point), leapDay);
    EXPECT_EQ(leapDay.timePoint(), point);
    EXPECT_DOUBLE_EQ(leapDay.addingTimeInterval(10).timeIntervalSince(leapDay), 10);
    // Doubles of this size lie about a ten-millionth of a second apart, so a millisecond is still
    // enough to change the order.
    EXPECT_LT(leapDay, leapDay.addingTimeInterval(0.001));
}

} // namespace
