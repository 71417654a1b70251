#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::ModelRuntime {

enum class ArrayDataType { float32, float64, int32 };

/// A dense array of numbers with a shape, stored row-major; elements are kept in the precision of the data type.
class MultiArray {
public:
    /// A zero-filled array; a negative dimension counts as 0.
    MultiArray(std::vector<std::int64_t> shape, ArrayDataType dataType);

    [[nodiscard]] const std::vector<std::int64_t>& shape() const { return shape_; }
    [[nodiscard]] ArrayDataType dataType() const { return dataType_; }
    [[nodiscard]] std::size_t count() const { return values_.size(); }

    /// The element at a linear index, as a double.
    [[nodiscard]] double operator[](std::size_t index) const { return values_[index]; }
    /// Stores `value` at a linear index, rounded to the data type.
    void set(std::size_t index, double value);

    friend bool operator==(const MultiArray&, const MultiArray&) = default;

private:
    std::vector<std::int64_t> shape_;
    ArrayDataType dataType_;
    std::vector<double> values_;
};

} // namespace Platform::ModelRuntime
