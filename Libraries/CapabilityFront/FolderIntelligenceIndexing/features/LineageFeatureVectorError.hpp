#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace CapabilityFront {

/// A lineage manifest names a feature the builder has no value for.
class LineageFeatureVectorError : public Platform::Core::Error {
public:
    enum class Kind { unknownFeature };

    [[nodiscard]] static LineageFeatureVectorError unknownFeature(std::string name) {
        return LineageFeatureVectorError(std::move(name));
    }

    [[nodiscard]] Kind kind() const noexcept { return Kind::unknownFeature; }
    /// The manifest name exactly as listed.
    [[nodiscard]] const std::string& name() const noexcept { return name_; }

    /// `unknownFeature("cat__caches")`.
    [[nodiscard]] std::string description() const override { return "unknownFeature(\"" + name_ + "\")"; }

    friend bool operator==(const LineageFeatureVectorError& a, const LineageFeatureVectorError& b) {
        return a.name_ == b.name_;
    }

private:
    explicit LineageFeatureVectorError(std::string name) : name_(std::move(name)) {}

    std::string name_;
};

} // namespace CapabilityFront
