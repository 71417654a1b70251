#include <InboxSweepModule/Common/Sources/Flow/InboxSweepModuleConfig.hpp>
#include <InboxSweepModule/Common/Sources/UI/Widgets/ScanErrorModalViewController.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace InboxSweepModule;
using Platform::Views::OffscreenApplication;
using ModalStrings = InboxSweepModuleStrings;

QString qt(ModalStrings::Plain text) {
    return QString::fromStdString(ModalStrings::text(text));
}

struct ModalFixture {
    // First, so that it outlives the presenter, which answers for a modal still shown when it goes.
    std::vector<ScanErrorChoice> choices;

    ModalFixture() {
        window.resize(900, 700);
        OffscreenApplication::show(window);
    }
    ~ModalFixture() { OffscreenApplication::drain(); }

    void present(ScanErrorState failure) {
        presentScanErrorModal(failure, presenter, [this](ScanErrorChoice choice) { choices.push_back(choice); });
        OffscreenApplication::drain();
    }
    [[nodiscard]] ScanErrorModalView* modal() const {
        return dynamic_cast<ScanErrorModalView*>(window.findChild<QWidget*>("EmailCleanupScanError.modal"));
    }

    QWidget window;
    std::shared_ptr<Platform::ViewKit::ModalPresenter> presenter =
        std::make_shared<Platform::ViewKit::ModalPresenter>(window);
};

TEST(ScanErrorModal, ShowsTheTextsAndIdentifiersOfTheFailure) {
    using Surface = ScanErrorState::Surface;
    struct Case {
        ScanErrorState failure;
        ModalStrings::Plain title, message, primary;
        const char* primaryIdentifier;
    };
    for (const auto& c : std::vector<Case>{
             {{2, 40, true, Surface::scanScreen},
              ModalStrings::emailCleanupScanErrorFirstTitle,
              ModalStrings::emailCleanupScanErrorFirstMessage,
              ModalStrings::emailCleanupScanErrorRetry,
              "EmailCleanupScanError.retryButton"},
             {{2, 40, false, Surface::dataManager},
              ModalStrings::emailCleanupScanErrorFinalTitle,
              ModalStrings::emailCleanupScanErrorFinalManagerMessage,
              ModalStrings::emailCleanupScanErrorClose,
              "EmailCleanupScanError.closeButton"},
             {{2, 40, false, Surface::scanScreen},
              ModalStrings::emailCleanupScanErrorFinalTitle,
              ModalStrings::emailCleanupScanErrorFinalScanMessage,
              ModalStrings::emailCleanupScanErrorClose,
              "EmailCleanupScanError.closeButton"},
         }) {
        ModalFixture f;
        f.present(c.failure);
        auto* view = f.modal();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->size(), QSize(548, 380));
        EXPECT_EQ(view->objectName(), "EmailCleanupScanError.modal");
        EXPECT_EQ(view->iconImageView->objectName(), "EmailCleanupScanError.icon");
        EXPECT_EQ(view->iconImageView->geometry(), QRect(274 + 8 - 66, 52, 132, 116));
        EXPECT_EQ(view->titleLabel->objectName(), "EmailCleanupScanError.titleLabel");
        EXPECT_EQ(view->titleLabel->stringValue(), qt(c.title));
        EXPECT_EQ(view->titleLabel->geometry().topLeft(), QPoint(32, 188));
        EXPECT_EQ(view->titleLabel->width(), 548 - 64);
        EXPECT_EQ(view->messageLabel->objectName(), "EmailCleanupScanError.messageLabel");
        EXPECT_EQ(view->messageLabel->stringValue(), qt(c.message));
        EXPECT_EQ(view->messageLabel->y(), view->titleLabel->geometry().bottom() + 1 + 12);
        EXPECT_EQ(view->primaryButton->objectName(), c.primaryIdentifier);
        EXPECT_EQ(view->primaryButton->title(), qt(c.primary));
        EXPECT_EQ(view->primaryButton->accessibleName(), qt(c.primary));
        EXPECT_EQ(view->primaryButton->geometry().right() + 1, 548 - 16);
        EXPECT_EQ(view->primaryButton->geometry().bottom() + 1, 380 - 16);
        EXPECT_EQ(view->reportButton->objectName(), "EmailCleanupScanError.reportIssueButton");
        EXPECT_EQ(view->reportButton->title(), qt(ModalStrings::emailCleanupScanErrorReport));
        EXPECT_EQ(view->reportButton->geometry().right() + 1 + 12, view->primaryButton->x());
        EXPECT_EQ(view->reportButton->geometry().center().y(), view->primaryButton->geometry().center().y());
        EXPECT_TRUE(f.choices.empty());
    }
}

TEST(ScanErrorModal, APressAnswersOnceAndTheDismissalThatFollowsAddsNothing) {
    struct Case {
        bool canRetry;
        bool report;
        ScanErrorChoice choice;
    };
    for (const auto& c : std::vector<Case>{{true, false, ScanErrorChoice::tryAgain},
                                           {false, false, ScanErrorChoice::dismissed},
                                           {true, true, ScanErrorChoice::reportIssue}}) {
        ModalFixture f;
        f.present(ScanErrorState{1, 2, c.canRetry});
        auto* view = f.modal();
        ASSERT_NE(view, nullptr);
        (c.report ? view->reportButton : view->primaryButton)->performClick();
        OffscreenApplication::drain();
        EXPECT_EQ(f.choices, std::vector<ScanErrorChoice>{c.choice});
        EXPECT_EQ(f.presenter->presented(), nullptr) << "the answer dismisses the modal";
    }
}

TEST(ScanErrorModal, TheContainersCloseButtonAnswersDismissedOnce) {
    ModalFixture f;
    f.present(ScanErrorState{1, 2, true});
    QPushButton* close = nullptr;
    for (auto* button : f.window.findChildren<QPushButton*>()) {
        if (button->accessibleName() == "Close") {
            close = button;
        }
    }
    ASSERT_NE(close, nullptr) << "the light close button";
    close->click();
    OffscreenApplication::drain();
    EXPECT_EQ(f.choices, std::vector<ScanErrorChoice>{ScanErrorChoice::dismissed});
    EXPECT_EQ(f.presenter->presented(), nullptr);
}

TEST(ScanErrorModal, MinimisingTheWindowAnswersNothingAndTheModalAwaitsItsAnswer) {
    ModalFixture f;
    f.present(ScanErrorState{1, 2, true});
    ASSERT_NE(f.modal(), nullptr);
    f.window.setWindowState(Qt::WindowMinimized);
    OffscreenApplication::drain();
    EXPECT_TRUE(f.choices.empty());
    f.window.setWindowState(Qt::WindowNoState);
    OffscreenApplication::drain();
    ASSERT_NE(f.modal(), nullptr) << "still there after the restore";
    EXPECT_TRUE(f.modal()->isVisible());
    EXPECT_NE(f.presenter->presented(), nullptr);
    f.modal()->primaryButton->performClick();
    OffscreenApplication::drain();
    EXPECT_EQ(f.choices, std::vector<ScanErrorChoice>{ScanErrorChoice::tryAgain});
}

TEST(ScanErrorModal, WithoutAPresenterTheAnswerIsDismissedAtOnce) {
    std::optional<ScanErrorChoice> choice;
    presentScanErrorModal(ScanErrorState{1, 2, true}, nullptr, [&](ScanErrorChoice c) { choice = c; });
    EXPECT_EQ(choice, ScanErrorChoice::dismissed);
}

TEST(ScanErrorModal, TheConfigurationsPresenterShowsTheModalOnceTheWidgetsAreLoaded) {
    ModalFixture f;
    InboxSweepModuleConfig config(
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, [&f] { return f.presenter; }, nullptr,
        nullptr, InboxSweepModuleDomain::ExcludedSenderDomains(std::unordered_set<std::string>{}));
    std::vector<ScanErrorChoice> choices;
    config.presentScanError(ScanErrorState{1, 2, true}, [&](ScanErrorChoice c) { choices.push_back(c); });
    OffscreenApplication::drain();
    ASSERT_NE(f.modal(), nullptr);
    f.modal()->primaryButton->performClick();
    OffscreenApplication::drain();
    EXPECT_EQ(choices, std::vector<ScanErrorChoice>{ScanErrorChoice::tryAgain});
}

} // namespace
