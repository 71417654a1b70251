/*
 * Plays a short push when a card is pressed: the first drag change of a gesture animates the scale
 * down, and the callback given to that animation springs it back. Release therefore does not wait
 * for the drag to end; ending the drag only allows the next push. The state sits behind a shared
 * pointer so that the callback can watch it without owning it.
 */
#include <RuvoUIExtensions/Effects/CardPressPushModifier.hpp>

#include <Platform/Views/WithAnimation.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace RuvoUIExtensions {

using Platform::Views::Animation;
using Platform::Views::Size;

struct CardPressPushModifier::State {
    Size size;
    bool isPressed = false;
    bool hasPokedThisGesture = false;
    Changed changed;
};

CardPressPushModifier::CardPressPushModifier() : state_(std::make_shared<State>()) {}

const Animation& CardPressPushModifier::pressAnimation() {
    static const Animation animation = Animation::easeOut(0.12);
    return animation;
}

const Animation& CardPressPushModifier::releaseAnimation() {
    static const Animation animation = Animation::spring(0.35, 0.55, 0);
    return animation;
}

double CardPressPushModifier::pushedScale(Size size) {
    const double diagonal = std::hypot(size.width, size.height);
    // Written as a negation so that NaN, like an empty size, gives scale 1 and never reaches the
    // division below.
    if (!(diagonal > 0)) {
        return 1;
    }
    const double r = (diagonal - 200) / 600;
    // Four points for small views, falling to two at a diagonal of 800 points.
    const double push = r <= 0 ? 4 : 4 * (1 - 0.5 * std::min(r, 1.0));
    // A 300 by 400 view has diagonal 500, so r is 0.5, the push 3 points and the scale 1 - 3/500 =
    // 0.994. The floor acts on small views: diagonal 100 would give 0.96 and gets 0.98.
    return std::min(std::max(1 - push / diagonal, 0.98), 0.999);
}

Size CardPressPushModifier::size() const {
    return state_->size;
}

bool CardPressPushModifier::isPressed() const {
    return state_->isPressed;
}

bool CardPressPushModifier::hasPokedThisGesture() const {
    return state_->hasPokedThisGesture;
}

double CardPressPushModifier::scale() const {
    return state_->isPressed ? pushedScale(state_->size) : 1;
}

void CardPressPushModifier::setSize(Size size) {
    state_->size = size;
    // At rest the scale is 1 for any size, so only a pressed card has a change to report.
    if (state_->isPressed && state_->changed) {
        state_->changed();
    }
}

void CardPressPushModifier::onChange(Changed changed) {
    state_->changed = std::move(changed);
}

void CardPressPushModifier::setPressed(State& state, bool pressed) {
    state.isPressed = pressed;
    if (state.changed) {
        state.changed();
    }
}

void CardPressPushModifier::dragChanged() {
    if (state_->hasPokedThisGesture) {
        return;
    }
    // Set before animating, so further drag changes in the same gesture return early and do not
    // restart the push.
    state_->hasPokedThisGesture = true;
    Platform::Views::withAnimation(
        pressAnimation(), [&] { setPressed(*state_, true); },
        [weak = std::weak_ptr(state_)] {
            // If the state is gone by the time this runs, there is nothing left to release.
            if (auto state = weak.lock()) {
                Platform::Views::withAnimation(releaseAnimation(), [&] { setPressed(*state, false); });
            }
        });
}

void CardPressPushModifier::dragEnded() {
    state_->hasPokedThisGesture = false;
}

} // namespace RuvoUIExtensions
