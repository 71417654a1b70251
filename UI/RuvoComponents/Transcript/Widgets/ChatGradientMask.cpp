#include <RuvoComponents/Transcript/Widgets/ChatGradientMask.hpp>

#include <RuvoComponents/Transcript/TranscriptLayout.hpp>

#include <QLinearGradient>
#include <QPainter>

namespace RuvoComponents {

ChatGradientMask::ChatGradientMask(double fadeDistance, QWidget* parent)
    : QWidget(parent), fadeDistance_(fadeDistance) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ChatGradientMask::paintEvent(QPaintEvent*) {
    const auto stops = TranscriptLayout::maskStops(height(), fadeDistance_);
    const QColor cover = palette().color(QPalette::Window);
    QColor clear = cover;
    clear.setAlpha(0);
    // The stops run from the visual bottom up: the content shows where the mask is opaque, so the cover is clear.
    QLinearGradient gradient(0, height(), 0, 0);
    gradient.setColorAt(stops[0], cover);
    gradient.setColorAt(stops[1], clear);
    gradient.setColorAt(stops[2], clear);
    gradient.setColorAt(stops[3], cover);
    QPainter painter(this);
    painter.fillRect(rect(), gradient);
}

} // namespace RuvoComponents
