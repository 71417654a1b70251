/*
 * Runs callbacks that change, disable or delete the very view that is calling them, and checks
 * that the view's code and the callback's captures survive it. Helpers for tips, the cleanup card,
 * the feedback form and the reply's action bar each build a view, trigger it with a click and let
 * the callback apply a reaction passed in by the caller. The table of cases pairs these helpers
 * with reactions, and the single test runs them in turn. A QPointer to the view tells the helpers
 * whether it still exists, since it becomes null when the view is deleted.
 */
#include <RuvoComponents/Cards/Widgets/CleanupCaseCardView.hpp>
#include <RuvoComponents/Feedback/FeedbackFormViewModel.hpp>
#include <RuvoComponents/Feedback/ReplyFeedbackViewModel.hpp>
#include <RuvoComponents/Feedback/Widgets/FeedbackFormView.hpp>
#include <RuvoComponents/Tips/Widgets/TipView.hpp>
#include <RuvoComponents/Tips/Widgets/TipsReloadButton.hpp>
#include <RuvoComponents/Tips/Widgets/TipsView.hpp>
#include <RuvoComponents/Transcript/Widgets/ReplyVoteButton.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoMessageActionBarView.hpp>

#include "CardFixtures.hpp"

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RuvoComponents::OwnCallbackTests {
namespace {

using Platform::Views::OffscreenApplication;
using Testing::Card;
using Testing::cardRow;
using Testing::CardSpec;

/// A window with a column, where a host puts the view under test.
struct Host {
    // The form is set before any view is added, so a view is shown in a window that already has
    // it. The layout installs itself on the window, which then owns it.
    Host() {
        RuvoDesignKit::setWindowForm(window, RuvoDesignKit::WindowForm::companion());
        new QVBoxLayout(&window);
        window.resize(700, 600);
    }
    // Adding the view to the layout makes it a child of the window, which deletes it at the end
    // unless a reaction did so earlier.
    void show(QWidget* view) {
        window.layout()->addWidget(view);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }
    QWidget window;
};

// The helper clicks the first entry, so "trash" is the id it expects; the second serves as the
// replacement list in one of the cases.
const std::vector<TipsView::Item> tips{{"trash", "Empty the trash"}, {"downloads", "Tidy downloads"}};

/// A row of tips whose chosen tip, or reload, does `reaction` to the row; the handlers read their own captures
/// after it, so those must still be there.
void tipsRow(bool reload, const std::function<void(QPointer<TipsView>&)>& reaction) {
    Host host;
    QPointer<TipsView> view;
    auto heard = std::make_shared<std::vector<std::string>>();
    // `heard` is captured by value on purpose: it lives inside the handler, so pushing to it after
    // the reaction fails if the handler was destroyed together with the view. The shared vector
    // itself stays readable here through the local pointer.
    view = new TipsView(
        tips, false,
        [&, heard](const TipsView::Item& item) {
            reaction(view);
            heard->push_back(item.id);
        },
        [&, heard] {
            reaction(view);
            heard->push_back("reload");
        },
        {});
    host.show(view);
    if (reload) {
        OffscreenApplication::click(*view->reloadButton()->chip());
    } else {
        OffscreenApplication::click(*view->chips()[0]);
    }
    // One entry proves both that the handler ran to its end and that it ran once.
    EXPECT_EQ(*heard, std::vector<std::string>{reload ? "reload" : "trash"});
}

Card::Presentation cardPresentation() {
    return {"heapView", "Junk",  "Clear caches", "They rebuild", "Clearing",
            "Cleared",  "Clear", std::nullopt,   std::nullopt};
}

/// A pending cleanup card, with one alert when `alerted`, whose host does `reaction` from its answer (or from the
/// alert while it runs); whatever it does, the card is answered once.
void answerCard(bool alerted, const std::function<void(QPointer<CleanupCaseCardView>&,
                                                       const std::shared_ptr<ConfirmationCardViewModel>&)>& reaction) {
    Host host;
    CardSpec spec{.rows = {cardRow("a", "A")}, .presentation = cardPresentation()};
    Card card = spec.card();
    // The alerted card is rebuilt through the full constructor to add the alert, keeping the
    // identifier, rows and presentation of the spec's card.
    if (alerted) {
        card = Card(card.identifier(), "2 GB", "", Card::State::pending(), spec.rows, {}, true, std::nullopt,
                    cardPresentation(), 0, Card::Kind::cleanup, true, std::nullopt, {},
                    {{"Sure?", "", "Yes", "No", {}}});
    }
    auto model = ConfirmationCardViewModel::make(ChatUIMessage::confirmationCardMessage(Testing::turnA(), card));
    QPointer<CleanupCaseCardView> view;
    int answers = 0;
    bool reacted = false; // once: a second click inside the alert shows the alert again
    model->confirmAlert = [&](const Card::Alert&) {
        // std::exchange returns the old value, so the reaction runs for the first alert only. When
        // that reaction clicks confirm, the nested alert skips this branch and returns true, which
        // ends the recursion.
        if (alerted && !std::exchange(reacted, true)) {
            reaction(view, model);
        }
        // The alert is accepted even if the reaction has just deleted the view, so the answer must
        // still be sent.
        return true;
    };
    model->onAnswer = [&](const auto&, bool confirmed) {
        EXPECT_TRUE(confirmed);
        // Counted before the reaction, so an answer sent from inside it would raise the total to
        // two.
        ++answers;
        if (!alerted) {
            reaction(view, model);
        }
    };
    view = new CleanupCaseCardView(model);
    host.show(view);
    auto* confirm =
        qobject_cast<QAbstractButton*>(OffscreenApplication::findByIdentifier(*view, "Ruvo.ConfirmationCard.confirm"));
    ASSERT_NE(confirm, nullptr);
    OffscreenApplication::click(*confirm);
    OffscreenApplication::drain();
    // The view is null after a deleting reaction, and a surviving card may no longer have a
    // confirm button. Where there is one, a late click must not add a second answer.
    if (view) {
        if (auto* again = qobject_cast<QAbstractButton*>(
                OffscreenApplication::findByIdentifier(*view, "Ruvo.ConfirmationCard.confirm"))) {
            OffscreenApplication::click(*again);
        }
    }
    EXPECT_EQ(answers, 1);
}

// Clicks through QAbstractButton::click, which emits the signal before it returns, so the second
// press happens inside the callback that is still running. A disabled button ignores it.
void clickConfirm(QPointer<CleanupCaseCardView>& view) {
    if (auto* button = qobject_cast<QAbstractButton*>(
            OffscreenApplication::findByIdentifier(*view, "Ruvo.ConfirmationCard.confirm"))) {
        button->click();
    }
}

// Replaces the message under the running callback with one for the same turn, but with two rows
// instead of one and revision 1.
void resetReply(const std::shared_ptr<ConfirmationCardViewModel>& model) {
    CardSpec spec{.rows = {cardRow("a", "A"), cardRow("b", "B")}, .presentation = cardPresentation(), .revision = 1};
    model->setMessage(ChatUIMessage::confirmationCardMessage(Testing::turnA(), spec.card()));
}

/// A feedback form whose host closes (deletes) it from the form's own action.
void closeFeedbackForm(const std::function<void(FeedbackFormView&)> press) {
    auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    std::vector<Feedback::FeedbackFormAction> actions;
    QPointer<FeedbackFormView> view;
    auto model = std::make_shared<FeedbackFormViewModel>(
        std::vector<Feedback::Suggestion>{{"Too long", 0, std::nullopt}}, true,
        [&](const Feedback::FeedbackFormAction& action) {
            actions.push_back(action);
            // The first action passes and the next one deletes the form while it is still
            // reporting that action. The total of two below means that nothing was reported after
            // the deletion.
            if (actions.size() > 1) {
                delete view.data();
            }
        },
        clock);
    model->show();
    view = new FeedbackFormView(model);
    OffscreenApplication::show(*view);
    press(*view);
    OffscreenApplication::drain();
    // The press itself must have led to the deletion; nothing else in this function deletes the
    // form.
    EXPECT_FALSE(view);
    EXPECT_EQ(actions.size(), 2U);
    // Gives up this function's reference first, so that the wait on the clock is not held up by a
    // model kept alive here.
    model.reset();
    clock->waitForSleeperCount(0);
}

/// A reply's action bar whose vote makes the host do `reaction` to the bar; the host reads its own captures after.
void voteOnReply(bool up, const std::function<void(QPointer<RuvoMessageActionBarView>&)>& reaction) {
    Host host;
    QPointer<RuvoMessageActionBarView> bar;
    auto reports = std::make_shared<std::vector<RuvoDomain::ReplyFeedback>>();
    // The callback takes `reports` by value and uses it after the reaction, so it must outlive a
    // bar that is deleted in between. The local `feedback` pointer keeps the view model alive
    // throughout.
    auto feedback = std::make_shared<ReplyFeedbackViewModel>(
        std::nullopt,
        [&bar, &reaction, reports](const RuvoDomain::ReplyFeedback& report) {
            reaction(bar);
            reports->push_back(report);
        },
        std::make_shared<Platform::Concurrency::ManualClock>());
    bar = new RuvoMessageActionBarView("Reply", feedback, true);
    host.show(bar);
    OffscreenApplication::click(up ? *bar->upButton() : *bar->downButton());
    // Read before the drain, so the vote has to be reported during the click itself.
    EXPECT_EQ(reports->size(), 1U);
    OffscreenApplication::drain();
}

struct Case {
    const char* name;
    // Takes no arguments, so helpers with different parameters fit in one table; each entry binds
    // its own.
    std::function<void()> run;
};

const Case cases[] = {
    {"a tip hands the row new tips", [] { tipsRow(false, [](auto& view) { view->setItems({tips[1]}, false); }); }},
    {"a tip deletes the row", [] { tipsRow(false, [](auto& view) { delete view.data(); }); }},
    {"the reload button fetches anew", [] { tipsRow(true, [](auto& view) { view->setItems({}, true); }); }},
    {"the reload button deletes the row", [] { tipsRow(true, [](auto& view) { delete view.data(); }); }},
    {"a card's answer clicks confirm again", [] { answerCard(false, [](auto& view, auto&) { clickConfirm(view); }); }},
    {"a card's answer deletes the card", [] { answerCard(false, [](auto& view, auto&) { delete view.data(); }); }},
    {"a card's answer re-sets the reply", [] { answerCard(false, [](auto&, auto& model) { resetReply(model); }); }},
    {"a card's alert clicks confirm again", [] { answerCard(true, [](auto& view, auto&) { clickConfirm(view); }); }},
    {"a card's alert deletes the card", [] { answerCard(true, [](auto& view, auto&) { delete view.data(); }); }},
    {"a card's alert re-sets the reply", [] { answerCard(true, [](auto&, auto& model) { resetReply(model); }); }},
    {"a reply's up vote deletes its bar", [] { voteOnReply(true, [](auto& bar) { delete bar.data(); }); }},
    {"a reply's down vote deletes its bar", [] { voteOnReply(false, [](auto& bar) { delete bar.data(); }); }},
    {"a reply's vote disables its bar", [] { voteOnReply(true, [](auto& bar) { bar->setEnabled(false); }); }},
    {"the feedback form's close button closes it",
     [] { closeFeedbackForm([](FeedbackFormView& view) { OffscreenApplication::click(view.closeButton()); }); }},
    {"the feedback form's suggestion closes it",
     [] {
         closeFeedbackForm([](FeedbackFormView& view) { OffscreenApplication::click(*view.suggestionViews()[0]); });
     }},
};

TEST(CallbacksOnTheirOwnView, EachViewOutlivesWhatItsCallbackDoesToIt) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        // Drains while the trace name is still in force, so a failure in work that a case left
        // queued is reported under that case.
        OffscreenApplication::drain();
    }
}

} // namespace
} // namespace RuvoComponents::OwnCallbackTests
