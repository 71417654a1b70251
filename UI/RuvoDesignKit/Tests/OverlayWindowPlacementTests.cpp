/*
 * Checks where an overlay window goes beside its presenter, when it follows a move at once, and
 * how its identifier is coded as JSON. A placement request carries the presenter's frame, the
 * visible screen area, the content size and one or two anchors; the result is the anchor used and
 * the final frame. These frames have their origin at the bottom left with y pointing up, and
 * qtWindowFrame turns them into coordinates that start at the top.
 */
#include <RuvoDesignKit/Windows/OverlayWindowPlacement.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::DecodingError;
using Platform::Foundation::JSONDecoder;
using Platform::Foundation::JSONEncoder;
using Platform::Views::Rect;
using Anchor = OverlayWindowAnchor;

// A 1920 x 1200 screen whose visible frame leaves 25 points at the top; the presenter sits 300 points up.
constexpr Rect visible{0, 0, 1920, 1175};
// Its right edge is at 300 and its top at 340, the numbers that the expected frames below build
// on.
constexpr Rect presenter{100, 300, 200, 40};

// Fixes the content width at 250 and varies the height, which decides between the anchors. Without
// a secondary anchor there is nothing to fall back to.
OverlayPlacementRequest request(Anchor anchor, double height, std::optional<Anchor> secondary = std::nullopt) {
    OverlayPlacementRequest result;
    result.presenterFrame = presenter;
    result.visibleFrame = visible;
    result.contentSize = {250, height};
    result.anchor = anchor;
    result.secondaryAnchor = secondary;
    return result;
}

TEST(OverlayWindowPlacement, PlacesEachAnchorNextToThePresenter) {
    const struct {
        Anchor anchor;
        Rect frame;
    } cases[] = {
        {Anchor::topLeft, {100, 340, 250, 80}},     {Anchor::topRight, {300, 340, 250, 80}},
        {Anchor::nearTopLeft, {100, 260, 250, 80}}, {Anchor::nearTopRight, {300, 260, 250, 80}},
        {Anchor::bottomLeft, {100, 210, 250, 80}},  {Anchor::bottomRight, {300, 210, 250, 80}},
        {Anchor::center, {100, 260, 250, 80}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(placeOverlayWindow(request(entry.anchor, 80)), (OverlayPlacement{entry.anchor, entry.frame}))
            << static_cast<int>(entry.anchor);
    }
    auto moved = request(Anchor::topRight, 80);
    // The offset is added after placement, with y still pointing up: 300 + 5 = 305 and 340 - 7 =
    // 333.
    moved.offset = {5, -7};
    EXPECT_EQ(placeOverlayWindow(moved).frame, (Rect{305, 333, 250, 80}));
}

TEST(OverlayWindowPlacement, FitsTheHeightToTheRoomOfTheChosenAnchor) {
    // Above: 1175 - (340 - 10) = 845; below: |0 - (300 - 10)| = 290; centre: 940.
    EXPECT_EQ(availableHeight(Anchor::topLeft, presenter, visible), 845);
    EXPECT_EQ(availableHeight(Anchor::bottomRight, presenter, visible), 290);
    EXPECT_EQ(availableHeight(Anchor::center, presenter, visible), 940);

    // Too tall below, more room above: the secondary anchor, cut to its room.
    EXPECT_EQ(placeOverlayWindow(request(Anchor::bottomLeft, 1000, Anchor::topLeft)),
              (OverlayPlacement{Anchor::topLeft, {100, 340, 250, 845}}));
    // Too tall above, less room below: the primary stays, cut.
    EXPECT_EQ(placeOverlayWindow(request(Anchor::topLeft, 1000, Anchor::bottomLeft)),
              (OverlayPlacement{Anchor::topLeft, {100, 340, 250, 845}}));
    // Fitting content never tries the secondary.
    EXPECT_EQ(placeOverlayWindow(request(Anchor::bottomLeft, 100, Anchor::topLeft)).anchor, Anchor::bottomLeft);

    // A presenter in the middle of the screen leaves equal room: the primary stays.
    auto tie = request(Anchor::topLeft, 800, Anchor::bottomLeft);
    // Above: 1140 - (580 - 10) = 570; below: |0 - (580 - 10)| = 570.
    tie.presenterFrame = {100, 580, 200, 0};
    tie.visibleFrame = {0, 0, 1920, 1140};
    EXPECT_EQ(placeOverlayWindow(tie), (OverlayPlacement{Anchor::topLeft, {100, 580, 250, 570}}));

    auto floor = request(Anchor::bottomLeft, 100);
    floor.minHeight = 400; // more than the 290 below: the panel runs past the visible frame
    // The minimum height wins over the room: the content of 100 grows to 400, and 300 - 10 - 400 =
    // -110 puts the lower edge below the screen.
    EXPECT_EQ(placeOverlayWindow(floor).frame, (Rect{100, -110, 250, 400}));

    auto ceiling = request(Anchor::bottomLeft, 1000, Anchor::topLeft);
    ceiling.maxHeight = 200; // cut before the room is weighed: fits below
    // The content of 1000 is first cut to 200, which fits the 290 below, so the secondary anchor
    // is not used; 300 - 10 - 200 = 90.
    EXPECT_EQ(placeOverlayWindow(ceiling), (OverlayPlacement{Anchor::bottomLeft, {100, 90, 250, 200}}));
}

TEST(OverlayWindowPlacement, RepositionsAtOnceOnlyForOriginMovesOverAPoint) {
    const Rect frame{100, 300, 200, 40};
    // A move of exactly one point on both axes does not count. More than one point on either axis
    // does, as the next two lines show for x and y.
    EXPECT_FALSE(movesOverlayImmediately(frame, {101, 299, 200, 40}));
    EXPECT_TRUE(movesOverlayImmediately(frame, {101.5, 300, 200, 40}));
    EXPECT_TRUE(movesOverlayImmediately(frame, {100, 298, 200, 40}));
    // A change of size with the origin in place is not a move. An empty frame before or after does
    // not count either, however far the origin jumps.
    EXPECT_FALSE(movesOverlayImmediately(frame, {100, 300, 400, 80}));
    EXPECT_FALSE(movesOverlayImmediately({}, frame));
    EXPECT_FALSE(movesOverlayImmediately(frame, {500, 500, 0, 0}));
}

/// A 1920 x 1200 primary display with a 1280 x 1024 one to its right, bottoms aligned.
class TwoDisplays final : public RuvoUIExtensions::DisplayList {
public:
    std::vector<RuvoUIExtensions::Display> displays() const override {
        // Each display gives its full frame and then its visible one. The displays differ in
        // height, so a conversion that used the height of the wrong one would show.
        return {{1, {0, 0, 1920, 1200}, {0, 0, 1920, 1175}}, {2, {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}}};
    }
    std::uint32_t mainDisplayID() const override { return 1; }
};

TEST(OverlayWindowPlacement, ConvertsThePlacedFrameToQtGeometryOnWholePoints) {
    const struct {
        const char* name;
        Rect placed;
        Rect qt;
    } cases[] = {
        {"bottom-left corner", {0, 0, 250, 80}, {0, 1120, 250, 80}},
        {"under the top edge", {100, 1120, 250, 80}, {100, 0, 250, 80}},
        {"a presenter's bottomLeft panel", {100, 210, 250, 80}, {100, 910, 250, 80}},
        {"half points rounded", {10.5, 20.4, 100.6, 49.5}, {11, 1130, 101, 50}},
        {"below the screen", {100, -110, 250, 400}, {100, 910, 250, 400}},
        {"on the second display", {2000, 500, 300, 100}, {2000, 600, 300, 100}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(qtWindowFrame(TwoDisplays(), entry.placed), entry.qt) << entry.name;
    }
}

TEST(OverlayWindowIdentifier, CodesAsAOneKeyUnion) {
    // The case name is the single key, and its value is an object even when there is no payload.
    // An unnamed payload goes under "_0".
    const std::pair<OverlayWindowIdentifier, const char*> cases[] = {
        {OverlayWindowIdentifier::feedback(), R"({"feedback":{}})"},
        {OverlayWindowIdentifier::custom("tooltip"), R"({"custom":{"_0":"tooltip"}})"},
    };
    for (const auto& [identifier, text] : cases) {
        EXPECT_EQ(JSONEncoder().encode(identifier), text);
        EXPECT_EQ(JSONDecoder().decode<OverlayWindowIdentifier>(text), identifier);
    }
    EXPECT_NE(OverlayWindowIdentifier::custom("a"), OverlayWindowIdentifier::custom("b"));
    // Two known keys and no key at all fail in the same way, since the number of keys is checked
    // and must be one.
    for (const char* text : {R"({"feedback": {}, "custom": {"_0": "tooltip"}})", R"({})"}) {
        try {
            (void)JSONDecoder().decode<OverlayWindowIdentifier>(text);
            // Reached when decoding returns without throwing; otherwise such a text would pass
            // unnoticed.
            ADD_FAILURE() << text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
            EXPECT_EQ(error.debugDescription(), "Invalid number of keys found, expected one.");
            EXPECT_EQ(error.typeName(), "OverlayWindowIdentifier");
        }
    }
    // One valid key is not enough: a payload of the wrong type or a missing payload must also
    // throw.
    EXPECT_THROW((void)JSONDecoder().decode<OverlayWindowIdentifier>(R"({"custom": {"_0": 1}})"), DecodingError);
    EXPECT_THROW((void)JSONDecoder().decode<OverlayWindowIdentifier>(R"({"custom": {}})"), DecodingError);
}

} // namespace
} // namespace RuvoDesignKit
