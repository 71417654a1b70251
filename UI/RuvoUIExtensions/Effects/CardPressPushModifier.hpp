#pragma once

#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Size.hpp>

#include <functional>
#include <memory>

namespace RuvoUIExtensions {

/// A short physical poke when a view is pressed: the view shrinks by a few points of its diagonal about its centre
/// and springs back on its own, whether or not the pointer is still down. Copies share one state, as a view's
/// state does; the pending spring-back holds it weakly, so it does nothing once the last copy is gone. Main thread
/// only.
class CardPressPushModifier {
public:
    /// Told after every change of `isPressed`, inside the change's transaction, so the view animates with it.
    using Changed = std::function<void()>;

    CardPressPushModifier();

    /// Ease-out over 0.12 s, made once.
    [[nodiscard]] static const Platform::Views::Animation& pressAnimation();
    /// Spring of response 0.35 s, damping fraction 0.55 and no blend, made once.
    [[nodiscard]] static const Platform::Views::Animation& releaseAnimation();
    /// The pushed scale of a view of `size`: 1 for an unmeasured view, else between 0.98 and 0.999.
    [[nodiscard]] static double pushedScale(Platform::Views::Size size);

    [[nodiscard]] Platform::Views::Size size() const;
    [[nodiscard]] bool isPressed() const;
    [[nodiscard]] bool hasPokedThisGesture() const;
    /// The scale the view is drawn at now.
    [[nodiscard]] double scale() const;

    /// The view's own size, measured before scaling.
    void setSize(Platform::Views::Size size);
    void onChange(Changed changed);

    /// A change of the press drag (the first one at touch-down): pokes once per gesture.
    void dragChanged();
    /// The drag ended: the next press pokes again. The spring-back, if still to come, is left alone.
    void dragEnded();

private:
    struct State;
    static void setPressed(State& state, bool pressed);

    std::shared_ptr<State> state_;
};

} // namespace RuvoUIExtensions
