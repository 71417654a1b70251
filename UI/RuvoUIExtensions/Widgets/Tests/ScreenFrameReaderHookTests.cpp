#include <RuvoUIExtensions/Widgets/Displays/QtDisplayList.hpp>
#include <RuvoUIExtensions/Widgets/FrameReaders/ScreenFrameReaderHook.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace RuvoUIExtensions {
namespace {

using Platform::Concurrency::ManualClock;
using Platform::Views::Binding;
using Platform::Views::OffscreenApplication;
using Platform::Views::Rect;

void processUntil(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

/// The rectangle Qt reports for `widget`, flipped by hand.
Rect expectedScreenRect(const QWidget& widget) {
    const QPoint global = widget.mapToGlobal(QPoint(0, 0));
    const double height = QGuiApplication::primaryScreen()->geometry().height();
    return {static_cast<double>(global.x()), height - global.y() - widget.height(), static_cast<double>(widget.width()),
            static_cast<double>(widget.height())};
}

TEST(ScreenFrameReaderHook, DeliversAtOnceOnShowThenAfterEachSettledBurst) {
    auto clock = std::make_shared<ManualClock>();
    QScrollArea window;
    window.resize(300, 200);
    auto* content = new QWidget;
    content->resize(280, 800);
    auto* field = new QWidget(content);
    field->setGeometry(20, 400, 100, 30);
    window.setWidget(content);

    Rect frame{1, 1, 1, 1};
    int frameWrites = 0;
    std::optional<Display> screen;
    auto& hook = readGlobalScreenFrame(
        *field,
        Binding<Rect>([&] { return frame; },
                      [&](Rect next) {
                          frame = next;
                          ++frameWrites;
                      }),
        Binding<std::optional<Display>>([&] { return screen; }, [&](std::optional<Display> next) { screen = next; }),
        clock);
    EXPECT_EQ(frameWrites, 0) << "not shown: nothing";

    OffscreenApplication::show(window);
    EXPECT_EQ(frameWrites, 1) << "the first delivery comes at once";
    EXPECT_EQ(frame.size, Rect(0, 0, 100, 30).size);
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->screenID, QtDisplayList::screenID(QGuiApplication::primaryScreen()));

    // The window settles where the platform puts it; the requests of that burst give one delivery.
    const auto settle = [&] {
        hook.reader().waitUntilRequestsTaken();
        clock->waitForSleepers(1);
        clock->advance(ScreenFrameReader::debounceInterval);
        processUntil([&] { return frame == expectedScreenRect(*field); });
    };
    settle();
    const int settled = frameWrites;

    // Scrolling moves the content widget: nothing until the burst settles, then one write.
    window.ensureVisible(20, 420);
    OffscreenApplication::drain();
    EXPECT_EQ(frameWrites, settled);
    EXPECT_NE(frame, expectedScreenRect(*field));
    settle();
    EXPECT_EQ(frameWrites, settled + 1);
}

TEST(ScreenFrameReaderHook, TheOneArgumentFormWritesTheFrameAndStopsWithTheWidget) {
    auto window = std::make_unique<QWidget>();
    window->resize(200, 100);
    auto* field = new QWidget(window.get());
    field->setGeometry(5, 6, 50, 20);
    Rect frame;
    readGlobalScreenFrame(*field, Binding<Rect>([&] { return frame; }, [&](Rect next) { frame = next; }));
    OffscreenApplication::show(*window);
    EXPECT_EQ(frame.size, Rect(0, 0, 50, 20).size);
    field->move(7, 6);
    window.reset(); // pending requests die with it
    OffscreenApplication::drain();
}

} // namespace
} // namespace RuvoUIExtensions
