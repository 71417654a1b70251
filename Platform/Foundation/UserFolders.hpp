#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Foundation {

/// The user's home and per-user data folders, after the XDG base directory rules (in place of the library folders
/// of other platforms). Relative XDG values are ignored, as the rules require.
class UserFolders {
public:
    /// Looks up an environment variable; absent when unset.
    using Environment = std::function<std::optional<std::string>(std::string_view)>;

    /// The folders of the running process's user, read from its environment and the password database.
    [[nodiscard]] static UserFolders current();

    /// Folders computed from `environment`; `passwordHome` stands in when HOME is unset or empty.
    UserFolders(const Environment& environment, std::optional<std::filesystem::path> passwordHome = std::nullopt);

    /// HOME, else the password database's home folder; none when neither names one (no folder stands in, "/"
    /// least of all: home-relative work would run over the whole disk). The folders below fall back to the root
    /// folder in its place.
    [[nodiscard]] const std::optional<std::filesystem::path>& home() const { return home_; }
    /// XDG_DATA_HOME, else ~/.local/share: application data (application support).
    [[nodiscard]] const std::filesystem::path& dataHome() const { return dataHome_; }
    /// XDG_CONFIG_HOME, else ~/.config: settings (preferences).
    [[nodiscard]] const std::filesystem::path& configHome() const { return configHome_; }
    /// XDG_CACHE_HOME, else ~/.cache: data that may be deleted (caches).
    [[nodiscard]] const std::filesystem::path& cacheHome() const { return cacheHome_; }
    /// XDG_STATE_HOME, else ~/.local/state: state that outlives a restart but is not worth backing up (logs).
    [[nodiscard]] const std::filesystem::path& stateHome() const { return stateHome_; }
    /// XDG_DATA_DIRS (its absolute entries, in order), else /usr/local/share and /usr/share: the shared data folders
    /// searched after `dataHome`.
    [[nodiscard]] const std::vector<std::filesystem::path>& dataDirs() const { return dataDirs_; }

    /// The home folder of the user named `name` in the password database.
    [[nodiscard]] static std::optional<std::filesystem::path> homeOfUser(const std::string& name);
    /// The home folder of the process's real user (by its real user id) in the password database; HOME is not
    /// read.
    [[nodiscard]] static std::optional<std::filesystem::path> homeOfRealUser();

private:
    std::optional<std::filesystem::path> home_;
    std::filesystem::path dataHome_;
    std::filesystem::path configHome_;
    std::filesystem::path cacheHome_;
    std::filesystem::path stateHome_;
    std::vector<std::filesystem::path> dataDirs_;
};

} // namespace Platform::Foundation
