/*
 * Exercises ConfirmationCardViewModel from outside: a CardSetup describes a card, make wraps it in
 * a chat message and builds the model, and the checks read derived values such as the footer, rows
 * and case card. User actions go in through calls such as answer, toggle, confirm and review, and
 * come out through callbacks assigned after construction. A changed card is delivered by raising
 * the revision and calling setMessage. A confirm that waits for such an update runs as a job on
 * the main run loop, so those tests drain the loop before checking the result.
 */
#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include "TranscriptFixtures.hpp"

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/Observation.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The card setups name only the fields a case varies; the rest keep their member defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace RuvoComponents {
namespace {

using Card = RuvoDomain::ConfirmationCard;
using Model = ConfirmationCardViewModel;
using Footer = Model::Footer;
using Stage = Model::CaseCard::Stage;
using Mark = Card::Mark;
using CardState = Card::State;
namespace Strings = RuvoComponentsStrings::Chat;

// The values are positional, so their order must match Card::Row. The plain size is fixed at "1
// MB", which lets a test tell it from a freed size such as "5 MB".
Card::Row row(std::string id, Mark mark = Mark::selected, bool canBeSelected = true,
              std::optional<std::string> freedSize = std::nullopt) {
    return {std::move(id),
            0,
            "Item",
            mark,
            "1 MB",
            canBeSelected,
            std::nullopt,
            std::nullopt,
            std::nullopt,
            std::nullopt,
            std::move(freedSize)};
}

// Only a guided value of true makes the card a guided step; false gives the same ask stage as an
// ordinary card. Without an outcome the model falls back to the general texts from Strings, and
// the card has no log label.
Card::Presentation presentation(std::optional<bool> guided = std::nullopt, bool withOutcome = false) {
    Card::Presentation value{"Storage", "Caches", "Clear caches", "They rebuild", "Clearing",
                             "Cleared", "Clear",  std::nullopt,   guided};
    if (withOutcome) {
        value.outcome = Card::Presentation::Outcome{"Freed it", "Could not clear", "Show log", "Stopped early",
                                                    "Some were skipped"};
    }
    return value;
}

/// A card as the tests vary it; everything else as a fresh pending cleanup card.
struct CardSetup {
    // The tests fill this struct with designated initializers, which C++ requires in declaration
    // order, so reordering the fields can stop existing setups from compiling.
    Card::Kind kind = Card::Kind::cleanup;
    CardState state = CardState::pending();
    std::vector<Card::Row> rows = {row("a")};
    // In the confirmed state the model shows these instead of rows, unless the list is empty.
    std::vector<Card::Row> finishedRows;
    bool canConfirm = true;
    std::optional<Card::Presentation> presentation;
    bool canReview = true;
    std::vector<std::string> stopped;
    std::vector<Card::Alert> alerts;
    std::int64_t revision = 0;

    // The id is fixed, so cards built from one setup count as updates of the same card. Progress
    // is fixed at 0.5, which is where Footer::cleaning(0.5) and Stage::running(0.5) in the tables
    // come from.
    [[nodiscard]] Card card() const {
        return Card(RuvoDomain::Phantom<Card, UUID>(Testing::uuid(Testing::cardText)), "2 GB", "Caches", state, rows,
                    finishedRows, canConfirm, 0.5, presentation, revision, kind, canReview, "details", stopped, alerts);
    }
    [[nodiscard]] ChatUIMessage message() const {
        return ChatUIMessage::confirmationCardMessage(Testing::turnA(), card());
    }
};

std::shared_ptr<Model> make(const CardSetup& setup) {
    return Model::make(setup.message());
}

// The last argument lists the ids of rows to turn off when the user declines; without any, a
// decline just ends the attempt. Alerts compare by value, so a test can rebuild one with the same
// arguments to check agreedWarnings.
Card::Alert alert(std::string title, std::vector<std::string> unticks = {}) {
    return {std::move(title), "", "Go on", "Back", std::move(unticks)};
}

TEST(ConfirmationCardFooter, FollowsKindStateAndFlags) {
    struct Case {
        const char* name;
        CardSetup setup;
        bool reviewing;
        bool withOnReview;
        Footer footer;
    };
    // Selected but not selectable, so this row alone gives the card nothing to pick or review in
    // place.
    const auto unselectable = std::vector<Card::Row>{row("a", Mark::selected, false)};
    const auto fda = Card::Kind::fullDiskAccess;
    const std::string cleaned = Strings::CleanupConfirmationCard::cleaned("300 MB");
    // A pending card that cannot confirm shows pick if a row can be selected and reviewing has not
    // started; otherwise it gets buttons with review and confirm off. Review is offered when a row
    // can be selected or onReview is set, but canReview = false overrides both. A guided step that
    // was cancelled or disabled has no footer, as its case card shows it as skipped. An access
    // card treats disabled like cancelled.
    const std::vector<Case> table = {
        {"pending buttons", {}, false, false, Footer::buttons(true, true, true, false)},
        {"pick when it cannot confirm", {.canConfirm = false}, false, false, Footer::pick(true, true, false)},
        {"no pick while reviewing", {.canConfirm = false}, true, false, Footer::buttons(true, false, false, false)},
        {"no pick without a selectable row",
         {.rows = unselectable, .canConfirm = false},
         false,
         false,
         Footer::buttons(true, false, false, false)},
        {"review through the host", {.rows = unselectable}, false, true, Footer::buttons(true, true, true, false)},
        {"card refuses review", {.canReview = false}, false, true, Footer::buttons(true, false, true, false)},
        {"guided step can skip",
         {.presentation = presentation(true)},
         false,
         false,
         Footer::buttons(true, true, true, true)},
        {"guided pick",
         {.canConfirm = false, .presentation = presentation(true)},
         false,
         false,
         Footer::pick(true, true, true)},
        {"confirmed cleans", {.state = CardState::confirmed()}, false, false, Footer::cleaning(0.5)},
        {"cancelled",
         {.state = CardState::cancelled()},
         false,
         false,
         Footer::result(Footer::Case::cancelled, Strings::CleanupConfirmationCard::cancelled())},
        {"cancelled guided",
         {.state = CardState::cancelled(), .presentation = presentation(true)},
         false,
         false,
         Footer::none()},
        {"disabled as pending, not waiting",
         {.state = CardState::disabled()},
         false,
         false,
         Footer::buttons(false, true, true, false)},
        {"disabled guided",
         {.state = CardState::disabled(), .presentation = presentation(true)},
         false,
         false,
         Footer::none()},
        {"failed",
         {.state = CardState::failed()},
         false,
         false,
         Footer::result(Footer::Case::failed, Strings::CleanupConfirmationCard::failed())},
        {"not cleaned",
         {.state = CardState::notCleaned({"a"})},
         false,
         false,
         Footer::result(Footer::Case::failed, Strings::CleanupConfirmationCard::failed())},
        {"cleaned",
         {.state = CardState::cleaned("300 MB")},
         false,
         false,
         Footer::result(Footer::Case::cleaned, cleaned)},
        {"partly cleaned",
         {.state = CardState::partlyCleaned("300 MB", {"a"})},
         false,
         false,
         Footer::result(Footer::Case::cleaned, cleaned)},
        {"stopped",
         {.state = CardState::stopped("300 MB")},
         false,
         false,
         Footer::result(Footer::Case::cleaned, cleaned)},
        {"unreported", {.state = CardState::unreported()}, false, false, Footer::none()},
        {"access pending", {.kind = fda, .canConfirm = false}, false, true, Footer::buttons(true, false, false, false)},
        {"access confirmed",
         {.kind = fda, .state = CardState::confirmed()},
         false,
         false,
         Footer::result(Footer::Case::cleaned, Strings::Permission::FullDiskAccess::granted())},
        {"access cancelled",
         {.kind = fda, .state = CardState::cancelled()},
         false,
         false,
         Footer::result(Footer::Case::cancelled, Strings::Permission::skipped())},
        {"access disabled",
         {.kind = fda, .state = CardState::disabled()},
         false,
         false,
         Footer::result(Footer::Case::cancelled, Strings::Permission::skipped())},
        {"access unreported", {.kind = fda, .state = CardState::unreported()}, false, false, Footer::none()},
        {"options", {.kind = Card::Kind::options}, false, true, Footer::none()},
    };
    for (const auto& entry : table) {
        const auto model = make(entry.setup);
        // An empty handler is enough, since its presence alone makes review available through the
        // host.
        if (entry.withOnReview) {
            model->onReview = [](const auto&, auto) {};
        }
        model->setIsReviewing(entry.reviewing);
        EXPECT_EQ(model->footer().get(), entry.footer) << entry.name;
    }
}

TEST(ConfirmationCardCaseCard, EachStateWithAndWithoutOutcomeAndGuidedStep) {
    struct Case {
        const char* name;
        CardState state;
        bool withOutcome;
        std::optional<bool> guided;
        std::string title;
        std::string subtitle;
        Stage stage;
    };
    const std::set<std::string> stopped = {"b"};
    const std::string cleaned = Strings::CleanupConfirmationCard::cleaned("9 MB");
    const std::string failed = Strings::CleanupConfirmationCard::failed();
    using Finish = Model::CaseCard::Finish;
    // A partly cleaned card takes its failed rows from the state, here a. A card that was not
    // cleaned ignores the ids in its state: with rows a, b and c and b stopped, the failed set is
    // a and c, even though the state names only "zzz". A failed card lists no failed rows and has
    // no log. An outcome replaces the summary text, and for the not-cleaned state the title as
    // well.
    const std::vector<Case> table = {
        {"pending", CardState::pending(), false, std::nullopt, "Clear caches", "They rebuild",
         Stage::of(Stage::Case::ask)},
        {"confirmed", CardState::confirmed(), false, std::nullopt, "Clearing", "", Stage::running(0.5)},
        {"cleaned", CardState::cleaned("9 MB"), false, std::nullopt, "Clear caches", "",
         Stage::finished(Finish{cleaned, false, {}, stopped, true})},
        {"cleaned with outcome", CardState::cleaned("9 MB"), true, std::nullopt, "Clear caches", "",
         Stage::finished(Finish{"Freed it", false, {}, stopped, true})},
        {"partly cleaned", CardState::partlyCleaned("9 MB", {"a"}), false, std::nullopt, "Clear caches", "",
         Stage::finished(Finish{cleaned, false, {"a"}, stopped, true})},
        {"not cleaned: every shown row not stopped failed", CardState::notCleaned({"zzz"}), false, std::nullopt,
         "Clear caches", "", Stage::finished(Finish{failed, true, {"a", "c"}, stopped, true})},
        {"not cleaned with outcome", CardState::notCleaned({}), true, std::nullopt, "Could not clear", "",
         Stage::finished(Finish{"Could not clear", true, {"a", "c"}, stopped, true})},
        {"stopped", CardState::stopped("9 MB"), false, std::nullopt, "Clear caches", "",
         Stage::finished(Finish{cleaned, false, {}, stopped, true})},
        {"stopped with outcome", CardState::stopped("9 MB"), true, std::nullopt, "Clear caches", "",
         Stage::finished(Finish{"Stopped early", false, {}, stopped, true})},
        {"cancelled", CardState::cancelled(), false, std::nullopt, "Clear caches",
         Strings::CleanupConfirmationCard::cancelled(), Stage::of(Stage::Case::cancelled)},
        {"cancelled guided", CardState::cancelled(), false, true, "Clear caches",
         Strings::CleanupConfirmationCard::skipped(), Stage::of(Stage::Case::skipped)},
        {"disabled", CardState::disabled(), false, false, "Clear caches", "They rebuild", Stage::of(Stage::Case::ask)},
        {"disabled guided", CardState::disabled(), false, true, "Clear caches",
         Strings::CleanupConfirmationCard::skipped(), Stage::of(Stage::Case::skipped)},
        {"failed", CardState::failed(), true, std::nullopt, "Clear caches", "",
         Stage::finished(Finish{"Could not clear", true, {}, stopped, false})},
        {"unreported", CardState::unreported(), false, std::nullopt, "Clearing", "", Stage::of(Stage::Case::ended)},
    };
    for (const auto& entry : table) {
        CardSetup setup{.state = entry.state,
                        .rows = {row("a"), row("b"), row("c")},
                        .presentation = presentation(entry.guided, entry.withOutcome),
                        .stopped = {"b"}};
        // The temporary card that supplies the presentation lives until the end of this statement,
        // so the reference stays valid during the call. The setup must have a presentation,
        // because the optional is dereferenced without a check.
        const auto caseCard = Model::makeCaseCard(setup.card(), *setup.card().presentation());
        EXPECT_EQ(caseCard.title, entry.title) << entry.name;
        EXPECT_EQ(caseCard.subtitle, entry.subtitle) << entry.name;
        EXPECT_EQ(caseCard.stage, entry.stage) << entry.name;
        EXPECT_EQ(caseCard.module, "Storage");
        EXPECT_EQ(caseCard.failureDetails, "details");
        // The label comes from the outcome texts, not from the stage, so it is present even for
        // the failed entry, whose finish has no log.
        EXPECT_EQ(caseCard.viewLog.has_value(), entry.withOutcome) << entry.name;
    }
}

TEST(ConfirmationCardViewModel, AnswersLatchAndOnlyAConfirmableCardConfirms) {
    // The first accepted answer latches: the card stops waiting and its footer is disabled at
    // once, without a new message, and the later false is not reported.
    const auto model = make({});
    std::vector<bool> answers;
    model->onAnswer = [&](const auto&, bool confirmed) { answers.push_back(confirmed); };
    EXPECT_TRUE(model->isWaiting().get());
    model->answer(true);
    EXPECT_FALSE(model->isWaiting().get());
    EXPECT_FALSE(model->footer().get().isEnabled);
    model->answer(false);
    EXPECT_EQ(answers, std::vector<bool>{true});

    // A yes is refused while the card cannot confirm. The refusal does not use up the answer, so
    // the no that follows still gets through.
    const auto refusing = make({.canConfirm = false});
    std::vector<bool> refused;
    refusing->onAnswer = [&](const auto&, bool confirmed) { refused.push_back(confirmed); };
    refusing->answer(true);
    EXPECT_FALSE(refusing->isAnswered());
    refusing->answer(false);
    EXPECT_EQ(refused, std::vector<bool>{false});
    // Nothing is accepted once answered: no pick, no access request.
    refusing->allowAccess();
    EXPECT_TRUE(refusing->isAnswered());
}

TEST(ConfirmationCardViewModel, RowsSizesAndToggleability) {
    // A confirmed card shows finishedRows when there are some and falls back to rows otherwise, so
    // it is not blank before the first result arrives.
    const auto finished = std::vector<Card::Row>{row("done", Mark::selected, true, "5 MB")};
    EXPECT_EQ(make({.state = CardState::confirmed(), .finishedRows = finished})->rows().get().at(0).id, "done");
    EXPECT_EQ(make({.state = CardState::confirmed()})->rows().get().at(0).id, "a");
    // Freed sizes in the result states only, never while cleaning.
    EXPECT_EQ(make({.state = CardState::confirmed(), .finishedRows = finished})->rows().get().at(0).size, "1 MB");
    EXPECT_EQ(make({.state = CardState::failed(), .finishedRows = finished})->rows().get().at(0).size, "5 MB");
    // The state lists both ids, but only "done" carries a freed size, so it alone is marked partly
    // cleaned; "kept" shows its plain size.
    const auto partly = make({.state = CardState::partlyCleaned("5 MB", {"done", "kept"}),
                              .rows = {row("kept")},
                              .finishedRows = {row("done", Mark::selected, true, "5 MB"), row("kept")},
                              .presentation = presentation()});
    EXPECT_TRUE(partly->rows().get().at(0).isPartlyCleaned);
    EXPECT_EQ(partly->rows().get().at(1).size, "1 MB");
    EXPECT_FALSE(partly->rows().get().at(1).isPartlyCleaned) << "a row without a freed size is never partly cleaned";

    // While reviewing, a row can be toggled if it is selectable or currently selected. That lets
    // "fixed" be turned off, while "off" cannot be turned on. Answering the card ends this even
    // for the selectable "free".
    const auto reviewing = make({.rows = {row("fixed", Mark::selected, false), row("off", Mark::deselected, false),
                                          row("free", Mark::deselected, true)}});
    EXPECT_FALSE(reviewing->rows().get().at(0).isToggleable);
    reviewing->setIsReviewing(true);
    const auto rows = reviewing->rows().get();
    EXPECT_TRUE(rows[0].isToggleable);
    EXPECT_FALSE(rows[1].isToggleable);
    EXPECT_TRUE(rows[2].isToggleable);
    reviewing->answer(false);
    EXPECT_FALSE(reviewing->rows().get().at(2).isToggleable);
}

TEST(ConfirmationCardViewModel, ADeclinedAlertUnticksInOrderAndTheConfirmRestartsOnTheLastVersion) {
    CardSetup setup{.rows = {row("a"), row("b"), row("c")}, .alerts = {alert("First"), alert("Second", {"b", "c"})}};
    const auto model = make(setup);
    std::vector<std::string> asked;
    model->confirmAlert = [&](const Card::Alert& shown) {
        asked.push_back(shown.title);
        return shown.title == "First";
    };
    std::vector<std::pair<std::string, bool>> toggles;
    model->onToggle = [&](const auto&, const std::string& id, bool on) { toggles.emplace_back(id, on); };
    int deferred = 0;
    model->onDeferredConfirm = [&] { ++deferred; };

    model->confirm();
    EXPECT_EQ(asked, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(toggles, (std::vector<std::pair<std::string, bool>>{{"b", false}, {"c", false}}));
    EXPECT_EQ(model->rows().get().at(1).mark, Mark::deselected);
    // One message is awaited per unticked row, so b and c make 2.
    EXPECT_EQ(model->redrawsBeforeConfirm(), 2);
    EXPECT_EQ(model->agreedWarnings(), std::vector<Card::Alert>{alert("First")});
    EXPECT_FALSE(model->isAnswered());

    // The first of the two awaited messages arrives, so nothing is queued yet. The arrival is what
    // counts, not the content: the rows in both messages still have b and c selected.
    setup.revision = 1;
    model->setMessage(setup.message());
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(deferred, 0);
    setup.revision = 2;
    model->setMessage(setup.message());
    EXPECT_EQ(deferred, 0) << "the confirm runs in a later main-thread job";
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(deferred, 1);
    EXPECT_EQ(model->agreedWarnings(), std::vector<Card::Alert>{alert("First")});

    // The real confirm then asks only the alert not yet agreed to.
    asked.clear();
    model->confirmAlert = [&](const Card::Alert& shown) {
        asked.push_back(shown.title);
        return true;
    };
    bool confirmed = false;
    model->onAnswer = [&](const auto&, bool answer) { confirmed = answer; };
    model->confirm();
    EXPECT_EQ(asked, std::vector<std::string>{"Second"});
    EXPECT_TRUE(confirmed);
}

TEST(ConfirmationCardViewModel, ADeclinedAlertWithoutUnticksForgetsTheAgreedAlerts) {
    // Neither alert unticks a row, so no update is awaited after the decline and nothing restarts
    // by itself. The agreement to First is forgotten, and the second attempt asks both again,
    // taking the count from 2 to 4.
    const auto model = make({.alerts = {alert("First"), alert("Second")}});
    int asks = 0;
    model->confirmAlert = [&](const Card::Alert& shown) {
        ++asks;
        return shown.title == "First";
    };
    int toggles = 0;
    model->onToggle = [&](const auto&, const auto&, bool) { ++toggles; };
    model->confirm();
    EXPECT_EQ(asks, 2);
    EXPECT_TRUE(model->agreedWarnings().empty());
    EXPECT_EQ(model->redrawsBeforeConfirm(), 0);
    EXPECT_EQ(toggles, 0);
    model->confirm();
    EXPECT_EQ(asks, 4) << "every alert is asked again";
    EXPECT_FALSE(model->isAnswered());

    // Direct call with no rows to untick: only a refresh, the agreed list kept.
    model->declineAlert(alert("Third"), *model->card(), {alert("First")});
    EXPECT_EQ(model->agreedWarnings(), std::vector<Card::Alert>{alert("First")});
    EXPECT_EQ(model->redrawsBeforeConfirm(), 0);
}

TEST(ConfirmationCardViewModel, AReleasedViewModelIgnoresItsQueuedConfirm) {
    CardSetup setup{.alerts = {alert("Only", {"a"})}};
    auto model = make(setup);
    model->confirmAlert = [](const auto&) { return false; };
    int deferred = 0;
    model->onDeferredConfirm = [&] { ++deferred; };
    model->confirm();
    setup.revision = 1;
    model->setMessage(setup.message());
    // This drops the last owner while the job is still queued. A job holding a strong reference
    // would keep the model alive and raise the count to 1.
    model.reset();
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(deferred, 0);
}

TEST(ConfirmationCardViewModel, KindsTitlesTextsAndDismissal) {
    // An options card has neither text nor footer. Picking a row reports the row's title, answers
    // the card and dismisses it; the second pick and the answer after it must leave it answered.
    const auto options = make({.kind = Card::Kind::options, .rows = {row("one")}});
    EXPECT_EQ(options->title().get(), "Caches");
    EXPECT_EQ(options->text().get(), "");
    EXPECT_EQ(options->footer().get(), Footer::none());
    EXPECT_FALSE(options->isDismissed());
    std::optional<std::string> picked;
    options->onPick = [&](const std::string& title, auto) { picked = title; };
    options->pick(options->rows().get().at(0));
    EXPECT_EQ(picked, "Item");
    EXPECT_TRUE(options->isDismissed());
    options->pick(options->rows().get().at(0));
    options->answer(false);
    EXPECT_TRUE(options->isAnswered());

    // With no presentation and no rows, the title is built from the size and the text from the
    // name that CardSetup::card passes in.
    const auto cleanup = make({.rows = {}});
    EXPECT_EQ(cleanup->title().get(), Strings::CleanupConfirmationCard::title("2 GB"));
    EXPECT_EQ(cleanup->text().get(), Strings::CleanupConfirmationCard::message("Caches"));
    EXPECT_EQ(make({})->text().get(), "") << "a card with rows has no text";

    // An access card is dismissed once confirmed, but not while pending or disabled. Asking for
    // access is not an answer: the handler is called and the card stays open.
    const auto fda = Card::Kind::fullDiskAccess;
    EXPECT_EQ(make({.kind = fda})->title().get(), Strings::Permission::FullDiskAccess::title());
    EXPECT_FALSE(make({.kind = fda})->isDismissed());
    EXPECT_FALSE(make({.kind = fda, .state = CardState::disabled()})->isDismissed());
    EXPECT_TRUE(make({.kind = fda, .state = CardState::confirmed()})->isDismissed());
    int access = 0;
    const auto asking = make({.kind = fda});
    asking->onAllowAccess = [&] { ++access; };
    asking->allowAccess();
    EXPECT_EQ(access, 1);
    EXPECT_FALSE(asking->isAnswered());
    make({})->allowAccess(); // a cleanup card asks nothing

    // A cancelled card with a presentation is dismissed and hidden, unless it is a guided step,
    // which stays to show that it was skipped. Without a presentation it stays too, with the
    // cancelled text in its footer.
    EXPECT_TRUE(make({.state = CardState::cancelled(), .presentation = presentation()})->isDismissed());
    EXPECT_FALSE(make({.state = CardState::cancelled(), .presentation = presentation(true)})->isDismissed());
    EXPECT_FALSE(make({.state = CardState::cancelled()})->isDismissed());
    EXPECT_TRUE(make({.state = CardState::cancelled(), .presentation = presentation()})->isHidden());
}

TEST(ConfirmationCardViewModel, AnEqualDerivedStateNotifiesNobodyAndOneChangedRowOnlyRows) {
    CardSetup setup{.rows = {row("a"), row("b")}};
    const auto model = make(setup);
    std::vector<std::string> changed;
    // The getter has to run inside withObservationTracking for its read to be registered. The name
    // is captured by value because the callback outlives this call; it points to a string literal,
    // so the pointer remains valid.
    const auto watch = [&](const char* name, const std::function<void()>& read) {
        Platform::Concurrency::withObservationTracking(read, [&changed, name] { changed.emplace_back(name); });
    };
    const auto watchAll = [&] {
        watch("title", [&] { (void)model->title().get(); });
        watch("text", [&] { (void)model->text().get(); });
        watch("isWaiting", [&] { (void)model->isWaiting().get(); });
        watch("isDisabled", [&] { (void)model->isDisabled().get(); });
        watch("rows", [&] { (void)model->rows().get(); });
        watch("footer", [&] { (void)model->footer().get(); });
        watch("isReviewing", [&] { (void)model->isReviewing().get(); });
        watch("caseCard", [&] { (void)model->caseCard().get(); });
        watch("kind", [&] { (void)model->kind().get(); });
        watch("isLogOpen", [&] { (void)model->isLogOpen().get(); });
    };
    // One round of watches covers both updates: the first changes no derived value, so no callback
    // fires and the watches are still in place for the second.
    watchAll();
    setup.revision = 1;
    model->setMessage(setup.message());
    EXPECT_TRUE(changed.empty());

    // Only the mark changes. The setup's canConfirm stays true, so the footer derived from it
    // compares equal and is not reported.
    setup.rows[1].mark = Mark::deselected;
    setup.revision = 2;
    model->setMessage(setup.message());
    EXPECT_EQ(changed, std::vector<std::string>{"rows"});
}

TEST(ModalAlert, WithoutAPresenterTheAlertCountsAsDeclined) {
    // The presenter is shared by the whole process, so this clears one installed earlier, and the
    // last line of the test clears it again for whatever runs next.
    installModalAlertPresenter(nullptr);
    EXPECT_FALSE(presentModalAlert(alert("Sure?")));

    struct Agreeing final : ModalAlertPresenting {
        bool present(const Card::Alert&) override { return true; }
    };
    installModalAlertPresenter(std::make_shared<Agreeing>());
    EXPECT_TRUE(presentModalAlert(alert("Sure?")));
    installModalAlertPresenter(nullptr);
}

} // namespace
} // namespace RuvoComponents

namespace RuvoComponents {
namespace {

/// A toggleable row of the view model as a checkbox hands it over.
Model::Row shownRow(Mark mark, std::optional<Card::Row::Copies> copies = std::nullopt, bool isToggleable = true) {
    Model::Row shown;
    shown.id = "a";
    shown.mark = mark;
    shown.copies = copies;
    shown.isToggleable = isToggleable;
    return shown;
}

using Toggles = std::vector<std::pair<std::string, bool>>;

TEST(ConfirmationCardActions, ToggleTurnsOnOrOffByMarkAndCopies) {
    struct Case {
        const char* name;
        Mark mark;
        bool hasCopies;
        bool isOn;
    };
    // Copies change what a mixed mark does: a plain mixed row turns on, but one with copies turns
    // off. Selected rows turn off and deselected rows turn on either way.
    for (const auto& c :
         {Case{"plain selected", Mark::selected, false, false}, Case{"plain mixed", Mark::mixed, false, true},
          Case{"plain deselected", Mark::deselected, false, true}, Case{"copies selected", Mark::selected, true, false},
          Case{"copies mixed", Mark::mixed, true, false}, Case{"copies deselected", Mark::deselected, true, true}}) {
        const auto model = make({.rows = {row("a", c.mark)}});
        Toggles toggles;
        model->onToggle = [&](const auto&, const std::string& id, bool on) { toggles.emplace_back(id, on); };
        model->toggle(shownRow(c.mark, c.hasCopies ? std::optional<Card::Row::Copies>({{1, 3}}) : std::nullopt));
        EXPECT_EQ(toggles, (Toggles{{"a", c.isOn}})) << c.name;
        // No setMessage is sent here, so the mark shown comes from pendingMarks laid over the
        // card's own rows.
        const Mark expected = c.isOn ? Mark::selected : Mark::deselected;
        EXPECT_EQ(model->pendingMarks().at("a"), expected) << c.name;
        EXPECT_EQ(model->rows().get().at(0).mark, expected) << c.name << ": shown at once";
    }

    const auto silent = make({.rows = {row("a", Mark::deselected)}});
    silent->toggle(shownRow(Mark::deselected));
    EXPECT_EQ(silent->rows().get().at(0).mark, Mark::selected) << "recorded without a listener too";
}

TEST(ConfirmationCardActions, ToggleIgnoresAFixedRowAndAnAnsweredCard) {
    const auto model = make({.rows = {row("a", Mark::deselected)}});
    Toggles toggles;
    model->onToggle = [&](const auto&, const std::string& id, bool on) { toggles.emplace_back(id, on); };
    // This call is stopped by the row's own flag. The one after the answer is stopped by the card,
    // although the row passed in still claims to be toggleable, so the flag on a row is not the
    // sole guard.
    model->toggle(shownRow(Mark::deselected, std::nullopt, false));
    model->answer(false);
    model->toggle(shownRow(Mark::deselected));
    EXPECT_TRUE(toggles.empty());
    EXPECT_TRUE(model->pendingMarks().empty());
    EXPECT_EQ(model->rows().get().at(0).mark, Mark::deselected);
}

TEST(ConfirmationCardActions, AConfirmAfterAToggleAnswersOnlyOnceTheNextCardArrived) {
    CardSetup setup{.rows = {row("a", Mark::deselected)}};
    const auto model = make(setup);
    std::vector<bool> answers;
    model->onAnswer = [&](const auto&, bool confirmed) { answers.push_back(confirmed); };
    // After the toggle the model holds a mark that its card does not have yet. Answering now would
    // confirm a card that still lists the row as deselected, so confirm only sets confirmsOnRedraw
    // and waits for a message.
    model->toggle(shownRow(Mark::deselected));
    model->confirm();
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(model->confirmsOnRedraw());

    // The new card carries the selected mark. Its arrival queues the confirm, which answers once
    // the loop runs, with no second call to confirm.
    setup.rows = {row("a", Mark::selected)};
    setup.revision = 1;
    model->setMessage(setup.message());
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST(ConfirmationCardActions, AlertsAreAskedInOrderAndADeclineWithUnticksConfirmsAgainByItself) {
    CardSetup setup{.rows = {row("a"), row("b"), row("c")}, .alerts = {alert("First"), alert("Second", {"b", "c"})}};
    const auto model = make(setup);
    std::vector<std::string> asked;
    int secondAsks = 0;
    // The second alert is declined once, then agreed.
    model->confirmAlert = [&](const Card::Alert& shown) {
        asked.push_back(shown.title);
        // The || stops early for First, so only Second moves the counter: it is declined at 1 > 1
        // and agreed at 2 > 1.
        return shown.title == "First" || ++secondAsks > 1;
    };
    Toggles toggles;
    model->onToggle = [&](const auto&, const std::string& id, bool on) { toggles.emplace_back(id, on); };
    std::vector<bool> answers;
    model->onAnswer = [&](const auto&, bool confirmed) { answers.push_back(confirmed); };

    model->confirm();
    EXPECT_EQ(toggles, (Toggles{{"b", false}, {"c", false}}));
    EXPECT_TRUE(answers.empty());
    // Two unticks need two messages. The check at the top also holds on the second pass, since one
    // message is still awaited then; after the second message the confirm runs by itself and asks
    // only Second again.
    for (std::int64_t revision = 1; revision <= 2; ++revision) {
        EXPECT_TRUE(answers.empty()) << "before update " << revision;
        setup.revision = revision;
        model->setMessage(setup.message());
        Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"First", "Second", "Second"}));
    EXPECT_EQ(answers, std::vector<bool>{true});

    // When both alerts are agreed in one pass there is no update to wait for, so the card is
    // answered within confirm, without running the loop.
    const auto agreeing = make({.alerts = {alert("First"), alert("Second")}});
    std::vector<std::string> agreed;
    agreeing->confirmAlert = [&](const Card::Alert& shown) {
        agreed.push_back(shown.title);
        return true;
    };
    agreeing->confirm();
    EXPECT_EQ(agreed, (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(agreeing->isAnswered());
}

TEST(ConfirmationCardActions, EachActionDoesNothingWhenItsGuardFails) {
    std::vector<bool> answers;
    const auto record = [&](const std::shared_ptr<Model>& model) {
        model->onAnswer = [&](const auto&, bool confirmed) { answers.push_back(confirmed); };
        // Throwing makes the test fail if an alert is asked where none should be. The return type
        // is spelled out because a body that only throws would be deduced as void.
        model->confirmAlert = [](const auto&) -> bool { throw std::logic_error("asked"); };
        return model;
    };
    // Skipping answers no for a cleanup card whose guided flag is true; an absent flag, a false
    // one and the access kind do nothing. The confirm that follows lacks canConfirm and so stops
    // before it reaches its alert.
    record(make({}))->skip();
    record(make({.presentation = presentation(false)}))->skip();
    record(make({.kind = Card::Kind::fullDiskAccess, .presentation = presentation(true)}))->skip();
    record(make({.canConfirm = false, .alerts = {alert("Never")}}))->confirm();
    EXPECT_TRUE(answers.empty());
    record(make({.presentation = presentation(true)}))->skip();
    EXPECT_EQ(answers, std::vector<bool>{false}) << "a guided step declines";

    using Frames = std::vector<std::optional<Platform::Views::Rect>>;
    Frames frames;
    const auto reviewing = [&](const CardSetup& setup) {
        const auto model = make(setup);
        model->onReview = [&](const auto&, std::optional<Platform::Views::Rect> frame) { frames.push_back(frame); };
        return model;
    };
    // An empty frame, or one without height such as 480 by 0, reaches the handler as nullopt,
    // while a real one is passed on unchanged. The access card and the cancelled card do not call
    // the handler, so five calls leave three frames.
    reviewing({})->review(Platform::Views::Rect());
    reviewing({})->review(Platform::Views::Rect(0, 0, 480, 0));
    reviewing({})->review(Platform::Views::Rect(10, 20, 480, 300));
    reviewing({.kind = Card::Kind::fullDiskAccess})->review(Platform::Views::Rect(10, 20, 480, 300));
    reviewing({.state = CardState::cancelled()})->review(Platform::Views::Rect(10, 20, 480, 300));
    EXPECT_EQ(frames, (Frames{std::nullopt, std::nullopt, Platform::Views::Rect(10, 20, 480, 300)}));

    // Without an onReview handler, review switches the card itself into reviewing, but only if it
    // has rows to show.
    const auto withoutRows = make({.rows = {}});
    withoutRows->review(std::nullopt);
    EXPECT_FALSE(withoutRows->isReviewing().get());
    const auto inPlace = make({});
    inPlace->review(std::nullopt);
    EXPECT_TRUE(inPlace->isReviewing().get());
    EXPECT_TRUE(inPlace->rows().get().at(0).isToggleable);
}

TEST(ConfirmationCardActions, TheLogOpensOnlyForAFinishedCaseWithALogALabelAndRows) {
    struct Case {
        const char* name;
        CardSetup setup;
        bool opens;
    };
    // Each refused entry misses one condition: running is not finished, failed has no log, a
    // presentation without an outcome has no label, and without a presentation there is no case
    // card at all.
    const std::vector<Case> table = {
        {"finished", {.state = CardState::cleaned("1 GB"), .presentation = presentation(std::nullopt, true)}, true},
        {"running", {.state = CardState::confirmed(), .presentation = presentation(std::nullopt, true)}, false},
        {"failed has no log", {.state = CardState::failed(), .presentation = presentation(std::nullopt, true)}, false},
        {"no view-log label", {.state = CardState::cleaned("1 GB"), .presentation = presentation()}, false},
        {"no rows",
         {.state = CardState::cleaned("1 GB"), .rows = {}, .presentation = presentation(std::nullopt, true)},
         false},
        {"no case card", {.state = CardState::cleaned("1 GB")}, false},
    };
    for (const auto& c : table) {
        const auto model = make(c.setup);
        // openLog checks these conditions itself, in line with showsViewLog in the layout, so a
        // call that does not come from a visible button is refused as well.
        model->openLog();
        EXPECT_EQ(model->isLogOpen().get(), c.opens) << c.name;
    }
}

} // namespace
} // namespace RuvoComponents
