#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Foundation {

/// One step of a coding path: an object key, or an array position (whose text is the position in decimal).
struct CodingKey {
    std::string stringValue;
    std::optional<std::size_t> intValue;

    friend bool operator==(const CodingKey&, const CodingKey&) = default;
};

/// The keys and array positions that lead from a document's root to a value. Appending shares the prefix, so
/// every nested coder can carry its path cheaply.
class CodingPath {
public:
    CodingPath() = default;

    [[nodiscard]] CodingPath appending(std::string_view key) const;
    [[nodiscard]] CodingPath appending(std::size_t index) const;

    [[nodiscard]] bool empty() const noexcept { return !last_; }
    [[nodiscard]] std::vector<CodingKey> keys() const;
    /// The steps joined by ".", for example "content._0.kind" or "items.3.name"; empty at the root.
    [[nodiscard]] std::string text() const;

    friend bool operator==(const CodingPath& a, const CodingPath& b) { return a.keys() == b.keys(); }

private:
    struct Node {
        std::shared_ptr<const Node> parent;
        CodingKey key;
    };
    std::shared_ptr<const Node> last_;
};

} // namespace Platform::Foundation
