#pragma once

#include <Platform/Concurrency/AsyncBroadcast.hpp>
#include <Platform/Views/Binding.hpp>

#include <memory>
#include <string>
#include <variant>

namespace RuvoDesignKit {

/// The labelled on/off control's behaviour: the caller owns the value; every change of it, by the toggle or from
/// outside, sends one empty value into the change stream, which the input tracking reports under `id`. The
/// initial value and a write of the value it already holds send nothing. Main thread only.
class SwitchModel {
public:
    static constexpr double spacing = 15;

    SwitchModel(Platform::Views::Binding<bool> value, std::string id, std::string description);

    [[nodiscard]] bool value() const { return value_.get(); }
    /// The toggle's write.
    void set(bool value);
    /// Compares the bound value with the one last seen; sends a change when they differ. The toggle's writes come
    /// through here, and so must the owner's after it writes the value itself.
    void valueMayHaveChanged();

    [[nodiscard]] const std::string& id() const { return id_; }
    [[nodiscard]] const std::string& description() const { return description_; }
    [[nodiscard]] const Platform::Concurrency::AsyncBroadcast<std::monostate>& changes() const { return changes_; }

private:
    Platform::Views::Binding<bool> value_;
    std::string id_;
    std::string description_;
    bool lastSeen_;
    Platform::Concurrency::AsyncBroadcast<std::monostate> changes_;
    /// Gone with the model: a write whose owner dropped the model tells nothing after it.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace RuvoDesignKit
