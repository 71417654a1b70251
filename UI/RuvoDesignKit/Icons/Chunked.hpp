#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace RuvoDesignKit {

/// Neighbours paired in order: an element and the next become one pair when `canPair` holds for the element and
/// then for the next (asked only after the first answer was true); otherwise the element stands alone. Chunks are
/// always pairs: `chunkSize` does not enter the result.
template <typename T>
[[nodiscard]] std::vector<std::pair<T, std::optional<T>>>
chunked(const std::vector<T>& elements, const std::function<bool(const T&)>& canPair, [[maybe_unused]] int chunkSize) {
    std::vector<std::pair<T, std::optional<T>>> result;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i + 1 < elements.size() && canPair(elements[i]) && canPair(elements[i + 1])) {
            result.emplace_back(elements[i], elements[i + 1]);
            ++i;
        } else {
            result.emplace_back(elements[i], std::nullopt);
        }
    }
    return result;
}

} // namespace RuvoDesignKit
