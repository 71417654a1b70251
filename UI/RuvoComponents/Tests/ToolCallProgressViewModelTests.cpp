#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/ToolProgress/ToolCallProgressMetrics.hpp>
#include <RuvoComponents/ToolProgress/ToolCallProgressViewModel.hpp>

#include "TranscriptFixtures.hpp"

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Observation.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using ItemStatus = ToolCallProgressItem::Status;
using Phrase = ToolCallHeader::Phrase;
using Platform::Concurrency::Duration;
using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;
namespace Header = RuvoComponentsStrings::Chat::ToolCallProgress::Header;

ToolCallProgressItem item(std::string id, std::string title, std::optional<std::string> verb, ItemStatus status,
                          std::optional<std::string> failure = std::nullopt) {
    return ToolCallProgressItem(ToolCallProgressItem::ID(std::move(id)), std::move(title), std::move(verb), status,
                                std::move(failure));
}

ToolCallRow toolRow(std::string id, std::string title, std::optional<std::string> verb, ItemStatus status,
                    std::optional<std::string> failure = std::nullopt) {
    return {ToolCallRow::ID(std::move(id)), std::move(title), std::move(verb), status, std::move(failure)};
}

TEST(ToolCallRows, SameTitlesMergeAndAFailedItemSplitsThem) {
    const auto merged = makeRows({item("1", "Downloads", "Scanned", ItemStatus::success),
                                  item("2", "Downloads", "Scanning", ItemStatus::inProgress),
                                  item("3", "Downloads", "Scanned", ItemStatus::success)});
    EXPECT_EQ(merged, std::vector<ToolCallRow>{toolRow("1", "Downloads", "Scanning", ItemStatus::inProgress)});

    const auto split = makeRows({item("1", "Downloads", "Scanned", ItemStatus::success),
                                 item("f", "Downloads", "Scan", ItemStatus::failed, "No access"),
                                 item("3", "Downloads", "Scanned", ItemStatus::success)});
    EXPECT_EQ(split, (std::vector<ToolCallRow>{toolRow("1", "Downloads", "Scanned", ItemStatus::success),
                                               toolRow("f", "Downloads", "Scan", ItemStatus::failed, "No access"),
                                               toolRow("3", "Downloads", "Scanned", ItemStatus::success)}));

    const auto cancelled =
        makeRows({item("1", "A", "Read", ItemStatus::cancelled), item("2", "A", "Read", ItemStatus::cancelled)});
    EXPECT_EQ(cancelled.at(0).status, ItemStatus::cancelled);
    const auto mixed =
        makeRows({item("1", "A", "Read", ItemStatus::cancelled), item("2", "A", "Reread", ItemStatus::success)});
    EXPECT_EQ(mixed, std::vector<ToolCallRow>{toolRow("1", "A", "Reread", ItemStatus::success)});
}

TEST(ToolCallHeaderPhrase, FollowsTheEdgeTable) {
    struct Case {
        const char* name;
        std::vector<ToolCallRow> rows;
        bool isTurnFinished;
        Phrase phrase;
    };
    const auto done = [](std::string id, std::optional<std::string> verb) {
        return toolRow(id, "T" + id, std::move(verb), ItemStatus::success);
    };
    const std::vector<Case> table = {
        {"no rows", {}, false, {std::nullopt, Header::performedActions(0)}},
        {"four finished, one without verb",
         {done("1", "Read"), done("2", std::nullopt), done("3", "Read"), done("4", "Read")},
         true,
         {std::nullopt, Header::performedActions(4)}},
        {"three finished, one without verb",
         {done("1", "Read"), done("2", std::nullopt), done("3", "Read")},
         true,
         {std::nullopt, "Read T1, T2, Read T3"}},
        {"five with verbs, the last failed",
         {done("1", "Read"), done("2", "Read"), done("3", "Read"), done("4", "Opened"),
          toolRow("5", "T5", "Open", ItemStatus::failed, "Denied")},
         true,
         {"Opened", Header::withOutcome("T4", Header::Outcome::failed(1))}},
        {"all cancelled with verbs",
         {toolRow("1", "T1", "Read", ItemStatus::cancelled), toolRow("2", "T2", "Sort", ItemStatus::cancelled)},
         true,
         {"Sort", "T2"}},
        {"all cancelled, a verb missing",
         {toolRow("1", "T1", "Read", ItemStatus::cancelled), toolRow("2", "T2", std::nullopt, ItemStatus::cancelled)},
         true,
         {std::nullopt, RuvoComponentsStrings::Chat::ActivityGroup::cancelled()}},
        {"four running, a verb missing",
         {toolRow("1", "T1", "Reading", ItemStatus::inProgress),
          toolRow("2", "T2", std::nullopt, ItemStatus::inProgress),
          toolRow("3", "T3", "Sorting", ItemStatus::inProgress), toolRow("4", "T4", "Moving", ItemStatus::inProgress)},
         false,
         {std::nullopt, "Reading T1, T2, Sorting T3\u2026"}},
        {"running with verbs",
         {done("1", "Read"), toolRow("2", "T2", "Sorting", ItemStatus::inProgress)},
         false,
         {"Sorting", "T2\u2026"}},
        {"all failed with verbs",
         {toolRow("1", "T1", "Open", ItemStatus::failed, "x")},
         true,
         {std::nullopt, Header::withOutcome(Header::performedActions(1), Header::Outcome::failed(1))}},
    };
    for (const auto& entry : table) {
        EXPECT_EQ(ToolCallHeader::phrase(entry.rows, entry.isTurnFinished), entry.phrase) << entry.name;
    }
}

/// A group on the manual clock; each hold ends when the clock passes it and the main loop runs its end.
struct Group {
    explicit Group(std::vector<ToolCallProgressItem> items, bool finished = false, bool waits = false)
        : model(ToolCallProgressViewModel::make(message(std::move(items), finished, waits), clock)) {}
    ~Group() {
        while (model && model->swaps().isSwapping) {
            endHold();
        }
        MainRunLoop::main().runUntil([] { return ToolCallProgressViewModel::holdsInFlight() == 0; });
    }

    static ChatUIMessage message(std::vector<ToolCallProgressItem> items, bool finished, bool waits) {
        return ChatUIMessage::toolProgressMessage(Testing::turnA(),
                                                  ToolCallProgressContents(std::move(items), finished, waits));
    }
    void update(std::vector<ToolCallProgressItem> items, bool finished = false, bool waits = false) {
        model->setMessage(message(std::move(items), finished, waits));
    }
    /// Ends the running hold: the clock passes it and the main loop runs its end, which may start the next one.
    void endHold() {
        if (!model || !model->swaps().isSwapping) {
            return;
        }
        const Phrase before = model->shownHeader().get();
        clock->waitForSleepers(1);
        clock->advance(Duration::milliseconds(800));
        MainRunLoop::main().runUntil(
            [&] { return !model->swaps().isSwapping || !(model->shownHeader().get() == before); });
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ToolCallProgressViewModel> model;
};

std::vector<ToolCallProgressItem> running(std::string title) {
    return {item("1", std::move(title), "Reading", ItemStatus::inProgress)};
}

TEST(ToolCallProgressViewModel, NoItemsSpinUntilTheTurnFinishesOrWaits) {
    Group group({});
    EXPECT_EQ(group.model->header().get(), (Phrase{std::nullopt, Header::performedActions(0)}));
    EXPECT_TRUE(group.model->spins());
    Group waiting({}, false, true);
    EXPECT_FALSE(waiting.model->spins());
    Group finished({}, true);
    EXPECT_FALSE(finished.model->spins());
}

TEST(ToolCallProgressViewModel, AnUpdateBetweenCallsKeepsTheHeader) {
    Group group(running("A"));
    const Phrase before = group.model->header().get();
    group.update({item("1", "A", "Read", ItemStatus::success)});
    EXPECT_EQ(group.model->header().get(), before);
    EXPECT_EQ(group.model->rows().get().at(0).status, ItemStatus::success);
    group.update({item("1", "A", "Read", ItemStatus::success)}, true);
    EXPECT_EQ(group.model->header().get(), (Phrase{"Read", "A"}));
}

TEST(ToolCallProgressViewModel, ABurstShowsItsFirstPhraseAtOnceAndItsNewestAfterTheHold) {
    Group group(running("D"));
    ASSERT_EQ(group.model->shownHeader().get(), (Phrase{"Reading", "D\u2026"}));
    std::vector<Phrase> shown;
    const std::function<void()> watch = [&] {
        Platform::Concurrency::withObservationTracking([&] { (void)group.model->shownHeader().get(); },
                                                       [&] {
                                                           shown.push_back(group.model->shownHeader().get());
                                                           watch();
                                                       });
    };
    watch();

    group.update(running("A"));
    group.update(running("B"));
    group.update(running("C"));
    EXPECT_EQ(shown, std::vector<Phrase>{(Phrase{"Reading", "A\u2026"})});
    EXPECT_EQ(group.model->header().get(), (Phrase{"Reading", "C\u2026"}));
    EXPECT_TRUE(group.model->spins());

    group.endHold();
    EXPECT_EQ(shown, (std::vector<Phrase>{{"Reading", "A\u2026"}, {"Reading", "C\u2026"}}));
    EXPECT_TRUE(group.model->swaps().isSwapping) << "C is held in turn";
    group.endHold();
    EXPECT_FALSE(group.model->swaps().isSwapping);
    EXPECT_EQ(shown.size(), 2u);
}

TEST(ToolCallProgressViewModel, APhraseComingBackToTheShownOneShowsNothingNew) {
    Group group(running("D"));
    group.update(running("A"));
    group.update(running("B"));
    group.update(running("A"));
    EXPECT_FALSE(group.model->swaps().waiting.has_value());
    group.endHold();
    EXPECT_EQ(group.model->shownHeader().get(), (Phrase{"Reading", "A\u2026"}));
    EXPECT_FALSE(group.model->swaps().isSwapping);
}

TEST(ToolCallProgressViewModel, AReleasedViewModelEndsItsHoldWithoutEffect) {
    Group group(running("D"));
    group.update(running("A"));
    std::weak_ptr<ToolCallProgressViewModel> weak = group.model;
    group.model.reset();
    EXPECT_TRUE(weak.expired()) << "the hold does not keep the view model";
    group.clock->waitForSleepers(1);
    group.clock->advance(Duration::milliseconds(800));
    MainRunLoop::main().runUntil([] { return ToolCallProgressViewModel::holdsInFlight() == 0; });
}

TEST(ToolCallProgressViewModel, ToggleFailureOnlyForARowWithAFailureText) {
    Group group({item("ok", "A", "Read", ItemStatus::success), item("bad", "B", "Open", ItemStatus::failed, "Denied")},
                true);
    group.model->toggleFailure(ToolCallRow::ID("ok"));
    group.model->toggleFailure(ToolCallRow::ID("nobody"));
    EXPECT_TRUE(group.model->expandedFailureIDs().get().empty());
    group.model->toggleFailure(ToolCallRow::ID("bad"));
    EXPECT_EQ(group.model->expandedFailureIDs().get(), std::vector<ToolCallRow::ID>{ToolCallRow::ID("bad")});
    group.model->toggleFailure(ToolCallRow::ID("bad"));
    EXPECT_TRUE(group.model->expandedFailureIDs().get().empty());
}

} // namespace
} // namespace RuvoComponents

namespace RuvoComponents {
namespace {

TEST(ToolCallProgressMetrics, BothForms) {
    const ToolCallProgressMetrics classic(true);
    EXPECT_DOUBLE_EQ(classic.maxWidth, 480);
    EXPECT_DOUBLE_EQ(classic.inset, 16);
    EXPECT_DOUBLE_EQ(classic.collapsedHeight, 52);
    EXPECT_EQ(classic.titleFont, ToolCallProgressMetrics::TitleFont::body4);
    EXPECT_EQ(classic.titleColor, Platform::RichText::Color::sRGB(1, 1, 1));
    EXPECT_EQ(classic.chevronFont, (ToolCallProgressMetrics::ChevronFont{13, Platform::RichText::FontWeight::medium}));
    EXPECT_EQ(classic.chevronColor, Platform::RichText::Color::sRGB(1, 1, 1, 0.6));
    EXPECT_EQ(classic.rowAlignment, ToolCallProgressMetrics::RowAlignment::top);
    EXPECT_DOUBLE_EQ(classic.rowSpacing, 6);
    EXPECT_DOUBLE_EQ(classic.glyphSlot, 20);
    EXPECT_EQ(classic.chevronSlot, 20.0);
    EXPECT_EQ(classic.lineHeight, 20.0);
    EXPECT_EQ(classic.verbGap, 2.0);
    EXPECT_DOUBLE_EQ(classic.headerVerticalPadding(), 16);

    const ToolCallProgressMetrics companion(false);
    EXPECT_DOUBLE_EQ(companion.maxWidth, 375);
    EXPECT_DOUBLE_EQ(companion.inset, 20);
    EXPECT_DOUBLE_EQ(companion.collapsedHeight, 40);
    EXPECT_EQ(companion.titleFont, ToolCallProgressMetrics::TitleFont::body3);
    EXPECT_FALSE(companion.titleColor || companion.chevronFont || companion.chevronColor || companion.chevronSlot ||
                 companion.lineHeight || companion.verbGap);
    EXPECT_EQ(companion.rowAlignment, ToolCallProgressMetrics::RowAlignment::center);
    EXPECT_DOUBLE_EQ(companion.rowSpacing, 10);
    EXPECT_DOUBLE_EQ(companion.glyphSlot, 16);
    EXPECT_DOUBLE_EQ(companion.headerVerticalPadding(), 10);
}

TEST(ToolCallRowAccessibility, LabelsWithAndWithoutAVerbForEachStatus) {
    namespace Words = RuvoComponentsStrings::Chat::ToolCallProgress::Status;
    const std::vector<std::pair<ItemStatus, std::string>> words = {
        {ItemStatus::inProgress, Words::running()},
        {ItemStatus::success, Words::succeeded()},
        {ItemStatus::failed, Words::failed()},
        {ItemStatus::cancelled, RuvoComponentsStrings::Chat::ActivityGroup::cancelled()}};
    for (const auto& [status, word] : words) {
        EXPECT_EQ(toolCallRowAccessibilityLabel(toolRow("1", "Downloads", "Scanning", status)),
                  "Scanning Downloads, " + word);
        EXPECT_EQ(toolCallRowAccessibilityLabel(toolRow("1", "Downloads", std::nullopt, status)), "Downloads, " + word);
    }
}

} // namespace
} // namespace RuvoComponents

namespace RuvoComponents {
namespace {

TEST(ToolCallPhraseTransition, ReduceMotionCrossFadesOtherwiseTheOldRisesOutBeforeTheNewFadesIn) {
    using Platform::Views::Animation;
    const auto plain = ToolCallPhraseTransition::make(true);
    EXPECT_EQ(plain.removal, (ToolCallPhraseTransition::Leg{0, Animation::easeInOut(0.8), false}));
    EXPECT_EQ(plain.insertion, plain.removal);
    const auto moving = ToolCallPhraseTransition::make(false);
    EXPECT_EQ(moving.removal, (ToolCallPhraseTransition::Leg{0, Animation::easeOut(0.4), true}));
    EXPECT_EQ(moving.insertion, (ToolCallPhraseTransition::Leg{0.4, Animation::easeIn(0.4), false}));
    // One change lasts the model's hold.
    EXPECT_DOUBLE_EQ(moving.insertion.delay + moving.insertion.animation.duration(),
                     ToolCallProgressViewModel::holdSeconds);
}

} // namespace
} // namespace RuvoComponents
