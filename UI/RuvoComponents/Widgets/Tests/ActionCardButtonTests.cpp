#include <RuvoComponents/Cards/Widgets/ActionCardButton.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;

/// A button in a 300-wide column, its presses counted.
struct Column {
    explicit Column(bool isPrimary, const QString& title = QStringLiteral("Clean up")) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        button = new ActionCardButton(title, ActionCardButtonStyle(isPrimary), [this] { ++presses; });
        layout->addWidget(button);
        layout->addStretch();
        window.resize(300, 200);
        OffscreenApplication::show(window);
    }

    QWidget window;
    ActionCardButton* button = nullptr;
    int presses = 0;
};

/// The grey level the button leaves over black at a point of its fill away from the label and the border.
int fillLevel(const ActionCardButtonStyle& style, bool isEnabled, bool isPressed) {
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    style.paint(painter, QRectF(0, 0, 200, 40), QStringLiteral("Go"), isEnabled, isPressed);
    painter.end();
    return qRed(image.pixel(6, 20));
}

TEST(ActionCardButtonStyle, FillAndOpacityByLookAndState) {
    struct Case {
        const char* name;
        bool isPrimary;
        bool isEnabled;
        bool isPressed;
        double opacity;
        double fill;
    };
    for (const auto& c :
         {Case{"primary", true, true, false, 1.0, 0.9}, Case{"primary pressed", true, true, true, 0.85, 0.9},
          Case{"primary disabled", true, false, false, 0.3, 0.9},
          Case{"primary disabled and pressed", true, false, true, 0.3, 0.9},
          Case{"secondary", false, true, false, 1.0, 0.15}, Case{"secondary pressed", false, true, true, 0.85, 0.15}}) {
        const ActionCardButtonStyle style(c.isPrimary);
        EXPECT_DOUBLE_EQ(ActionCardButtonStyle::opacity(c.isEnabled, c.isPressed), c.opacity) << c.name;
        EXPECT_NEAR(fillLevel(style, c.isEnabled, c.isPressed), 255 * c.fill * c.opacity, 2) << c.name;
    }
    EXPECT_EQ(ActionCardButtonStyle(true).labelColor(), QColor(Qt::black));
    EXPECT_EQ(ActionCardButtonStyle(false).labelColor(), QColor(Qt::white));
    const QFont font = ActionCardButtonStyle::font();
    EXPECT_EQ(font.pointSizeF(), 14);
    EXPECT_EQ(font.weight(), QFont::DemiBold);
}

TEST(ActionCardButtonStyle, TheBorderIsTheSameLightLineOnBothLooks) {
    for (const bool isPrimary : {true, false}) {
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        ActionCardButtonStyle(isPrimary).paint(painter, QRectF(0, 0, 200, 40), {}, true, false);
        painter.end();
        // The top edge's middle: the 1-point border of white at 0.4 over the fill.
        const double fill = isPrimary ? 0.9 : 0.15;
        const double expected = 255 * (0.4 + fill * 0.6);
        EXPECT_NEAR(qRed(image.pixel(100, 0)), expected, 3) << isPrimary;
        EXPECT_NEAR(qRed(image.pixel(100, 20)), 255 * fill, 2) << isPrimary;
    }
}

TEST(ActionCardButton, DisabledByItselfOrByTheEnvironmentItDimsAndIgnoresPresses) {
    for (const bool byEnvironment : {false, true}) {
        Column column(true);
        if (byEnvironment) {
            Platform::Views::setEnvironmentValue(column.window, Platform::Views::BuiltInEnvironment::isEnabled, false);
        } else {
            column.button->setEnabled(false);
        }
        EXPECT_DOUBLE_EQ(column.button->currentOpacity(), 0.3) << byEnvironment;
        QTest::mousePress(column.button, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(column.button->currentOpacity(), 0.3) << byEnvironment << ": a press does not show";
        QTest::mouseRelease(column.button, Qt::LeftButton);
        OffscreenApplication::click(*column.button);
        // Nor do the keys press it, should it hold the focus.
        column.button->setFocus(Qt::TabFocusReason);
        OffscreenApplication::keyClick(*column.button, Qt::Key_Space);
        OffscreenApplication::keyClick(*column.button, Qt::Key_Return);
        EXPECT_EQ(column.presses, 0) << byEnvironment;
    }
}

TEST(ActionCardButton, APressDimsAtOnceAndTheWholeRectangleIsHit) {
    Column column(false);
    EXPECT_DOUBLE_EQ(column.button->currentOpacity(), 1.0);
    QTest::mousePress(column.button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(column.button->currentOpacity(), 0.85);
    QTest::mouseRelease(column.button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(column.button->currentOpacity(), 1.0);
    EXPECT_EQ(column.presses, 1);
    // Outside the rounded corner's curve, still inside the rectangle.
    OffscreenApplication::click(*column.button, QPoint(0, 0));
    EXPECT_EQ(column.presses, 2);
}

TEST(ActionCardButton, FortyHighAndAsWideAsItsContainerWhateverTheTitle) {
    for (const QString& title : {QStringLiteral("OK"), QString(120, QLatin1Char('W'))}) {
        Column column(true, title);
        EXPECT_EQ(column.button->height(), 40) << title.size();
        EXPECT_EQ(column.button->width(), 300) << title.size();
        EXPECT_EQ(column.window.width(), 300) << title.size();
        EXPECT_EQ(column.button->focusPolicy(), Qt::TabFocus) << "reached by Tab, left alone by a click";
    }
}

} // namespace
} // namespace RuvoComponents
