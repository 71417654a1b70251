#include <RuvoUIExtensions/Widgets/Effects/GradientProgressView.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::BuiltInEnvironment;
using Platform::Views::ColorScheme;
using Platform::Views::OffscreenApplication;

/// A bar of a 200-point track in a window that offers it its width.
struct Bar {
    QWidget window;
    GradientProgressView* view;

    explicit Bar(std::optional<double> fraction)
        : view(new GradientProgressView(gradient({{1, 0, 0, 1}, {0, 0, 1, 1}}, 6, 3), fraction)) {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view);
        column->addStretch();
        window.resize(200, 40);
        OffscreenApplication::show(window);
    }
};

TEST(GradientProgressView, TheBarHasTheStyleHeightAndTheOfferedWidth) {
    Bar bar(0.5);
    EXPECT_EQ(bar.view->size(), QSize(200, 6));
    EXPECT_EQ(bar.view->trackRect(), QRectF(0, 0, 200, 6));
}

TEST(GradientProgressView, TheFillCoversTheFractionOfTheTrackAndAChangeAnimatesIt) {
    Bar bar(0.5);
    EXPECT_EQ(bar.view->visibleFillRect(), QRectF(0, 0, 100, 6)) << "exactly the leading half";
    EXPECT_EQ(bar.view->driver().running(QStringLiteral("fill")), nullptr) << "the first value is not animated";

    bar.view->setFraction(0.8);
    auto* animation = bar.view->driver().running(QStringLiteral("fill"));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration(), 300);
    animation->setCurrentTime(150);
    EXPECT_NEAR(bar.view->drawnFraction(), 0.65, 1e-9) << "ease-in-out is half way at half time";
    animation->setCurrentTime(300);
    EXPECT_DOUBLE_EQ(bar.view->drawnFraction(), 0.8);

    bar.view->setFraction(1.2);
    bar.view->driver().running(QStringLiteral("fill"))->setCurrentTime(300);
    EXPECT_EQ(bar.view->visibleFillRect(), QRectF(0, 0, 200, 6)) << "cut at the track's end";

    bar.view->setFraction(std::nullopt);
    bar.view->driver().running(QStringLiteral("fill"))->setCurrentTime(300);
    EXPECT_EQ(bar.view->visibleFillRect().width(), 0) << "no fraction, no fill";
    OffscreenApplication::drain();
}

TEST(GradientProgressView, AnIndeterminateBarShowsTheTrackAlone) {
    Bar bar(std::nullopt);
    EXPECT_EQ(bar.view->drawnFraction(), 0);
    EXPECT_EQ(bar.view->visibleFillRect().width(), 0);
    EXPECT_TRUE(bar.view->findChildren<QWidget*>().isEmpty()) << "no spinner";
}

TEST(GradientProgressView, ASchemeChangeSwitchesTheTrackWithoutAnimatingTheFill) {
    Bar bar(0.5);
    EXPECT_EQ(bar.view->style().track(), GradientProgressViewStyle::track(ColorScheme::light));
    Platform::Views::setEnvironmentValue(bar.window, BuiltInEnvironment::colorScheme, ColorScheme::dark);
    EXPECT_EQ(bar.view->style().colorScheme, ColorScheme::dark);
    EXPECT_EQ(bar.view->style().track(), GradientProgressViewStyle::track(ColorScheme::dark));
    EXPECT_EQ(bar.view->driver().running(QStringLiteral("fill")), nullptr) << "keyed on the fraction alone";
    bar.view->setFraction(0.5);
    EXPECT_EQ(bar.view->driver().running(QStringLiteral("fill")), nullptr) << "the same fraction is no change";
}

} // namespace
} // namespace RuvoUIExtensions
