#pragma once

#include <Platform/Foundation/Date.hpp>

#include <optional>
#include <string>
#include <variant>

namespace FolderInsightServiceAPI {

/// The stored model predictions of one folder.
class FolderPrediction {
public:
    /// The predicted usage archetype; present with an absent name differs from an absent archetype.
    class Archetype {
    public:
        explicit Archetype(std::optional<std::string> name) : name_(std::move(name)) {}
        [[nodiscard]] const std::optional<std::string>& name() const { return name_; }
        friend bool operator==(const Archetype& a, const Archetype& b);

    private:
        std::optional<std::string> name_;
    };

    /// Who owns the folder, as the lineage model predicts it.
    class Owner {
    public:
        struct App {
            std::string bundleID;
            double probability = 0; ///< from 0 to 1
        };
        struct RemovedApp {
            std::string ownerKey;
            double priorScore = 0;
        };
        struct System {
            double priorScore = 0;
        };
        struct Unknown {};
        using Value = std::variant<App, RemovedApp, System, Unknown>;

        [[nodiscard]] static Owner app(std::string bundleID, double probability) {
            return Owner(App{std::move(bundleID), probability});
        }
        [[nodiscard]] static Owner removedApp(std::string ownerKey, double priorScore) {
            return Owner(RemovedApp{std::move(ownerKey), priorScore});
        }
        [[nodiscard]] static Owner system(double priorScore) { return Owner(System{priorScore}); }
        [[nodiscard]] static Owner unknown() { return Owner(Unknown{}); }

        /// The case and its payload, taken apart by visiting.
        [[nodiscard]] const Value& value() const { return value_; }
        friend bool operator==(const Owner& a, const Owner& b);

    private:
        explicit Owner(Value value) : value_(std::move(value)) {}
        Value value_;
    };

    FolderPrediction(std::string path, std::optional<double> coldness, std::optional<Archetype> archetype,
                     std::optional<Owner> owner, Platform::Foundation::Date computedAt, bool isStale);

    /// The folder's path as the index stores it.
    [[nodiscard]] const std::string& path() const { return path_; }
    /// Predicted seconds until the folder next changes.
    [[nodiscard]] const std::optional<double>& coldness() const { return coldness_; }
    [[nodiscard]] const std::optional<Archetype>& archetype() const { return archetype_; }
    [[nodiscard]] const std::optional<Owner>& owner() const { return owner_; }
    /// The earliest computation time among the folder's stored predictions.
    [[nodiscard]] const Platform::Foundation::Date& computedAt() const { return computedAt_; }
    [[nodiscard]] bool isStale() const { return isStale_; }

    friend bool operator==(const FolderPrediction& a, const FolderPrediction& b);

private:
    std::string path_;
    std::optional<double> coldness_;
    std::optional<Archetype> archetype_;
    std::optional<Owner> owner_;
    Platform::Foundation::Date computedAt_;
    bool isStale_;
};

/// The predictions just computed for a folder, or why none could be.
class FolderPredictionResult {
public:
    struct NotIndexed {};
    using Value = std::variant<FolderPrediction, NotIndexed>;

    [[nodiscard]] static FolderPredictionResult predicted(FolderPrediction prediction) {
        return FolderPredictionResult(std::move(prediction));
    }
    /// The folder is not in the index, or the service runs without its models.
    [[nodiscard]] static FolderPredictionResult notIndexed() { return FolderPredictionResult(NotIndexed{}); }

    [[nodiscard]] const Value& value() const { return value_; }
    friend bool operator==(const FolderPredictionResult& a, const FolderPredictionResult& b);

private:
    explicit FolderPredictionResult(Value value) : value_(std::move(value)) {}
    Value value_;
};

} // namespace FolderInsightServiceAPI
