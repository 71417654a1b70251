#include <Platform/ModelRuntime/MultiArray.hpp>

#include <cmath>
#include <limits>

namespace Platform::ModelRuntime {

MultiArray::MultiArray(std::vector<std::int64_t> shape, ArrayDataType dataType)
    : shape_(std::move(shape)), dataType_(dataType) {
    std::size_t count = 1;
    for (const auto dimension : shape_) {
        count *= dimension > 0 ? static_cast<std::size_t>(dimension) : 0;
    }
    values_.assign(count, 0.0);
}

void MultiArray::set(std::size_t index, double value) {
    switch (dataType_) {
    case ArrayDataType::float32:
        values_[index] = static_cast<double>(static_cast<float>(value));
        return;
    case ArrayDataType::int32:
        values_[index] = std::isfinite(value) && std::abs(value) < 2'147'483'648.0 ? std::trunc(value) : 0.0;
        return;
    case ArrayDataType::float64:
        break;
    }
    values_[index] = value;
}

} // namespace Platform::ModelRuntime
