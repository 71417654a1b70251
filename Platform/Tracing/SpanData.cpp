/*
 * Keeps attributes in a vector and searches it from the front by key, which preserves the order of
 * first setting at a cost that grows with the number of entries.
 */
#include <Platform/Tracing/SpanData.hpp>

#include <algorithm>

namespace Platform::Tracing {

void Attributes::set(std::string_view key, AttributeValue value) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.first == key; });
    if (found != entries_.end()) {
        found->second = std::move(value);
    } else {
        entries_.emplace_back(std::string(key), std::move(value));
    }
}

const AttributeValue* Attributes::find(std::string_view key) const {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.first == key; });
    // Points into the vector, so a later `set` may invalidate it.
    return found != entries_.end() ? &found->second : nullptr;
}

} // namespace Platform::Tracing
