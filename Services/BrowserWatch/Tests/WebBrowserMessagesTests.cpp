#include "FrameTestSupport.hpp"

#include <BrowserWatch/Wire/WebBrowserFrame.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace BrowserWatch {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::DecodingError;
using Testing::Payload;

WebBrowserFrame::Payload decodePayload(const std::string& payload) {
    return WebBrowserFrame::fromJSONText(R"({"version":2,"payload":)" + payload + "}").payload;
}

Platform::Foundation::JSONValue parse(const std::string& text) {
    return Platform::Foundation::JSONReader::read(text);
}

struct Golden {
    const char* name;
    const char* json;
    Payload expected;
};

const std::vector<Golden>& goldens() {
    static const std::vector<Golden> all{
        {"snapshot",
         R"({"tabSnapshot": {"_0": {"takenAt": 0.25, "tabs": [{"id": 17, "windowID": 3, "url": "about:blank"}, )"
         R"({"id": 18, "windowID": 3}]}}})",
         Payload::tabSnapshot({Date(0.25), {{{17}, 3, "about:blank"}, {{18}, 3, std::nullopt}}})},
        {"close tab 17", R"({"command": {"_0": {"closeTab": {"_0": 17}}}})",
         Payload::command(WebBrowserCommand::closeTab({17}))},
        {"usage", R"({"chromeUsage": {"_0": {"cpuPercent": 12.5, "memoryBytes": 524288, "cores": 8}}})",
         Payload::chromeUsage({12.5, 524288, 8})},
        {"usage without load", R"({"chromeUsage": {"_0": {"memoryBytes": 524288, "cores": 8}}})",
         Payload::chromeUsage({std::nullopt, 524288, 8})},
        {"popup shown", R"({"popupVisibility": {"_0": "displayed"}})",
         Payload::popupVisibility(WebBrowserPopupVisibility::displayed)},
    };
    return all;
}

TEST(WebBrowserMessages, GoldenPayloadsDecodeAndOurTextParsesToTheSameValue) {
    for (const Golden& golden : goldens()) {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(decodePayload(golden.json), golden.expected);

        const WebBrowserFrame frame(golden.expected, WebBrowserFrame::contractVersion);
        const std::string written = frame.jsonText();
        EXPECT_EQ(parse(written), parse(std::string(R"({"version":2,"payload":)") + golden.json + "}")) << written;
        EXPECT_EQ(written.find_first_of(" \n"), std::string::npos) << "compact: " << written;
        EXPECT_EQ(WebBrowserFrame::fromJSONText(written), frame);
    }
}

TEST(WebBrowserMessages, AbsentOptionalsAreLeftOutAndNullReadsAsAbsent) {
    const auto written = WebBrowserFrame(Payload::chromeUsage({std::nullopt, 1, 2}), 2).jsonText();
    EXPECT_EQ(written.find("cpuPercent"), std::string::npos) << written;
    const auto tab = WebBrowserFrame(Payload::tabSnapshot({Date(), {{{1}, 2, std::nullopt}}}), 2).jsonText();
    EXPECT_EQ(tab.find("url"), std::string::npos) << tab;

    EXPECT_EQ(decodePayload(R"({"tabSnapshot":{"_0":{"takenAt":1,"tabs":[{"id":1,"windowID":2,"url":null}]}}})"),
              Payload::tabSnapshot({Date(1), {{{1}, 2, std::nullopt}}}));
    EXPECT_EQ(decodePayload(R"({"chromeUsage":{"_0":{"cpuPercent":null,"memoryBytes":1,"cores":2}}})"),
              Payload::chromeUsage({std::nullopt, 1, 2}));
}

TEST(WebBrowserMessages, TakenAtCountsFromTheReferenceDate) {
    const auto at = [](const std::string& number) {
        const auto payload = decodePayload(R"({"tabSnapshot":{"_0":{"takenAt":)" + number + R"(,"tabs":[]}}})");
        return std::get<WebBrowserTabSnapshot>(payload.value()).takenAt;
    };
    EXPECT_EQ(at("0").iso8601String(), "2001-01-01T00:00:00Z");
    EXPECT_EQ(at("-978307200").timeIntervalSince1970(), 0.0);
    EXPECT_EQ(at("0.25").timeIntervalSinceReferenceDate(), 0.25);

    const auto written =
        WebBrowserFrame(Payload::tabSnapshot({Date::fromTimeIntervalSince1970(978307201.5), {}}), 2).jsonText();
    EXPECT_NE(written.find(R"("takenAt":1.5)"), std::string::npos) << written;
}

TEST(WebBrowserMessages, EqualityFollowsTheFields) {
    const WebBrowserTab a{{1}, 1, std::nullopt};
    const WebBrowserTab b{{2}, 1, "x"};
    EXPECT_NE((WebBrowserTabSnapshot{Date(), {a, b}}), (WebBrowserTabSnapshot{Date(), {b, a}}));
    EXPECT_NE((WebBrowserTab{{1}, 1, std::nullopt}), (WebBrowserTab{{1}, 1, ""}));
    EXPECT_NE(Payload::chromeUsage({std::nullopt, 1, 1}), Payload::chromeUsage({0.0, 1, 1}));
    EXPECT_EQ(WebBrowserCommand::closeTab({17}).description(), "closeTab(17)");
}

struct BadPayload {
    const char* name;
    std::string payload;
    DecodingError::Kind kind;
    /// Checked when set: the union's description and coding path.
    std::optional<std::string> unionPath = std::nullopt;
};

TEST(WebBrowserMessages, MalformedPayloadsFailTheFrameWithTheirKindOfError) {
    constexpr auto unionText = "Invalid number of keys found, expected one.";
    const std::vector<BadPayload> cases{
        {"no member", "{}", DecodingError::Kind::typeMismatch, "payload"},
        {"two cases", R"({"command":{"_0":{"closeTab":{"_0":1}}},"chromeUsage":{"_0":{"memoryBytes":1,"cores":1}}})",
         DecodingError::Kind::typeMismatch, "payload"},
        {"only an unknown case", R"({"reload":{"_0":1}})", DecodingError::Kind::typeMismatch, "payload"},
        {"command without a case", R"({"command":{"_0":{}}})", DecodingError::Kind::typeMismatch, "payload.command._0"},
        {"no _0", R"({"popupVisibility":{"value":"hidden"}})", DecodingError::Kind::keyNotFound},
        {"tab id as text", R"({"command":{"_0":{"closeTab":{"_0":"17"}}}})", DecodingError::Kind::typeMismatch},
        {"tab id as object", R"({"command":{"_0":{"closeTab":{"_0":{"rawValue":17}}}}})",
         DecodingError::Kind::typeMismatch},
        {"snapshot tab id as text", R"({"tabSnapshot":{"_0":{"takenAt":0,"tabs":[{"id":"17","windowID":1}]}}})",
         DecodingError::Kind::typeMismatch},
        {"missing tabs", R"({"tabSnapshot":{"_0":{"takenAt":0}}})", DecodingError::Kind::keyNotFound},
        {"null windowID", R"({"tabSnapshot":{"_0":{"takenAt":0,"tabs":[{"id":1,"windowID":null}]}}})",
         DecodingError::Kind::valueNotFound},
        {"takenAt as text", R"({"tabSnapshot":{"_0":{"takenAt":"0","tabs":[]}}})", DecodingError::Kind::typeMismatch},
        {"negative memory", R"({"chromeUsage":{"_0":{"memoryBytes":-1,"cores":8}}})",
         DecodingError::Kind::dataCorrupted},
        {"unknown visibility", R"({"popupVisibility":{"_0":"minimised"}})", DecodingError::Kind::dataCorrupted},
        {"visibility in other case", R"({"popupVisibility":{"_0":"Displayed"}})", DecodingError::Kind::dataCorrupted},
    };
    for (const BadPayload& bad : cases) {
        SCOPED_TRACE(bad.name);
        try {
            (void)decodePayload(bad.payload);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), bad.kind) << error.description();
            if (bad.unionPath) {
                EXPECT_EQ(error.debugDescription(), unionText);
                EXPECT_EQ(error.codingPathText(), *bad.unionPath);
            }
        }
    }
}

TEST(WebBrowserMessages, UnknownMembersAreIgnoredAndExtremesRead) {
    EXPECT_EQ(decodePayload(R"({"popupVisibility":{"_0":"hidden","_1":3},"extra":{"_0":1}})"),
              Payload::popupVisibility(WebBrowserPopupVisibility::hidden));
    EXPECT_EQ(WebBrowserFrame::fromJSONText(R"({"payload":{"popupVisibility":{"_0":"hidden"}},"seq":1,"version":7})"),
              WebBrowserFrame(Payload::popupVisibility(WebBrowserPopupVisibility::hidden), 7));
    EXPECT_EQ(decodePayload(R"({"tabSnapshot":{"_0":{"takenAt":0,"tabs":[]}}})"), Payload::tabSnapshot({Date(), {}}));
    EXPECT_EQ(decodePayload(R"({"chromeUsage":{"_0":{"memoryBytes":0,"cores":-9223372036854775808}}})"),
              Payload::chromeUsage({std::nullopt, 0, std::numeric_limits<std::int64_t>::min()}));

    for (const char* frame : {R"({"payload":{"popupVisibility":{"_0":"hidden"}}})", R"({"version":2})"}) {
        EXPECT_THROW((void)WebBrowserFrame::fromJSONText(frame), DecodingError) << frame;
    }
}

TEST(WebBrowserMessages, ANonFiniteLoadCannotBeWritten) {
    for (const double load : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW((void)WebBrowserFrame(Payload::chromeUsage({load, 1, 1}), 2).jsonText(),
                     Platform::Foundation::EncodingError);
    }
}

} // namespace
} // namespace BrowserWatch
