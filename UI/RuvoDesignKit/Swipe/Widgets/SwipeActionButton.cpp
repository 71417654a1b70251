#include <RuvoDesignKit/Swipe/Widgets/SwipeActionButton.hpp>

#include <RuvoDesignKit/Editor/Widgets/QtSystemBeep.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Swipe/Widgets/MiniSpinner.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <RuvoUIExtensions/Effects/BlendMode.hpp>
#include <RuvoUIExtensions/Widgets/Layout/TransformEffect.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace RuvoDesignKit {

namespace {

/// The pill as drawn: its colour through the scheme's adaptive blend over the window.
QColor shownPillColor(const Platform::RichText::Color& pill, const QWidget& widget) {
    const QColor color = toQColor(pill, widget);
    const QColor ground = widget.palette().color(QPalette::Window);
    const bool lighter =
        RuvoUIExtensions::adaptiveBlendMode(Platform::Views::environment(widget).get(
            Platform::Views::BuiltInEnvironment::colorScheme)) == RuvoUIExtensions::BlendMode::plusLighter;
    const auto channel = [lighter](int a, int b) { return std::clamp(lighter ? a + b : a + b - 255, 0, 255); };
    return {channel(color.red(), ground.red()), channel(color.green(), ground.green()),
            channel(color.blue(), ground.blue())};
}

/// The action's icon colour where it reads on the pill (a pastel pill of the dark scheme can take white badly),
/// otherwise the kit's charcoal or white, whichever reads better.
Platform::RichText::Color readableIconColor(const SwipeListAction& action, const QWidget& widget) {
    const QColor pill = shownPillColor(action.backgroundColor(), widget);
    const QColor chosen = readableOn(
        pill, toQColor(action.iconColor(), widget),
        {toQColor(AppColor::Fills::charcoalBackground(), widget), toQColor(AppColor::Fills::white(), widget)});
    if (chosen == toQColor(action.iconColor(), widget)) {
        return action.iconColor();
    }
    return chosen == toQColor(AppColor::Fills::white(), widget) ? AppColor::Fills::white()
                                                                : AppColor::Fills::charcoalBackground();
}

/// The spring of every action button's icon and caption.
const Platform::Views::Animation& buttonSpring() {
    static const auto spring = Platform::Views::Animation::spring(0.2, 1, 1);
    return spring;
}

} // namespace

/// The rounded shape in the action's colour, its foreground, drawn through the adaptive blend apart from the icon.
class PillShape final : public QWidget {
public:
    PillShape(const Platform::RichText::Color& color, QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        foregroundStyle(*this, color);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), SwipeActionButton::pillCornerRadius, SwipeActionButton::pillCornerRadius);
        painter.fillPath(path, palette().color(QPalette::WindowText));
    }
};

/// The pill: the shape behind the icon or the spinner, laid out again whenever its width changes.
class SwipeActionPill final : public QWidget {
public:
    SwipeActionPill(SwipeActionButton& button, const Platform::RichText::Color& color)
        : QWidget(&button), button_(button), shape_(new PillShape(color, this)) {
        setFixedHeight(int(SwipeActionButton::pillHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        shape_->setGeometry(rect());
        button_.placeIcon(false);
    }

private:
    SwipeActionButton& button_;
    PillShape* shape_;
};

SwipeActionButton::SwipeActionButton(const SwipeListAction& action, QWidget* parent, std::shared_ptr<SystemBeep> beep,
                                     Platform::Concurrency::MainExecutor& main)
    : QWidget(parent), model_(action, beep ? std::move(beep) : std::make_shared<QtSystemBeep>(), main),
      pill_(new SwipeActionPill(*this, action.backgroundColor())),
      icon_(new SFImage(action.symbol(), iconSize, iconInset, Platform::RichText::FontWeight::bold, pill_)),
      spinner_(new MiniSpinner(readableIconColor(action, *this), pill_)), caption_(new QLabel),
      captionText_(QString::fromStdString(action.label())) {
    auto palette = icon_->palette();
    palette.setColor(icon_->foregroundRole(), toQColor(readableIconColor(action, *this), *this));
    icon_->setPalette(palette);
    spinner_->hide();

    caption_->setTextFormat(Qt::PlainText);
    caption_->setFont(toQFont(Typography::caption()));
    caption_->setAlignment(Qt::AlignHCenter);
    // One line, cut with an ellipsis to the width the cell gives the button.
    caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    caption_->setText(captionText_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(captionSpacing));
    // Centred in whatever height the cell gives the button.
    layout->addStretch();
    layout->addWidget(pill_);
    layout->addWidget(caption_);
    layout->addStretch();
    setCursor(Qt::PointingHandCursor);
    model_.setOnChange([this] { modelChanged(); });
}

SwipeActionButton& SwipeActionButton::allowSwipeToTrigger(bool allow) {
    model_.setAllowSwipeToTrigger(allow);
    return *this;
}

void SwipeActionButton::click() {
    model_.run();
}

bool SwipeActionButton::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType() || event->type() == QEvent::Show) {
        readEnvironment();
    }
    return QWidget::event(event);
}

void SwipeActionButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    caption_->setText(caption_->fontMetrics().elidedText(captionText_, Qt::ElideRight, width()));
}

void SwipeActionButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        click();
    }
    QWidget::mouseReleaseEvent(event);
}

void SwipeActionButton::readEnvironment() {
    const auto values = Platform::Views::environment(*this);
    model_.setContext(values.get(SwipeEnvironment::swipeContext));
    model_.setBeepOnFailure(values.get(SwipeEnvironment::swipeBeepOnFailure));
    model_.observeState();
}

void SwipeActionButton::modelChanged() {
    const bool loading = model_.isLoading();
    icon_->setVisible(!loading);
    spinner_->setVisible(loading);
    const bool triggered = model_.isTriggered();
    if (triggered != wasTriggered_) {
        wasTriggered_ = triggered;
        driver_.animate(QStringLiteral("caption"), triggered ? 1.0 : 0.0, triggered ? 0.0 : 1.0, buttonSpring(),
                        [this](const QVariant& opacity) {
                            RuvoUIExtensions::TransformEffect::on(*caption_).setOpacity(opacity.toDouble());
                        });
        placeIcon(true);
    } else {
        placeIcon(false);
    }
}

QPoint SwipeActionButton::iconPosition(const QWidget& glyph) const {
    const QSize size = glyph.size();
    const int padding = int(iconPadding);
    const int y = (pill_->height() - size.height()) / 2;
    switch (model_.iconAlignment()) {
    case SwipeActionButtonModel::IconAlignment::leading:
        return {padding, y};
    case SwipeActionButtonModel::IconAlignment::trailing:
        return {pill_->width() - padding - size.width(), y};
    case SwipeActionButtonModel::IconAlignment::center:
        break;
    }
    return {(pill_->width() - size.width()) / 2, y};
}

void SwipeActionButton::placeIcon(bool animated) {
    for (QWidget* glyph : {static_cast<QWidget*>(icon_), static_cast<QWidget*>(spinner_)}) {
        glyph->resize(glyph->sizeHint());
        const QPoint target = iconPosition(*glyph);
        if (animated) {
            driver_.animate(*glyph, "pos", target, buttonSpring());
        } else if (driver_.running(*glyph, "pos") == nullptr) {
            glyph->move(target);
        }
    }
}

} // namespace RuvoDesignKit
