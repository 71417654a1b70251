/*
 * Checks how shares become ring strokes, with start and end as fractions of one full turn, and
 * which colours, names and label layout go with them. The code under test is called as plain
 * functions on values, so the cases are independent of each other and of their order. Stroke
 * positions are compared within a small tolerance, colours and ids exactly.
 */
#include <RuvoComponents/FolderCard/RingCharts.hpp>

#include "FolderCardFixtures.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using Platform::RichText::Color;
using Share = RuvoDomain::FolderCard::Folder::TypeShare;
using Arc = FolderCardViewModel::Arc;

// Shares are divided and summed as doubles, so results such as 0.3 / 0.4 need not match the
// written decimals exactly.
constexpr double tolerance = 1e-12;

// Takes channels from 0 to 255 and scales them to the 0 to 1 range; opacity is left at the
// default.
Color rgb(int red, int green, int blue) {
    return Color::sRGB(red / 255.0, green / 255.0, blue / 255.0);
}

struct Span {
    double start;
    double end;
};

// Works for each stroke type that has a start and an end, so both kinds of ring share one
// comparison.
template <typename Stroke> std::vector<Span> spans(const std::vector<Stroke>& strokes) {
    std::vector<Span> result;
    for (const auto& stroke : strokes) {
        result.push_back({stroke.start, stroke.end});
    }
    return result;
}

void expectSpans(const std::vector<Span>& actual, const std::vector<Span>& expected, const std::string& name) {
    // Guards the indexing below. On a mismatch only this helper returns, and the caller goes on
    // with its next case.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t index = 0; index < actual.size(); ++index) {
        EXPECT_NEAR(actual[index].start, expected[index].start, tolerance) << name << " #" << index;
        EXPECT_NEAR(actual[index].end, expected[index].end, tolerance) << name << " #" << index;
    }
}

TEST(FolderSizeRing, ArcsFollowTheShares) {
    struct Case {
        const char* name;
        std::optional<std::vector<Share>> shares;
        std::vector<Span> spans;
        // An id is the share's position in the input, so a share that is not drawn leaves a hole
        // in the numbering.
        std::vector<std::int64_t> ids;
    };
    // Arcs give up 0.005 at each end. In "normalised", 0.3 of 0.4 is 0.75 of the turn and is drawn
    // from 0.005 to 0.745. A share of 0.005 is too small to draw but still takes its place, so in
    // the tiny first case the next arc starts at 0.01. Raw 3 and 1 give a full ring because the
    // 0.9 limit is checked before normalising.
    const Case cases[] = {
        {"absent", std::nullopt, {{0, 1}}, {0}},
        {"empty", std::vector<Share>{}, {{0, 1}}, {0}},
        {"one share of 0", std::vector<Share>{{"document", 0}}, {{0, 1}}, {0}},
        {"first at least 0.9", std::vector<Share>{{"code", 0.95}, {"text", 0.05}}, {{0, 1}}, {0}},
        {"raw 3 and 1", std::vector<Share>{{"code", 3}, {"text", 1}}, {{0, 1}}, {0}},
        {"halves", std::vector<Share>{{"code", 0.5}, {"text", 0.5}}, {{0.005, 0.495}, {0.505, 0.995}}, {0, 1}},
        {"a tiny last share",
         std::vector<Share>{{"code", 0.6}, {"text", 0.395}, {"app", 0.005}},
         {{0.005, 0.595}, {0.605, 0.99}},
         {0, 1}},
        {"normalised", std::vector<Share>{{"code", 0.3}, {"text", 0.1}}, {{0.005, 0.745}, {0.755, 0.995}}, {0, 1}},
        {"a tiny first share keeps its place",
         std::vector<Share>{{"code", 0.005}, {"text", 0.5}, {"app", 0.495}},
         {{0.01, 0.5}, {0.51, 0.995}},
         {1, 2}},
        {"all zero", std::vector<Share>{{"code", 0}, {"text", 0}}, {}, {}},
    };
    for (const auto& c : cases) {
        const auto arcs = FolderSizeRing::arcs(c.shares);
        expectSpans(spans(arcs), c.spans, c.name);
        std::vector<std::int64_t> ids;
        for (const auto& arc : arcs) {
            ids.push_back(arc.id);
        }
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST(FolderSizeRing, FullRingsTakeTheFirstSharesColourOrTheEmptyColour) {
    // With no shares the ring is still closed, in white at 0.3 opacity.
    EXPECT_EQ(FolderSizeRing::arcs(std::nullopt).at(0).color, Color::sRGB(1, 1, 1, 0.3));
    EXPECT_EQ(FolderSizeRing::arcs(std::vector<Share>{{"media_video", 0.95}, {"text", 0.05}}).at(0).color,
              rgb(142, 234, 217));
}

// Unlike the folder ring, these arcs are not normalised: 0.3 and 0.2 end at 0.495 and leave the
// rest of the turn open.
TEST(MacDiskRing, SegmentsAreFractionsOfTheDiskWithinOneTurn) {
    struct Case {
        const char* name;
        std::vector<Arc> arcs;
        std::vector<Span> spans;
    };
    // A 0.01 arc gives up only 0.0025 at each end, since 0.005 twice would leave nothing of it. In
    // "overflow" the 0.5 arc starts at 0.7 and is cut off at the full turn, so it ends at 0.995
    // and the third arc has no room left.
    const Case cases[] = {
        {"documents and applications",
         {{"documents", "", 0.3}, {"applications", "", 0.2}},
         {{0.005, 0.295}, {0.305, 0.495}}},
        {"a 0.01 arc", {{"desktop", "", 0.01}}, {{0.0025, 0.0075}}},
        {"after a 0.5 arc", {{"documents", "", 0.5}, {"desktop", "", 0.01}}, {{0.005, 0.495}, {0.5025, 0.5075}}},
        {"overflow",
         {{"documents", "", 0.7}, {"desktop", "", 0.5}, {"other", "", 0.2}},
         {{0.005, 0.695}, {0.705, 0.995}}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        expectSpans(spans(MacDiskRing::segments(c.arcs)), c.spans, c.name);
    }
    const auto segments = MacDiskRing::segments({{"downloads", "", 0.2}, {"music", "", 0.1}});
    EXPECT_EQ(segments.at(0).id, "downloads");
    EXPECT_EQ(segments.at(0).color, rgb(255, 134, 237));
    EXPECT_EQ(segments.at(1).color, rgb(236, 236, 236));
}

TEST(HomeShareRing, DrawsAnArcOnlyForAPositiveShare) {
    EXPECT_EQ(HomeShareRing::arc(std::nullopt), std::nullopt);
    EXPECT_EQ(HomeShareRing::arc(0.0), std::nullopt);
    EXPECT_EQ(HomeShareRing::arc(-0.2), std::nullopt);
    // A full share closes the ring from 0 to 1 without a gap at the ends.
    EXPECT_EQ(HomeShareRing::arc(1.0), (RingStroke{0, 1, rgb(79, 195, 255)}));
}

TEST(RingCharts, FileTypeColoursAndNames) {
    struct Case {
        std::string type;
        Color color;
        std::string name;
    };
    // Types must match exactly: "Document" and "video" are unknown and fall back to the colour and
    // name of "Other".
    const Case cases[] = {
        {"media_video", rgb(142, 234, 217), "Videos"},
        {"media_image", rgb(255, 154, 200), "Images"},
        {"media_audio", rgb(204, 48, 179), "Audio"},
        {"document", rgb(90, 166, 242), "Documents"},
        {"compressed", rgb(188, 174, 255), "Archives"},
        {"code", rgb(224, 123, 255), "Code"},
        {"text", rgb(148, 80, 232), "Text"},
        {"app", rgb(55, 104, 216), "Apps"},
        {"system", Color::sRGB(1, 1, 1, 0.5), "System"},
        {"video", Color::sRGB(1, 1, 1, 0.3), "Other"},
        {"Document", Color::sRGB(1, 1, 1, 0.3), "Other"},
        {"other", Color::sRGB(1, 1, 1, 0.3), "Other"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileTypeColor(c.type), c.color) << c.type;
        EXPECT_EQ(fileTypeName(c.type), c.name) << c.type;
    }
}

TEST(RingCharts, GlowColours) {
    using namespace Testing;
    const auto withShares = [](std::optional<std::vector<Share>> shares) {
        return folder(1, std::nullopt, {}, std::move(shares));
    };
    // "other" has the larger share but is passed over, so the glow comes from the videos at 0.3.
    EXPECT_EQ(folderGlow(withShares(std::vector<Share>{{"other", 0.6}, {"media_video", 0.3}})), rgb(142, 234, 217));
    EXPECT_EQ(folderGlow(withShares(std::vector<Share>{{"other", 1}})), Color::sRGB(1, 1, 1, 0.35));
    // Without a type that can give its colour the glow is white at 0.35 opacity.
    EXPECT_EQ(folderGlow(withShares(std::nullopt)), Color::sRGB(1, 1, 1, 0.35));

    using Mac = FolderCardViewModel::Mac;
    using Disk = FolderCardViewModel::Disk;
    const auto disk = [](std::vector<Arc> arcs) { return Disk{"", "", "", "", std::move(arcs)}; };
    struct Case {
        const char* name;
        Mac mac;
        Color glow;
    };
    // A home entry decides the colour even against a disk arc of 0.5. Without one the largest arc
    // wins, and of two equal arcs the earlier one.
    const Case cases[] = {
        {"home wins", Mac{disk({{"documents", "", 0.5}}), {}, FolderCardViewModel::Home{}}, rgb(79, 195, 255)},
        {"earlier of equal shares", Mac{disk({{"documents", "", 0.2}, {"downloads", "", 0.2}}), {}, std::nullopt},
         rgb(128, 147, 255)},
        {"larger later share", Mac{disk({{"documents", "", 0.2}, {"desktop", "", 0.3}}), {}, std::nullopt},
         rgb(79, 243, 202)},
        {"only other", Mac{disk({{"other", "", 0.7}}), {}, std::nullopt}, Color::sRGB(1, 1, 1, 0.35)},
        {"nothing", Mac{}, Color::sRGB(1, 1, 1, 0.35)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(macGlow(c.mac), c.glow) << c.name;
    }
    // An arc for "other" alone does not count for the legend; one further arc of another kind is
    // enough.
    EXPECT_FALSE(disk({{"other", "", 0.7}}).hasLegendArcs());
    EXPECT_TRUE(disk({{"other", "", 0.7}, {"desktop", "", 0.1}}).hasLegendArcs());
}

TEST(RingCharts, LabelsStackOnlyWhenWiderThanSixty) {
    // Widths adding up to 58 still fit on one row, while 58.5 stacks, so the limit on the plain
    // sum lies a little below sixty.
    EXPECT_FALSE(ringLabelIsStacked(40, 18));
    EXPECT_TRUE(ringLabelIsStacked(40, 18.5));
    EXPECT_FALSE(ringLabelIsStacked(10, 10));
}

} // namespace
} // namespace RuvoComponents
