/*
 * Checks how a message view model reacts to a new message and what a chat surface looks like. Two
 * subclasses stand in for real view models, one recording its hook calls and one leaving the hook
 * alone, and both go through setMessage(). The surface tests compare looks row by row, then take
 * one treatment apart step by step, because the order of the steps decides what gets cut.
 */
#include <RuvoComponents/Transcript/ChatMessageViewModel.hpp>
#include <RuvoComponents/Transcript/ChatSurface.hpp>

#include "TranscriptFixtures.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace RuvoComponents {
namespace {

using Testing::turnA;
using Testing::turnB;

// The identifier is fixed, so two results differ just in text or turn, and that decides whether
// they are equal messages.
ChatUIMessage assistantReply(std::string text, TurnID turn = turnA()) {
    return ChatUIMessage(
        "reply", RuvoTextMessageContents(RuvoTextMessageContents::Status::finished(std::move(text)), std::nullopt),
        std::move(turn));
}

/// Records each call of the hook with the message it saw.
class RecordingViewModel final : public ChatMessageViewModel {
public:
    using ChatMessageViewModel::ChatMessageViewModel;
    std::vector<std::pair<bool, ChatUIMessage>> calls;

protected:
    // Copying message() inside the hook, rather than after setMessage() returns, is what shows
    // that the new message is already stored when the hook runs.
    void messageDidChange(bool isInitial) override { calls.emplace_back(isInitial, message()); }
};

/// Like the install-app card: state of its own and no override of the hook.
class PlainViewModel final : public ChatMessageViewModel {
public:
    using ChatMessageViewModel::ChatMessageViewModel;
    bool isInstalling = true;
};

TEST(ChatMessageViewModel, CallsTheHookOnlyForADifferentMessageAndAfterStoringIt) {
    RecordingViewModel model(assistantReply("Hello"));
    EXPECT_EQ(model.id(), "reply");

    // An equal message must not reach the hook. The empty list also shows that construction made
    // no call.
    model.setMessage(assistantReply("Hello"));
    EXPECT_TRUE(model.calls.empty());

    model.setMessage(assistantReply("Hello", turnB()));
    ASSERT_EQ(model.calls.size(), 1u);
    EXPECT_FALSE(model.calls[0].first);
    EXPECT_EQ(model.calls[0].second, assistantReply("Hello", turnB()));

    model.setMessage(assistantReply("Hello there", turnB()));
    ASSERT_EQ(model.calls.size(), 2u);
    EXPECT_EQ(model.calls[1].second, assistantReply("Hello there", turnB()));
    EXPECT_FALSE(model.isHidden());
}

TEST(ChatMessageViewModel, ASubclassWithoutTheHookKeepsItsStateWhileTheMessageIsReplaced) {
    PlainViewModel model(ChatUIMessage::ruvoInstallAppCardMessage(turnA(), std::nullopt));
    // The capability goes from none to "voice", so the messages are unequal and a replacement
    // really happens.
    model.setMessage(ChatUIMessage::ruvoInstallAppCardMessage(turnA(), "voice"));
    EXPECT_TRUE(model.isInstalling);
    EXPECT_EQ(model.message(), ChatUIMessage::ruvoInstallAppCardMessage(turnA(), "voice"));
    EXPECT_FALSE(model.isHidden());
}

TEST(ChatSurface, LooksFollowTheTable) {
    struct Row {
        ChatSurface surface;
        ChatSurfaceLook look;
    };
    const std::vector<Row> table = {
        {ChatSurface::executor, {0.16, 24, 1, 0.20}},
        {ChatSurface::userRequest, {0.10, 11, 7, 0.15}},
        {ChatSurface::thinking, {0.10, 11, 7, 0.20}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(chatSurfaceLook(row.surface), row.look) << static_cast<int>(row.surface);
    }
}

TEST(ChatSurface, TreatmentFillsStrokesInsideAndClipsAfterTheShadow) {
    using namespace RuvoDesignKit;
    const auto treatment = chatSurfaceTreatment(ChatSurface::userRequest);
    // An assertion, since the lines below index steps 0 to 3.
    ASSERT_EQ(treatment.steps.size(), 4u);
    const auto fill = std::get<SurfaceFill>(treatment.steps[0].value);
    EXPECT_DOUBLE_EQ(fill.opacity, 0.05);
    EXPECT_EQ(fill.shape, (SurfaceShape{16}));
    const auto shadow = std::get<SurfaceShadow>(treatment.steps[1].value);
    EXPECT_EQ(shadow.color, Platform::RichText::Color::sRGB(0, 0, 0));
    EXPECT_DOUBLE_EQ(shadow.opacity, 0.10);
    EXPECT_DOUBLE_EQ(shadow.radius, 11);
    EXPECT_DOUBLE_EQ(shadow.y, 7);
    EXPECT_FALSE(shadow.inner);
    const auto stroke = std::get<SurfaceStroke>(treatment.steps[2].value);
    // 0.15 is the last number of the userRequest look. The inset of 0.25 is half the 0.5 width, so
    // the stroke's outer edge falls on the edge of the shape.
    EXPECT_DOUBLE_EQ(stroke.opacity, 0.15);
    EXPECT_DOUBLE_EQ(stroke.width, 0.5);
    EXPECT_DOUBLE_EQ(stroke.shape.inset, 0.25);
    // The clip comes last, so it also cuts the shadow.
    EXPECT_EQ(std::get<SurfaceClip>(treatment.steps[3].value).shape, (SurfaceShape{16}));
}

} // namespace
} // namespace RuvoComponents
