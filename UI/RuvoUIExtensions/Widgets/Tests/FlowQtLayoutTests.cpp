#include <RuvoUIExtensions/Widgets/Layout/FlowQtLayout.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::OffscreenApplication;

QLabel* addLabel(FlowQtLayout& layout, QWidget& parent, const QString& text, QSize size) {
    auto* label = new QLabel(text, &parent);
    label->setFixedSize(size);
    layout.addWidget(label);
    return label;
}

std::vector<QPoint> positions(const std::vector<QLabel*>& labels) {
    std::vector<QPoint> result;
    for (const auto* label : labels) {
        result.push_back(label->pos());
    }
    return result;
}

TEST(FlowQtLayout, ANarrowerWindowRerowsTheLabelsAndGrowsInHeight) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* legend = new QWidget;
    auto* flow = new FlowQtLayout(legend);
    std::vector<QLabel*> labels;
    for (const char* text : {"Apps", "Caches", "Logs", "Mail", "Trash"}) {
        labels.push_back(addLabel(*flow, *legend, QString::fromUtf8(text), QSize(40, 20)));
    }
    column->addWidget(legend);
    column->addStretch();

    window.resize(300, 200);
    OffscreenApplication::show(window);
    EXPECT_EQ(positions(labels), (std::vector<QPoint>{{0, 0}, {48, 0}, {96, 0}, {144, 0}, {192, 0}}));
    EXPECT_EQ(legend->height(), 20);

    window.resize(100, 200);
    OffscreenApplication::drain();
    EXPECT_EQ(positions(labels), (std::vector<QPoint>{{0, 0}, {48, 0}, {0, 28}, {48, 28}, {0, 56}}));
    EXPECT_EQ(legend->height(), 76);
    for (const auto* label : labels) {
        EXPECT_EQ(label->size(), QSize(40, 20)) << "items keep their size hint";
    }
}

TEST(FlowQtLayout, SizesByTheArrangementAndPlacesInTheGivenRectangle) {
    QWidget legend;
    FlowQtLayout flow(&legend);
    auto* first = addLabel(flow, legend, QStringLiteral("first"), QSize(40, 20));
    auto* hidden = addLabel(flow, legend, QStringLiteral("hidden"), QSize(500, 500));
    hidden->hide();
    auto* second = addLabel(flow, legend, QStringLiteral("second"), QSize(40, 30));
    auto* wide = addLabel(flow, legend, QStringLiteral("wide"), QSize(150, 10));

    EXPECT_EQ(flow.sizeHint(), QSize(246, 30)) << "one row; a hidden widget takes no place";
    EXPECT_TRUE(flow.hasHeightForWidth());
    EXPECT_EQ(flow.heightForWidth(100), 48);
    EXPECT_EQ(flow.expandingDirections(), Qt::Orientations());
    EXPECT_EQ(flow.spacing(), 8);
    EXPECT_EQ(flow.minimumSize(), QSize(150, 30));

    flow.setGeometry(QRect(10, 5, 100, 48));
    EXPECT_EQ(first->geometry(), QRect(10, 5, 40, 20));
    EXPECT_EQ(second->geometry(), QRect(58, 5, 40, 30));
    EXPECT_EQ(wide->geometry(), QRect(10, 43, 150, 10)) << "wider than the bounds: its own row, sticking out";
    legend.setLayoutDirection(Qt::RightToLeft);
    flow.setGeometry(QRect(10, 5, 100, 48));
    EXPECT_EQ(second->geometry(), QRect(58, 5, 40, 30)) << "no layout direction is read";

    flow.setContentsMargins(4, 2, 4, 2);
    flow.setSpacing(0);
    EXPECT_EQ(flow.sizeHint(), QSize(238, 34));
    EXPECT_EQ(flow.minimumSize(), QSize(158, 34));
    EXPECT_EQ(flow.heightForWidth(96), 30 + 10 + 4) << "88 wide inside the margins: two rows";
    flow.setGeometry(QRect(10, 5, 88, 48));
    EXPECT_EQ(first->pos(), QPoint(14, 7));
    EXPECT_EQ(second->pos(), QPoint(54, 7));
    EXPECT_EQ(wide->pos(), QPoint(14, 37));
}

} // namespace
} // namespace RuvoUIExtensions
