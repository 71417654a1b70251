#pragma once

#include <FolderInsightServiceAPI/FolderPrediction.hpp>

#include <optional>
#include <string>
#include <variant>

namespace CapabilityFront {

/// Who owns a folder, as the engine tells the model.
class Owner {
public:
    struct App {
        std::string bundleID;
    };
    /// An app that is no longer installed.
    struct RemovedApp {};
    /// The system.
    struct MacOS {};
    using Value = std::variant<App, RemovedApp, MacOS>;

    [[nodiscard]] static Owner app(std::string bundleID) { return Owner(App{std::move(bundleID)}); }
    [[nodiscard]] static Owner removedApp() { return Owner(RemovedApp{}); }
    [[nodiscard]] static Owner macOS() { return Owner(MacOS{}); }

    /// The predicted owner without any cut-off: an app keeps its bundle identifier whatever its probability;
    /// `unknown` and an absent prediction give none.
    [[nodiscard]] static std::optional<Owner>
    fromPrediction(const std::optional<FolderInsightServiceAPI::FolderPrediction::Owner>& prediction);

    [[nodiscard]] const Value& value() const { return value_; }
    friend bool operator==(const Owner& a, const Owner& b);

private:
    explicit Owner(Value value) : value_(std::move(value)) {}
    Value value_;
};

} // namespace CapabilityFront
