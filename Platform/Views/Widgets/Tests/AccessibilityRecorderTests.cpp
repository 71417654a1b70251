#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>

namespace Platform::Views {
namespace {

// Also run on the X11 platform (see the CMakeLists), whose accessibility object is the screen reader's bridge.
TEST(AccessibilityRecorder, SwitchesAccessibilityOnAndRecordsWhatWidgetsSendWhileItLives) {
    QLabel label("Scanning");
    OffscreenApplication::show(label);
    ASSERT_FALSE(QAccessible::isActive());
    {
        const AccessibilityRecorder recorder;
        EXPECT_TRUE(QAccessible::isActive());
        label.setText("Scanned");
        EXPECT_EQ(recorder.count(QAccessible::NameChanged, &label), 1);
        EXPECT_EQ(recorder.count(QAccessible::NameChanged, nullptr), 0);
    }
    EXPECT_FALSE(QAccessible::isActive());
}

TEST(AccessibilityRecorder, OneAtATime) {
    const AccessibilityRecorder recorder;
    EXPECT_THROW(AccessibilityRecorder(), std::logic_error);
}

} // namespace
} // namespace Platform::Views
