#include <RuvoUIExtensions/Widgets/Layout/FlowQtLayout.hpp>

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace RuvoUIExtensions {

using Platform::Views::Rect;
using Platform::Views::Size;

namespace {

int points(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

FlowQtLayout::FlowQtLayout(QWidget* parent, int spacing) : QLayout(parent), flow_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowQtLayout::~FlowQtLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

int FlowQtLayout::spacing() const {
    return points(flow_.spacing());
}

void FlowQtLayout::setSpacing(int spacing) {
    flow_ = FlowLayout(spacing);
    invalidate();
}

void FlowQtLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int FlowQtLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowQtLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowQtLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) {
        return nullptr;
    }
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowQtLayout::expandingDirections() const {
    return {};
}

QList<QLayoutItem*> FlowQtLayout::placedItems() const {
    QList<QLayoutItem*> placed;
    placed.reserve(items_.size());
    std::ranges::copy_if(items_, std::back_inserter(placed), [](QLayoutItem* item) { return !item->isEmpty(); });
    return placed;
}

std::vector<Size> FlowQtLayout::measure(const QList<QLayoutItem*>& items) const {
    std::vector<Size> sizes;
    sizes.reserve(static_cast<std::size_t>(items.size()));
    for (const QLayoutItem* item : items) {
        const QSize hint = item->sizeHint();
        sizes.push_back({static_cast<double>(hint.width()), static_cast<double>(hint.height())});
    }
    return sizes;
}

QSize FlowQtLayout::contentSizeAt(double width) const {
    const Size size = flow_.sizeThatFits(width, measure(placedItems()));
    const QMargins margins = contentsMargins();
    return {points(size.width) + margins.left() + margins.right(),
            points(size.height) + margins.top() + margins.bottom()};
}

QSize FlowQtLayout::sizeHint() const {
    return contentSizeAt(std::numeric_limits<double>::infinity());
}

QSize FlowQtLayout::minimumSize() const {
    // However narrow the rows, the widest item keeps its width and the tallest its height.
    QSize largest(0, 0);
    for (const QLayoutItem* item : placedItems()) {
        largest = largest.expandedTo(item->sizeHint());
    }
    const QMargins margins = contentsMargins();
    return largest.grownBy(margins);
}

bool FlowQtLayout::hasHeightForWidth() const {
    return true;
}

int FlowQtLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return contentSizeAt(width - margins.left() - margins.right()).height();
}

void FlowQtLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect bounds = rect.marginsRemoved(contentsMargins());
    const auto items = placedItems();
    const auto sizes = measure(items);
    const auto origins = flow_.placements(Rect(bounds.x(), bounds.y(), bounds.width(), bounds.height()), sizes);
    const auto paired = std::min(static_cast<std::size_t>(items.size()), origins.size());
    for (std::size_t i = 0; i < paired; ++i) {
        QLayoutItem* item = items[static_cast<qsizetype>(i)];
        item->setGeometry(QRect(QPoint(points(origins[i].x), points(origins[i].y)), item->sizeHint()));
    }
}

} // namespace RuvoUIExtensions
