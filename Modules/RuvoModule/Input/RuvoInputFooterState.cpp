/*
 * Works out, without drawing, what a switch between chips and disclaimer does. setShowsDisclaimer
 * stores the targets at once and returns the timed changes for the caller to animate. After a
 * switch to the disclaimer, the caller reports the end of the chips' fade-out through
 * tipsFadeOutCompleted, with the number it was given.
 */
#include <RuvoModule/Input/RuvoInputFooterState.hpp>

namespace RuvoModule {

namespace {

using Timing = RuvoInputFooterState::Timing;

constexpr double tipsRaise = -4;
constexpr double tipsDrop = 8;

} // namespace

// Starting with the disclaimer, the chips already wait at opacity 0 and offset 8, the same place a
// finished switch leaves them.
RuvoInputFooterState::RuvoInputFooterState(bool showsDisclaimer)
    : showsDisclaimer_(showsDisclaimer), tipsOpacity_(showsDisclaimer ? 0 : 1),
      tipsOffset_(showsDisclaimer ? tipsDrop : 0), disclaimerOpacity_(showsDisclaimer ? 1 : 0) {}

void RuvoInputFooterState::apply(const Change& change) {
    switch (change.value) {
    case Value::tipsOpacity:
        tipsOpacity_ = change.target;
        break;
    case Value::tipsOffset:
        tipsOffset_ = change.target;
        break;
    case Value::disclaimerOpacity:
        disclaimerOpacity_ = change.target;
        break;
    }
}

RuvoInputFooterState::Switch RuvoInputFooterState::setShowsDisclaimer(bool showsDisclaimer, bool reduceMotion) {
    Switch made;
    if (showsDisclaimer == showsDisclaimer_) {
        return made;
    }
    showsDisclaimer_ = showsDisclaimer;
    // Without a timing the change applies at once, so reduce motion drops the delays as well as
    // the durations.
    const auto timed = [reduceMotion](Timing timing) { return reduceMotion ? std::nullopt : std::optional(timing); };
    if (showsDisclaimer) {
        made.number = ++disclaimerSwitches_;
        const Timing fadeOut{Timing::Curve::easeOut, 0.12};
        made.changes = {{Value::tipsOpacity, 0, timed(fadeOut)},
                        {Value::tipsOffset, tipsRaise, timed(fadeOut)},
                        {Value::disclaimerOpacity, 1, timed({Timing::Curve::easeOut, 0.12, 0.04})}};
    } else {
        // The fades overlap: the disclaimer fades from 0 to 0.12 s, the chips from 0.06 to 0.20 s,
        // and their slide ends at 0.26 s.
        made.changes = {{Value::disclaimerOpacity, 0, timed({Timing::Curve::easeOut, 0.12})},
                        {Value::tipsOpacity, 1, timed({Timing::Curve::easeOut, 0.14, 0.06})},
                        {Value::tipsOffset, 0, timed({Timing::Curve::settle, 0.2, 0.06})}};
    }
    for (const auto& change : made.changes) {
        apply(change);
    }
    return made;
}

std::optional<RuvoInputFooterState::Change> RuvoInputFooterState::tipsFadeOutCompleted(std::int64_t number) {
    // A late completion of an earlier switch, or tips already on their way back, leave the offset alone.
    if (number != disclaimerSwitches_ || tipsOpacity_ != 0) {
        return std::nullopt;
    }
    const Change jump{Value::tipsOffset, tipsDrop, std::nullopt};
    apply(jump);
    return jump;
}

} // namespace RuvoModule
