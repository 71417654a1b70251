/*
 * Checks the debug window, its root view and its Live and Mock Server tabs, along with the
 * symbols, fonts and badges they draw with. A test changes the model, publishes through the
 * harness's core or clicks a control, drains the event queue, and then reads labels, colours and
 * geometry from the live widgets. Status messages fade, so tests that measure the settled layout
 * first run the fades to their end. The window test goes further out: it posts the menu command to
 * a notification center of its own and follows one window through opening, closing and opening
 * again.
 */
#include <NoticeBoardUI/Common/Sources/DebugConsole/NotificationsDebugController.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/ShowNotificationsDebugMenu.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/DebugStyle.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/LiveTab.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/NotificationRow.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/NotificationsDebugView.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/NotificationsDebugWindow.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/PlaceholderTab.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/StatusBadge.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/StatusBar.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/Toolbar.hpp>

#include <NoticeBoardUI/Testing/DebugConsoleHarness.hpp>

#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>

#include <Platform/Publishers/NotificationCenter.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVariantAnimation>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace NoticeBoardUI;
using Platform::Views::OffscreenApplication;
using Testing::debugNotification;

std::string labelText(const QLabel& label) {
    return label.text().toStdString();
}

// Asks the palette for the role the widget draws its text with, so a caption that switches roles
// and one whose palette is changed are read the same way.
QColor widgetTextColor(const QWidget& widget) {
    return widget.palette().color(widget.foregroundRole());
}

// Jumps a running fade to its end instead of waiting for the clock. The loop goes on until the bar
// reports no fade, so one that starts as another ends is finished too. The drain then lets the
// layout take up the result.
void finish(StatusBar& bar) {
    while (auto* fade = bar.runningFade()) {
        fade->setCurrentTime(fade->totalDuration());
    }
    OffscreenApplication::drain();
}

/// The root view over a fresh console, shown.
struct Window {
    // The view is built after the model it takes, and is shown at once, because visibility and
    // geometry checks mean little on a widget that was not shown.
    Window() {
        harness.make();
        view = std::make_unique<NotificationsDebugView>(harness.model);
        view->resize(760, 620);
        OffscreenApplication::show(*view);
    }

    [[nodiscard]] LiveTab& live() const { return view->liveTab(); }
    [[nodiscard]] NotificationsDebugViewModel& model() const { return *harness.model; }
    // Drains after publishing, so callers can read the sections straight away. Rows fetched before
    // a call should be fetched again after it.
    void publish(const std::vector<Notification>& notifications) {
        harness.core->publish(notifications);
        OffscreenApplication::drain();
    }

    // Declared before the view so that it is destroyed after it, which keeps the model's
    // surroundings alive while the view goes away.
    Testing::DebugConsoleHarness harness;
    std::unique_ptr<NotificationsDebugView> view;
};

// A missing or broken image can still yield an icon that is not null, so each symbol is also drawn
// and searched for ink.
TEST(DebugSymbols, EveryNameLoadsItsImageFromTheBundleAndOthersNone) {
    for (const DebugSymbol symbol : DebugSymbol::allCases()) {
        SCOPED_TRACE(std::string(symbol.rawValue()));
        const auto icon = debugSymbolIcon(symbol.rawValue());
        ASSERT_TRUE(icon.has_value());
        ASSERT_FALSE(icon->isNull());
        const QImage image = icon->pixmap(QSize(32, 32)).toImage();
        bool inked = false;
        // Both loops stop at the first pixel that is not fully transparent; one is enough to show
        // that something was drawn.
        for (int y = 0; y < image.height() && !inked; ++y) {
            for (int x = 0; x < image.width() && !inked; ++x) {
                inked = qAlpha(image.pixel(x, y)) > 0;
            }
        }
        EXPECT_TRUE(inked) << "the image draws nothing";
    }
    // A name outside the symbol set and an empty name give no icon at all, not an empty one.
    EXPECT_EQ(debugSymbolIcon("bell.fill"), std::nullopt);
    EXPECT_EQ(debugSymbolIcon(""), std::nullopt);
}

TEST(DebugStyle, MonospacedAndBoldVariantsKeepTheSize) {
    const QFont body = debugFont(DebugTextStyle::caption());
    const QFont mono = debugFont(DebugTextStyle::caption().monospacedDesign());
    const QFont bold = debugFont(DebugTextStyle::caption2().boldWeight());
    EXPECT_EQ(QFontInfo(mono).family(), QStringLiteral("DejaVu Sans Mono"));
    // Gives the check above its weight: if the ordinary face were already the monospaced one, that
    // check would pass without any variant being applied.
    EXPECT_NE(QFontInfo(body).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(mono.pointSizeF(), body.pointSizeF());
    // Bold and the headline's weight are kept apart: an explicit bold is Bold, the headline is
    // DemiBold.
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_EQ(debugFont(DebugTextStyle::headline()).weight(), QFont::DemiBold);
    EXPECT_GT(debugFont(DebugTextStyle::title2()).pointSizeF(), debugFont(DebugTextStyle::body()).pointSizeF());
}

// Goes through the tabs by index, so their order is fixed as well as their names. The label is
// compared in three places: the visible tab, the tab bar's accessible name and the page's
// accessible name.
TEST(NotificationsDebugView, OpensOnLiveWithTheFiveTabsInOrderAndNeverBelowItsMinimum) {
    Window window;
    auto& tabs = window.view->tabs();
    const std::vector<std::string> labels{"Live", "Storage", "Modal", "Apps", "Mock Server"};
    ASSERT_EQ(tabs.count(), static_cast<int>(labels.size()));
    for (int index = 0; index < tabs.count(); ++index) {
        const auto& label = labels[static_cast<std::size_t>(index)];
        EXPECT_EQ(tabs.tabText(index).toStdString(), label);
        EXPECT_EQ(tabs.tabBar()->accessibleTabName(index).toStdString(), label);
        EXPECT_EQ(tabs.widget(index)->accessibleName().toStdString(), label);
        EXPECT_FALSE(tabs.tabIcon(index).isNull()) << label;
    }
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(tabs.currentWidget(), &window.live());
    // Index 4 is the fifth tab; the placeholder test switches to it by this number.
    EXPECT_EQ(tabs.widget(4), &window.view->mockServerTab());

    // Asks for far less than the minimum. The tabs must keep at least 640 by 500, and the view
    // must state that minimum in its size hint, which is what an enclosing layout goes by.
    window.view->resize(300, 200);
    OffscreenApplication::drain();
    EXPECT_GE(tabs.width(), 640);
    EXPECT_GE(tabs.height(), 500);
    EXPECT_GE(window.view->minimumSizeHint().width(), 640);
    EXPECT_GE(window.view->minimumSizeHint().height(), 500);
}

TEST(NotificationsDebugView, TheToolbarCheckboxBindsBothWaysAndRefreshesNothing) {
    Window window;
    auto& box = window.view->toolbar().checkBox();
    EXPECT_EQ(box.text(), QStringLiteral("Show Expired notifications"));
    EXPECT_FALSE(box.isChecked());
    // One live and one expired notification arrive while the box is unticked, so the Live tab
    // shows a single section although the model has both.
    window.publish({debugNotification("live", "Live", "Here"), debugNotification("old", "Old", "Gone", true)});
    ASSERT_EQ(window.live().sections().size(), 1U);

    OffscreenApplication::click(box);
    OffscreenApplication::drain();
    EXPECT_TRUE(window.model().showExpiredNotifications().get());
    // Ticking the box is a matter of display: the core receives no refresh request of either kind.
    EXPECT_TRUE(window.harness.core->refreshes().empty());
    ASSERT_EQ(window.live().sections().size(), 2U);
    // The expired list the model holds came from the last publication; it shows at once.
    EXPECT_EQ(window.live().sections()[1].rows.size(), 1U);

    // The other direction: the model changes and the box and the sections follow, without a click.
    window.model().setShowExpiredNotifications(false);
    OffscreenApplication::drain();
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(window.live().sections().size(), 1U);
}

// Takes the sections through three states: Published alone and empty, Expired added and empty, and
// both filled. An empty text is a null pointer once its section has rows.
TEST(LiveTab, ListsTheSectionsWithCountsEmptyTextsAndRows) {
    Window window;
    auto& live = window.live();
    ASSERT_EQ(live.sections().size(), 1U);
    const auto& empty = live.sections()[0];
    EXPECT_EQ(labelText(*empty.title), "Published");
    EXPECT_EQ(labelText(*empty.count), "(0)");
    EXPECT_EQ(labelText(*empty.subtitle), "validated and non-expired — what the app's UI actually sees");
    ASSERT_NE(empty.emptyText, nullptr);
    EXPECT_EQ(labelText(*empty.emptyText), "No active notifications — trigger Force Refresh to fetch from backend.");

    // Ticking shows the Expired section empty until the next publication brings expired notifications in.
    window.model().setShowExpiredNotifications(true);
    OffscreenApplication::drain();
    ASSERT_EQ(live.sections().size(), 2U);
    EXPECT_EQ(labelText(*live.sections()[1].title), "Expired");
    EXPECT_EQ(labelText(*live.sections()[1].count), "(0)");
    EXPECT_EQ(labelText(*live.sections()[1].subtitle), "all notifs whose expiration date has passed");
    ASSERT_NE(live.sections()[1].emptyText, nullptr);
    EXPECT_EQ(labelText(*live.sections()[1].emptyText), "No expired notifs we are good to go.");

    // The first flag marks a notification as expired, the second as read, and the last text is its
    // action. So "b" and "a" go to Published and "x" to Expired, even though "x" is read as well.
    window.publish({debugNotification("b", "Second", "Message b", false, false, "Open"),
                    debugNotification("a", "First", "Message a", false, true),
                    debugNotification("x", "Gone", "Message x", true, true)});
    ASSERT_EQ(live.sections().size(), 2U);
    const auto& published = live.sections()[0];
    EXPECT_EQ(labelText(*published.count), "(2)");
    EXPECT_EQ(published.emptyText, nullptr);
    ASSERT_EQ(published.rows.size(), 2U);
    // The rows keep the published order, "b" before "a"; sorting by identifier would turn them
    // round.
    EXPECT_EQ(published.rows[0]->content().id, "b");
    EXPECT_EQ(published.rows[1]->content().id, "a");
    EXPECT_EQ(labelText(*live.sections()[1].count), "(1)");
    ASSERT_EQ(live.sections()[1].rows.size(), 1U);
    EXPECT_EQ(live.sections()[1].rows[0]->content().id, "x");
}

// Compares two rows that differ only in having an action, then a row with two badges in the
// Expired section.
TEST(NotificationRow, ShowsThreeOrFourLinesAndTheBadgesInOrder) {
    Window window;
    window.publish({debugNotification("with-action", "Title", "Message", false, false, "Open"),
                    debugNotification("plain", "Title", "Message", false, false)});
    window.model().setShowExpiredNotifications(true);
    // Published again after the box is ticked, now with an expired notification, so that the
    // second section has a row to look at.
    window.publish({debugNotification("with-action", "Title", "Message", false, false, "Open"),
                    debugNotification("plain", "Title", "Message", false, false),
                    debugNotification("expired-read", "Title", "Message", true, true)});
    const auto& rows = window.live().sections()[0].rows;
    ASSERT_EQ(rows.size(), 2U);
    // The action adds the fourth line. Without one the label still exists but is not visible, and
    // the row counts three lines.
    EXPECT_EQ(rows[0]->lineCount(), 4);
    EXPECT_TRUE(rows[0]->actionLabel().isVisible());
    EXPECT_EQ(labelText(rows[0]->actionLabel()), "Open");
    EXPECT_EQ(rows[1]->lineCount(), 3);
    EXPECT_FALSE(rows[1]->actionLabel().isVisible());
    EXPECT_EQ(labelText(rows[1]->idLabel()), "plain");
    EXPECT_EQ(QFontInfo(rows[1]->idLabel().font()).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(rows[1]->titleLabel().font().weight(), QFont::Bold);
    // A row that has not expired carries just its read state; an expired one has the Expired badge
    // in front of it.
    ASSERT_EQ(rows[1]->badges().size(), 1U);
    EXPECT_EQ(rows[1]->badges()[0]->text(), QStringLiteral("Unread"));

    const auto& expired = window.live().sections()[1].rows;
    ASSERT_EQ(expired.size(), 1U);
    const auto badges = expired[0]->badges();
    ASSERT_EQ(badges.size(), 2U);
    EXPECT_EQ(badges[0]->text(), QStringLiteral("Expired"));
    EXPECT_EQ(badges[1]->text(), QStringLiteral("Read"));
    // The list of badges could be in order while the layout is not, so their positions are
    // compared as well.
    EXPECT_LT(badges[0]->x(), badges[1]->x());
    // A capsule of the badge's colour at 15 %, padded 6 by 2 around its bold caption.
    const QColor red = debugColor(DebugColor::red, *badges[0]);
    EXPECT_EQ(widgetTextColor(*badges[0]), red);
    // For an opaque red this expects an alpha of 0.15, with anything from 0.14 to 0.16 accepted.
    EXPECT_NEAR(badges[0]->backgroundColor().alphaF(), red.alphaF() * 0.15, 0.01);
    EXPECT_EQ(badges[0]->contentsMargins(), QMargins(6, 2, 6, 2));
    EXPECT_EQ(badges[0]->font().weight(), QFont::Bold);
}

// Measures contrast on the rendered picture instead of comparing colour values, because the
// capsule is translucent and its final colour depends on the ground beneath it.
TEST(NotificationRow, EveryBadgesWordReadsOnItsCapsuleInEitherScheme) {
    // Unread (orange), and Expired (red) beside Read (green), on the list's ground.
    for (const auto scheme : {Platform::Views::ColorScheme::light, Platform::Views::ColorScheme::dark}) {
        // Set before the window is built, so that its widgets are created and drawn in this
        // scheme.
        OffscreenApplication::setColorScheme(scheme);
        Window window;
        window.model().setShowExpiredNotifications(true);
        window.publish({debugNotification("unread", "Title", "Message", false, false),
                        debugNotification("expired-read", "Title", "Message", true, true)});
        const QImage image = window.view->grab().toImage();
        std::vector<StatusBadge*> badges;
        for (const auto& section : window.live().sections()) {
            for (const auto* row : section.rows) {
                const auto own = row->badges();
                badges.insert(badges.end(), own.begin(), own.end());
            }
        }
        // One badge for the unread notification and two for the expired one. A wrong count would
        // mean that a colour goes unmeasured.
        ASSERT_EQ(badges.size(), 3U);
        for (const StatusBadge* badge : badges) {
            SCOPED_TRACE(labelText(*badge) + (scheme == Platform::Views::ColorScheme::dark ? " dark" : " light"));
            // Turns the badge's place into coordinates of the view, which are then used as pixel
            // positions. That holds at one image pixel per unit of the view.
            const QRect box(badge->mapTo(window.view.get(), QPoint()), badge->size());
            // Samples the capsule's ground where no letter reaches: half the height in from the
            // left, past the rounded end, and one pixel down, inside the padding of 2. For a badge
            // 16 high that is the point (8, 1).
            const QColor capsule = image.pixelColor(box.left() + box.height() / 2, box.top() + 1);
            // 1 is the ratio of two equal colours, the lowest there is. The strongest pixel is
            // taken because the edges of the letters are blended with the capsule and would pull
            // an average down.
            double best = 1;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    best = std::max(best, RuvoDesignKit::contrastRatio(image.pixelColor(x, y), capsule));
                }
            }
            EXPECT_GE(best, RuvoDesignKit::smallTextContrast) << capsule.name().toStdString();
        }
    }
    // The scheme applies to the whole application, so light is put back for the tests that follow.
    OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::light);
}

// Takes the list's height as the measure of space: it shrinks while a message stands and returns
// to the same value once the message has gone.
TEST(LiveTab, TheRefreshButtonsReportInTheStatusLineThatTakesNoSpaceWithoutAMessage) {
    Window window;
    auto& bar = window.live().statusBar();
    // isHidden() is true for a widget that was itself hidden, and a layout gives such a widget no
    // room.
    EXPECT_TRUE(bar.isHidden());
    const int listHeight = window.live().list().height();

    OffscreenApplication::click(window.live().forceRefreshButton());
    OffscreenApplication::drain();
    EXPECT_EQ(window.harness.core->refreshes(),
              std::vector<NotificationsRefreshMode>{NotificationsRefreshMode::remote});
    // The fade has to end before the height is compared, or the list could be measured halfway.
    finish(bar);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(labelText(bar.label()), "Refresh triggered…");
    EXPECT_EQ(widgetTextColor(bar.label()), bar.palette().color(QPalette::PlaceholderText));
    EXPECT_LT(window.live().list().height(), listHeight);

    // A second message replaces the text while the bar is already showing. The label is read after
    // a plain drain, with no fade run to its end.
    OffscreenApplication::click(window.live().persistedRefreshButton());
    OffscreenApplication::drain();
    EXPECT_EQ(window.harness.core->refreshes().back(), NotificationsRefreshMode::local);
    EXPECT_EQ(labelText(bar.label()), "Local Refresh triggered…");

    // Clearing the message starts a fade, so the bar is still visible after the drain. It is
    // hidden, and its space given back, when the fade ends.
    window.model().setStatusMessage(std::nullopt);
    OffscreenApplication::drain();
    EXPECT_TRUE(bar.isVisible()) << "it fades out first";
    finish(bar);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(window.live().list().height(), listHeight);
}

TEST(LiveTab, AMessageSetBeforeTheWindowShowsStandsWithoutFading) {
    Testing::DebugConsoleHarness harness;
    // make() returns the model, so the message is in place before the tab is built. A tab that
    // animated its first state would have a running fade below.
    harness.make()->setStatusMessage("Saved");
    LiveTab live(harness.model);
    live.resize(700, 500);
    OffscreenApplication::show(live);
    EXPECT_TRUE(live.statusBar().isVisible());
    EXPECT_EQ(live.statusBar().runningFade(), nullptr);
    EXPECT_EQ(labelText(live.statusBar().label()), "Saved");
}

// Changes the pause once by a click and once through the model, and expects the box, the caption
// and its colour to agree each time.
TEST(LiveTab, ThePauseCaptionAndItsColourFollowTheMirrorWhoeverChangesIt) {
    Window window;
    auto& live = window.live();
    const std::string off = "Off — the backend overwrites storage on launch and on activation changes.";
    const std::string on =
        "On — automatic refreshes are skipped, so a staged payload survives a relaunch. Force Refresh still fetches.";
    EXPECT_EQ(live.pauseCheckBox().text(), QStringLiteral("Pause remote fetching"));
    EXPECT_FALSE(live.pauseCheckBox().isChecked());
    EXPECT_EQ(labelText(live.pauseCaption()), off);
    EXPECT_EQ(widgetTextColor(live.pauseCaption()), live.palette().color(QPalette::PlaceholderText));

    OffscreenApplication::click(live.pauseCheckBox());
    OffscreenApplication::drain();
    EXPECT_TRUE(window.model().isRemoteFetchPaused().get());
    EXPECT_TRUE(live.pauseCheckBox().isChecked());
    EXPECT_EQ(labelText(live.pauseCaption()), on);
    EXPECT_EQ(widgetTextColor(live.pauseCaption()), debugColor(DebugColor::orange, live.pauseCaption()));
    // Makes sure that the two colours differ; if orange and the placeholder colour were equal, the
    // colour checks would prove nothing.
    EXPECT_NE(widgetTextColor(live.pauseCaption()), live.palette().color(QPalette::PlaceholderText));

    window.model().setRemoteFetchPaused(false);
    OffscreenApplication::drain();
    EXPECT_FALSE(live.pauseCheckBox().isChecked());
    EXPECT_EQ(labelText(live.pauseCaption()), off);
    EXPECT_EQ(widgetTextColor(live.pauseCaption()), live.palette().color(QPalette::PlaceholderText));
}

// The box follows the value the model kept, not the click, so it goes back to unticked when the
// pause is not taken.
TEST(LiveTab, APauseTheGateKeepsOutLeavesTheBoxUnticked) {
    Window window;
    // Turns the debug menu setting off in the harness's own preferences, after the window was
    // built. This is the gate that keeps the pause out.
    Platform::Preferences::PreferenceProperty(window.harness.preferences,
                                              Platform::Preferences::CommonSettingsKeys::showDebugMenu)
        .setValue(false);
    OffscreenApplication::click(window.live().pauseCheckBox());
    OffscreenApplication::drain();
    EXPECT_FALSE(window.live().pauseCheckBox().isChecked());
    EXPECT_EQ(window.model().statusMessage().get(),
              "Remote fetching paused — staged notifications now survive a relaunch.");
}

TEST(PlaceholderTab, ShowsTheMockServerTextsUnderItsSymbol) {
    Window window;
    auto& tab = window.view->mockServerTab();
    // The page has to be the current one before it is measured, since a page that has not been
    // shown may not have been laid out yet.
    window.view->tabs().setCurrentIndex(4);
    OffscreenApplication::drain();
    ASSERT_NE(tab.symbolView(), nullptr);
    EXPECT_EQ(tab.symbolView()->symbol(), DebugSymbol::serverRack);
    EXPECT_EQ(tab.symbolView()->sizeHint(), QSize(52, 52));
    EXPECT_EQ(labelText(tab.titleLabel()), "Mock Server");
    EXPECT_EQ(labelText(tab.descriptionLabel()),
              "A local HTTP server serving a custom notifications payload will live here, so the whole fetch path "
              "can be exercised without a real backend.");
    EXPECT_LE(tab.descriptionLabel().width(), 380);
    // heightForWidth() gives the height the wrapped text needs at the label's present width. A
    // label lower than that would cut off its last lines.
    EXPECT_GE(tab.descriptionLabel().height(), tab.descriptionLabel().heightForWidth(tab.descriptionLabel().width()))
        << "the description is cut";
    EXPECT_EQ(labelText(tab.notBuiltLabel()), "Not built yet");
    // The vertical positions must grow from one to the next: symbol, title, description and then
    // the note.
    EXPECT_LT(tab.symbolView()->y(), tab.titleLabel().y());
    EXPECT_LT(tab.titleLabel().y(), tab.descriptionLabel().y());
    EXPECT_LT(tab.descriptionLabel().y(), tab.notBuiltLabel().y());
}

// Follows the window's identity as well as its visibility: pointer, root view and position must
// all survive being closed and opened again.
TEST(NotificationsDebugWindow, OpensOnTheCommandOnceAndShowsTheSameWindowWhereItWasAfterClosing) {
    Testing::DebugConsoleHarness harness;
    // A center of its own keeps the command away from controllers that listen on the default one.
    // It is declared before the controller, which receives it as a raw pointer, and so outlives
    // it.
    auto center = Platform::Publishers::NotificationCenter::make();
    auto controller = NotificationsDebugController::make(harness.make(), NotificationsDebugWindow::make, center.get());
    // Must come before the first post, as a command posted earlier would have no observer to open
    // the window.
    controller->observeShowDebugMenuCommand();
    center->post(showNotificationsDebugMenu());
    // Posted twice before the drain, so a second command that arrives early must not lead to a
    // second window.
    center->post(showNotificationsDebugMenu());
    OffscreenApplication::drain();

    auto* window = dynamic_cast<NotificationsDebugWindow*>(controller->windowController());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Notifications Debug"));
    EXPECT_EQ(window->size(), QSize(760, 620));
    // Without this attribute, closing hides the window instead of deleting it. The pointer taken
    // above is used after the close and depends on that.
    EXPECT_FALSE(window->testAttribute(Qt::WA_DeleteOnClose));
    const auto flags = window->windowFlags();
    for (const auto flag :
         {Qt::WindowTitleHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
        EXPECT_TRUE(flags.testFlag(flag));
    }
    auto* root = &window->rootView();

    window->close();
    OffscreenApplication::drain();
    EXPECT_FALSE(window->isVisible());
    // Moved while hidden, by an uneven offset that placing the window afresh is unlikely to
    // reproduce. If opening it again centred it, the last check would fail.
    window->move(window->pos() + QPoint(37, 21));
    const QPoint moved = window->pos();
    center->post(showNotificationsDebugMenu());
    OffscreenApplication::drain();
    // The pointers must be the same as before the close, so the controller reuses its window and
    // the window keeps its root view, along with the state that view holds.
    EXPECT_EQ(controller->windowController(), window);
    EXPECT_EQ(&window->rootView(), root);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), moved);
}

} // namespace
