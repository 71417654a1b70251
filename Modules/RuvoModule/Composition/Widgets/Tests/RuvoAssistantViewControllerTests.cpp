/*
 * Checks a root view controller that shows one of two child screens: the chat while access is
 * accepted, the agreements in the other states. Most tests build a Harness, show its root, and
 * change the access through `set`, which drains the event loop so that the outcome can be checked
 * at once. The screens count their own show, hide and parent events, while an accessibility
 * recorder and a focus trail observe what a swap does to readers and to the keyboard focus. The
 * harness keeps plain pointers to both screens, but they are deleted with the root, so they must
 * not be used after it is gone.
 */
#include <RuvoModule/Composition/Widgets/RuvoAssistantViewController.hpp>
#include <RuvoModule/Widgets/Tests/FocusTrail.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace RuvoModule {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoApplication::PlatformAccess;

PlatformAccess pending() {
    return PlatformAccess::pending({});
}

/// Counts what happens to a screen: how often it is shown and hidden, and each change of its parent.
class Screen final : public QWidget {
public:
    int shows = 0;
    int hides = 0;
    int parentChanges = 0;

protected:
    // Looks at the event type alone, so shows and hides that come from the window system count
    // too. The event then goes on to QWidget, whose own handling the screen still needs.
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            ++shows;
            break;
        case QEvent::Hide:
            ++hides;
            break;
        case QEvent::ParentChange:
            ++parentChanges;
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }
};

/// The root view controller over an access state the test sets, as the agreements controller would.
struct Harness {
    // The root is built in the body because it needs the two screens and callbacks that read other
    // members. The callbacks capture `this`, so a harness must stay where it was made.
    explicit Harness(PlatformAccess initial = PlatformAccess::loading()) : access(std::move(initial)) {
        root = std::make_unique<RuvoAssistantViewController>([this] { return access.get(); }, [this] { ++refreshes; },
                                                             chat, agreements);
        root->resize(600, 400);
    }

    // Draining lets work queued by the change run before the caller checks anything.
    void set(PlatformAccess value) {
        access.set(std::move(value));
        OffscreenApplication::drain();
    }

    Platform::Concurrency::Observed<PlatformAccess> access;
    int refreshes = 0;
    Screen* chat = new Screen;
    Screen* agreements = new Screen;
    // Declared last and so destroyed first, while the access and the counter its callbacks use
    // still exist.
    std::unique_ptr<RuvoAssistantViewController> root;
};

TEST(RuvoAssistantViewController, ShowsTheChatOnlyWhileAccepted) {
    const struct Case {
        const char* name;
        PlatformAccess access;
        bool chat;
    } cases[] = {
        {"loading", PlatformAccess::loading(), false},
        {"pending", pending(), false},
        {"accepting", PlatformAccess::accepting({}), false},
        {"failed", PlatformAccess::failed(RuvoApplication::AgreementsFailure::unexpected), false},
        {"accepted", PlatformAccess::accepted(), true},
    };
    // A fresh harness for each case makes the initial access pick the screen, not a change from an
    // earlier case.
    for (const Case& c : cases) {
        Harness harness(c.access);
        OffscreenApplication::show(*harness.root);
        QWidget* expected = c.chat ? static_cast<QWidget*>(harness.chat) : harness.agreements;
        EXPECT_EQ(harness.root->shownChild(), expected) << c.name;
        EXPECT_TRUE(expected->isVisible()) << c.name;
        EXPECT_FALSE((c.chat ? static_cast<QWidget*>(harness.agreements) : harness.chat)->isVisible()) << c.name;
    }
}

TEST(RuvoAssistantViewController, FollowsTheAccessBothWaysAndLeavesAnUnchangedChildAlone) {
    Harness harness;
    OffscreenApplication::show(*harness.root);
    ASSERT_EQ(harness.root->shownChild(), harness.agreements);
    // Taken after the first show, so the comparisons below measure only what the changes of access
    // add.
    const int shows = harness.agreements->shows;
    const int parentChanges = harness.agreements->parentChanges;

    harness.set(pending());
    harness.set(PlatformAccess::accepting({}));
    EXPECT_EQ(harness.root->shownChild(), harness.agreements);
    EXPECT_EQ(harness.agreements->shows, shows);
    // Compared with zero and not with a baseline: the agreements have not been hidden once since
    // they were made.
    EXPECT_EQ(harness.agreements->hides, 0);
    EXPECT_EQ(harness.agreements->parentChanges, parentChanges);

    // The property stands for state a user leaves in a screen, such as a scroll position. It is
    // still there after the round trip only if the same widget comes back.
    harness.agreements->setProperty("state", "scrolled");
    harness.set(PlatformAccess::accepted());
    EXPECT_EQ(harness.root->shownChild(), harness.chat);
    EXPECT_TRUE(harness.chat->isVisible());
    EXPECT_FALSE(harness.agreements->isVisible());
    // A child's geometry is in its parent's coordinates, so equality with the root's rect means
    // that the screen fills the root from its top left corner.
    EXPECT_EQ(harness.chat->geometry(), harness.root->rect());

    harness.set(pending());
    EXPECT_EQ(harness.root->shownChild(), harness.agreements);
    EXPECT_TRUE(harness.agreements->isVisible());
    EXPECT_EQ(harness.agreements->property("state").toString(), "scrolled");
    EXPECT_EQ(harness.agreements->geometry(), harness.root->rect());
}

/// The screens readers meet below the root.
std::vector<QObject*> screensReadersMeet(QWidget& root) {
    // Collects the direct children alone, in index order; a root with no accessible interface
    // gives an empty list.
    std::vector<QObject*> met;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&root);
    for (int index = 0; node && index < node->childCount(); ++index) {
        met.push_back(node->child(index)->object());
    }
    return met;
}

TEST(RuvoAssistantViewController, ReadersMeetOnlyTheScreenThatShowsAndHearOfEachSwap) {
    Platform::Views::AccessibilityRecorder recorder;
    Harness harness(pending());
    OffscreenApplication::show(*harness.root);
    EXPECT_EQ(screensReadersMeet(*harness.root), std::vector<QObject*>{harness.agreements});
    // Accepted first, then pending again, so each screen is once the one that shows and once the
    // one that leaves.
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "to the chat" : "back to the agreements");
        Screen* shown = accepted ? harness.chat : harness.agreements;
        Screen* left = accepted ? harness.agreements : harness.chat;
        // Drops the events of the first show or of the previous swap, so the counts below belong
        // to one swap.
        recorder.clear();
        harness.set(accepted ? PlatformAccess::accepted() : pending());
        EXPECT_EQ(screensReadersMeet(*harness.root), std::vector<QObject*>{shown});
        // The screen that hides leaves the tree while it still shows, and the one that shows joins it as it does.
        EXPECT_EQ(recorder.count(QAccessible::ObjectDestroyed, left), 1);
        EXPECT_EQ(recorder.count(QAccessible::ObjectCreated, shown), 1);
    }
}

/// Runs a function as the widget it watches first shows.
class FirstShow final : public QObject {
public:
    // The watched widget becomes the parent and deletes this object with itself. The constructor
    // does not install the filter; the caller does.
    FirstShow(QWidget& watched, std::function<void()> run) : QObject(&watched), run_(std::move(run)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && run_) {
            // The function is taken out before it is called, so neither a later show nor one
            // caused by the call itself runs it again.
            std::exchange(run_, nullptr)();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> run_;
};

/// A chat screen as the module's is: a header of texts and a button, and a composer that asks for the focus as the
/// screen first shows and takes it once the event loop comes round.
struct ChatScreen {
    // Adding the parts to the layout gives them to the screen, which then owns them; this struct
    // only points at them.
    explicit ChatScreen(QWidget& screen) {
        auto* column = new QVBoxLayout(&screen);
        column->addWidget(title);
        column->addWidget(subtitle);
        column->addWidget(clear);
        column->addWidget(composer);
        // Tab can reach the button, and it comes before the composer, so focus handed along the
        // tab order could land on it first.
        clear->setFocusPolicy(Qt::TabFocus);
    }

    QLabel* title = new QLabel("Powered by Ruvo");
    QLabel* subtitle = new QLabel("Your Mac cleaning assistant");
    QPushButton* clear = new QPushButton("Clear chat");
    QLineEdit* composer = new QLineEdit;
};

TEST(RuvoAssistantViewController, AReaderMeetsTheChatsHeaderOnlyAsItShowsAndThenReadsItAsShowing) {
    Platform::Views::AccessibilityRecorder reader;
    Harness harness(pending());
    ChatScreen chat(*harness.chat);
    // For every event a reader is told of a part of the chat: whether that part showed then.
    std::vector<bool> told;
    reader.onEvent([&](QAccessibleEvent& event) {
        auto* widget = qobject_cast<QWidget*>(event.object());
        if (widget && (widget == harness.chat || harness.chat->isAncestorOf(widget))) {
            // Visibility is read while the event is delivered, since by the end of the swap each
            // part would show anyway.
            told.push_back(widget->isVisible());
        }
    });
    OffscreenApplication::show(*harness.root);
    // The header names itself anew while the terms show.
    chat.title->setText("Powered by");
    // The text changes and changes back, as the button's enabled state does below, so there are
    // real changes to report yet the header ends as it began.
    chat.title->setText("Powered by Ruvo");
    chat.clear->setEnabled(false);
    chat.clear->setEnabled(true);
    OffscreenApplication::drain();
    EXPECT_TRUE(told.empty()) << told.size() << " events of the hidden chat reached a reader";

    harness.set(PlatformAccess::accepted());
    // Needed beside the next check, as `all_of` is true for an empty list.
    EXPECT_FALSE(told.empty());
    EXPECT_TRUE(std::ranges::all_of(told, [](bool shown) { return shown; }))
        << "a reader met a part of the chat before it showed";
    for (QWidget* part : std::initializer_list<QWidget*>{chat.title, chat.subtitle, chat.clear}) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(part);
        SCOPED_TRACE(read->text(QAccessible::Name).toStdString());
        EXPECT_FALSE(read->state().invisible);
        EXPECT_FALSE(read->state().offscreen);
        // Reached from the root by walking the tree, as a review of the screen does.
        QAccessibleInterface* up = read;
        // Stops at the root or runs out at null, so a part cut off from the root's tree leaves
        // `up` null.
        while (up && up->object() != harness.root.get()) {
            up = up->parent();
        }
        EXPECT_NE(up, nullptr);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(chat.clear)->text(QAccessible::Name), "Clear chat");
    // The handler writes to `told`, which is destroyed before the harness, while the reader
    // outlives both. Events from the dying screens would otherwise reach a list that no longer
    // exists.
    reader.onEvent({}); // the screens' own events as they go
}

TEST(RuvoAssistantViewController, TheSwapFromTheTermsPutsTheFocusOnTheComposerWithNoStopOnTheWay) {
    for (const bool composerAsksLater : {true, false}) {
        SCOPED_TRACE(composerAsksLater ? "the composer asks for the focus later" : "the chat was shown before");
        // Declared before the harness and so destroyed after it: the harness deletes the root,
        // which then leaves this window before the window deletes its remaining children.
        QWidget window;
        // A focusable widget outside the root, and so another place where the focus could stop
        // when the button that holds it hides.
        auto* sidebar = new QCheckBox("Ruvo Assistant", &window);
        Harness harness(pending());
        auto* row = new QHBoxLayout(&window);
        row->addWidget(sidebar);
        row->addWidget(harness.root.get());
        ChatScreen chat(*harness.chat);
        auto* activate = new QPushButton("Activate Ruvo");
        (new QVBoxLayout(harness.agreements))->addWidget(activate);
        // The show happens within the swap, but the queued call sets the focus only on a later
        // turn of the event loop. The composer is the call's context, so the call is dropped if
        // the composer is deleted first.
        harness.chat->installEventFilter(new FirstShow(*harness.chat, [composer = chat.composer] {
            QMetaObject::invokeMethod(composer, [composer] { composer->setFocus(); }, Qt::QueuedConnection);
        }));
        OffscreenApplication::show(window);
        // Showing the chat once uses up the FirstShow filter, so in this round the measured swap
        // brings no request for the focus from it.
        if (!composerAsksLater) {
            harness.set(PlatformAccess::accepted());
            harness.set(pending());
        }
        activate->setFocus(Qt::TabFocusReason);
        OffscreenApplication::drain();
        ASSERT_EQ(QApplication::focusWidget(), activate);

        // Made once the focus has settled on the button, so that only moves caused by the swap are
        // looked at.
        const Testing::FocusTrail trail;
        harness.set(PlatformAccess::accepted());
        OffscreenApplication::drain();
        // The whole list is compared, so a brief stop at the sidebar or the clear button fails
        // even if the composer ends with the focus.
        EXPECT_EQ(trail.reached(), std::vector<QWidget*>{chat.composer});
        EXPECT_EQ(QApplication::focusWidget(), chat.composer);
    }
}

TEST(RuvoAssistantViewController, AChangeAfterItIsGoneDoesNothing) {
    auto harness = std::make_unique<Harness>();
    // A QPointer turns null when its widget is deleted, which shows that the chat goes with the
    // root.
    QPointer<QWidget> chat = harness->chat;
    harness->root.reset();
    EXPECT_TRUE(chat.isNull());
    // The access outlives the root here. Nothing is expected afterwards; the test passes if the
    // change runs without touching the deleted root.
    harness->set(PlatformAccess::accepted());
    OffscreenApplication::drain();
}

TEST(RuvoAssistantViewController, EveryAppearanceRefreshesOnce) {
    Harness harness;
    // Construction alone does not refresh; the first show does.
    EXPECT_EQ(harness.refreshes, 0);
    OffscreenApplication::show(*harness.root);
    EXPECT_EQ(harness.refreshes, 1);
    harness.set(PlatformAccess::accepted());
    // Swapping the child while the root stays visible is not an appearance.
    EXPECT_EQ(harness.refreshes, 1);
    harness.root->hide();
    OffscreenApplication::show(*harness.root);
    EXPECT_EQ(harness.refreshes, 2);
}

TEST(RuvoAssistantViewController, AHostWindowBackFromMinimisedRefreshesOnce) {
    QWidget host; // outlives the harness, which deletes the root
    Harness harness;
    auto* fill = new QVBoxLayout(&host);
    fill->addWidget(harness.root.get());
    OffscreenApplication::show(host);
    ASSERT_EQ(harness.refreshes, 1);
    // The root gets no hide or show call of its own here; only the window's state changes, and
    // coming back counts as one appearance.
    host.showMinimized();
    OffscreenApplication::drain();
    EXPECT_EQ(harness.refreshes, 1);
    host.showNormal();
    OffscreenApplication::drain();
    EXPECT_EQ(harness.refreshes, 2);
}

} // namespace
} // namespace RuvoModule
