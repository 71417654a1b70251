/*
 * Drives the editor's view model through two queues that a test empties by hand: markdown
 * conversions wait in the `ManualExecutor`, and their results then wait on the main run loop. A
 * text change therefore reaches the markdown callback after `runNext()` and then `runUntilIdle()`,
 * in that order, and stopping between the two steps exposes cancellation and lifetime rules. What
 * comes out is collected in the fixture's `delivered` and `actions`, which the tests compare as
 * whole vectors, so an extra, missing or misplaced entry fails.
 */
#include <RuvoDesignKit/Editor/RichTextEditorViewModel.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualExecutor.hpp>
#include <Platform/Concurrency/Observation.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualExecutor;
using Platform::RichText::AttributedString;
using RuvoDesignKit::EditorAction;
using RuvoDesignKit::RichTextEditorViewModel;

/// Runs the detached conversions only when the test says so.
struct ViewModelTest : testing::Test {
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    // Results of the markdown callback in order of arrival. It accumulates over a test, so a test
    // with several phases clears it between them.
    std::vector<std::string> delivered;
    std::vector<EditorAction> actions;

    // The main run loop is shared by the whole program. A delivery left in it would run during a
    // later test, when the fixture its callback points to is gone.
    void TearDown() override { MainRunLoop::main().runUntilIdle(); }

    std::unique_ptr<RichTextEditorViewModel> model(std::string_view markdown) {
        // The callback and the action handler capture the fixture by `this`, so neither may be
        // called after the fixture is destroyed.
        auto made = std::make_unique<RichTextEditorViewModel>(
            markdown, [this](std::string markdown) { delivered.push_back(std::move(markdown)); }, false, executor);
        made->actionHandler = [this](EditorAction action) { actions.push_back(action); };
        return made;
    }

    /// Counts the notifications of `text` while `body` runs.
    int textNotifications(RichTextEditorViewModel& viewModel, const std::function<void()>& body) {
        // Shared with the change callback, which may stay registered after this function returns
        // when `body` changes nothing.
        auto count = std::make_shared<int>(0);
        // Reading `text()` inside the first closure is what registers the interest. A registration
        // is used up by its first notification, so the result is 0 or 1 however often `body`
        // changes the text.
        Platform::Concurrency::withObservationTracking([&] { (void)viewModel.text().get(); }, [count] { ++*count; });
        body();
        return *count;
    }
};

TEST_F(ViewModelTest, AModelFromMarkdownHasItsTextAtOnceAndReportsOnlyLaterChanges) {
    auto viewModel = model("**a**");
    EXPECT_EQ(viewModel->text().get().string(), "a");
    EXPECT_FALSE(viewModel->isLoading().get());
    // The bold marks are absent from the plain string "a" but survive as formatting, so converting
    // back yields "**a**" again.
    EXPECT_EQ(viewModel->convertToMarkdown(), "**a**");
    EXPECT_EQ(executor->pending(), 0U);
    // Zero jobs here and zero pending conversions above show that the initial text is not reported
    // back to its owner.
    EXPECT_EQ(MainRunLoop::main().runUntilIdle(), 0U);
    EXPECT_TRUE(delivered.empty());

    viewModel->setText(AttributedString("b"));
    ASSERT_TRUE(executor->runNext());
    EXPECT_TRUE(delivered.empty()) << "delivered on the main actor, not on the conversion's thread";
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(delivered, (std::vector<std::string>{"b"}));
}

// `convert` does its work synchronously: text, loading flag and action are checked right after the
// call, with neither queue run.
TEST_F(ViewModelTest, ALoadingModelGetsItsTextFromConvertWithTheHistoriesCleared) {
    RichTextEditorViewModel viewModel(true, executor);
    viewModel.actionHandler = [this](EditorAction action) { actions.push_back(action); };
    EXPECT_TRUE(viewModel.text().get().empty());
    EXPECT_TRUE(viewModel.isLoading().get());
    EXPECT_TRUE(viewModel.needsInitialFocus);

    viewModel.convert("## Title");
    // The heading marks become formatting, so "## Title" reads as "Title".
    EXPECT_EQ(viewModel.text().get().string(), "Title");
    EXPECT_FALSE(viewModel.isLoading().get());
    EXPECT_EQ(actions, (std::vector<EditorAction>{EditorAction::clearUndoStack}));
    // Without a markdown callback no task starts.
    EXPECT_EQ(executor->pending(), 0U);
    EXPECT_EQ(MainRunLoop::main().runUntilIdle(), 0U);
}

TEST_F(ViewModelTest, AnEqualTextNotifiesNobodyButStillStartsAnUpdate) {
    auto viewModel = model("a");
    // Setting an equal text skips the notification but not the conversion, which is why one is
    // pending afterwards.
    EXPECT_EQ(textNotifications(*viewModel, [&] { viewModel->setText(viewModel->getCurrentText()); }), 0);
    EXPECT_EQ(executor->pending(), 1U);
    // This change also cancels the update for "a" that is still waiting, so "z" is the single
    // delivery below.
    EXPECT_EQ(textNotifications(*viewModel, [&] { viewModel->setText(AttributedString("z")); }), 1);
    // Draining in a loop keeps the test independent of whether a cancelled conversion still takes
    // up a place in the executor.
    while (executor->runNext()) {
    }
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(delivered, (std::vector<std::string>{"z"}));
}

TEST_F(ViewModelTest, AChangeCancelsTheUpdateBeforeItAndTheNewestMarkdownComesLast) {
    auto viewModel = model("");
    // The first conversion has not started when the second change comes: only the second is delivered.
    viewModel->setText(AttributedString("first"));
    viewModel->setText(AttributedString("second"));
    while (executor->runNext()) {
    }
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(delivered, (std::vector<std::string>{"second"}));

    // The first conversion has finished but not been delivered: it is dropped all the same.
    delivered.clear();
    viewModel->setText(AttributedString("third"));
    // Must succeed for the case to mean anything: the result for "third" now waits on the main
    // loop, and the next change has to stop it there. Checking for cancellation at the start of
    // the conversion alone would deliver both texts.
    ASSERT_TRUE(executor->runNext());
    viewModel->setText(AttributedString("fourth"));
    while (executor->runNext()) {
    }
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(delivered, (std::vector<std::string>{"fourth"}));

    // An update completed before the next change is delivered too.
    delivered.clear();
    viewModel->setText(AttributedString("fifth"));
    executor->runNext();
    // Emptying the main loop before the next change is what lets "fifth" through; without this
    // line it would be dropped like "third".
    MainRunLoop::main().runUntilIdle();
    viewModel->setText(AttributedString("sixth"));
    executor->runNext();
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(delivered, (std::vector<std::string>{"fifth", "sixth"}));
}

// Neither queue runs between the two replacements, so the update for "b" is cancelled by the one
// for "c", while the action handler still hears of both at once.
TEST_F(ViewModelTest, ReplacingTheWholeTextClearsTheHistoriesAndReportsTheMarkdown) {
    auto viewModel = model("a");
    viewModel->convert("*b*");
    viewModel->updateText(AttributedString("c"));
    EXPECT_EQ(actions, (std::vector<EditorAction>{EditorAction::clearUndoStack, EditorAction::clearUndoStack}));
    while (executor->runNext()) {
    }
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(delivered, (std::vector<std::string>{"c"}));
}

TEST_F(ViewModelTest, HandlersAreCalledWhenInstalledAndNothingHappensWithout) {
    auto viewModel = model("a");
    int focus = 0;
    int resign = 0;
    viewModel->copy();
    EXPECT_EQ(actions, (std::vector<EditorAction>{EditorAction::copyAll}));
    // No focus handlers are installed yet, so these two calls must pass without effect. The counts
    // of 1 below come from the second pair.
    viewModel->requestFocus();
    viewModel->resignFocus();
    viewModel->requestFocusHandler = [&] { ++focus; };
    viewModel->resignFocusHandler = [&] { ++resign; };
    viewModel->requestFocus();
    viewModel->resignFocus();
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(resign, 1);

    viewModel->actionHandler = nullptr;
    viewModel->copy();
    // With a handler this would add `clearUndoStack`, and the copy before it `copyAll`; the size
    // stays 1 because both are dropped.
    viewModel->updateText(AttributedString("b"));
    EXPECT_EQ(actions.size(), 1U);
}

// The two properties differ: focus notifies on a real change, while the formatting state notifies
// even when it is set to the value it already has.
TEST_F(ViewModelTest, FocusAndFormattingStateNotifyAsTheirRulesSay) {
    auto viewModel = model("a");
    auto count = std::make_shared<int>(0);
    // A lambda because tracking has to be renewed after each notification. Were the first
    // registration still alive at the end, the last step would raise the count to 3 instead of 2.
    const auto track = [&] {
        Platform::Concurrency::withObservationTracking(
            [&] {
                (void)viewModel->isFocused().get();
                (void)viewModel->textFormattingState.get();
            },
            [count] { ++*count; });
    };
    track();
    viewModel->setIsFocused(false);
    EXPECT_EQ(*count, 0);
    viewModel->setIsFocused(true);
    EXPECT_EQ(*count, 1);
    track();
    viewModel->textFormattingState.set(viewModel->textFormattingState.get());
    EXPECT_EQ(*count, 2);
}

TEST_F(ViewModelTest, AModelGoneBeforeItsUpdateArrivesDeliversNothing) {
    auto viewModel = model("a");
    viewModel->setText(AttributedString("b"));
    // The queued conversion stays in the executor and is run below without its model, so it may
    // not rely on the model being alive.
    viewModel.reset();
    while (executor->runNext()) {
    }
    MainRunLoop::main().runUntilIdle();
    EXPECT_TRUE(delivered.empty());
}

} // namespace
