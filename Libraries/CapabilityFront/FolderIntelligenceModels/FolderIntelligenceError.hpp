/*
 * Describes a failure of the folder models as one value type with a kind and a payload. Errors are
 * built only through the static factories, each of which fills the fields its kind uses and leaves
 * the others empty or zero. Callers branch on kind() and read the matching accessors, while
 * description() renders the same data as text.
 */
#pragma once

#include <Platform/Core/Error.hpp>

#include <cstdint>
#include <string>

namespace CapabilityFront {

/// The error of the folder models: a missing bundle or model, or a model whose inputs or outputs do not fit.
class FolderIntelligenceError : public Platform::Core::Error {
public:
    // A new kind needs its own case in description(), which otherwise words it as
    // unexpectedModelOutput.
    enum class Kind {
        resourceBundleNotFound,
        modelNotBundled,
        invalidFeatureCount,
        unexpectedModelInput,
        unexpectedModelOutput
    };

    [[nodiscard]] static FolderIntelligenceError resourceBundleNotFound(std::string bundleName) {
        return {Kind::resourceBundleNotFound, std::move(bundleName), 0, 0};
    }
    [[nodiscard]] static FolderIntelligenceError modelNotBundled(std::string assetName) {
        return {Kind::modelNotBundled, std::move(assetName), 0, 0};
    }
    [[nodiscard]] static FolderIntelligenceError invalidFeatureCount(std::int64_t expected, std::int64_t actual) {
        return {Kind::invalidFeatureCount, {}, expected, actual};
    }
    [[nodiscard]] static FolderIntelligenceError unexpectedModelInput(std::string featureName) {
        return {Kind::unexpectedModelInput, std::move(featureName), 0, 0};
    }
    [[nodiscard]] static FolderIntelligenceError unexpectedModelOutput(std::string featureName) {
        return {Kind::unexpectedModelOutput, std::move(featureName), 0, 0};
    }

    [[nodiscard]] Kind kind() const noexcept { return kind_; }
    /// The bundle, asset or feature name; empty for `invalidFeatureCount`.
    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    // Both counts are meaningful only for invalidFeatureCount and are 0 for the other kinds.
    [[nodiscard]] std::int64_t expected() const noexcept { return expected_; }
    [[nodiscard]] std::int64_t actual() const noexcept { return actual_; }

    /// The case with its payload: "modelNotBundled(assetName: cold)", "invalidFeatureCount(expected: 12, actual: 13)".
    [[nodiscard]] std::string description() const override;

    // Comparing all four fields works for every kind, because the unused ones hold the same empty
    // or zero values.
    friend bool operator==(const FolderIntelligenceError& a, const FolderIntelligenceError& b) {
        return a.kind_ == b.kind_ && a.name_ == b.name_ && a.expected_ == b.expected_ && a.actual_ == b.actual_;
    }

private:
    // Private, so that kind and payload cannot be mismatched from outside; not explicit, because
    // the factories return braced lists that convert through it.
    FolderIntelligenceError(Kind kind, std::string name, std::int64_t expected, std::int64_t actual)
        : kind_(kind), name_(std::move(name)), expected_(expected), actual_(actual) {}

    Kind kind_;
    std::string name_;
    std::int64_t expected_;
    std::int64_t actual_;
};

} // namespace CapabilityFront
