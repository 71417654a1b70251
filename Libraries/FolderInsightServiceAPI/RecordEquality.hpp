#pragma once

#include <Platform/Foundation/Unicode.hpp>

#include <optional>
#include <string>
#include <vector>

// Field-by-field equality of the folder records: texts as Unicode text (canonically equivalent texts are equal),
// doubles numerically (a NaN equals nothing), optionals by presence then value, lists by length and order.
namespace FolderInsightServiceAPI::detail {

inline bool same(const std::string& a, const std::string& b) {
    return Platform::Foundation::Unicode::equivalent(a, b);
}
template <typename T> bool same(const std::optional<T>& a, const std::optional<T>& b);
template <typename T> bool same(const std::vector<T>& a, const std::vector<T>& b);
template <typename T> bool same(const T& a, const T& b) {
    return a == b;
}

template <typename T> bool same(const std::optional<T>& a, const std::optional<T>& b) {
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

template <typename T> bool same(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t index = 0; index < a.size(); ++index) {
        if (!same(a[index], b[index])) {
            return false;
        }
    }
    return true;
}

} // namespace FolderInsightServiceAPI::detail
