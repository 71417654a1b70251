#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Controls/Widgets/KeyboardBadge.hpp>
#include <RuvoDesignKit/Controls/Widgets/RadioButtonView.hpp>
#include <RuvoDesignKit/Controls/Widgets/Switch.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>

#include <RuvoUIExtensions/InputTracking/InputFocusTrackable.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/ColorSchemePalette.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;

class RecordingTracker final : public RuvoUIExtensions::InputFocusTrackable {
public:
    std::vector<std::string> values;
    std::vector<bool> focus;
    void inputFocusChanged(const std::string&, bool isFocused, const Platform::Views::Rect&) override {
        focus.push_back(isFocused);
    }
    void inputFrameChanged(const std::string&, const Platform::Views::Rect&) override {}
    void inputAppeared(const std::string&) override {}
    void inputDisappeared(const std::string&) override {}
    void inputValueChanged(const std::string& inputID, const Platform::Views::Rect&) override {
        values.push_back(inputID);
    }
};

/// Processes events until `done` holds: value reports travel through the tracking's stream to the main thread.
/// The 120 s are only an upper bound, for a loaded machine.
bool processUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

TEST(Switch, EachRealChangeOfTheValueIsOneReportUnderItsID) {
    QWidget window;
    auto tracker = std::make_shared<RecordingTracker>();
    Platform::Views::setEnvironmentValue(window, RuvoUIExtensions::inputFocusTracker,
                                         std::static_pointer_cast<RuvoUIExtensions::InputFocusTrackable>(tracker));
    bool value = false;
    auto* control =
        new Switch({[&] { return value; }, [&](bool v) { value = v; }}, "sounds", "Play <b>sounds</b>", &window);
    window.resize(300, 40);
    control->resize(300, 40);
    OffscreenApplication::show(window);
    EXPECT_TRUE(tracker->values.empty()) << "the initial value is no change";
    EXPECT_EQ(control->descriptionLabel()->text(), "Play <b>sounds</b>");
    EXPECT_EQ(control->descriptionLabel()->textFormat(), Qt::PlainText);

    // Reports keep their order, so once the report of a later change is in, one of the equal write would be too.
    OffscreenApplication::click(*control->toggle());
    processUntil([&] { return tracker->values.size() == 1; });
    EXPECT_TRUE(value) << "a click";
    EXPECT_TRUE(control->toggle()->isChecked());

    value = false;
    control->refresh();
    processUntil([&] { return tracker->values.size() == 2; });
    EXPECT_FALSE(control->toggle()->isChecked()) << "an outside change";

    value = false;
    control->refresh();
    value = true;
    control->refresh();
    processUntil([&] { return tracker->values.size() >= 3; });
    OffscreenApplication::drain();
    EXPECT_EQ(tracker->values, std::vector<std::string>(3, "sounds")) << "the equal write sent nothing";
    EXPECT_TRUE(tracker->focus.empty()) << "the switch never reports focus";
}

TEST(Switch, FollowsAnObservedValueChangedFromOutside) {
    Platform::Concurrency::Observed<bool> value(false);
    QWidget window;
    auto tracker = std::make_shared<RecordingTracker>();
    Platform::Views::setEnvironmentValue(window, RuvoUIExtensions::inputFocusTracker,
                                         std::static_pointer_cast<RuvoUIExtensions::InputFocusTrackable>(tracker));
    auto* control =
        new Switch({[&] { return value.get(); }, [&](bool v) { value.set(v); }}, "sounds", "Sounds", &window);
    window.resize(300, 40);
    OffscreenApplication::show(window);

    value.set(true);
    ASSERT_TRUE(processUntil([&] { return control->toggle()->isChecked() && tracker->values.size() == 1; }));
    // An equal write is seen and sends nothing; the next change moves the knob back.
    value.set(true);
    value.set(false);
    ASSERT_TRUE(processUntil([&] { return !control->toggle()->isChecked() && tracker->values.size() >= 2; }));
    OffscreenApplication::drain();
    EXPECT_EQ(tracker->values, std::vector<std::string>(2, "sounds"));

    // A click still writes the value, and is reported once.
    OffscreenApplication::click(*control->toggle());
    ASSERT_TRUE(processUntil([&] { return tracker->values.size() >= 3; }));
    OffscreenApplication::drain();
    EXPECT_TRUE(value.get());
    EXPECT_TRUE(control->toggle()->isChecked());
    EXPECT_EQ(tracker->values.size(), 3U);
}

TEST(Switch, WithoutATrackerTheValueStillChanges) {
    bool value = true;
    Switch control({[&] { return value; }, [&](bool v) { value = v; }}, "id", "Description");
    control.resize(300, 40);
    OffscreenApplication::show(control);
    OffscreenApplication::click(*control.toggle());
    EXPECT_FALSE(value);
    EXPECT_FALSE(control.toggle()->isChecked());
}

TEST(KeyboardBadge, IsAtLeastTwentyByTwentyAndWidensForLongerKeys) {
    KeyboardBadge empty("");
    OffscreenApplication::show(empty);
    EXPECT_EQ(empty.size(), QSize(20, 20));
    ASSERT_NE(empty.surface(), nullptr);

    KeyboardBadge shortcut("⌘⇧K");
    OffscreenApplication::show(shortcut);
    EXPECT_GT(shortcut.width(), 20);
    EXPECT_EQ(shortcut.height(), 20);
    EXPECT_EQ(shortcut.label()->text(), QString::fromUtf8("⌘⇧K"));
    EXPECT_EQ(shortcut.label()->textFormat(), Qt::PlainText);
}

TEST(RadioButtonView, ShowsTheDotOnlyWhenSelectedAndTheRingFollowsTheScheme) {
    using Platform::RichText::Color;
    using Platform::Views::BuiltInEnvironment;
    using Platform::Views::ColorScheme;
    for (const bool selected : {false, true}) {
        QWidget window;
        auto* mark = new RadioButtonView(selected, &window);
        OffscreenApplication::show(window);
        EXPECT_EQ(mark->size(), QSize(16, 16));
        EXPECT_EQ(mark->look().showsDot, selected);
        EXPECT_EQ(mark->look().ringColor, Color::sRGB(0, 0, 0));
        EXPECT_EQ(mark->look().ringOpacity, 0.1);
        Platform::Views::setEnvironmentValue(window, BuiltInEnvironment::colorScheme, ColorScheme::dark);
        EXPECT_EQ(mark->look().ringColor, Color::system(Platform::RichText::SystemColor::secondaryLabelColor));
        EXPECT_EQ(mark->look().ringOpacity, 0.5);
        EXPECT_EQ(mark->look().showsDot, selected);
    }
    EXPECT_EQ(RadioButtonLook::tint().assetName(), "Colors/Control/Tint");
}

// MARK: - Focus stops

double luminance(const QColor& color) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

TEST(FocusRing, StandsOutOnTheWindowOfEachScheme) {
    using Platform::Views::ColorScheme;
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor window = Platform::Views::colorSchemePalette(scheme).color(QPalette::Window);
        EXPECT_GE(contrast(FocusRing::color(scheme), window), 3.0) << (scheme == ColorScheme::dark ? "dark" : "light");
    }
}

/// Two controls that are no buttons, stops of a shown window, each counting its presses.
struct TwoStops {
    TwoStops() {
        auto* column = new QVBoxLayout(&window);
        for (int index = 0; index < 2; ++index) {
            auto* control = new QWidget;
            control->setFixedSize(80, 30);
            makeFocusStop(*control, FocusRing::capsule, [this, index] { ++presses[index]; });
            column->addWidget(control);
            controls.push_back(control);
        }
        OffscreenApplication::show(window);
    }
    QWidget window;
    std::vector<QWidget*> controls;
    int presses[2] = {0, 0};
};

TEST(FocusStop, AControlTakesTabAndSpaceOrReturnButNoClickAndShowsItsRingOnlyWhileFocused) {
    TwoStops stops;
    QWidget& first = *stops.controls[0];
    QWidget& second = *stops.controls[1];
    second.setFocus(Qt::TabFocusReason);
    OffscreenApplication::click(first);
    EXPECT_TRUE(second.hasFocus()) << "a click leaves the focus where it is";

    first.setFocus(Qt::TabFocusReason);
    OffscreenApplication::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second.hasFocus());
    (void)first.grab();
    (void)second.grab();
    EXPECT_FALSE(FocusRing::of(first)->drawn().has_value());
    ASSERT_TRUE(FocusRing::of(second)->drawn().has_value());
    EXPECT_EQ(FocusRing::of(second)->drawn()->bounds, QRectF(0, 0, 80, 30));

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int presses;
    };
    const std::vector<Case> table = {
        {Qt::Key_Space, Qt::NoModifier, false, 1},       {Qt::Key_Return, Qt::NoModifier, false, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, false, 1},   {Qt::Key_Space, Qt::NoModifier, true, 0},
        {Qt::Key_Return, Qt::ControlModifier, false, 0}, {Qt::Key_A, Qt::NoModifier, false, 0},
    };
    for (const auto& c : table) {
        stops.presses[1] = 0;
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
        QCoreApplication::sendEvent(&second, &press);
        EXPECT_EQ(stops.presses[1], c.presses) << c.key << " " << c.modifiers.toInt() << " " << c.autoRepeat;
    }
    EXPECT_EQ(stops.presses[0], 0);
}

} // namespace
} // namespace RuvoDesignKit
