/*
 * Derives the harness's file locations from one process-wide data folder and turns identifiers
 * into folder names. Every location calls dataDir again instead of caching its result, so a
 * replaced data folder shows in the next call. The per-session folders pass their identifier
 * through sessionFolderName, which makes it a single path component.
 */
#include <RuvoHarness/Engine/Paths.hpp>

#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Foundation/UserFolders.hpp>

#include <mutex>
#include <optional>

namespace RuvoHarness {

namespace {

namespace Foundation = Platform::Foundation;
using Foundation::URL;

// The data folder can be replaced while tools read it, so it sits behind a lock and readers copy it out.
std::mutex dataDirLock;
// Empty until the first read or the first setDataDir, whichever comes first.
std::optional<URL> dataDirValue; // guarded by dataDirLock

// Decides by Unicode category, so letters and digits of any script stay: "é" and "日" are kept,
// while a space, "/" or ":" is not.
bool keepsInFolderName(char32_t scalar) {
    using Category = Foundation::Unicode::GeneralCategory;
    if (scalar == '-' || scalar == '_' || scalar == '.') {
        return true;
    }
    switch (Foundation::Unicode::generalCategory(scalar)) {
    case Category::uppercaseLetter:
    case Category::lowercaseLetter:
    case Category::titlecaseLetter:
    case Category::modifierLetter:
    case Category::otherLetter:
    case Category::nonspacingMark:
    case Category::spacingMark:
    case Category::enclosingMark:
    case Category::decimalNumber:
    case Category::letterNumber:
    case Category::otherNumber:
        return true;
    // Punctuation, symbols, separators and control characters end up here and become "_".
    default:
        return false;
    }
}

} // namespace

URL Paths::dataDir() {
    std::lock_guard guard(dataDirLock);
    // The default is worked out once, under the lock, so two first readers cannot both build it.
    // If setDataDir ran earlier, the home folder is not looked up at all.
    if (!dataDirValue) {
        // Without a home folder the folder stays where it always was, below the root folder.
        dataDirValue = URL::fileURL(Foundation::UserFolders::current().home().value_or("/") / ".ruvoharness", true);
    }
    return *dataDirValue;
}

void Paths::setDataDir(URL url) {
    std::lock_guard guard(dataDirLock);
    dataDirValue = std::move(url);
}

URL Paths::settingsFile() {
    return dataDir().appendingPathComponent("settings.json");
}
URL Paths::skillsDir() {
    return dataDir().appendingPathComponent("skills", true);
}
URL Paths::memoryDir() {
    return dataDir().appendingPathComponent("memory", true);
}
URL Paths::mcpConfigFile() {
    return dataDir().appendingPathComponent("mcp.json");
}
URL Paths::sessionsDir() {
    return dataDir().appendingPathComponent("sessions", true);
}
URL Paths::cacheDir() {
    return dataDir().appendingPathComponent("cache", true);
}
URL Paths::attachmentsCacheDir() {
    return cacheDir().appendingPathComponent("attachments", true);
}
URL Paths::toolResultsCacheDir() {
    return cacheDir().appendingPathComponent("tool_results", true);
}

// Two sessions whose identifiers give the same folder name share this folder.
URL Paths::attachmentsCacheDir(std::string_view sessionID) {
    return attachmentsCacheDir().appendingPathComponent(sessionFolderName(sessionID), true);
}

URL Paths::toolResultsCacheDir(std::string_view sessionID) {
    return toolResultsCacheDir().appendingPathComponent(sessionFolderName(sessionID), true);
}

std::string Paths::sessionFolderName(std::string_view identifier) {
    std::string name;
    name.reserve(identifier.size());
    for (std::size_t offset = 0; offset < identifier.size();) {
        // decodeScalar moves offset past the scalar, so start marks where its bytes begin.
        const std::size_t start = offset;
        const char32_t scalar = Foundation::Unicode::detail::decodeScalar(identifier, offset);
        // An ill-formed byte reads as U+FFFD, a symbol, so only well-formed scalars are copied.
        if (keepsInFolderName(scalar)) {
            // Copies the original bytes, so a scalar of several bytes stays whole.
            name.append(identifier.substr(start, offset - start));
        } else {
            name.push_back('_');
        }
    }
    const std::size_t first = name.find_first_not_of('.');
    // True for an empty identifier and for one of dots only, such as "..".
    if (first == std::string::npos) {
        return "default";
    }
    // Cuts the dots at both ends: "../a b" has become ".._a_b" by now and leaves here as "_a_b".
    name = name.substr(first, name.find_last_not_of('.') - first + 1);
    // Replaces pairs from left to right, so "a...b" becomes "a_.b" and "a....b" becomes "a__b".
    // One pass leaves no two dots side by side, and the next find ends the loop.
    for (std::size_t pair = name.find(".."); pair != std::string::npos; pair = name.find("..")) {
        std::string replaced;
        replaced.reserve(name.size());
        for (std::size_t i = 0; i < name.size();) {
            if (name.compare(i, 2, "..") == 0) {
                replaced.push_back('_');
                i += 2;
            } else {
                replaced.push_back(name[i++]);
            }
        }
        name = std::move(replaced);
    }
    return name.empty() ? "default" : name;
}

} // namespace RuvoHarness
