/*
 * Draws the model's blobs and carries each one from the state last drawn to the state the model
 * now gives. Show and hide events go to the model, which reports changes through the callback set
 * in the constructor; follow() then either writes shown_ at once or has driver_ move it step by
 * step, each step asking for a repaint. Painting takes place and opacity from shown_, by way of
 * drawnBlobs(), but radius and colour straight from the model. Entry i of shown_ belongs to item i
 * of the model, so the model must not gain items after construction.
 */
#include <RuvoDesignKit/InputVisuals/Widgets/AnimationInputBackground.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <utility>

namespace RuvoDesignKit {

namespace {

std::shared_ptr<const Platform::Concurrency::Clock>
orContinuous(std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    return clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared();
}

} // namespace

AnimationInputBackground::AnimationInputBackground(Configuration configuration,
                                                   Platform::Views::Binding<std::vector<float>> animationData,
                                                   std::shared_ptr<const Platform::Concurrency::Clock> clock,
                                                   QWidget* parent)
    : QWidget(parent), model_(std::make_unique<AnimationInputBackgroundModel>(configuration, std::move(animationData),
                                                                              orContinuous(std::move(clock)))) {
    // Mouse events pass through to what lies beneath, so the backdrop can cover a whole area
    // without taking its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const auto& item : model_->items()) {
        // Visibility starts at 0, so drawnBlobs() gives opacity 0 for a blob until follow() first
        // makes it visible, whatever its level.
        shown_.push_back(
            {QPointF(item.position.x, item.position.y), AnimationInputBackgroundModel::drawnOpacity(item.value), 0});
    }
    // Set only once shown_ is filled, because follow() indexes it for every item.
    model_->setOnChange([this](const std::optional<Platform::Views::Animation>& animation) { follow(animation); });
}

// For a backdrop that no levels drive: the binding always yields an empty list.
AnimationInputBackground::AnimationInputBackground(Configuration configuration,
                                                   std::shared_ptr<const Platform::Concurrency::Clock> clock,
                                                   QWidget* parent)
    : AnimationInputBackground(configuration, Platform::Views::Binding<std::vector<float>>::constant({}),
                               std::move(clock), parent) {}

void AnimationInputBackground::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->appeared();
}

void AnimationInputBackground::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_->disappeared();
}

void AnimationInputBackground::follow(const std::optional<Platform::Views::Animation>& animation) {
    const auto& items = model_->items();
    const auto& visible = model_->visibleItemIndices();
    for (std::size_t index = 0; index < items.size(); ++index) {
        // Visibility is kept apart from opacity, so a blob can fade out and in without losing the
        // opacity its level gives.
        const Shown target{QPointF(items[index].position.x, items[index].position.y),
                           AnimationInputBackgroundModel::drawnOpacity(items[index].value),
                           visible.contains(int(index)) ? 1.0 : 0.0};
        if (animation && animation->duration() > 0) {
            animateTo(index, target, *animation);
        } else {
            shown_[index] = target;
        }
    }
    update();
}

void AnimationInputBackground::animateTo(std::size_t index, const Shown& target,
                                         const Platform::Views::Animation& animation) {
    // A blob can have three animations at once, named by its index and a letter, such as "2p",
    // "2o" and "2v" for blob 2, so the names of different blobs and properties never clash.
    const QString name = QString::number(index);
    const Shown& now = shown_[index];
    // A blob that appears has no place to come from: it shows where it is.
    if (now.visibility == 0 && target.visibility > 0) {
        shown_[index] = target;
        return;
    }
    // Only properties that differ are animated, each from the value drawn now, so a change in
    // mid-move goes on from there without a jump. A blob caught part-way through fading out also
    // comes here, as its visibility is still above 0.
    if (now.position != target.position) {
        driver_.animate(name + "p", now.position, target.position, animation, [this, index](const QVariant& value) {
            shown_[index].position = value.toPointF();
            update();
        });
    }
    if (now.opacity != target.opacity) {
        driver_.animate(name + "o", now.opacity, target.opacity, animation, [this, index](const QVariant& value) {
            shown_[index].opacity = value.toDouble();
            update();
        });
    }
    if (now.visibility != target.visibility) {
        driver_.animate(name + "v", now.visibility, target.visibility, animation, [this, index](const QVariant& value) {
            shown_[index].visibility = value.toDouble();
            update();
        });
    }
}

std::vector<AnimationInputBackground::DrawnBlob> AnimationInputBackground::drawnBlobs() const {
    std::vector<DrawnBlob> blobs;
    for (const auto& blob : shown_) {
        // Positions are fractions of the widget's size, so a resize needs no change to shown_: x =
        // 0.25 lies at 100 in a widget 400 wide.
        blobs.push_back(
            {QPointF(width() * blob.position.x(), height() * blob.position.y()), blob.opacity * blob.visibility});
    }
    return blobs;
}

void AnimationInputBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double blur = std::max(model_->configuration().blurRadius, 0.0);
    const auto& items = model_->items();
    const auto blobs = drawnBlobs();
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (blobs[index].opacity <= 0) {
            continue;
        }
        const double radius = items[index].radius;
        // The soft edge straddles the radius, half inside and half outside. With radius 100 and
        // blur 60 the colour is solid up to 70, then fades to alpha 0 at 130, so the inner stop is
        // 70 / 130, about 0.54. A blur of more than twice the radius would make that stop
        // negative, hence the lower bound of 0.
        const double outer = radius + blur / 2;
        QColor color = toQColor(items[index].color, *this);
        QRadialGradient gradient(blobs[index].center, outer);
        gradient.setColorAt(0, color);
        gradient.setColorAt(std::max(0.0, (radius - blur / 2) / outer), color);
        color.setAlphaF(0);
        gradient.setColorAt(1, color);
        painter.setOpacity(blobs[index].opacity);
        painter.setBrush(gradient);
        painter.drawEllipse(blobs[index].center, outer, outer);
    }
}

} // namespace RuvoDesignKit
