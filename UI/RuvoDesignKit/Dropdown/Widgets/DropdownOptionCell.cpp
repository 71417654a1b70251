#include <RuvoDesignKit/Dropdown/Widgets/DropdownOptionCell.hpp>

#include <RuvoDesignKit/Controls/Widgets/KeyboardBadge.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <RuvoUIExtensions/Widgets/Effects/AdaptiveBlendEffects.hpp>
#include <RuvoUIExtensions/Widgets/Layout/TransformEffect.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace RuvoDesignKit {

namespace {

/// The colour dot before a colour-decorated option's label.
class ColorDot final : public QWidget {
public:
    explicit ColorDot(Platform::RichText::Color color, QWidget* parent = nullptr)
        : QWidget(parent), color_(std::move(color)) {
        setFixedSize(int(DropdownRowModel::dotSide), int(DropdownRowModel::dotSide));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(color_, *this));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    Platform::RichText::Color color_;
};

/// An option's image fitted into its 20-point square and tinted with the row's text colour.
class TintedImage final : public QWidget {
public:
    TintedImage(QIcon icon, Platform::RichText::Color tint, QWidget* parent = nullptr)
        : QWidget(parent), icon_(std::move(icon)), tint_(std::move(tint)) {
        setFixedSize(int(DropdownRowModel::iconSide), int(DropdownRowModel::iconSide));
    }
    void setTint(Platform::RichText::Color tint) {
        tint_ = std::move(tint);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (icon_.isNull()) {
            return;
        }
        const qreal ratio = devicePixelRatioF();
        const QSize side = (QSizeF(size()) * ratio).toSize();
        QPixmap tinted = icon_.pixmap(side); // fitted to the square, keeping the image's aspect ratio
        tinted.setDevicePixelRatio(1);
        {
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), toQColor(tint_, *this));
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF drawn = QSizeF(tinted.size()) / ratio;
        const QPointF origin((width() - drawn.width()) / 2, (height() - drawn.height()) / 2);
        painter.drawPixmap(QRectF(origin, drawn), tinted, QRectF(tinted.rect()));
    }

private:
    QIcon icon_;
    Platform::RichText::Color tint_;
};

/// The focus highlight: the hovered-menu colour in a rounded rectangle, blended adaptively.
class Highlight final : public QWidget {
public:
    explicit Highlight(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        RuvoUIExtensions::adaptiveBlendMode(*this, true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), DropdownRowModel::highlightCornerRadius,
                            DropdownRowModel::highlightCornerRadius);
        painter.fillPath(path, toQColor(AppColor::Window::menuHovered(), *this));
    }
};

QIcon iconOf(const DropdownImage& image) {
    if (const auto* symbol = std::get_if<SFSymbol>(&image.source)) {
        return symbolImage(*symbol).value_or(QIcon());
    }
    return toQIcon(std::get<DeclarativeImage>(image.source));
}

void clear(QLayout& layout) {
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QLayout* inner = item->layout()) {
            clear(*inner);
        }
        delete item->widget();
        delete item;
    }
}

} // namespace

DropdownOptionCell::DropdownOptionCell(DropdownRowModel row, QWidget* parent)
    : QWidget(parent), row_(std::move(row)), highlight_(new Highlight(this)) {
    setAttribute(Qt::WA_Hover);
    layout_ = new QHBoxLayout(this);
    layout_->setSpacing(int(DropdownRowModel::spacing));
    const int horizontal = int(DropdownRowModel::horizontalPadding);
    const int vertical = int(DropdownRowModel::verticalPadding);
    layout_->setContentsMargins(horizontal, vertical, horizontal, vertical);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    build();
}

void DropdownOptionCell::setRow(DropdownRowModel row) {
    if (row == row_) {
        return;
    }
    auto sameParts = row;
    sameParts.textColor = row_.textColor;
    sameParts.highlightOpacity = row_.highlightOpacity;
    const bool onlyStateChanged = sameParts == row_;
    row_ = std::move(row);
    if (!onlyStateChanged) {
        build();
        return;
    }
    // A focus or enabled change recolours in place: new children would leave the layout short until shown.
    foregroundStyle(*text_, row_.textColor);
    if (auto* image = dynamic_cast<TintedImage*>(mark_)) {
        image->setTint(row_.textColor);
    }
    RuvoUIExtensions::TransformEffect::on(*highlight_).setOpacity(row_.highlightOpacity);
}

QList<QWidget*> DropdownOptionCell::keyCaps() const {
    QList<QWidget*> caps;
    if (keyCapBox_ != nullptr) {
        for (auto* badge : keyCapBox_->findChildren<KeyboardBadge*>(Qt::FindDirectChildrenOnly)) {
            caps.push_back(badge);
        }
    }
    return caps;
}

void DropdownOptionCell::build() {
    clear(*layout_);
    mark_ = nullptr;
    keyCapBox_ = nullptr;
    description_ = nullptr;

    if (row_.dotColor) {
        mark_ = new ColorDot(*row_.dotColor);
    } else if (row_.icon) {
        mark_ = new TintedImage(iconOf(*row_.icon), row_.textColor);
    }
    if (mark_ != nullptr) {
        layout_->addWidget(mark_, 0, Qt::AlignVCenter);
    }

    auto* texts = new QVBoxLayout;
    texts->setSpacing(int(DropdownRowModel::textSpacing));
    text_ = new QLabel(QString::fromStdString(row_.text));
    text_->setTextFormat(Qt::PlainText);
    text_->setFont(toQFont(Typography::body4()));
    foregroundStyle(*text_, row_.textColor);
    texts->addWidget(text_);
    if (row_.descriptionText) {
        description_ = new QLabel(QString::fromStdString(*row_.descriptionText));
        description_->setTextFormat(Qt::PlainText);
        description_->setWordWrap(true);
        description_->setFont(toQFont(Typography::caption()));
        foregroundStyle(*description_, AppColor::Text::secondary());
        texts->addWidget(description_);
    }
    layout_->addLayout(texts, 1);

    if (row_.keyCaps) {
        layout_->addSpacing(int(DropdownRowModel::minimumKeyCapGap));
        keyCapBox_ = new QWidget;
        auto* caps = new QHBoxLayout(keyCapBox_);
        caps->setContentsMargins(0, 0, 0, 0);
        caps->setSpacing(int(DropdownRowModel::keyCapSpacing));
        for (const auto& key : *row_.keyCaps) {
            caps->addWidget(new KeyboardBadge(key), 0, Qt::AlignVCenter);
        }
        layout_->addWidget(keyCapBox_, 0, Qt::AlignVCenter);
    }
    RuvoUIExtensions::TransformEffect::on(*highlight_).setOpacity(row_.highlightOpacity);
    highlight_->lower();
    // Shown now rather than in a later pass, so that the row's size is right at once.
    if (isVisible()) {
        for (QWidget* part : {mark_, static_cast<QWidget*>(text_), static_cast<QWidget*>(description_), keyCapBox_}) {
            if (part != nullptr) {
                part->show();
            }
        }
    }
}

bool DropdownOptionCell::event(QEvent* event) {
    // Disabled rows take the pointer too: entering one moves the focus off it.
    if (event->type() == QEvent::Enter && onHover) {
        onHover();
    }
    return QWidget::event(event);
}

void DropdownOptionCell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled() && onClick) {
        // The choice may give the list new rows or close it: the row may be gone when the call returns.
        const QPointer<DropdownOptionCell> self(this);
        const auto click = onClick;
        click();
        if (!self) {
            event->accept();
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void DropdownOptionCell::resizeEvent(QResizeEvent* event) {
    highlight_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace RuvoDesignKit
