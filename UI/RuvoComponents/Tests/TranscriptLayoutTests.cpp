#include <RuvoComponents/Transcript/TranscriptLayout.hpp>

#include "ChatTranscriptFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using namespace Testing;
using RuvoDesignKit::WindowForm;
using Kind = TranscriptRow::Kind;

/// A row as the table states it: identity, gap above, gap below.
struct Gap {
    std::string id;
    double above;
    double below;
    friend bool operator==(const Gap&, const Gap&) = default;
};

std::ostream& operator<<(std::ostream& stream, const Gap& gap) {
    return stream << gap.id << " " << gap.above << "/" << gap.below;
}

std::vector<Gap> gaps(const std::vector<TranscriptRow>& rows) {
    std::vector<Gap> result;
    for (const auto& row : rows) {
        result.push_back({row.id, row.gapAbove, row.gapBelow});
    }
    return result;
}

const WindowForm companion = WindowForm::companion();
const WindowForm classic = WindowForm::classic(false);

TEST(TranscriptLayout, RowsAndGapsTopToBottom) {
    const auto progress = ChatUIMessage::toolProgressMessage(turnA(), ToolCallProgressContents({}, true, false));
    struct Case {
        const char* name;
        std::vector<ChatUIMessage> history;
        WindowForm form;
        bool typing;
        std::vector<Gap> rows;
    };
    const std::vector<Case> table = {
        {"empty history, companion", {}, companion, false, {{"emptyState", 27.5, 12.5}}},
        {"empty history, classic", {}, classic, false, {{"emptyState", 27.5, 12.5}}},
        {"finished exchange, classic",
         {user("u1", turnA()), text("t", turnA(), finished("Done"))},
         classic,
         false,
         {{"u1", 52.5, 0}, {"t", 40, 19}, {"bottomAnchor", 0, 0}}},
        {"finished exchange, companion",
         {user("u1", turnA()), text("t", turnA(), finished("Done"))},
         companion,
         false,
         {{"u1", 27.5, 0}, {"t", 15, 12.5}, {"bottomAnchor", 0, 0}}},
        {"two assistant rows, classic",
         {user("u1", turnA()), progress, text("t", turnA(), finished("Done"))},
         classic,
         false,
         {{"u1", 52.5, 0}, {progress.id(), 40, 0}, {"t", 16, 19}, {"bottomAnchor", 0, 0}}},
        {"two assistant rows, companion",
         {user("u1", turnA()), progress, text("t", turnA(), finished("Done"))},
         companion,
         false,
         {{"u1", 27.5, 0}, {progress.id(), 15, 0}, {"t", 15, 12.5}, {"bottomAnchor", 0, 0}}},
        {"typing under a request, classic",
         {user("u1", turnA())},
         classic,
         true,
         {{"u1", 52.5, 0}, {"typingIndicator", 40, 19}, {"bottomAnchor", 0, 0}}},
        {"typing under tool progress, classic",
         {user("u1", turnA()), progress},
         classic,
         true,
         {{"u1", 52.5, 0}, {progress.id(), 40, 0}, {"typingIndicator", 16, 19}, {"bottomAnchor", 0, 0}}},
        {"typing, companion",
         {user("u1", turnA())},
         companion,
         true,
         {{"u1", 27.5, 0}, {"typingIndicator", 15, 12.5}, {"bottomAnchor", 0, 0}}},
    };
    for (const auto& entry : table) {
        ChatFixture chat(entry.history);
        chat.load();
        if (entry.typing) {
            chat.showTyping();
        }
        EXPECT_EQ(gaps(TranscriptLayout::rows(*chat.model, entry.form)), entry.rows) << entry.name;
    }
}

TEST(TranscriptLayout, HiddenRowsTakeNoSpaceAndTheTypingGapReadsOnlyIsHidden) {
    using Card = RuvoDomain::ConfirmationCard;
    // Without text, so the typing row may show.
    const auto intro = ChatUIMessage::ruvoIntroTextMessage(turnA(), "");
    const auto cancelled = caseCardMessage(turnA(), Card::State::cancelled(), cardText);
    ChatFixture chat({user("u1", turnA()), intro, cancelled});
    chat.load();
    chat.showTyping();
    // The intro is hidden through the set but not by itself, so the typing row sits 16 below it, not 40.
    EXPECT_EQ(gaps(TranscriptLayout::rows(*chat.model, classic)),
              (std::vector<Gap>{{"u1", 52.5, 0}, {"typingIndicator", 16, 19}, {"bottomAnchor", 0, 0}}));
}

TEST(TranscriptLayout, TransitionsAndKinds) {
    ChatFixture chat({user("u1", turnA()), ChatUIMessage::systemMemorySavedMessage(turnA())});
    chat.load();
    const auto rows = TranscriptLayout::rows(*chat.model, companion);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].insertionOffset, -60);
    EXPECT_EQ(rows[1].insertionOffset, -12);
    EXPECT_EQ(rows[2].kind, Kind::bottomAnchor);
    for (std::size_t index = 0; index < 2; ++index) {
        EXPECT_EQ(rows[index].removalOffset, 60);
        EXPECT_TRUE(rows[index].viewModel);
    }

    ChatFixture empty;
    empty.load();
    const auto emptyRows = TranscriptLayout::rows(*empty.model, companion);
    ASSERT_EQ(emptyRows.size(), 1U);
    EXPECT_EQ(emptyRows[0].kind, Kind::emptyState);
    EXPECT_EQ(emptyRows[0].insertionOffset, -60);
}

TEST(TranscriptLayout, ColumnFramesAndPaddings) {
    struct Case {
        WindowForm form;
        double viewWidth;
        TranscriptColumnFrame frame;
    };
    const std::vector<Case> table = {
        {classic, 1000, {136, 728}}, {classic, 808, {40, 728}},  {classic, 700, {40, 620}},
        {companion, 380, {0, 380}},  {companion, 500, {0, 380}},
    };
    for (const auto& entry : table) {
        EXPECT_EQ(TranscriptLayout::columnFrame(entry.form, entry.viewWidth), entry.frame) << entry.viewWidth;
    }
    EXPECT_EQ(TranscriptLayout::minimumViewWidth(companion), 380);
    EXPECT_EQ(TranscriptLayout::columnTopPadding(companion), 12.5);
    EXPECT_EQ(TranscriptLayout::columnTopPadding(classic), 12.5);
    EXPECT_EQ(TranscriptLayout::columnBottomPadding(companion), 16.5);
    EXPECT_EQ(TranscriptLayout::columnBottomPadding(classic), 0);
}

TEST(TranscriptLayout, MaskStops) {
    const auto tall = TranscriptLayout::maskStops(600);
    EXPECT_DOUBLE_EQ(tall[0], 0);
    EXPECT_DOUBLE_EQ(tall[1], 25.0 / 600);
    EXPECT_DOUBLE_EQ(tall[2], 1 - 50.0 / 600);
    EXPECT_DOUBLE_EQ(tall[3], 1);
    EXPECT_EQ(TranscriptLayout::maskStops(100), (std::array<double, 4>{0, 0.16, 0.84, 1}));
    EXPECT_EQ(TranscriptLayout::maskStops(0), (std::array<double, 4>{0, 0.16, 0.84, 1}));
}

} // namespace
} // namespace RuvoComponents
