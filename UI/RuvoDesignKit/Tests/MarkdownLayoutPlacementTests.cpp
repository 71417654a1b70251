#include "MarkdownFakeLayouts.hpp"
#include "MarkdownRecordingHost.hpp"

#include <RuvoDesignKit/Markdown/MarkdownLayoutPlacement.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRevealFade.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::Rect;
using Ranges = std::vector<MarkdownTextRange>;

TEST(MarkdownSelectionCarry, RestoresRangesIntoAShorterText) {
    struct Case {
        const char* name;
        Ranges ranges;
        std::size_t length;
        Ranges expected;
    };
    const Case cases[] = {
        {"shortened and dropped", {{5, 10}, {40, 3}}, 12, {{5, 7}}},
        {"a range ending at the end stays", {{0, 12}}, 12, {{0, 12}}},
        {"a range starting at the end becomes a caret there", {{12, 4}}, 12, {{12, 0}}},
        {"nothing fits", {{13, 1}}, 12, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(restoredRanges(c.ranges, c.length), c.expected) << c.name;
    }
}

TEST(MarkdownSelectionCarry, KeepsOnlyANonEmptySelectionOfTheSameText) {
    const std::string text = "Same text";
    const std::string other = "Other text";
    EXPECT_EQ(selectionToKeep(true, &text, text, {{0, 0}, {2, 3}}, true),
              (MarkdownCarriedSelection{{{0, 0}, {2, 3}}, true}));
    EXPECT_EQ(selectionToKeep(true, &text, text, {{4, 1}}, false), (MarkdownCarriedSelection{{{4, 1}}, false}));
    EXPECT_EQ(selectionToKeep(true, &text, text, {{0, 0}, {3, 0}}, true), std::nullopt);
    EXPECT_EQ(selectionToKeep(true, &text, other, {{2, 3}}, true), std::nullopt);
    EXPECT_EQ(selectionToKeep(true, nullptr, text, {{2, 3}}, true), std::nullopt);
    EXPECT_EQ(selectionToKeep(false, &text, text, {{2, 3}}, true), std::nullopt);
}

TEST(MarkdownOverlayHitTest, TakesClicksOnlyInsideItsRectangles) {
    const std::vector<Rect> rects{{0, 0, 300, 40}, {0, 100, 300, 40}};
    struct Case {
        Platform::Views::Point point;
        bool taken;
    };
    const Case cases[] = {{{10, 10}, true}, {{299, 139}, true}, {{10, 60}, false}, {{301, 10}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(overlayTakesClick(rects, c.point), c.taken) << c.point.x << "," << c.point.y;
    }
    EXPECT_FALSE(overlayTakesClick({}, {10, 10}));
}

TEST(MarkdownSelectionFilter, CutsNonSelectableRangesOutOfTheProposal) {
    const Ranges spacers{{10, 1}, {20, 2}};
    struct Case {
        const char* name;
        MarkdownTextRange range;
        Ranges expected;
    };
    const Case cases[] = {
        {"clear of spacers", {0, 5}, {{0, 5}}},
        {"straddling splits", {5, 10}, {{5, 5}, {11, 4}}},
        {"over two spacers", {8, 16}, {{8, 2}, {11, 9}, {22, 2}}},
        {"only a spacer", {10, 1}, {}},
        {"a caret inside stays", {21, 0}, {{21, 0}}},
        {"starting inside keeps the rest", {21, 4}, {{22, 3}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(selectablePieces(c.range, spacers), c.expected) << c.name;
    }
}

TEST(MarkdownSelectionFilter, CollapsesASelectionOfOnlySpacersAndLeavesOthersAlone) {
    auto layout = Testing::fakeLayout("Hello", 400, 100, 20);
    EXPECT_EQ(willChangeSelection(nullptr, {{1, 2}}), (Ranges{{1, 2}}));
    // The fake text has no spacer lines.
    EXPECT_EQ(willChangeSelection(layout.get(), {{1, 2}}), (Ranges{{1, 2}}));
    EXPECT_EQ(willChangeSelection(layout.get(), {}), Ranges{});
}

TEST(MarkdownLinkClicks, OpensOnlyAllowedSchemes) {
    std::vector<std::string> opened;
    const MarkdownOpenURL openURL = [&](const Platform::Foundation::URL& url) {
        opened.push_back(url.absoluteString());
    };
    struct Case {
        const char* link;
        bool handled;
    };
    const Case cases[] = {
        {"HTTPS://example.com", true}, {"http://example.com/a", true}, {"mailto:a@example.com", true},
        {"ftp://example.com", false},  {"file:///etc/passwd", false},  {"docs/readme.md", false},
        {"not a url", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clickedOnLink(&openURL, c.link, 0), c.handled) << c.link;
    }
    EXPECT_EQ(opened,
              (std::vector<std::string>{"HTTPS://example.com", "http://example.com/a", "mailto:a@example.com"}));
    EXPECT_TRUE(clickedOnLink(nullptr, "https://example.com", 0));
    EXPECT_EQ(opened.size(), 3U);
}

TEST(MarkdownPlacement, PlacesInOrderAndLeavesUnneededLayersAlone) {
    Testing::RecordingHost host;
    place(Testing::fakeLayout("Hello", 400, 100, 20), host, MarkdownStyle::defaultStyle(), nullptr);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"selectionToKeep", "setInstalledLayout", "revealFade",
                                                    "removeTextView", "insertTextView", "restoreSelection(none)",
                                                    "setChromeInteractiveRects", "applyLayerFrames"}));
    EXPECT_TRUE(host.interactiveRects.empty());

    // A layout of the same text at another width carries the selection; layers with nothing to show stay alone.
    host.calls.clear();
    host.selected = {{1, 2}};
    host.chromed = true;
    place(Testing::fakeLayout("Hello", 300, 100, 20), host, MarkdownStyle::defaultStyle(), nullptr);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"selectionToKeep", "setInstalledLayout", "revealFade",
                                                    "removeTextView", "insertTextView", "restoreSelection(kept)",
                                                    "setChrome", "setChromeInteractiveRects", "applyLayerFrames"}));
    EXPECT_FALSE(host.chromed);
}

TEST(MarkdownPlacement, FadesOnlyTextAppendedToThePreviousLayout) {
    Testing::RecordingHost host;
    const auto& style = MarkdownStyle::defaultStyle();
    place(Testing::fakeLayout("Hello", 400, 100, 20), host, style, nullptr);
    EXPECT_TRUE(host.fade.pieces().empty());

    place(Testing::fakeLayout("Hello world", 400, 100, 20), host, style, nullptr);
    ASSERT_EQ(host.fade.pieces().size(), 1U);
    EXPECT_EQ(host.fade.pieces().front().range, (MarkdownTextRange{5, 6}));

    place(Testing::fakeLayout("Unrelated", 400, 100, 20), host, style, nullptr);
    EXPECT_TRUE(host.fade.pieces().empty());
}

} // namespace
} // namespace RuvoDesignKit
