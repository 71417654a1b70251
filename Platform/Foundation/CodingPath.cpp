/*
 * Stores a path as nodes linked back towards the root and reads it by walking those links.
 * Appending leaves the original path unchanged, because the new node only points at its last one.
 */
#include <Platform/Foundation/CodingPath.hpp>

#include <algorithm>

namespace Platform::Foundation {

CodingPath CodingPath::appending(std::string_view key) const {
    CodingPath path;
    path.last_ = std::make_shared<const Node>(Node{last_, CodingKey{std::string(key), std::nullopt}});
    return path;
}

CodingPath CodingPath::appending(std::size_t index) const {
    CodingPath path;
    path.last_ = std::make_shared<const Node>(Node{last_, CodingKey{std::to_string(index), index}});
    return path;
}

std::vector<CodingKey> CodingPath::keys() const {
    std::vector<CodingKey> keys;
    for (const Node* node = last_.get(); node; node = node->parent.get()) {
        keys.push_back(node->key);
    }
    // The walk starts at the last step, so items, 3, name is collected as name, 3, items.
    std::reverse(keys.begin(), keys.end());
    return keys;
}

std::string CodingPath::text() const {
    std::string text;
    bool first = true;
    for (const CodingKey& key : keys()) {
        if (!first) {
            text += '.';
        }
        first = false;
        text += key.stringValue;
    }
    return text;
}

} // namespace Platform::Foundation
