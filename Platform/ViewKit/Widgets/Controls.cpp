#include <Platform/ViewKit/Widgets/Controls.hpp>

#include <Platform/ViewKit/Widgets/StyleProxy.hpp>

#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace Platform::ViewKit {

ImageButton::ImageButton() {
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the action may give the button another one.
        if (const auto action = action_) {
            action(*this);
        }
    });
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QIcon& icon = !isEnabled() && !disabled_.isNull()  ? disabled_
                        : isDown() && !highlighted_.isNull() ? highlighted_
                                                             : image_;
    icon.paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

CheckmarkButton::CheckmarkButton() {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

bool CheckmarkButton::hitButton(const QPoint& position) const {
    return extendsHitArea_ ? rect().adjusted(-6, -6, 6, 6).contains(position) : rect().contains(position);
}

void CheckmarkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 1;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    if (isChecked()) {
        painter.fillPath(path, qColor(colors_.checkedFill, *this));
        QPainterPath mark;
        mark.moveTo(box.left() + side * 0.25, box.top() + side * 0.52);
        mark.lineTo(box.left() + side * 0.43, box.top() + side * 0.70);
        mark.lineTo(box.left() + side * 0.76, box.top() + side * 0.32);
        painter.setPen(QPen(qColor(colors_.checkmark, *this), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(mark);
    } else {
        painter.fillPath(path, qColor(colors_.uncheckedFill, *this));
        painter.setPen(QPen(qColor(colors_.border, *this), 1));
        painter.drawPath(path);
    }
}

CustomProgressView::CustomProgressView() {
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

void CustomProgressView::startAnimation() {
    timer_.start();
    show();
}

void CustomProgressView::stopAnimation() {
    timer_.stop();
}

void CustomProgressView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 3;
    const QRectF area((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(area, -angle_ * 16, 270 * 16);
}

OrbitingContainerView::OrbitingContainerView() {
    timer_.setInterval(33);
    connect(&timer_, &QTimer::timeout, this, [this] {
        phase_ = std::fmod(phase_ + 0.05, 2 * std::numbers::pi);
        update();
    });
}

void OrbitingContainerView::setContentView(QWidget* content) {
    content_ = content;
    if (content != nullptr) {
        content->setParent(this);
        content->show();
        resizeEvent(nullptr);
    }
}

void OrbitingContainerView::startOrbiting() {
    timer_.start();
}

void OrbitingContainerView::stopOrbiting() {
    timer_.stop();
    update();
}

void OrbitingContainerView::resizeEvent(QResizeEvent*) {
    if (content_) {
        const auto hint = content_->sizeHint().boundedTo(size());
        content_->setGeometry((width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(),
                              hint.height());
    }
}

void OrbitingContainerView::paintEvent(QPaintEvent*) {
    if (!timer_.isActive()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::min(width(), height()) / 2.0 - 4;
    const QPointF centre(width() / 2.0, height() / 2.0);
    painter.setPen(QPen(qColor(ColorPalette::white0_15(), *this), 1));
    painter.drawEllipse(centre, radius, radius);
    const QPointF dot(centre.x() + radius * std::cos(phase_), centre.y() + radius * std::sin(phase_));
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(ColorPalette::white0_90(), *this));
    painter.drawEllipse(dot, 3, 3);
}

NewLabelView::NewLabelView(Type type) : type_(type), titleView_(new TextLabel) {
    // Made with the view, so that a hook that styles it finds it in any order.
    titleView_->setParent(this);
    titleView_->setAlignment(Qt::AlignCenter);
}

void NewLabelView::buildUI() {
    titleView_->applyStyle(StyleBuilder()
                               .text(FontStyle::semibold11())
                               .textColor(type_ == Type::filled ? ColorPalette::white0() : ColorPalette::pink1())
                               .build());
}

void NewLabelView::updateTitle(const QString& title) {
    titleView_->setStringValue(title);
    updateGeometry();
    resizeEvent(nullptr);
}

QSize NewLabelView::sizeHint() const {
    const auto text = titleView_->sizeHint();
    return {text.width() + 12, std::max(18, text.height() + 4)};
}

void NewLabelView::resizeEvent(QResizeEvent*) {
    titleView_->setGeometry(rect());
}

void NewLabelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(area, area.height() / 2, area.height() / 2);
    if (type_ == Type::filled) {
        painter.fillPath(path, qColor(ColorPalette::pink2(), *this));
    } else {
        painter.fillPath(path, qColor(ColorPalette::pink5_16(), *this));
        painter.setPen(QPen(qColor(ColorPalette::pink1(), *this), 1));
        painter.drawPath(path);
    }
}

InfoViewController::InfoViewController(InfoConfigModel model, std::function<void(TextLabel&)> config)
    : model_(std::move(model)), config_(std::move(config)) {}

InfoViewController::~InfoViewController() {
    close();
}

void InfoViewController::showAsPopover(QWidget& anchor) {
    close();
    auto* popover = new QFrame(&anchor, Qt::Popup);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover);
    auto* label = new TextLabel(QString::fromStdString(model_.text));
    label->setWordWrap(true);
    label->setMaximumWidth(260);
    if (config_) {
        config_(*label);
    }
    layout->addWidget(label);
    popover->adjustSize();
    popover->move(anchor.mapToGlobal(QPoint(anchor.width() / 2 - popover->width() / 2, anchor.height() + 4)));
    popover->show();
    popover_ = popover;
}

bool InfoViewController::isShown() const {
    return popover_ && popover_->isVisible();
}

void InfoViewController::close() {
    if (popover_) {
        popover_->close();
    }
}

InfoButton::InfoButton() {
    setAttribute(Qt::WA_Hover);
}

void InfoButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = onDark_ ? qColor(ColorPalette::white0_60(), *this) : palette().color(QPalette::WindowText);
    if (highlightsOnHover_ && underMouse()) {
        color = onDark_ ? qColor(ColorPalette::white0_90(), *this) : color.lighter(130);
    }
    const double side = std::min(width(), height()) - 2;
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(QPen(color, 1.2));
    painter.drawEllipse(circle);
    auto font = painter.font();
    font.setPixelSize(static_cast<int>(side * 0.7));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("i"));
}

} // namespace Platform::ViewKit
