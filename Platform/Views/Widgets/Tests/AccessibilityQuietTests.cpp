#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace Platform::Views {
namespace {

// What reaches assistive tools of a text changed in a window: a part kept quiet, and a control laid elsewhere but read
// in that part, tell nothing until the part is no longer quiet; a widget in no window yet tells nothing at all.
TEST(AccessibilityQuiet, AQuietPartAndTheControlsReadInItTellNothingUntilTheyAreHeardAgain) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* part = new QWidget;
    auto* inPart = new QLabel("Question", part);
    auto* host = new QWidget;
    auto* holder = new QWidget(host);
    auto* control = new QPushButton("Copy", holder);
    layout->addWidget(part);
    layout->addWidget(host);
    OffscreenApplication::show(window);
    setAccessibilityOwner(*control, *part, *host);

    const AccessibilityRecorder recorder;
    setAccessibilityQuiet(*part, true);
    inPart->setText("Question 2");
    control->setText("Copy 2");
    EXPECT_EQ(recorder.count(QAccessible::NameChanged, inPart), 0);
    EXPECT_EQ(recorder.count(QAccessible::NameChanged, control), 0);

    setAccessibilityQuiet(*part, false);
    inPart->setText("Question 3");
    control->setText("Copy 3");
    EXPECT_EQ(recorder.count(QAccessible::NameChanged, inPart), 1);
    EXPECT_EQ(recorder.count(QAccessible::NameChanged, control), 1);

    // The widgets that only hold the control are never read, so they tell nothing either.
    holder->setAccessibleName("Holder");
    EXPECT_EQ(recorder.count(QAccessible::NameChanged, holder), 0);

    // Made in no window: nothing a reader could find; once it shows it is told about as usual.
    const auto unplaced = std::make_unique<QLabel>("Draft");
    unplaced->setText("Draft 2");
    EXPECT_EQ(recorder.count(QAccessible::NameChanged, unplaced.get()), 0);
    layout->addWidget(unplaced.get());
    unplaced->show();
    EXPECT_EQ(recorder.count(QAccessible::ObjectShow, unplaced.get()), 1);
}

} // namespace
} // namespace Platform::Views
