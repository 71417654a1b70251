#pragma once

#include <Platform/Foundation/URL.hpp>

#include <filesystem>
#include <string_view>

namespace RuvoHarness {

/// Resolves the paths the model passes against the working folder.
class ToolPathHelper {
public:
    ToolPathHelper() = delete;

    /// A standardised absolute file URL for `path`: a leading "~" or "~user" expanded, a relative path taken inside
    /// `cwd`, then "." steps removed and each ".." removed with the step before it (never above "/"). Symbolic links
    /// are not followed, and nothing checks that the file exists or stays inside `cwd`.
    [[nodiscard]] static Platform::Foundation::URL resolve(std::string_view path, const Platform::Foundation::URL& cwd);
    /// The same, with `home` standing for "~".
    [[nodiscard]] static Platform::Foundation::URL resolve(std::string_view path, const Platform::Foundation::URL& cwd,
                                                           const std::filesystem::path& home);
    /// The path of `url` resolved against the folder `base`, without tilde expansion.
    [[nodiscard]] static Platform::Foundation::URL resolved(const Platform::Foundation::URL& url,
                                                            const Platform::Foundation::URL& base);
};

} // namespace RuvoHarness
