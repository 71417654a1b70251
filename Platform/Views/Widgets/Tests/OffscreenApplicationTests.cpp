#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace Platform::Views {
namespace {

struct Panel {
    QWidget root;
    QLabel* title = new QLabel("Downloads");
    QPushButton* clear = new QPushButton("Clear");
    QWidget* progress = new QWidget;
    QLineEdit* field = new QLineEdit;

    Panel() {
        auto* layout = new QVBoxLayout(&root);
        for (QWidget* widget :
             {static_cast<QWidget*>(title), static_cast<QWidget*>(clear), progress, static_cast<QWidget*>(field)}) {
            layout->addWidget(widget);
        }
        setAccessibilityIdentifier(root, "panel");
        setAccessibilityIdentifier(*clear, "clearButton");
        setAccessibilityIdentifier(*progress, "progress");
        progress->setAccessibleName("Progress");
        root.resize(200, 150);
    }
};

TEST(Accessibility, ValuesAndIdentifiersShowInTheAccessibleTree) {
    Panel panel;
    OffscreenApplication::show(panel.root);
    // The tree is read once before the value is set, so the toolkit's interface is already made then.
    EXPECT_EQ(OffscreenApplication::accessibleTree(panel.root).find("value="), std::string::npos);
    setAccessibilityValue(*panel.progress, "3 of 10");
    setAccessibilityValue(*panel.clear, "nothing to clear");
    EXPECT_EQ(OffscreenApplication::accessibleTree(panel.root), "Client id=panel\n"
                                                                "  StaticText \"Downloads\"\n"
                                                                "  Button \"Clear\" value=\"nothing to clear\" "
                                                                "id=clearButton\n"
                                                                "  Client \"Progress\" value=\"3 of 10\" id=progress\n"
                                                                "  EditableText\n");
    setAccessibilityValue(*panel.progress, "4 of 10");
    EXPECT_NE(OffscreenApplication::accessibleTree(panel.root).find("value=\"4 of 10\""), std::string::npos);
}

TEST(OffscreenApplication, FindsByIdentifierAndSendsClicksKeysAndHovers) {
    Panel panel;
    OffscreenApplication::show(panel.root);
    EXPECT_EQ(OffscreenApplication::findByIdentifier(panel.root, "clearButton"), panel.clear);
    EXPECT_EQ(OffscreenApplication::findByIdentifier(panel.root, "panel"), &panel.root);
    EXPECT_EQ(OffscreenApplication::findByIdentifier(panel.root, "missing"), nullptr);

    QSignalSpy clicked(panel.clear, &QPushButton::clicked);
    OffscreenApplication::click(*panel.clear);
    EXPECT_EQ(clicked.count(), 1);

    panel.field->setFocus();
    OffscreenApplication::keyClicks(*panel.field, "abc");
    OffscreenApplication::keyClick(*panel.field, Qt::Key_Backspace);
    EXPECT_EQ(panel.field->text(), "ab");

    OffscreenApplication::hoverEnter(*panel.clear);
    EXPECT_TRUE(panel.clear->underMouse());
    OffscreenApplication::hoverLeave(*panel.clear);
    EXPECT_FALSE(panel.clear->underMouse());
}

TEST(OffscreenApplication, APainterWarningFailsTheRunningTest) {
    // Two painters on one device: Qt refuses the second with a "QPainter::begin" warning.
    EXPECT_NONFATAL_FAILURE(
        {
            QImage image(8, 8, QImage::Format_ARGB32);
            QPainter first(&image);
            QPainter second(&image);
        },
        "QPainter::");
}

TEST(OffscreenApplication, TextMeasuresAlikeOnEveryMachine) {
    QWidget widget;
    OffscreenApplication::show(widget);
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name(), "fusion");
    EXPECT_EQ(widget.logicalDpiY(), 96);
    EXPECT_EQ(widget.devicePixelRatioF(), 1.0);
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "DejaVu Sans");
    const QFontInfo mono(QFont("DejaVu Sans Mono", 10));
    EXPECT_EQ(mono.family(), "DejaVu Sans Mono");
    EXPECT_TRUE(mono.fixedPitch());
}

} // namespace
} // namespace Platform::Views
