#include <RuvoDesignKit/Controls/SwitchModel.hpp>

#include <utility>

namespace RuvoDesignKit {

SwitchModel::SwitchModel(Platform::Views::Binding<bool> value, std::string id, std::string description)
    : value_(std::move(value)), id_(std::move(id)), description_(std::move(description)), lastSeen_(value_.get()) {}

void SwitchModel::set(bool value) {
    // The owner may drop the switch, and this model with it, when told: a copy of the binding.
    const std::weak_ptr<int> alive = lifetime_;
    const auto binding = value_;
    binding.set(value);
    if (!alive.expired()) {
        valueMayHaveChanged();
    }
}

void SwitchModel::valueMayHaveChanged() {
    const bool current = value_.get();
    if (current == lastSeen_) {
        return;
    }
    lastSeen_ = current;
    changes_.send({});
}

} // namespace RuvoDesignKit
