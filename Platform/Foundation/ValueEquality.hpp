#pragma once

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Foundation {

/// Member-by-member equality of record values: texts by the policy (canonically equivalent texts are equal under
/// `canonical`, equal bytes only under `exact`), also inside optionals and lists; optionals by presence, then value;
/// lists by length and order; everything else by its own `==` (so a NaN equals nothing). Records that compare their
/// members by hand use it for each member, as field tables do.
template <TextEquality texts = TextEquality::canonical, typename T>
[[nodiscard]] bool valuesEqual(const T& a, const T& b);

template <TextEquality texts, typename T> bool valuesEqual(const T& a, const T& b) {
    if constexpr (texts == TextEquality::exact) {
        return a == b;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Unicode::equivalent(a, b);
    } else if constexpr (detail::IsOptional<T>::value) {
        return a.has_value() == b.has_value() && (!a || valuesEqual<texts>(*a, *b));
    } else if constexpr (detail::IsVector<T>::value) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t index = 0; index < a.size(); ++index) {
            if (!valuesEqual<texts>(a[index], b[index])) {
                return false;
            }
        }
        return true;
    } else {
        return a == b;
    }
}

} // namespace Platform::Foundation
