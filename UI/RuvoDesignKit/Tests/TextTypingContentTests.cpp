#include <RuvoDesignKit/Forms/TextTypingContent.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

TEST(TextTypingContent, LinksOnlyDetectedAddressesOfTheAllowedSchemes) {
    struct Case {
        const char* text;
        std::vector<std::string> links;
    };
    for (const auto& c : {
             Case{"<b>x</b> & y", {}},
             Case{"see https://example.com/a?b=1&c=2 now", {"https://example.com/a?b=1&c=2"}},
             Case{"www.example.org", {"http://www.example.org"}},
             Case{"a@b.co", {"mailto:a@b.co"}},
             Case{"ftp://x.org", {}},
             Case{"file:///etc/passwd", {}},
             Case{"javascript:alert(1)", {}},
             Case{"HTTPS://Example.com and http://b.org", {"HTTPS://Example.com", "http://b.org"}},
         }) {
        const auto content = TextTypingContent::make(c.text);
        std::vector<std::string> links;
        for (const auto& url : content.links()) {
            links.push_back(url.absoluteString());
        }
        EXPECT_EQ(links, c.links) << c.text;
        EXPECT_EQ(content.hasLinks(), !c.links.empty()) << c.text;
        EXPECT_EQ(content.plainText(), c.text) << "every character kept: " << c.text;
    }
}

TEST(TextTypingContent, PlainPiecesAroundALinkStayWhole) {
    const auto content = TextTypingContent::make("see https://example.com/a now, or ftp://x.org");
    ASSERT_EQ(content.segments.size(), 3U);
    EXPECT_EQ(content.segments[0], (TextTypingSegment{"see ", std::nullopt}));
    EXPECT_EQ(content.segments[1].text, "https://example.com/a");
    EXPECT_EQ(content.segments[2], (TextTypingSegment{" now, or ftp://x.org", std::nullopt}))
        << "a refused link joins the plain text around it";
    EXPECT_TRUE(TextTypingContent::make("").segments.empty());
    EXPECT_EQ(TextTypingContent::make("https://a.org", nullptr).links().size(), 0U) << "no detector, no links";
}

} // namespace
} // namespace RuvoDesignKit
