#pragma once

#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace Platform::Analytics {

/// One item of an event's info list: a screen name, a custom dimension or a custom metric, each a key and a text.
struct KeyValueType {
    enum class Kind { screenName, customDimension, customMetric };

    Kind kind;
    std::string key;
    std::string value;

    friend bool operator==(const KeyValueType&, const KeyValueType&) = default;
};

} // namespace Platform::Analytics

template <> struct std::hash<Platform::Analytics::KeyValueType> {
    std::size_t operator()(const Platform::Analytics::KeyValueType& item) const {
        Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
        return hasher.combine(item.kind).combine(item.key).combine(item.value).finalize();
    }
};
