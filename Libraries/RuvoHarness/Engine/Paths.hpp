#pragma once

#include <Platform/Foundation/URL.hpp>

#include <string>
#include <string_view>

namespace RuvoHarness {

/// Where the harness keeps its files: one process-wide data folder and the locations derived from it on every
/// access. Nothing here creates a folder or reads a file; each user of a location creates what it writes.
class Paths {
public:
    Paths() = delete;

    /// The harness data folder; by default ".ruvoharness" in the user's home folder. Readers always get a whole
    /// value, also while another thread replaces it.
    [[nodiscard]] static Platform::Foundation::URL dataDir();
    /// Replaces the data folder; locations already handed out keep the old one.
    static void setDataDir(Platform::Foundation::URL url);

    [[nodiscard]] static Platform::Foundation::URL settingsFile();
    [[nodiscard]] static Platform::Foundation::URL skillsDir();
    [[nodiscard]] static Platform::Foundation::URL memoryDir();
    [[nodiscard]] static Platform::Foundation::URL mcpConfigFile();
    [[nodiscard]] static Platform::Foundation::URL sessionsDir();
    [[nodiscard]] static Platform::Foundation::URL cacheDir();
    /// "cache/attachments": image attachments of the view image tool.
    [[nodiscard]] static Platform::Foundation::URL attachmentsCacheDir();
    /// "cache/tool_results": offloaded tool output.
    [[nodiscard]] static Platform::Foundation::URL toolResultsCacheDir();
    [[nodiscard]] static Platform::Foundation::URL attachmentsCacheDir(std::string_view sessionID);
    [[nodiscard]] static Platform::Foundation::URL toolResultsCacheDir(std::string_view sessionID);

    /// A session or tool-use identifier made safe as one folder or file name: letters, marks, digits, "-", "_" and
    /// "." kept, any other scalar "_", no leading or trailing ".", no "..", and "default" when nothing is left.
    [[nodiscard]] static std::string sessionFolderName(std::string_view identifier);
};

} // namespace RuvoHarness
