#include <RuvoDesignKit/Feedback/Widgets/QuickActionView.hpp>

#include <RuvoDesignKit/Feedback/QuickActionsStyle.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>
#include <RuvoDesignKit/Windows/Widgets/Tooltip.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <utility>

namespace RuvoDesignKit {

using Platform::RichText::FontWeight;

namespace {

/// The row's divider: a hairline 11 points high.
class QuickActionDivider final : public QWidget {
public:
    QuickActionDivider() {
        setFixedSize(1, int(QuickActionsStyle::dividerHeight));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(
            rect(),
            toQColor(Platform::RichText::Color::system(Platform::RichText::SystemColor::separatorColor), *this));
    }
};

QWidget* closeSymbol() {
    return new SFImage(SFSymbol::xmark, 10, 8, FontWeight::semibold);
}

} // namespace

RateOrCloseButton::RateOrCloseButton(SFSymbol symbol, std::function<bool()> isSelected, std::function<void()> action,
                                     QWidget* parent)
    : KitButton(std::move(action), parent), isSelected_(std::move(isSelected)) {
    setSymbol(symbol);
}

void RateOrCloseButton::setSymbol(SFSymbol symbol) {
    if (label_ && label_->symbol() == symbol) {
        return;
    }
    // Not a child: a scale effect on the button would nest inside the row's fade, which the toolkit cannot draw.
    label_ = std::make_unique<SFImage>(symbol, QuickActionsStyle::plainSymbolSize, 0, FontWeight::regular);
    label_->resize(label_->sizeHint());
    stateChanged();
    updateGeometry();
}

const Platform::RichText::Color& RateOrCloseButton::labelColor() const {
    const std::optional<bool> selected = isSelected_ ? std::optional<bool>(isSelected_()) : std::nullopt;
    return QuickActionsStyle::rateOrCloseLabelColor(selected, isHovering());
}

QSize RateOrCloseButton::sizeHint() const {
    return label_ ? label_->sizeHint() : QSize();
}

std::optional<Platform::Views::Animation> RateOrCloseButton::hoverAnimation() const {
    return QuickActionsStyle::rateOrCloseHoverAnimation();
}

void RateOrCloseButton::stateChanged() {
    if (label_) {
        // The colour goes in plainly, without the adaptive blend's effect, for the same reason.
        auto palette = label_->palette();
        palette.setColor(QPalette::WindowText, toQColor(labelColor(), *this));
        label_->setPalette(palette);
    }
    update();
}

void RateOrCloseButton::paintEvent(QPaintEvent*) {
    if (!label_) {
        return;
    }
    QPainter painter(this);
    const QPointF centre = QRectF(rect()).center();
    const double scale = isDown() ? QuickActionsStyle::pressedScale : 1;
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    const QSize side = label_->geometry().size();
    label_->render(&painter, QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), QRegion(),
                   QWidget::DrawChildren);
}

QuickActionView::QuickActionView(std::shared_ptr<QuickActionViewModel> model,
                                 std::shared_ptr<const Platform::Concurrency::Clock> clock, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    Platform::Views::setAccessibilityIdentifier(*this, QString::fromStdString(model_->id()));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The press runs the model's action as it is when pressed; the model outlives no button it drives.
    auto run = [weak = std::weak_ptr<QuickActionViewModel>(model_)] {
        if (auto model = weak.lock(); model && model->action()) {
            model->action()();
        }
    };
    const QuickActionKind kind = model_->kind();
    switch (kind) {
    case QuickActionKind::singleCloseButton:
        control_ = new GlassButton(closeSymbol(), SFSymbol::Size::medium, run);
        break;
    case QuickActionKind::closeButtonWithCancel: {
        auto* button = new TitledGlassButton(closeSymbol(), SFSymbol::Size::medium,
                                             QString::fromStdString(RuvoDesignKitStrings::Generic::Button::cancel()),
                                             Typography::smallButton(), SymbolPosition::trailing, run);
        // The caption is there only while the pointer is over the button.
        button->titleLabel()->setVisible(false);
        control_ = button;
        break;
    }
    case QuickActionKind::divider:
        control_ = new QuickActionDivider;
        break;
    case QuickActionKind::groupedCloseButton:
    case QuickActionKind::groupedMuteButton:
        control_ = new RateOrCloseButton(*QuickActionsStyle::symbol(kind, false), {}, run);
        break;
    case QuickActionKind::like:
    case QuickActionKind::dislike: {
        // The selection as the model reads when the look is refreshed.
        const std::weak_ptr<QuickActionViewModel> weak = model_;
        control_ = new RateOrCloseButton(
            *QuickActionsStyle::symbol(kind, model_->isSelected()),
            [weak] {
                auto model = weak.lock();
                return model && model->isSelected();
            },
            run);
        observeSelection();
        break;
    }
    }
    layout->addWidget(control_, 0, Qt::AlignCenter);
    if (const auto text = QuickActionsStyle::tooltip(kind)) {
        control_->setAccessibleName(QString::fromStdString(*text));
        tooltip(*control_, *text, QuickActionsStyle::tooltipDelay, QuickActionsStyle::tooltipOffset, true, clock);
    }
}

void QuickActionView::observeSelection() {
    // Redrawn in a later pass, outside the model's change.
    Platform::Views::observeChanges(
        *this, [this] { (void)model_->isSelected(); }, [this] { applySelection(); });
}

void QuickActionView::applySelection() {
    if (auto* button = dynamic_cast<RateOrCloseButton*>(control_)) {
        button->setSymbol(*QuickActionsStyle::symbol(model_->kind(), model_->isSelected()));
        button->selectionChanged();
    }
}

void QuickActionView::setHovered(bool hovered) {
    if (hovered == isHovered_) {
        return;
    }
    isHovered_ = hovered;
    if (auto* button = dynamic_cast<TitledGlassButton*>(control_)) {
        button->titleLabel()->setVisible(hovered);
        button->updateGeometry();
    }
}

bool QuickActionView::event(QEvent* event) {
    if (event->type() == QEvent::Enter) {
        setHovered(true);
    } else if (event->type() == QEvent::Leave) {
        setHovered(false);
    }
    return QWidget::event(event);
}

} // namespace RuvoDesignKit
