#include <RuvoUIExtensions/Widgets/Effects/CardPressPush.hpp>
#include <RuvoUIExtensions/Widgets/Effects/DebouncedHover.hpp>
#include <RuvoUIExtensions/Widgets/Hosting/CommandShortcutHostingView.hpp>
#include <RuvoUIExtensions/Widgets/Hosting/WidgetUndoManagers.hpp>
#include <RuvoUIExtensions/Widgets/Layout/AnyTransitionAnimation.hpp>
#include <RuvoUIExtensions/Widgets/Layout/ConditionalView.hpp>
#include <RuvoUIExtensions/Widgets/Streams/OnReceiveAsync.hpp>

#include <Platform/Concurrency/AsyncBroadcast.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace RuvoUIExtensions::OwnCallbackTests {
namespace {

using Platform::Concurrency::Duration;
using Platform::Views::OffscreenApplication;

/// Runs the event loop until `done` holds, or fails after a generous limit.
void runUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        OffscreenApplication::drain();
    }
    EXPECT_TRUE(done());
}

/// A window holding `view` in a column.
struct Host {
    Host() {
        new QVBoxLayout(&window);
        window.resize(200, 200);
    }
    void show(QWidget* view) {
        window.layout()->addWidget(view);
        OffscreenApplication::show(window);
    }
    QWidget window;
};

/// A conditional view whose true branch is a button that does `reaction` to the view.
void conditionalBranchButton(const std::function<void(QPointer<ConditionalView>&)>& reaction, bool slides) {
    Host host;
    QPointer<ConditionalView> view;
    int clicks = 0;
    view = new ConditionalView(
        true,
        [&]() -> std::unique_ptr<QWidget> {
            auto button = std::make_unique<QPushButton>("Close");
            QObject::connect(button.get(), &QPushButton::clicked, [&] {
                ++clicks;
                reaction(view);
            });
            return button;
        },
        [] { return std::make_unique<QWidget>(); });
    if (slides) {
        view->setTransition(AnyTransition::animateToTop(20, 20), Platform::Views::Animation::linear(0.05));
    }
    host.show(view);
    OffscreenApplication::click(*view->branch());
    EXPECT_EQ(clicks, 1);
    runUntil([&] { return !view || !view->condition(); });
}

/// A step of an editor's own history that runs `onUndo`.
class HostStep final : public QUndoCommand {
public:
    explicit HostStep(std::function<void()> onUndo) : onUndo_(std::move(onUndo)) {}
    void undo() override { onUndo_(); }
    void redo() override {}

private:
    std::function<void()> onUndo_;
};

const struct Case {
    const char* name;
    std::function<void()> run;
} cases[] = {
    {"a conditional view's branch swaps the branch away",
     [] { conditionalBranchButton([](auto& view) { view->setCondition(false); }, false); }},
    {"a conditional view's branch swaps it away with a slide",
     [] { conditionalBranchButton([](auto& view) { view->setCondition(false); }, true); }},
    {"a conditional view's branch deletes the view",
     [] { conditionalBranchButton([](auto& view) { delete view.data(); }, false); }},
    {"a sliding view's button deletes its container",
     [] {
         Host host;
         QPointer<QWidget> container = new QWidget;
         new QVBoxLayout(container);
         host.show(container);
         auto* button = new QPushButton("Go");
         QObject::connect(button, &QPushButton::clicked, [&] { delete container.data(); });
         (void)insertAnimated(*container, *button, AnyTransition::animateToTop(20, 20),
                              Platform::Views::Animation::linear(1));
         OffscreenApplication::drain();
         OffscreenApplication::click(*button);
         EXPECT_FALSE(container);
     }},
    {"a sliding view removed again while it comes in",
     [] {
         Host host;
         auto* container = new QWidget;
         new QVBoxLayout(container);
         host.show(container);
         QPointer<QWidget> sliding = new QPushButton("Go");
         (void)insertAnimated(*container, *sliding, AnyTransition::animateToTop(20, 20),
                              Platform::Views::Animation::linear(1));
         (void)removeAnimated(*sliding, AnyTransition::animateToTop(20, 20), Platform::Views::Animation::linear(0.05));
         runUntil([&] { return !sliding; });
     }},
    {"an undo step deletes the panel hosting the focused editor",
     [] {
         auto* root = new QWidget;
         CommandShortcutHostingView host(root);
         auto* column = new QVBoxLayout(root);
         QPointer<QWidget> panel = new QWidget;
         auto* editor = new QLineEdit("draft", panel);
         column->addWidget(panel);
         QUndoStack history;
         history.push(new HostStep([&] { delete panel.data(); }));
         setUndoManager(*editor, &history);
         host.resize(240, 90);
         OffscreenApplication::show(host);
         QApplication::setActiveWindow(&host);
         EXPECT_TRUE(QTest::qWaitForWindowActive(&host, 60000));
         editor->setFocus();
         OffscreenApplication::drain();
         QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
         QCoreApplication::sendEvent(editor, &undo);
         EXPECT_FALSE(panel);
         EXPECT_FALSE(history.canUndo());
     }},
    {"a debounced hover's action deletes its widget",
     [] {
         Host host;
         auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
         QPointer<QWidget> hovered = new QWidget;
         hovered->setMinimumSize(50, 50);
         std::vector<bool> delivered;
         auto& hover = onDebouncedHover(
             *hovered, Duration::milliseconds(150),
             [&](bool over) {
                 delivered.push_back(over);
                 delete hovered.data();
             },
             clock);
         host.show(hovered);
         OffscreenApplication::hoverEnter(*hovered);
         const auto task = *hover.modifier().hoverTask();
         clock->waitForSleeperCount(1);
         clock->advance(Duration::milliseconds(150));
         runUntil([&] { return task.isFinished() && !hovered; });
         EXPECT_EQ(delivered, std::vector<bool>{true});
     }},
    {"a pressed card's button deletes the card",
     [] {
         Host host;
         QPointer<QWidget> card = new QWidget;
         card->setMinimumSize(100, 100);
         auto* button = new QPushButton("Open", card);
         button->setGeometry(10, 10, 80, 30);
         (void)cardPressPush(*card);
         QObject::connect(button, &QPushButton::clicked, [&] { delete card.data(); });
         host.show(card);
         OffscreenApplication::click(*button);
         EXPECT_FALSE(card);
     }},
    {"a stream consumer's action deletes its widget",
     [] {
         Host host;
         Platform::Concurrency::AsyncBroadcast<int> broadcast;
         QPointer<QWidget> widget = new QWidget;
         std::vector<int> received;
         (void)onReceiveAsync(*widget, broadcast, [&](int value) {
             received.push_back(value);
             delete widget.data();
         });
         host.show(widget);
         broadcast.send(1);
         runUntil([&] { return !widget; });
         broadcast.send(2);
         runUntil([&] { return broadcast.subscriberCount() == 0; });
         EXPECT_EQ(received, std::vector<int>{1});
     }},
    {"a stream consumer's action hides its widget",
     [] {
         Host host;
         Platform::Concurrency::AsyncBroadcast<int> broadcast;
         auto* widget = new QWidget;
         std::vector<int> received;
         (void)onReceiveAsync(*widget, broadcast, [&](int value) {
             received.push_back(value);
             widget->hide();
         });
         host.show(widget);
         broadcast.send(1);
         runUntil([&] { return widget->isHidden() && broadcast.subscriberCount() == 0; });
         EXPECT_EQ(received, std::vector<int>{1});
     }},
};

TEST(CallbacksOnTheirOwnView, EachViewOutlivesWhatItsCallbackDoesToIt) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        OffscreenApplication::drain();
    }
}

} // namespace
} // namespace RuvoUIExtensions::OwnCallbackTests
