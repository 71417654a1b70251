#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness {

class InterruptionSignal;

/// The folder walk the glob and grep tools share: hidden items (names beginning with ".") are skipped and hidden
/// folders not entered, linked folders are listed but not entered, and every item carries the path globs match.
class FileTreeWalk {
public:
    struct Item {
        /// The path as the walk met it.
        const std::filesystem::directory_entry& entry;
        /// Absolute, standardised, with links resolved: what the tools report.
        std::string resolvedPath;
        /// The resolved path relative to the walk root, "" for the root itself, or the item's own name when a link
        /// leads outside the root.
        std::string matchPath;
    };

    /// Walks below `folder` with links resolved; absent when `folder` cannot be resolved.
    [[nodiscard]] static std::optional<FileTreeWalk> open(const std::filesystem::path& folder);

    [[nodiscard]] const std::string& root() const { return root_; }

    /// An item directly inside one folder, as `list` gives it.
    struct Listed {
        enum class Kind { folder, file, other };
        /// A folder is one the walk enters (not a link); a file is regular (not a link); anything else is other.
        Kind kind = Kind::other;
        std::string path;
        std::string resolvedPath;
        std::string matchPath;
    };

    /// The items directly inside `folder` (this walk's root or a folder below it) in the order `forEach` visits them,
    /// hidden ones left out: `forEach` is this listing with each folder's own listing after it. Stops with
    /// `CancellationError` as `forEach` does. False when the folder cannot be read; one whose access is denied is
    /// empty.
    bool list(const std::string& folder, const InterruptionSignal& signal, std::vector<Listed>& items) const;

    /// Calls `visit` for every item in walk order. Before each item it stops with `CancellationError` when `signal`
    /// is raised or the current task is cancelled. False when the walk could not start.
    bool forEach(const InterruptionSignal& signal, const std::function<void(const Item&)>& visit) const;

private:
    explicit FileTreeWalk(std::string root) : root_(std::move(root)) {}

    std::string root_;
};

} // namespace RuvoHarness
