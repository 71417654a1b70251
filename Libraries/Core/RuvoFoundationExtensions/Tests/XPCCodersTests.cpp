/*
 * Checks that the shared coders write dates as ISO 8601 text and refuse numeric ones, that each
 * accessor hands out one object whichever thread calls it, and that millisecond durations between
 * dates drop the fraction. A small local struct goes through both coders, so its encode and decode
 * must use the same keys.
 */
#include <RuvoFoundationExtensions/DateDuration.hpp>
#include <RuvoFoundationExtensions/XPCCoders.hpp>

#include <Platform/Foundation/DecodingError.hpp>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Platform::Foundation::Date;
using RuvoFoundationExtensions::xpcDecoder;
using RuvoFoundationExtensions::xpcEncoder;

namespace {

struct Message {
    std::string path;
    Date sent;
    std::int64_t count;

    void encode(Platform::Foundation::Encoder& encoder) const {
        auto container = encoder.container();
        container.encode("path", path);
        container.encode("sent", sent);
        container.encode("count", count);
    }
    static Message decode(const Platform::Foundation::Decoder& decoder) {
        auto container = decoder.container();
        return {container.decode<std::string>("path"), container.decode<Date>("sent"),
                container.decode<std::int64_t>("count")};
    }
};

TEST(XPCCoders, WriteISO8601DatesWithOtherwiseDefaultSettings) {
    const Message message{"/tmp/a", Date::fromTimeIntervalSince1970(1714566600), 2};
    // The raw string holds a real backslash before each slash, so the comparison also pins the
    // escaping and the key order.
    const std::string text = R"({"path":"\/tmp\/a","sent":"2024-05-01T12:30:00Z","count":2})";
    EXPECT_EQ(xpcEncoder().encode(message), text);
    const auto decoded = xpcDecoder().decode<Message>(text);
    EXPECT_EQ(decoded.path, "/tmp/a");
    EXPECT_EQ(decoded.sent, message.sent);
    // The other two fields are well formed, so the number in place of date text is what makes the
    // decode throw.
    EXPECT_THROW((void)xpcDecoder().decode<Message>(R"({"path":"/","sent":725846400,"count":2})"),
                 Platform::Foundation::DecodingError);
}

TEST(XPCCoders, EveryThreadGetsTheSameInstances) {
    // Sized before the threads start, so each one writes only its own slot and no lock is needed.
    std::vector<const void*> encoders(8);
    std::vector<const void*> decoders(8);
    {
        // The jthread destructors join at the end of this block, so the slots are complete before
        // they are read below.
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < encoders.size(); ++i) {
            threads.emplace_back([&, i] {
                encoders[i] = &xpcEncoder();
                decoders[i] = &xpcDecoder();
            });
        }
    }
    for (std::size_t i = 0; i < encoders.size(); ++i) {
        EXPECT_EQ(encoders[i], &xpcEncoder());
        EXPECT_EQ(decoders[i], &xpcDecoder());
    }
}

TEST(DateDuration, MillisecondsBetweenDatesTruncateTowardZero) {
    const Date start(1000.0);
    EXPECT_EQ(RuvoFoundationExtensions::duration(start, start.addingTimeInterval(1.5)), 1500);
    EXPECT_EQ(RuvoFoundationExtensions::duration(start.addingTimeInterval(1.5), start), -1500);
    EXPECT_EQ(RuvoFoundationExtensions::duration(start, start.addingTimeInterval(0.0019)), 1);
    // -1.9 ms gives -1; rounding down would give -2.
    EXPECT_EQ(RuvoFoundationExtensions::duration(start, start.addingTimeInterval(-0.0019)), -1);
    EXPECT_EQ(RuvoFoundationExtensions::duration(start, start), 0);
}

} // namespace
