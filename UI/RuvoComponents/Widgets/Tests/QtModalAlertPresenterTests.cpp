/*
 * Opens real QMessageBox alerts through the presenter and checks which answer each way of closing
 * one gives back. present() returns only when the alert has closed, so a test queues its clicks,
 * keys or deletion with whenOpen first, and the queued step runs inside the alert's own event
 * loop. The last test goes the other way: a presenter is installed, yet a view model that has its
 * own confirm handler must ask that handler and leave the screen without a modal widget.
 */
#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>
#include <RuvoComponents/Cards/Widgets/QtModalAlertPresenter.hpp>

#include "../../Tests/TranscriptFixtures.hpp"
#include "CardFixtures.hpp"

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace RuvoComponents {
namespace {

using Testing::Card;

/// Once the alert is open, hands it to `act`.
void whenOpen(std::function<void(QMessageBox&)> act) {
    // A zero timer fires on the next turn of the event loop. Queued just before present(), that
    // turn belongs to the loop the alert runs, so the box is already the active modal widget.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(*box);
    });
}

QAbstractButton* buttonTitled(QMessageBox& box, const QString& title) {
    for (auto* button : box.buttons()) {
        if (button->text() == title) {
            return button;
        }
    }
    return nullptr;
}

const Card::Alert alert{"Remove 3 apps?", "They go to the Trash.", "Remove", "Keep", {}};

TEST(QtModalAlertPresenter, OnlyTheConfirmButtonAgrees) {
    QtModalAlertPresenter presenter;
    std::vector<bool> answers;
    for (const char* title : {"Keep", "Remove"}) {
        whenOpen([title](QMessageBox& box) {
            EXPECT_EQ(box.icon(), QMessageBox::Warning);
            EXPECT_EQ(box.text(), "Remove 3 apps?");
            EXPECT_EQ(box.informativeText(), "They go to the Trash.");
            ASSERT_EQ(box.buttons().size(), 2);
            EXPECT_EQ(box.buttonRole(buttonTitled(box, "Keep")), QMessageBox::RejectRole);
            EXPECT_EQ(box.buttonRole(buttonTitled(box, "Remove")), QMessageBox::DestructiveRole);
            QTest::mouseClick(buttonTitled(box, title), Qt::LeftButton);
        });
        // "Keep" runs first and "Remove" second, which is why the collected answers read false,
        // then true.
        answers.push_back(presenter.present(alert));
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));

    // Escape triggers the button with the reject role, so it must answer as a click on "No" does.
    whenOpen([](QMessageBox& box) {
        EXPECT_TRUE(box.informativeText().isEmpty());
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_FALSE(presenter.present({"Sure?", "", "Yes", "No", {}}));
}

TEST(QtModalAlertPresenter, AnAlertWhoseParentIsDeletedWhileItRunsAnswersCancel) {
    auto* parent = new QWidget;
    parent->show();
    QtModalAlertPresenter presenter(parent);
    // The parent is on the heap so that it can be deleted here, in the middle of present(), taking
    // the open alert with it.
    whenOpen([parent](QMessageBox&) { delete parent; });
    EXPECT_FALSE(presenter.present(alert));
}

TEST(QtModalAlertPresenter, AViewModelWithItsOwnConfirmAlertOpensNothing) {
    installModalAlertPresenter(std::make_shared<QtModalAlertPresenter>());
    auto card = Testing::confirmationCard(Card::Kind::cleanup);
    // Rebuilt under the same identifier to carry the alert, which is what makes confirm() ask
    // first.
    card = Card(card.identifier(), "1 GB", "", Card::State::pending(), {}, {}, true, std::nullopt, std::nullopt, 0,
                Card::Kind::cleanup, true, std::nullopt, {}, {alert});
    const auto model = ConfirmationCardViewModel::make(ChatUIMessage::confirmationCardMessage(Testing::turnA(), card));
    int asked = 0;
    model->confirmAlert = [&](const Card::Alert&) {
        ++asked;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return true;
    };
    bool confirmed = false;
    model->onAnswer = [&](const auto&, bool answer) { confirmed = answer; };
    model->confirm();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(confirmed);
    // The installed presenter is shared beyond this test, so it is taken out again at the end.
    installModalAlertPresenter(nullptr);
}

} // namespace
} // namespace RuvoComponents
