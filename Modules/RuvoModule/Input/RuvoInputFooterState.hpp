#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace RuvoModule {

/// The cross-fade of the slot under the chat input between the suggestion chips and the disclaimer, without the
/// toolkit: the values the footer draws with (their targets; the widget animates towards them) and the changes a
/// switch makes. Going to the disclaimer, the chips fade out 4 points up, then jump, invisible, 8 points down, but
/// only when that switch is still the latest and the chips are still at 0; going back, they fade in and slide up.
class RuvoInputFooterState {
public:
    enum class Value { tipsOpacity, tipsOffset, disclaimerOpacity };
    /// How a change reaches its value: a curve after a delay, in seconds; none: at once.
    struct Timing {
        enum class Curve { easeOut, settle };
        Curve curve;
        double duration;
        double delay = 0;
        friend bool operator==(const Timing&, const Timing&) = default;
    };
    struct Change {
        Value value;
        double target;
        std::optional<Timing> timing;
        friend bool operator==(const Change&, const Change&) = default;
    };
    /// The changes of one switch, and for a switch to the disclaimer its number, which the completion of the tips'
    /// fade-out hands back.
    struct Switch {
        std::vector<Change> changes;
        std::optional<std::int64_t> number;
    };

    /// Settled at once for `showsDisclaimer`: no switch has happened.
    explicit RuvoInputFooterState(bool showsDisclaimer);

    [[nodiscard]] bool showsDisclaimer() const { return showsDisclaimer_; }
    [[nodiscard]] double tipsOpacity() const { return tipsOpacity_; }
    [[nodiscard]] double tipsOffset() const { return tipsOffset_; }
    [[nodiscard]] double disclaimerOpacity() const { return disclaimerOpacity_; }
    [[nodiscard]] std::int64_t disclaimerSwitches() const { return disclaimerSwitches_; }
    /// The offset the tips are drawn at: none while reduce motion is on.
    [[nodiscard]] double drawnTipsOffset(bool reduceMotion) const { return reduceMotion ? 0 : tipsOffset_; }

    /// A new value of `showsDisclaimer`; an equal one switches nothing. Under reduce motion every change is at once.
    [[nodiscard]] Switch setShowsDisclaimer(bool showsDisclaimer, bool reduceMotion);
    /// The tips' fade-out of switch `number` is complete: the jump to 8 points down, at once, when it applies.
    [[nodiscard]] std::optional<Change> tipsFadeOutCompleted(std::int64_t number);

private:
    void apply(const Change& change);

    bool showsDisclaimer_;
    double tipsOpacity_;
    double tipsOffset_;
    double disclaimerOpacity_;
    std::int64_t disclaimerSwitches_ = 0;
};

} // namespace RuvoModule
