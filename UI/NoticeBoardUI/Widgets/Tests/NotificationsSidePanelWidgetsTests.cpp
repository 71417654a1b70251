#include <NoticeBoardUI/Common/Sources/SidePanel/Widgets/NotificationCardView.hpp>
#include <NoticeBoardUI/Common/Sources/SidePanel/Widgets/NotificationsSidePanelView.hpp>
#include <NoticeBoardUI/Common/Sources/SidePanel/Widgets/NotificationsSidePanelViewController.hpp>

#include <NoticeBoardUI/Testing/RecordingNotificationsAnalyticsTracker.hpp>

#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/Publishers/ImmediateScheduler.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCursor>
#include <QVariantAnimation>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace NoticeBoardUI;
using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Platform::ViewKit::NiblessView;
using Platform::Views::OffscreenApplication;
using PanelTracker = NoticeBoardUI::Testing::RecordingNotificationsAnalyticsTracker;

class RecordingOpener final : public NotificationLinkOpenerType {
public:
    explicit RecordingOpener(std::vector<std::string>& log) : log_(log) {}
    [[nodiscard]] bool canOpen(const URL&) const override { return true; }
    bool open(const URL& url) const override {
        log_.push_back("open " + url.absoluteString());
        return true;
    }

private:
    std::vector<std::string>& log_;
};

Notification panelNotice(const std::string& id, bool isRead = false) {
    const NotificationImageReference image{
        NotificationImageReference::ImageKind::predefined(NotificationImageInternalReference::promo)};
    DXNotification record{.id = id,
                          .title = {{{"en", "Title " + id}}, std::nullopt},
                          .message = {{{"en", "Message " + id}}, std::nullopt},
                          .timestamp = Date::now(),
                          .image = image,
                          .presentations = {NotificationPresentation::teaser}};
    Notification value{.id = id,
                       .title = "Title " + id,
                       .message = "Message " + id,
                       .timestamp = Date::now(),
                       .image = image,
                       .presentations = {NotificationPresentation::teaser},
                       .dxNotification = std::move(record)};
    value.isRead = isRead;
    return value;
}

std::shared_ptr<ImageLoader> loader() {
    return ImageLoader::create(std::make_shared<Platform::HTTP::URLSession>(), 60,
                               NotificationCardImageView::qImageDecoder());
}

void expectColor(const QColor& color, int red, int green, int blue, double alpha) {
    EXPECT_EQ(color.red(), red);
    EXPECT_EQ(color.green(), green);
    EXPECT_EQ(color.blue(), blue);
    EXPECT_NEAR(color.alphaF(), alpha, 0.003);
}

/// Runs every running animation below `roots` to its end; completions may start new ones.
void finishPanelAnimations(std::initializer_list<QObject*> roots) {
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

struct CardInWindow {
    Platform::FileKeeper::Testing::RecordingFileKeeperService files;
    std::vector<std::string> log;
    QWidget window;
    NotificationCardView* card;

    CardInWindow() : card(NiblessView::create<NotificationCardView>(loader()).release()) {
        window.resize(420, 300);
        card->setParent(&window);
        card->move(20, 20);
        card->resize(card->sizeHint());
        OffscreenApplication::show(window);
    }

    Notification withLink(const std::string& id) {
        auto n = panelNotice(id);
        n.actionButtonTitle = "Read more";
        n.action =
            NotificationAction(NotificationActionReference{{}, URL::parse("https://example.com/" + id), {}}, files,
                               std::make_shared<RecordingOpener>(log), nullptr, id, URL::fileURL("/store", true));
        n.updateHandler = [this](const Notification& changed) {
            log.push_back(std::string("update read ") + (changed.isRead ? "1" : "0") + " dismissed " +
                          (changed.isDismissed ? "1" : "0"));
        };
        return n;
    }
};

TEST(NotificationCardView, ShowsTextsOnceAndTheReadLookWhenTheFlagFlips) {
    CardInWindow fixture;
    auto& card = *fixture.card;
    card.configure(panelNotice("a"));
    EXPECT_EQ(card.titleLabel().stringValue(), "Title a");
    EXPECT_EQ(card.descriptionLabel().stringValue(), "Message a");
    EXPECT_EQ(card.timestampLabel().stringValue(), "Today");
    EXPECT_DOUBLE_EQ(card.iconView().alpha(), 1);
    expectColor(card.backgroundColors()[0], 255, 255, 255, 0.12);
    EXPECT_TRUE(card.actionButton().isHidden());

    auto renamed = panelNotice("a");
    renamed.title = "Renamed";
    card.configure(renamed);
    EXPECT_EQ(card.titleLabel().stringValue(), "Title a");

    card.configure(panelNotice("a", true));
    EXPECT_EQ(card.titleLabel().stringValue(), "Title a");
    EXPECT_DOUBLE_EQ(card.iconView().alpha(), 0.6);
    expectColor(card.backgroundColors()[0], 0, 0, 0, 0.08);

    card.configure(panelNotice("b"));
    EXPECT_EQ(card.titleLabel().stringValue(), "Title b");
    EXPECT_DOUBLE_EQ(card.iconView().alpha(), 1);
    card.showAsRead();
    EXPECT_DOUBLE_EQ(card.iconView().alpha(), 0.6);
    expectColor(card.gradientBorder().colors().front(), 255, 255, 255, 0.08);
}

TEST(NotificationCardView, TheActionButtonFollowsTheKindAndTheModalStatus) {
    CardInWindow fixture;
    auto& card = *fixture.card;
    card.configure(fixture.withLink("a"));
    EXPECT_FALSE(card.actionButton().isHidden());
    EXPECT_EQ(card.actionButton().title(), "Read more");
    EXPECT_TRUE(card.actionButton().image().has_value());

    auto modal = panelNotice("m");
    modal.actionButtonTitle = "Watch";
    modal.action = NotificationAction(
        NotificationActionReference{{}, std::nullopt, URL::parse("https://example.com/m.zip")}, fixture.files,
        std::make_shared<RecordingOpener>(fixture.log), nullptr, "m", URL::fileURL("/store", true));
    Platform::Publishers::CurrentValueSubject<ModalPayload> status(ModalPayload{NotificationModalStatus::idle(), {}});
    modal.modalStatusPublisher = status.eraseToAnyPublisher();
    card.configure(modal);
    EXPECT_FALSE(card.actionButton().image().has_value());
    EXPECT_TRUE(card.actionButton().isBusy());
    EXPECT_TRUE(card.actionButton().isEnabled());
    status.send(ModalPayload{NotificationModalStatus::failed(), {}});
    EXPECT_FALSE(card.actionButton().isBusy());
    EXPECT_FALSE(card.actionButton().isEnabled());
    status.send(ModalPayload{NotificationModalStatus::loading(), {}});
    EXPECT_TRUE(card.actionButton().isBusy());
    EXPECT_TRUE(card.actionButton().isEnabled());

    card.configure(panelNotice("n"));
    EXPECT_TRUE(card.actionButton().isHidden());
}

TEST(NotificationCardView, ActionMarksReadBeforeTellingThePanelAndDismissalTellsThePanelFirst) {
    CardInWindow fixture;
    auto& card = *fixture.card;
    card.configure(fixture.withLink("a"));
    card.onActionPerformed = [&fixture] { fixture.log.emplace_back("performed"); };
    card.onDismissed = [&fixture] { fixture.log.emplace_back("dismissed"); };
    card.actionButton().performClick();
    EXPECT_EQ(fixture.log,
              (std::vector<std::string>{"open https://example.com/a", "update read 1 dismissed 0", "performed"}));
    fixture.log.clear();
    card.closeButtonView().onTap();
    EXPECT_EQ(fixture.log, (std::vector<std::string>{"dismissed", "update read 1 dismissed 1"}));
}

TEST(NotificationCardView, HoverReachesOntoTheOverhangingCloseButtonAndEndsWhenHidden) {
    CardInWindow fixture;
    auto& card = *fixture.card;
    card.configure(panelNotice("a"));
    EXPECT_DOUBLE_EQ(card.closeButtonView().opacity(), 0);

    OffscreenApplication::hoverEnter(card, card.cardFrame().center());
    EXPECT_TRUE(card.isHovered());
    finishPanelAnimations({&card.animationDriver()});
    EXPECT_DOUBLE_EQ(card.closeButtonView().opacity(), 1);
    expectColor(card.backgroundColors()[0], 255, 255, 255, 0.18);

    // Onto the part of the close button that stands left of and above the card.
    const QRect close = card.closeButtonView().geometry();
    ASSERT_LT(close.left(), card.cardFrame().left());
    QCursor::setPos(card.mapToGlobal(close.topLeft() + QPoint(2, 2)));
    OffscreenApplication::hoverLeave(card);
    EXPECT_TRUE(card.isHovered());

    QCursor::setPos(card.mapToGlobal(QPoint(-40, 200)));
    OffscreenApplication::hoverLeave(card);
    EXPECT_FALSE(card.isHovered());
    finishPanelAnimations({&card.animationDriver()});
    EXPECT_DOUBLE_EQ(card.closeButtonView().opacity(), 0);

    OffscreenApplication::hoverEnter(card, card.cardFrame().center());
    card.hide();
    EXPECT_FALSE(card.isHovered());
    // At once, without a fade.
    EXPECT_DOUBLE_EQ(card.closeButtonView().opacity(), 0);
}

TEST(NotificationCardView, CarriesItsAccessibilityIdentifiers) {
    CardInWindow fixture;
    for (const char* identifier : {"NotificationCenter.cardView", "NotificationCenter.cardActionButton",
                                   "NotificationCenter.cardTimestampLabel", "NotificationCenter.cardImageView",
                                   "NotificationCenter.cardTitleLabel", "NotificationCenter.cardDescriptionLabel"}) {
        EXPECT_NE(OffscreenApplication::findByIdentifier(fixture.window, identifier), nullptr) << identifier;
    }
}

struct PanelInWindow {
    Platform::FileKeeper::Testing::RecordingFileKeeperService files;
    std::vector<std::string> log;
    std::shared_ptr<PanelTracker> tracker = std::make_shared<PanelTracker>();
    Platform::Publishers::PassthroughSubject<std::vector<Notification>> lists;
    QWidget window;
    QWidget* ignored;
    std::unique_ptr<NotificationsSidePanelViewController> controller;

    PanelInWindow() : ignored(new QWidget(&window)) {
        window.resize(1000, 800);
        ignored->setGeometry(10, 10, 40, 40);
        controller = std::make_unique<NotificationsSidePanelViewController>(
            lists.eraseToAnyPublisher(), tracker, loader(), Platform::Publishers::ImmediateScheduler::shared());
        controller->ignoredViewsProvider = [this] { return std::vector<QWidget*>{ignored}; };
        controller->takeView().release()->setParent(&window);
        OffscreenApplication::show(window);
    }

    NotificationsSidePanelView& panel() { return controller->sidePanelView(); }
    void finish() { finishPanelAnimations({&controller->animationDriver(), &panel().animationDriver()}); }
    [[nodiscard]] std::vector<std::string> section(QVBoxLayout& layout) const {
        std::vector<std::string> ids;
        for (int i = 0; i < layout.count(); ++i) {
            ids.push_back(static_cast<NotificationCardView*>(layout.itemAt(i)->widget())->currentNotification()->id);
        }
        return ids;
    }
    void open() {
        controller->togglePanelVisibility();
        finish();
    }
};

TEST(NotificationsSidePanelView, StartsWithOnlyItsTitleAndShowsTheEmptyViewForAnEmptyList) {
    PanelInWindow fixture;
    auto& panel = fixture.panel();
    EXPECT_TRUE(fixture.controller->view().isHidden());
    for (QWidget* view : std::initializer_list<QWidget*>{&panel.unreadSectionView(), &panel.readSectionView(),
                                                         &panel.readSectionTitle(), &panel.readSectionEmptyView(),
                                                         &panel.completelyEmptyView()}) {
        EXPECT_TRUE(view->isHidden()) << view->objectName().toStdString();
    }
    EXPECT_EQ(panel.title().stringValue(), "Notifications");

    fixture.lists.send(std::vector<Notification>{});
    fixture.open();
    EXPECT_FALSE(panel.completelyEmptyView().isHidden());
    EXPECT_TRUE(panel.unreadSectionView().isHidden());
    EXPECT_EQ(panel.height(), 296);
    EXPECT_EQ(panel.scrollView().fadeoutMap(), NotificationsSidePanelView::noFadeoutMap());

    fixture.lists.send({panelNotice("a")});
    fixture.finish();
    EXPECT_EQ(panel.height(), 800 - 56 - 12);
    EXPECT_EQ(fixture.controller->view().geometry(), QRect(0, 56, 1000, 800 - 56));
    EXPECT_EQ(panel.geometry().right() + 1, 1000 - 12);
    EXPECT_EQ(panel.scrollView().fadeoutMap(), NotificationsSidePanelView::edgeFadeoutMap());
}

TEST(NotificationsSidePanelView, AllReadAndMixedListsPlaceTheReadHeadingOnTheirAnchor) {
    PanelInWindow fixture;
    auto& panel = fixture.panel();
    fixture.lists.send({panelNotice("a", true), panelNotice("b", true)});
    fixture.open();
    EXPECT_TRUE(panel.unreadSectionView().isHidden());
    EXPECT_FALSE(panel.readSectionEmptyView().isHidden());
    EXPECT_EQ(panel.readSectionTitle().geometry().top(), panel.readSectionEmptyView().geometry().bottom() + 1 + 8);
    EXPECT_EQ(fixture.section(panel.readSection()), (std::vector<std::string>{"a", "b"}));

    fixture.lists.send({panelNotice("c"), panelNotice("a", true), panelNotice("b")});
    fixture.finish();
    EXPECT_TRUE(panel.readSectionEmptyView().isHidden());
    EXPECT_EQ(fixture.section(panel.unreadSection()), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(fixture.section(panel.readSection()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(panel.readSectionTitle().geometry().top(), panel.unreadSectionView().geometry().bottom() + 1 + 8);
    EXPECT_EQ(panel.content().height(),
              panel.readSectionView().geometry().bottom() + 1 + NotificationsSidePanelView::scrollInset);

    // Already shown: no fade starts.
    panel.updateSectionVisibility(true, true);
    for (auto* animation : panel.animationDriver().findChildren<QVariantAnimation*>()) {
        EXPECT_NE(animation->state(), QAbstractAnimation::Running);
    }
}

TEST(NotificationsSidePanelView, TheCardOfAnActionFadesToTheTopOfTheReadSection) {
    PanelInWindow fixture;
    auto& panel = fixture.panel();
    fixture.lists.send({panelNotice("a"), panelNotice("b"), panelNotice("r", true)});
    fixture.open();
    auto* card = static_cast<NotificationCardView*>(panel.unreadSection().itemAt(1)->widget());
    card->actionButton().show();
    card->onActionPerformed();
    EXPECT_TRUE(card->isBeingAnimated);
    auto* fadeOut = panel.animationDriver().findChildren<QVariantAnimation*>().back();
    EXPECT_EQ(fadeOut->duration(), 200);
    fadeOut->setCurrentTime(fadeOut->totalDuration());
    EXPECT_EQ(fixture.section(panel.readSection()), (std::vector<std::string>{"b", "r"}));
    EXPECT_TRUE(card->isBeingAnimated);
    EXPECT_DOUBLE_EQ(card->alpha(), 0);
    fixture.finish();
    EXPECT_FALSE(card->isBeingAnimated);
    EXPECT_DOUBLE_EQ(card->alpha(), 1);
    EXPECT_EQ(fixture.tracker->calls.back().position, 2);

    // Not in the unread section: only its alpha is reset.
    bool completed = false;
    card->setAlpha(0.3);
    panel.moveCardToReadSection(*card, [&completed] { completed = true; });
    EXPECT_DOUBLE_EQ(card->alpha(), 1);
    EXPECT_FALSE(completed);
    auto loose = NiblessView::create<NotificationCardView>(nullptr);
    panel.removeCard(*loose, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
}

TEST(NotificationsSidePanelViewController, OutsideClicksCloseOnlyInThePanelsWindowOutsideIgnoredViews) {
    PanelInWindow fixture;
    fixture.lists.send({panelNotice("a")});
    fixture.open();
    ASSERT_TRUE(fixture.controller->isSidePanelOpen());
    EXPECT_TRUE(fixture.controller->isOutsideClickMonitorInstalled());

    OffscreenApplication::click(fixture.panel(), QPoint(100, 100));
    EXPECT_TRUE(fixture.controller->isSidePanelOpen());
    OffscreenApplication::click(*fixture.ignored);
    EXPECT_TRUE(fixture.controller->isSidePanelOpen());
    QWidget other;
    other.resize(200, 200);
    OffscreenApplication::show(other);
    OffscreenApplication::click(other);
    EXPECT_TRUE(fixture.controller->isSidePanelOpen());
    OffscreenApplication::click(fixture.window, QPoint(300, 400));
    EXPECT_FALSE(fixture.controller->isSidePanelOpen());
    EXPECT_FALSE(fixture.controller->isOutsideClickMonitorInstalled());
    fixture.finish();
    EXPECT_TRUE(fixture.controller->view().isHidden());
    const auto opens =
        std::ranges::count(fixture.tracker->calls, PanelTracker::Operation::trackOpen, &PanelTracker::Call::operation);
    EXPECT_EQ(opens, 1);
}

TEST(NotificationsSidePanelViewController, ClosingThenAtOnceReopeningLeavesThePanelShown) {
    PanelInWindow fixture;
    fixture.lists.send({panelNotice("a")});
    fixture.open();
    EXPECT_DOUBLE_EQ(fixture.controller->panelTranslation(), 0);
    fixture.controller->togglePanelVisibility();
    fixture.controller->togglePanelVisibility();
    fixture.finish();
    EXPECT_TRUE(fixture.controller->isSidePanelOpen());
    EXPECT_FALSE(fixture.controller->view().isHidden());
    EXPECT_DOUBLE_EQ(fixture.controller->panelTranslation(), 0);

    fixture.controller->togglePanelVisibility();
    fixture.finish();
    EXPECT_TRUE(fixture.controller->view().isHidden());
    EXPECT_DOUBLE_EQ(fixture.controller->panelTranslation(), 364 + 12 + 4);
}

TEST(NotificationsSidePanelView, CarriesItsAccessibilityIdentifiers) {
    PanelInWindow fixture;
    for (const char* identifier :
         {"NotificationCenter", "NotificationCenter.unreadSection", "NotificationCenter.readSection",
          "NotificationCenter.allReadView", "NotificationCenter.emptyView"}) {
        EXPECT_NE(OffscreenApplication::findByIdentifier(fixture.window, identifier), nullptr) << identifier;
    }
}

} // namespace
