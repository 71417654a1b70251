#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace CapabilityFront {

/// Decides which paths the folder index looks at and how deep: excluded locations (cloud storage, mail and
/// messages, keychains, any trash folder and caller-supplied prefixes), atomic folders (bundles and repositories,
/// indexed as one unit) and the monitored roots of the current run. Shared by the scanner, the poller and the
/// orchestrator; safe on any thread.
class IndexPathPolicy {
public:
    enum class ExclusionReason { cloudStorage, mailOrMessages, keychains, trash };

    /// Asked once per `beginRun` for further excluded prefixes (the host's).
    using ExtraExcludedPrefixes = std::function<std::vector<std::string>()>;

    /// Home-relative folders whose contents the system shows only with the user's permission.
    static const std::array<std::string_view, 15> promptProtectedFolders;

    /// The running user's real home folder.
    [[nodiscard]] static std::string defaultHomeDirectoryPath();
    /// The five locations of the reason table under `homeDirectoryPath`, in table order, not normalised.
    [[nodiscard]] static std::vector<std::string> defaultExcludedPrefixes(const std::string& homeDirectoryPath);

    /// Without `excludedPrefixes` the defaults for the home folder apply; an empty list means none.
    IndexPathPolicy(std::string homeDirectoryPath, std::optional<std::vector<std::string>> excludedPrefixes,
                    ExtraExcludedPrefixes extraExcludedPrefixes);

    [[nodiscard]] const std::string& homeDirectoryPath() const { return homeDirectoryPath_; }

    /// Trash folders, the configured prefixes and the run's extra prefixes; letter case is ignored.
    [[nodiscard]] bool isExcluded(std::string_view path) const;
    /// Only trash and the five built-in locations have a reason.
    [[nodiscard]] std::optional<ExclusionReason> exclusionReason(std::string_view path) const;
    /// Whether the path, standardised and lower-cased, is at or under one of the current run's extra prefixes.
    [[nodiscard]] bool isExcludedByRunExtras(std::string_view path) const;
    /// Ends with "/.git" or contains "/.git/", exact case.
    [[nodiscard]] static bool isGitInternal(std::string_view path);
    /// The home folder or a path under it.
    [[nodiscard]] bool allowsRoot(std::string_view path) const;
    /// The home folder or one of the run's roots, exactly.
    [[nodiscard]] bool isMonitoredRoot(std::string_view path) const;
    /// A bundle or a repository, never the home folder or a run root.
    [[nodiscard]] bool isAtomic(const std::string& path) const;
    /// The outermost atomic folder between the path's longest containing root (exclusive) and the path; without a
    /// containing root, the path cut after its first bundle component.
    [[nodiscard]] std::optional<std::string> atomicAncestorOrSelf(const std::string& path) const;

    /// Installs the run's roots and extra prefixes and empties the probe cache; replaces an earlier run's state.
    void beginRun(const std::vector<std::string>& monitoredRootPaths);
    void endRun();

    /// The home folder followed by the run's roots, copied under the lock.
    [[nodiscard]] std::vector<std::string> homeAndRunRootPaths() const;

    /// Lexical standardisation: "//" collapsed, "." dropped, ".." resolved, no trailing "/".
    [[nodiscard]] static std::string standardizedPath(std::string_view path);
    /// Standardised, then lower-cased with full Unicode rules; what every exclusion test compares.
    [[nodiscard]] static std::string normalizedPath(std::string_view path);

private:
    struct Prefix {
        std::string path;
        std::string directory; // path + "/"
    };
    [[nodiscard]] static Prefix makePrefix(std::string_view path);
    [[nodiscard]] static bool matches(const std::string& normalized, const std::vector<Prefix>& prefixes);
    [[nodiscard]] static bool isTrash(const std::string& normalized);
    [[nodiscard]] bool probesAsRepository(const std::string& path) const;

    const std::string homeDirectoryPath_;
    const std::vector<Prefix> excludedPrefixes_;
    const ExtraExcludedPrefixes extraExcludedPrefixes_;

    mutable std::mutex lock_;
    mutable std::unordered_map<std::string, bool> repositoryProbes_; // guarded by lock_
    std::vector<std::string> runRootPaths_;                          // guarded by lock_
    std::vector<Prefix> runExtraExcludedPrefixes_;                   // guarded by lock_
};

} // namespace CapabilityFront
