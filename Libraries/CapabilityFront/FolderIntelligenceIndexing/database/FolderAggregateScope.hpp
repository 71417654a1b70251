#pragma once

#include <string>

namespace CapabilityFront {

/// Which folders an aggregate covers: one folder's row, one anchor's rows, or every row.
class FolderAggregateScope {
public:
    enum class Kind { folder, anchor, all };

    [[nodiscard]] static FolderAggregateScope folder(std::string path) { return {Kind::folder, std::move(path)}; }
    [[nodiscard]] static FolderAggregateScope anchor(std::string anchorPath) {
        return {Kind::anchor, std::move(anchorPath)};
    }
    [[nodiscard]] static FolderAggregateScope all() { return {Kind::all, {}}; }

    [[nodiscard]] Kind kind() const { return kind_; }
    /// The folder path or anchor path; empty for `all`.
    [[nodiscard]] const std::string& payload() const { return payload_; }

    friend bool operator==(const FolderAggregateScope&, const FolderAggregateScope&) = default;

private:
    FolderAggregateScope(Kind kind, std::string payload) : kind_(kind), payload_(std::move(payload)) {}

    Kind kind_;
    std::string payload_;
};

} // namespace CapabilityFront
