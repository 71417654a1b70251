#include <RuvoDesignKit/Swipe/SwipeContext.hpp>
#include <RuvoDesignKit/Swipe/Widgets/MiniSpinner.hpp>
#include <RuvoDesignKit/Swipe/Widgets/SwipeActionButton.hpp>
#include <RuvoDesignKit/Swipe/Widgets/SwipeBeepOnFailure.hpp>
#include <RuvoDesignKit/Testing/CountingSystemBeep.hpp>
#include <RuvoDesignKit/Widgets/Tests/ProcessUntil.hpp>
#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include <algorithm>
#include <atomic>
#include <latch>
#include <memory>
#include <optional>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::Binding;
using Platform::Views::OffscreenApplication;

/// A cell's column: a state the buttons below read through the environment, and the writes they make.
struct Column {
    std::optional<SwipeState> state;
    std::vector<std::optional<SwipeState>> writes;
    QWidget widget;

    explicit Column(SwipeSide side = SwipeSide::trailing) {
        widget.resize(120, 60);
        Platform::Views::setEnvironmentValue(
            widget, SwipeEnvironment::swipeContext,
            SwipeContext{Binding<std::optional<SwipeState>>([this] { return state; },
                                                            [this](std::optional<SwipeState> value) {
                                                                state = value;
                                                                writes.push_back(value);
                                                            }),
                         1, side});
    }
    void move(std::optional<SwipeState> next) {
        state = next;
        Platform::Views::notifyEnvironmentChange(widget);
    }
};

TEST(SwipeActionButton, ThePillShowsTheSpinnerWhileTheActionRuns) {
    Column column;
    auto release = std::make_shared<std::latch>(1);
    auto* button = new SwipeActionButton(SwipeListAction::pin([release] {
                                             release->wait();
                                             return true;
                                         }),
                                         &column.widget, std::make_shared<Testing::CountingSystemBeep>());
    button->setGeometry(0, 0, 100, 60);
    OffscreenApplication::show(column.widget);
    EXPECT_TRUE(button->icon()->isVisible());
    EXPECT_FALSE(button->spinner()->isVisible());
    EXPECT_EQ(button->pill()->height(), 32);

    OffscreenApplication::click(*button);
    EXPECT_FALSE(button->icon()->isVisible());
    EXPECT_TRUE(button->spinner()->isVisible());
    EXPECT_TRUE(button->spinner()->isSpinning());
    EXPECT_EQ(2 * button->spinner()->x() + button->spinner()->width(), button->pill()->width())
        << "centred in the pill";

    release->count_down();
    ASSERT_TRUE(processUntil([&] { return !button->model().isLoading(); }));
    EXPECT_TRUE(button->icon()->isVisible());
    EXPECT_FALSE(button->spinner()->isVisible());
    EXPECT_EQ(column.writes, std::vector<std::optional<SwipeState>>{SwipeState::closed});
}

TEST(SwipeActionButton, AMarkedButtonRunsWhenTheCellReportsTriggeredAndBeepsOnFailure) {
    Column column;
    auto beep = std::make_shared<Testing::CountingSystemBeep>();
    std::atomic<int> runs = 0;
    auto* button = new SwipeActionButton(SwipeListAction::ignore([&runs] {
                                             ++runs;
                                             return false;
                                         }),
                                         &column.widget, beep);
    button->allowSwipeToTrigger(true);
    button->setGeometry(0, 0, 100, 60);
    column.state = SwipeState::expanded;
    OffscreenApplication::show(column.widget);
    EXPECT_EQ(button->allowSwipeToTrigger(), true);

    column.move(SwipeState::triggering);
    EXPECT_TRUE(button->model().isTriggered());
    EXPECT_EQ(button->model().iconAlignment(), SwipeActionButtonModel::IconAlignment::leading);
    column.move(SwipeState::triggered);
    ASSERT_TRUE(processUntil([&] { return !column.writes.empty(); }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(beep->count, 1);
    EXPECT_EQ(column.writes, std::vector<std::optional<SwipeState>>{SwipeState::closed});

    swipeBeepOnFailure(column.widget, false);
    OffscreenApplication::click(*button);
    ASSERT_TRUE(processUntil([&] { return column.writes.size() == 2; }));
    EXPECT_EQ(beep->count, 1) << "the environment turned the beep off";
}

TEST(SwipeActionButton, TheCaptionIsOneLineCutToTheButtonsWidth) {
    QWidget page;
    auto* fits = new SwipeActionButton(SwipeListAction::pin({}), &page);
    auto* cut = new SwipeActionButton(SwipeListAction::open("a folder with a long name", SFSymbol::folder, {}), &page);
    fits->setGeometry(0, 0, 100, 60);
    cut->setGeometry(0, 60, 100, 60);
    OffscreenApplication::show(page);
    EXPECT_EQ(fits->caption()->text().toStdString(), SwipeListAction::pin({}).label());
    EXPECT_TRUE(cut->caption()->text().endsWith(QChar(0x2026))) << cut->caption()->text().toStdString();
    EXPECT_LE(cut->caption()->fontMetrics().horizontalAdvance(cut->caption()->text()), 100);
}

TEST(SwipeActionButton, TheSymbolStandsOutFromEveryPillInEitherScheme) {
    const auto done = [] { return true; };
    for (const auto scheme : {Platform::Views::ColorScheme::light, Platform::Views::ColorScheme::dark}) {
        OffscreenApplication::setColorScheme(scheme);
        for (const auto& action :
             {SwipeListAction::ignore(done), SwipeListAction::delete_(done), SwipeListAction::markAsRead(done),
              SwipeListAction::archive("Mail", done), SwipeListAction::summarize("Ruvo", SFSymbol::sparkles2, done)}) {
            SCOPED_TRACE(action.id() + (scheme == Platform::Views::ColorScheme::dark ? " dark" : " light"));
            QWidget page;
            page.setAutoFillBackground(true);
            auto* button = new SwipeActionButton(action, &page);
            button->setGeometry(0, 0, 100, 60);
            OffscreenApplication::show(page);
            const QImage image = page.grab().toImage();
            const QRect pill(button->pill()->mapTo(&page, QPoint()), button->pill()->size());
            const QColor ground = image.pixelColor(pill.left() + 8, pill.center().y());
            // The symbol's colour against the pill as drawn (a thin glyph's pixels never reach its full colour),
            // and the symbol as drawn: a symbol whose picture is faint never reaches its colour at all.
            const QWidget& glyph = *button->icon();
            EXPECT_GE(contrastRatio(glyph.palette().color(glyph.foregroundRole()), ground), symbolContrast)
                << ground.name().toStdString();
            const QRect drawn(glyph.mapTo(&page, QPoint()), glyph.size());
            double best = 1;
            for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
                for (int x = drawn.left(); x <= drawn.right(); ++x) {
                    best = std::max(best, contrastRatio(image.pixelColor(x, y), ground));
                }
            }
            EXPECT_GE(best, symbolContrast) << ground.name().toStdString();
        }
    }
    OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::light);
}

} // namespace
} // namespace RuvoDesignKit
