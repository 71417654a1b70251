#include <NoticeBoardUI/Common/Sources/DebugConsole/NotificationsDebugController.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/ShowNotificationsDebugMenu.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/AutoModalSection.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/ModalOverrideTab.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/NotificationsDebugView.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/NotificationsDebugWindow.hpp>
#include <NoticeBoardUI/Common/Sources/Header/Widgets/NotificationsHeaderViewController.hpp>
#include <NoticeBoardUI/Common/Sources/SidePanel/Widgets/NotificationsSidePanelViewController.hpp>

#include <NoticeBoardUI/Testing/DebugConsoleHarness.hpp>
#include <NoticeBoardUI/Testing/RecordingNotificationsAnalyticsTracker.hpp>

#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>
#include <Platform/Publishers/ImmediateScheduler.hpp>
#include <Platform/Publishers/NotificationCenter.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVariantAnimation>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace NoticeBoardUI::OwnCallbackTests {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Platform::Views::OffscreenApplication;

/// Opens every link by running `onOpen`, as a host whose opener changes the list does.
class ActingOpener final : public NotificationLinkOpenerType {
public:
    [[nodiscard]] bool canOpen(const URL&) const override { return true; }
    bool open(const URL&) const override {
        if (onOpen) {
            onOpen();
        }
        return true;
    }
    std::function<void()> onOpen;
};

Notification cardNotice(const std::string& id) {
    const NotificationImageReference image{
        NotificationImageReference::ImageKind::predefined(NotificationImageInternalReference::promo)};
    DXNotification record{.id = id,
                          .title = {{{"en", "Title " + id}}, std::nullopt},
                          .message = {{{"en", "Message " + id}}, std::nullopt},
                          .timestamp = Date::now(),
                          .image = image,
                          .presentations = {NotificationPresentation::teaser}};
    return Notification{.id = id,
                        .title = "Title " + id,
                        .message = "Message " + id,
                        .timestamp = Date::now(),
                        .image = image,
                        .presentations = {NotificationPresentation::teaser},
                        .dxNotification = std::move(record)};
}

/// Runs every running animation below `roots` to its end; completions may start new ones.
void finishAll(std::initializer_list<QObject*> roots) {
    for (int round = 0; round < 10; ++round) {
        bool any = false;
        for (QObject* root : roots) {
            for (auto* animation : root->findChildren<QVariantAnimation*>()) {
                if (animation->state() == QAbstractAnimation::Running) {
                    any = true;
                    animation->setCurrentTime(animation->totalDuration());
                }
            }
        }
        if (!any) {
            return;
        }
    }
}

/// The side panel and the header in a host's window, their views taken out of their controllers.
struct CentreInWindow {
    Platform::FileKeeper::Testing::RecordingFileKeeperService files;
    std::shared_ptr<ActingOpener> opener = std::make_shared<ActingOpener>();
    Platform::Publishers::PassthroughSubject<std::vector<Notification>> lists;
    Platform::Publishers::PassthroughSubject<bool> panelVisible;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::unique_ptr<NotificationsSidePanelViewController> panel;
    std::unique_ptr<NotificationsHeaderViewController> header;
    /// The host's bell action: runs `bellAction`, then reads its own capture.
    std::function<void()> bellAction;
    std::vector<std::string> bellTags;

    CentreInWindow() {
        window->resize(1000, 800);
        const auto tracker = std::make_shared<Testing::RecordingNotificationsAnalyticsTracker>();
        const auto loader = ImageLoader::create(std::make_shared<Platform::HTTP::URLSession>(), 60,
                                                NotificationCardImageView::qImageDecoder());
        panel = std::make_unique<NotificationsSidePanelViewController>(
            lists.eraseToAnyPublisher(), tracker, loader, Platform::Publishers::ImmediateScheduler::shared());
        header = std::make_unique<NotificationsHeaderViewController>(
            lists.eraseToAnyPublisher(), panelVisible.eraseToAnyPublisher(), tracker,
            [this, tag = std::string(64, 'b')] {
                if (bellAction) {
                    bellAction();
                }
                bellTags.push_back(tag);
            },
            nullptr, Platform::Publishers::ImmediateScheduler::shared());
        panel->takeView().release()->setParent(window.get());
        auto* headerView = header->takeView().release();
        headerView->setParent(window.get());
        headerView->setGeometry(1000 - 406, 0, 406, 306);
        OffscreenApplication::show(*window);
    }

    [[nodiscard]] Notification linked(const std::string& id) const {
        auto notification = cardNotice(id);
        notification.actionButtonTitle = "Read more";
        notification.action =
            NotificationAction(NotificationActionReference{{}, URL::parse("https://example.com/" + id), {}}, files,
                               opener, nullptr, id, URL::fileURL("/store", true));
        return notification;
    }
    [[nodiscard]] NotificationCardView* firstCard() {
        auto& section = panel->sidePanelView().unreadSection();
        return section.count() == 0 ? nullptr : static_cast<NotificationCardView*>(section.itemAt(0)->widget());
    }
    void openPanel(std::vector<Notification> list) {
        lists.send(std::move(list));
        panel->togglePanelVisibility();
        finishPanel();
    }
    void finishPanel() { finishAll({&panel->animationDriver(), &panel->sidePanelView().animationDriver()}); }
};

// Each case does, from inside one of the centre's callbacks or while its views run, what a host may: publish a list
// without the card that is acting, drop a controller whose view stays, close or delete the window. Run under the
// sanitizers, a case that touches a freed view or controller fails.
TEST(NoticeBoardOwnCallbacks, EachCaseLeavesTheViewsUsable) {
    const struct {
        const char* name;
        std::function<void(CentreInWindow&)> run;
    } cases[] = {
        {"a card's action whose opener publishes a list without that card",
         [](CentreInWindow& c) {
             c.openPanel({c.linked("a"), cardNotice("b")});
             const QPointer<NotificationCardView> card = c.firstCard();
             ASSERT_NE(card, nullptr);
             c.opener->onOpen = [&c] { c.lists.send({cardNotice("b")}); };
             OffscreenApplication::click(card->actionButton());
             EXPECT_TRUE(card.isNull() || card->isHidden());
             OffscreenApplication::drain();
             EXPECT_TRUE(card.isNull()) << "deleted once its click is over";
             ASSERT_NE(c.firstCard(), nullptr);
             EXPECT_EQ(c.firstCard()->currentNotification()->id, "b");
         }},
        {"a card dismissed from its own close button, the store publishing a list without it",
         [](CentreInWindow& c) {
             auto dismissed = cardNotice("a");
             dismissed.updateHandler = [&c](const Notification& changed) {
                 if (changed.isDismissed) {
                     c.lists.send({cardNotice("b")});
                 }
             };
             c.openPanel({dismissed, cardNotice("b")});
             const QPointer<NotificationCardView> card = c.firstCard();
             ASSERT_NE(card, nullptr);
             card->closeButtonView().setOpacity(1);
             card->closeButtonView().button().click();
             c.finishPanel();
             OffscreenApplication::drain();
             EXPECT_TRUE(card.isNull());
             EXPECT_EQ(c.firstCard()->currentNotification()->id, "b");
         }},
        {"the side panel's controller dropped, its view staying in the resized window",
         [](CentreInWindow& c) {
             c.openPanel({cardNotice("a")});
             c.panel.reset();
             c.window->resize(900, 700);
             c.window->hide();
             OffscreenApplication::show(*c.window);
         }},
        {"the side panel closed while it slides in",
         [](CentreInWindow& c) {
             c.lists.send({cardNotice("a")});
             c.panel->togglePanelVisibility();
             c.panel->togglePanelVisibility();
             c.finishPanel();
             EXPECT_FALSE(c.panel->isSidePanelOpen());
             EXPECT_TRUE(c.panel->view().isHidden());
         }},
        {"the window destroyed while the side panel slides out",
         [](CentreInWindow& c) {
             c.openPanel({cardNotice("a")});
             c.panel->togglePanelVisibility();
             c.window.reset();
             finishAll({&c.panel->animationDriver()});
             EXPECT_FALSE(c.panel->isViewLoaded());
         }},
        {"the header's controller dropped, its views staying in the window that resizes, hides and shows",
         [](CentreInWindow& c) {
             c.lists.send({cardNotice("a")});
             auto& teaser = c.header->teaserView();
             auto& root = c.header->view();
             c.header.reset();
             root.resize(400, 300);
             teaser.setState(TeaserState::expanded);
             finishAll({&teaser.animationDriver()});
             c.window->hide();
             OffscreenApplication::show(*c.window);
         }},
        {"the bell's action dropping the header's controller",
         [](CentreInWindow& c) {
             auto& bell = c.header->bellButtonView();
             auto& root = c.header->view();
             c.bellAction = [&c] { c.header.reset(); };
             OffscreenApplication::click(bell.button());
             EXPECT_EQ(c.header, nullptr);
             EXPECT_EQ(c.bellTags.size(), 1U);
             root.resize(406, 300);
         }},
        {"the header going with the panel open, the bell's action it runs dropping the header's controller",
         [](CentreInWindow& c) {
             c.panelVisible.send(true);
             c.bellAction = [&c] { c.header.reset(); };
             c.header->viewWillDisappear();
             EXPECT_EQ(c.header, nullptr);
             EXPECT_EQ(c.bellTags, std::vector<std::string>{std::string(64, 'b')});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CentreInWindow centre;
        c.run(centre);
        OffscreenApplication::drain();
    }
}

// The debug console's window: "Present Now" whose centre closes the window, and a close with a refresh still queued;
// the window opens again on the next command.
TEST(NoticeBoardOwnCallbacks, TheDebugConsoleWindowClosedFromItsOwnActionsOpensAgain) {
    for (const bool fromPresentNow : {true, false}) {
        SCOPED_TRACE(fromPresentNow ? "Present Now" : "queued refresh");
        Testing::DebugConsoleHarness harness;
        auto center = Platform::Publishers::NotificationCenter::make();
        auto controller =
            NotificationsDebugController::make(harness.make(), NotificationsDebugWindow::make, center.get());
        controller->observeShowDebugMenuCommand();
        center->post(showNotificationsDebugMenu());
        OffscreenApplication::drain();
        auto* window = dynamic_cast<NotificationsDebugWindow*>(controller->windowController());
        ASSERT_NE(window, nullptr);

        auto candidate = Testing::debugNotification("c", "Candidate", "M");
        candidate.autoModal = true;
        harness.core->candidateID = "c";
        harness.core->eligibilities = {{"c", AutoModalEligibility::eligible}};
        harness.core->publish({candidate});
        OffscreenApplication::drain();
        if (fromPresentNow) {
            harness.core->onPresentIgnoringGate = [window] { window->close(); };
            auto& view = window->rootView();
            view.tabs().setCurrentWidget(&view.modalTab());
            OffscreenApplication::drain();
            auto& button = view.modalTab().autoModalSection().presentNowButton();
            ASSERT_TRUE(button.isEnabled());
            OffscreenApplication::click(button);
            EXPECT_EQ(harness.core->ignoringGateRequests(), 1);
        } else {
            harness.core->publish({});
            window->close();
        }
        OffscreenApplication::drain();
        EXPECT_FALSE(window->isVisible());

        center->post(showNotificationsDebugMenu());
        OffscreenApplication::drain();
        EXPECT_EQ(controller->windowController(), window);
        EXPECT_TRUE(window->isVisible());
    }
}

} // namespace
} // namespace NoticeBoardUI::OwnCallbackTests
