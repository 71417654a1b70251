/*
 * Builds the app side of a folder and app pair from plain strings, computing each derived value
 * once at construction so that later scoring only reads fields. Separate helpers thin a list of
 * such apps to one per identifier and count the helper programs inside a bundle on disk, a number
 * the caller passes to the constructor.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageCandidateApp.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageHashing.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageTokens.hpp>

#include <algorithm>
#include <system_error>
#include <unordered_map>

namespace CapabilityFront {
namespace {

// Counts at the first character of each run between slashes, so repeated, leading and trailing
// slashes add nothing.
std::ptrdiff_t componentCount(std::string_view path) {
    std::ptrdiff_t count = 0;
    bool inComponent = false;
    for (char c : path) {
        if (c == '/') {
            inComponent = false;
        } else if (!inComponent) {
            inComponent = true;
            ++count;
        }
    }
    return count;
}

} // namespace

LineageCandidateApp::LineageCandidateApp(std::string bundleID, std::string_view name, std::string_view executablePath,
                                         const std::optional<std::string>& version, std::ptrdiff_t subExecutableCount,
                                         std::string_view homeDirectory)
    : bundleID(std::move(bundleID)), subExecutableCount(subExecutableCount) {
    // The parameter of the same name has been moved from, so the body must read the member through
    // this->.
    bundleIDHash = LineageHashing::bundleHash(this->bundleID);
    segmentCount = std::ranges::count(this->bundleID, '.');
    isAppleBundle = this->bundleID.starts_with("com.apple.");
    versionPresent = version.has_value() && !version->empty();
    bundleTokens = lineageTokens(this->bundleID);
    nameTokens = lineageTokens(name);
    std::string executable(executablePath);
    // The closing "/" keeps "/Users/owner2/x" from matching home "/Users/owner".
    // "/Users/owner/Applications/X.app/Contents/MacOS/X" becomes a "~/" path of depth 6.
    const std::string homePrefix = std::string(homeDirectory) + "/";
    if (executable.starts_with(homePrefix)) {
        executable = "~/" + executable.substr(homePrefix.size());
    }
    executablePathDepth = componentCount(executable);
}

std::vector<LineageCandidateApp> LineageCandidateApp::candidates(std::span<const LineageCandidateApp> apps) {
    // The first pass records the last index of each identifier and the second keeps only those
    // entries, so A, B, A yields B and then the second A. The keys are views into `apps`, which
    // stays unchanged meanwhile.
    std::unordered_map<std::string_view, std::size_t> lastIndex;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        if (!apps[i].bundleID.empty()) {
            lastIndex[apps[i].bundleID] = i;
        }
    }
    std::vector<LineageCandidateApp> survivors;
    survivors.reserve(lastIndex.size());
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const auto found = lastIndex.find(apps[i].bundleID);
        if (found != lastIndex.end() && found->second == i) {
            survivors.push_back(apps[i]);
        }
    }
    return survivors;
}

std::ptrdiff_t LineageCandidateApp::subExecutableCountOfApp(const std::filesystem::path& appBundle) {
    std::ptrdiff_t count = 0;
    for (const char* folder : {"Contents/XPCServices", "Contents/Library/LoginItems", "Contents/Helpers"}) {
        std::error_code error;
        // The error-code form reports a folder that cannot be opened without throwing, so the
        // other folders are still counted.
        std::filesystem::directory_iterator entries(appBundle / folder, error);
        if (error) {
            continue;
        }
        for (const auto& entry : entries) {
            const auto extension = entry.path().extension();
            // The comparison is case-sensitive, and what counts is the entry's name, not whether
            // it is a folder.
            if (extension == ".app" || extension == ".xpc") {
                ++count;
            }
        }
    }
    return count;
}

} // namespace CapabilityFront
