#include <RuvoComponents/Transcript/Widgets/TypingIndicatorView.hpp>

#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QVBoxLayout>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoDesignKit::WindowForm;

// The classic thinking surface casts a blurred shadow that is slow to paint in sanitizer builds; one classic case
// stands for both, which the look tests show to be alike.
TEST(TypingIndicatorView, SizesFollowTheForm) {
    const std::pair<WindowForm, QSize> cases[] = {{WindowForm::classic(true), QSize(63, 39)},
                                                  {WindowForm::companion(), QSize(71, 37)}};
    for (const auto& [form, size] : cases) {
        QWidget window;
        RuvoDesignKit::setWindowForm(window, form);
        Platform::Views::setEnvironmentValue(window, RuvoDesignKit::AccessibilityReduceMotionKey::key,
                                             std::optional(true));
        auto* indicator = new TypingIndicatorView;
        auto* column = new QVBoxLayout(&window);
        column->addWidget(indicator, 0, Qt::AlignLeft | Qt::AlignTop);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
        EXPECT_EQ(indicator->size(), size);
    }
}

TEST(TypingIndicatorView, DotsStartDimAndPulseOnceShownUnlessMotionIsReduced) {
    QWidget window;
    RuvoDesignKit::setWindowForm(window, WindowForm::companion());
    // Shown with reduced motion first, so that no pulse keeps the event loop busy while the test waits on it.
    Platform::Views::setEnvironmentValue(window, RuvoDesignKit::AccessibilityReduceMotionKey::key, std::optional(true));
    auto* indicator = new TypingIndicatorView(&window);
    for (const double opacity : indicator->dotOpacities()) {
        EXPECT_NEAR(opacity, 0.6, 1e-9);
    }
    Platform::Views::setEnvironmentValue(window, RuvoDesignKit::AccessibilityReduceMotionKey::key,
                                         std::optional(false));
    EXPECT_FALSE(indicator->isAnimating());
    for (const double opacity : indicator->dotOpacities()) {
        EXPECT_NEAR(opacity, 0.3, 1e-9);
    }

    Platform::Views::setEnvironmentValue(window, RuvoDesignKit::AccessibilityReduceMotionKey::key, std::optional(true));
    OffscreenApplication::show(window);
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_NEAR(indicator->dotOpacities()[1], 0.6, 1e-9);
    // Motion allowed again: each dot runs between 0.3 of its base and its base.
    Platform::Views::setEnvironmentValue(window, RuvoDesignKit::AccessibilityReduceMotionKey::key,
                                         std::optional(false));
    for (const double opacity : indicator->dotOpacities()) {
        EXPECT_GE(opacity, 0.3 - 1e-9);
        EXPECT_LE(opacity, 1 + 1e-9);
    }
    indicator->hide();
    indicator->show();
    EXPECT_TRUE(indicator->isAnimating());
}

TEST(TypingIndicatorView, IsOneDarkAccessibleElement) {
    OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::light);
    QWidget window;
    Platform::Views::setEnvironmentValue(window, RuvoDesignKit::AccessibilityReduceMotionKey::key, std::optional(true));
    auto* indicator = new TypingIndicatorView(&window);
    OffscreenApplication::show(window);
    EXPECT_EQ(Platform::Views::environment(*indicator->surface()).get(Platform::Views::BuiltInEnvironment::colorScheme),
              Platform::Views::ColorScheme::dark);
    auto* accessible = QAccessible::queryAccessibleInterface(indicator);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(indicator->objectName(), "Ruvo.TypingIndicator");
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
    // The dots are drawn, not made of elements: nothing below the indicator has a name of its own.
    for (auto* child : indicator->findChildren<QWidget*>()) {
        EXPECT_TRUE(child->accessibleName().isEmpty());
    }
    OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::dark);
}

} // namespace
} // namespace RuvoComponents
