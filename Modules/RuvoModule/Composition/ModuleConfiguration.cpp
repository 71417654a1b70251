/*
 * Works out where the module finds its gateway and where the harness keeps its data, from the
 * environment, the user's folders and the bundle.
 */
#include <RuvoModule/Composition/ModuleConfiguration.hpp>

#include <RuvoHarness/Engine/Paths.hpp>

#include <system_error>

namespace RuvoModule {

std::string gatewayBaseURL(const Platform::Foundation::UserFolders::Environment& environment) {
    // An unset variable and one set to nothing both end up as an empty string.
    return environment(gatewayBaseURLVariable).value_or(std::string());
}

std::optional<std::filesystem::path> harnessDataDirectory(const Platform::Foundation::UserFolders& folders,
                                                          const Platform::Foundation::Bundle& bundle) {
    const std::optional<std::string> identifier = bundle.infoText("CFBundleIdentifier");
    // An empty identifier is treated as a missing one: appended to the path it would add no folder
    // of its own, and ".harness" would land directly in the user's data folder.
    if (!identifier || identifier->empty()) {
        return std::nullopt;
    }
    return folders.dataHome() / *identifier / ".harness";
}

void installHarnessDataDirectory(const Platform::Foundation::UserFolders& folders,
                                 const Platform::Foundation::Bundle& bundle) {
    const std::optional<std::filesystem::path> folder = harnessDataDirectory(folders, bundle);
    if (!folder) {
        return;
    }
    // The overload taking an error code reports a file system failure here instead of throwing, so
    // the data folder is set below either way.
    std::error_code ignored;
    std::filesystem::create_directories(*folder, ignored);
    RuvoHarness::Paths::setDataDir(Platform::Foundation::URL::fileURL(*folder, true));
}

} // namespace RuvoModule
