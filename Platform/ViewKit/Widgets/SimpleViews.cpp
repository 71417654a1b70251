/*
 * Small widget helpers, and an arrow icon drawn from an embedded SVG at several sizes.
 */
#include <Platform/ViewKit/Widgets/SimpleViews.hpp>

#include <Platform/Foundation/EmbeddedResources.hpp>

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <span>

namespace Platform::ViewKit {
namespace detail {
std::span<const Foundation::EmbeddedResource> symbolResources();
} // namespace detail

UnclickableView::UnclickableView() {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void addSubviews(QWidget& parent, std::initializer_list<QWidget*> subviews) {
    for (auto* subview : subviews) {
        // `setParent` hides the widget, hence the `show`. `raise` matters for one that is already
        // a child of `parent`, whose place would otherwise stay.
        subview->setParent(&parent);
        subview->raise();
        subview->show();
    }
}

void removeAllArrangedSubviews(QBoxLayout& layout) {
    while (auto* item = layout.takeAt(0)) {
        // Null for a spacer, where the delete does nothing. `takeAt` hands over the item, so that
        // goes too.
        delete item->widget();
        delete item;
    }
}

std::optional<QIcon> arrowUp() {
    const Foundation::EmbeddedResources symbols(detail::symbolResources());
    const auto svg = symbols.data("arrow-up", "svg");
    if (!svg) {
        return std::nullopt;
    }
    // `fromRawData` copies nothing: the bytes must stay valid while the renderer reads them.
    QSvgRenderer renderer(QByteArray::fromRawData(svg->data(), static_cast<qsizetype>(svg->size())));
    if (!renderer.isValid()) {
        return std::nullopt;
    }
    QIcon icon;
    for (const int side : {16, 32, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // The painter lets go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace Platform::ViewKit
