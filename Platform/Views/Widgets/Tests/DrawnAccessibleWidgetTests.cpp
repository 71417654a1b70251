#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QGraphicsOpacityEffect>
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

// A control that a fade has taken out of sight, by an opacity effect at 0 on it or a widget holding it, is drawn
// nowhere; any opacity above that draws it, so it is read where it lies.
TEST(DrawnAccessibleWidget, AControlFadedOutWhollyIsDrawnNowhere) {
    const AccessibilityRecorder reader;
    QWidget window;
    window.resize(200, 200);
    readLabelsAsText(window);
    auto* holder = new QWidget(&window);
    holder->setGeometry(20, 20, 100, 60);
    auto* button = new QPushButton(QStringLiteral("Copy"), holder);
    button->setGeometry(10, 10, 80, 30);
    OffscreenApplication::show(window);
    QAccessibleInterface* copy = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(copy, nullptr);
    const QRect whole(window.mapToGlobal(QPoint(30, 30)), QSize(80, 30));
    const QRect nowhere(-1, -1, 0, 0);

    for (QWidget* faded : {holder, static_cast<QWidget*>(button)}) {
        auto* fade = new QGraphicsOpacityEffect(faded);
        faded->setGraphicsEffect(fade);
        struct Case {
            double opacity;
            bool enabled;
            QRect drawn;
        };
        for (const Case& test :
             {Case{0, true, nowhere}, Case{0.01, true, whole}, Case{1, true, whole}, Case{0, false, whole}}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2%3")
                             .arg(faded == holder ? "holder" : "button")
                             .arg(test.opacity)
                             .arg(test.enabled ? "" : ", effect off")
                             .toStdString());
            fade->setOpacity(test.opacity);
            fade->setEnabled(test.enabled);
            EXPECT_EQ(copy->rect(), test.drawn);
            EXPECT_FALSE(copy->state().invisible);
        }
        faded->setGraphicsEffect(nullptr);
    }
    EXPECT_EQ(copy->rect(), whole);
}

} // namespace
} // namespace Platform::Views
