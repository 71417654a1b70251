#include <RuvoUIExtensions/Geometry/FontExtensions.hpp>
#include <RuvoUIExtensions/Geometry/LinkDetection.hpp>

#include <Platform/RichText/Testing/FakeFontSystem.hpp>

#include <gtest/gtest.h>

#include <string>

namespace RuvoUIExtensions {
namespace {

using Platform::RichText::FontDescriptor;
using Platform::RichText::FontTraits;
using Platform::RichText::FontWeight;
using Platform::RichText::Testing::FakeFontSystem;

TEST(FontExtensions, AddingTraitsUnitesThemAndBoldSetsTheBoldWeight) {
    const FakeFontSystem fonts;
    const auto semibold = fonts.systemFont(13, FontWeight::semibold);
    ASSERT_TRUE(semibold->traits().bold);

    const auto bold = addingTraits(semibold, {.bold = true}, fonts);
    EXPECT_EQ(bold->weight(), FontWeight::bold);
    EXPECT_TRUE(bold->traits().bold);
    EXPECT_FALSE(bold->traits().italic);
    EXPECT_EQ(bold->pointSize(), 13);

    const auto italic = addingTraits(semibold, {.italic = true}, fonts);
    EXPECT_EQ(italic->weight(), FontWeight::semibold) << "italic alone leaves the weight";
    EXPECT_EQ(italic->traits(), (FontTraits{.bold = true, .italic = true}));

    // Traits already held stay when others are added.
    const auto both = addingTraits(italic, {.bold = true}, fonts);
    EXPECT_EQ(both->traits(), (FontTraits{.bold = true, .italic = true}));
    EXPECT_EQ(both->weight(), FontWeight::bold);
}

TEST(FontExtensions, AddingTraitsKeepsTheFontWhenNoneCanBeMade) {
    const FakeFontSystem fonts;
    const auto unknown = std::make_shared<const Platform::RichText::Font>("Gone-400", "Gone Sans", 12,
                                                                          FontWeight::regular, FontTraits{});
    EXPECT_EQ(addingTraits(unknown, {.bold = true}, fonts), unknown);
}

TEST(LinkDetection, SetsTheLinkOnExactlyEachDetectedRange) {
    const std::string text = "read https://example.com/docs?a=1 and write to jane@example.org.";
    EXPECT_TRUE(containsURL(text));
    const auto linked = attributedStringWithURLS(text);
    EXPECT_EQ(linked.string(), text);
    const auto runs = linked.runs();
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "read ");
    EXPECT_TRUE(runs[0].attributes.empty());
    EXPECT_EQ(runs[1].text, "https://example.com/docs?a=1");
    ASSERT_TRUE(runs[1].attributes.link.has_value());
    EXPECT_EQ(runs[1].attributes.link->absoluteString(), "https://example.com/docs?a=1");
    EXPECT_EQ(runs[3].text, "jane@example.org");
    ASSERT_TRUE(runs[3].attributes.link.has_value());
    EXPECT_EQ(runs[3].attributes.link->absoluteString(), "mailto:jane@example.org");
    EXPECT_EQ(runs[4].text, ".");
    EXPECT_TRUE(runs[4].attributes.empty());
}

TEST(LinkDetection, NoLinkAndNoDetectorGiveFalseAndNoAttributes) {
    const std::string plain = "nothing to follow here, 12 files.";
    EXPECT_FALSE(containsURL(plain));
    const auto unlinked = attributedStringWithURLS(plain);
    ASSERT_EQ(unlinked.runCount(), 1u);
    EXPECT_TRUE(unlinked.runs()[0].attributes.empty());

    const std::string linked = "see www.example.com";
    EXPECT_TRUE(containsURL(linked));
    EXPECT_FALSE(containsURL(linked, nullptr));
    const auto withoutDetector = attributedStringWithURLS(linked, nullptr);
    ASSERT_EQ(withoutDetector.runCount(), 1u);
    EXPECT_TRUE(withoutDetector.runs()[0].attributes.empty());
    EXPECT_FALSE(containsURL(""));
    EXPECT_TRUE(attributedStringWithURLS("").empty());
}

} // namespace
} // namespace RuvoUIExtensions
