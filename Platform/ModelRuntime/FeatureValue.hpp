#pragma once

#include <Platform/ModelRuntime/MultiArray.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform::ModelRuntime {

enum class FeatureType { double_, int64, string, multiArray };

/// One named input or output value of a model.
class FeatureValue {
public:
    using Value = std::variant<double, std::int64_t, std::string, MultiArray>;

    explicit FeatureValue(double value) : value_(value) {}
    explicit FeatureValue(std::int64_t value) : value_(value) {}
    explicit FeatureValue(std::string value) : value_(std::move(value)) {}
    explicit FeatureValue(MultiArray value) : value_(std::move(value)) {}

    [[nodiscard]] FeatureType type() const { return static_cast<FeatureType>(value_.index()); }
    [[nodiscard]] const Value& value() const { return value_; }
    [[nodiscard]] const double* doubleValue() const { return std::get_if<double>(&value_); }
    [[nodiscard]] const std::int64_t* int64Value() const { return std::get_if<std::int64_t>(&value_); }
    /// The text of a string value; empty for other types.
    [[nodiscard]] std::string stringValue() const;
    [[nodiscard]] const MultiArray* multiArrayValue() const { return std::get_if<MultiArray>(&value_); }

    friend bool operator==(const FeatureValue&, const FeatureValue&) = default;

private:
    Value value_;
};

/// Named feature values, the input and the output of one prediction.
class FeatureProvider {
public:
    FeatureProvider() = default;
    explicit FeatureProvider(std::map<std::string, FeatureValue, std::less<>> features)
        : features_(std::move(features)) {}

    [[nodiscard]] std::vector<std::string> featureNames() const;
    [[nodiscard]] const FeatureValue* featureValue(std::string_view name) const;
    /// Sets or replaces one feature.
    void set(std::string name, FeatureValue value);

private:
    std::map<std::string, FeatureValue, std::less<>> features_;
};

/// What a model's input or output must hold.
struct FeatureDescription {
    std::string name;
    FeatureType type;
    /// The shape and element type of a multi-array feature.
    std::optional<std::pair<std::vector<std::int64_t>, ArrayDataType>> multiArrayConstraint;
};

struct ModelDescription {
    std::vector<FeatureDescription> inputs;
    std::vector<FeatureDescription> outputs;
};

} // namespace Platform::ModelRuntime
