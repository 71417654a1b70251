#pragma once

#include <RuvoDesignKit/Feedback/QuickActionKind.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <functional>
#include <string>

namespace RuvoDesignKit {

/// One quick-action button: its kind, whether it shows its selected look (only like and dislike draw one) and the
/// action its press runs. The owner selects and deselects it; the row never does. Observable: `isSelected` read
/// inside an observation tracking hears of its next real change, and only of real ones. Main thread only.
class QuickActionViewModel {
public:
    using Action = std::function<void()>;

    /// Starts unselected and takes `isSelected` as `select()` would.
    QuickActionViewModel(QuickActionKind kind, bool isSelected, Action action);

    [[nodiscard]] QuickActionKind kind() const { return kind_; }
    [[nodiscard]] bool isSelected() const { return isSelected_.get(); }
    /// Nothing is notified when already selected.
    void select();
    /// Nothing is notified when not selected.
    void deselect();
    [[nodiscard]] const Action& action() const { return action_; }
    /// The kind's raw value: a row identifies its buttons by kind.
    [[nodiscard]] std::string id() const { return std::string(rawValue(kind_)); }

private:
    QuickActionKind kind_;
    Platform::Concurrency::Observed<bool> isSelected_{false};
    Action action_;
};

} // namespace RuvoDesignKit
