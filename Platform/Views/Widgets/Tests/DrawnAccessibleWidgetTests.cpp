#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <vector>

namespace Platform::Views {
namespace {

// A control of an area that reads as drawn is, for a reader reviewing the screen, only where it is drawn: the part
// the area's viewport shows and its covered top leaves, nowhere when none is. Its states stay those of a shown
// control whatever it scrolls to: a reader keeps the states it first reads of an object, and is told of no change
// that would make one met while hidden visible again.
TEST(DrawnAccessibleWidget, AControlIsPlacedWhereItIsDrawnAndKeepsTheStatesOfAShownOne) {
    const AccessibilityRecorder reader;
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.resize(200, 200);
    readLabelsAsText(area);
    setAccessibilityCoveredTop(area, 40);
    auto* column = new QWidget;
    column->resize(200, 800);
    auto* button = new QPushButton(QStringLiteral("Copy"), column);
    button->setGeometry(10, 300, 80, 30);
    auto* vote = new QPushButton(QStringLiteral("Good response"), column);
    vote->setCheckable(true);
    vote->setGeometry(100, 300, 80, 30);
    auto* bar = new QScrollBar(Qt::Horizontal, column);
    bar->setRange(0, 50);
    bar->setValue(20);
    bar->setGeometry(10, 340, 180, 6);
    area.setWidget(column);
    OffscreenApplication::show(area);

    QAccessibleInterface* copy = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->role(), QAccessible::Button);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(vote)->role(), QAccessible::CheckBox);
    QAccessibleInterface* track = QAccessible::queryAccessibleInterface(bar);
    EXPECT_EQ(track->role(), QAccessible::ScrollBar);
    ASSERT_NE(track->valueInterface(), nullptr);
    EXPECT_EQ(track->valueInterface()->currentValue().toInt(), 20);
    EXPECT_EQ(track->valueInterface()->maximumValue().toInt(), 50);

    struct Case {
        int scrolled;
        /// The button's drawn part, in the area's coordinates; none when it is drawn nowhere.
        QRect drawn;
    };
    const std::vector<Case> cases{
        {0, {}},                       // below the viewport
        {120, QRect(10, 180, 80, 20)}, // its top part shows at the viewport's bottom
        {200, QRect(10, 100, 80, 30)}, // whole
        {270, QRect(10, 40, 80, 20)},  // its top under the covered top
        {300, {}},                     // wholly under the covered top
        {600, {}},                     // above the viewport
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.scrolled);
        area.verticalScrollBar()->setValue(test.scrolled);
        OffscreenApplication::drain();
        // Nowhere is empty, off the screen.
        const QRect expected =
            test.drawn.isEmpty() ? QRect(-1, -1, 0, 0) : test.drawn.translated(area.mapToGlobal(QPoint(0, 0)));
        EXPECT_EQ(copy->rect(), expected);
        EXPECT_EQ(drawnScreenRect(*button), expected);
        EXPECT_FALSE(copy->state().invisible);
        EXPECT_FALSE(copy->state().offscreen);
    }
    area.verticalScrollBar()->setValue(200);
    OffscreenApplication::drain();
    EXPECT_EQ(track->rect(), QRect(area.mapToGlobal(QPoint(10, 140)), QSize(180, 6)));
    area.verticalScrollBar()->setValue(310);
    OffscreenApplication::drain();
    EXPECT_TRUE(track->rect().isEmpty()) << "the bar lies under the covered top";
    button->hide();
    EXPECT_TRUE(copy->rect().isEmpty());
}

} // namespace
} // namespace Platform::Views
