/*
 * Holds the fixed list of file extensions and offers it in two forms: joined for use inside a
 * pattern, and as a lookup that ignores case. Both read the array in all(), so an extension is
 * added in that one place.
 */
#include <RuvoPIIDetection/Detectors/KnownFileExtensions.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace RuvoPIIDetection::KnownFileExtensions {

// The size is part of the type here and in the header. Too many entries do not compile, but too
// few leave empty views at the end, which would add empty alternatives to alternation().
const std::array<std::string_view, 69>& all() {
    static constexpr std::array<std::string_view, 69> extensions{
        "pdf",   "doc",     "docx", "rtf",    "txt",  "md",   "pages",         "odt",       "xls",    "xlsx",
        "csv",   "numbers", "ppt",  "pptx",   "key",  "epub", "jpg",           "jpeg",      "png",    "gif",
        "heic",  "tiff",    "bmp",  "raw",    "psd",  "ai",   "svg",           "webp",      "sketch", "fig",
        "mp3",   "wav",     "aac",  "flac",   "m4a",  "mp4",  "mov",           "avi",       "mkv",    "m4v",
        "webm",  "zip",     "rar",  "7z",     "tar",  "gz",   "dmg",           "pkg",       "iso",    "app",
        "plist", "log",     "db",   "sqlite", "json", "xml",  "yaml",          "yml",       "html",   "css",
        "js",    "ts",      "py",   "swift",  "sh",   "ipa",  "photoslibrary", "xcodeproj", "backup",
    };
    return extensions;
}

// Entries go in unescaped, which works while they hold only letters and digits. "doc" comes before
// "docx", so a pattern needs a condition after the group to reach the longer one.
const std::string& alternation() {
    static const std::string joined = [] {
        std::string text;
        for (const auto extension : all()) {
            if (!text.empty()) {
                text += '|';
            }
            text += extension;
        }
        return text;
    }();
    return joined;
}

bool contains(std::string_view extension) {
    // No extension is longer than 13 bytes; a longer text need not be lower-cased to be refused.
    if (extension.empty() || extension.size() > 64) {
        return false;
    }
    const std::string lowered = Platform::Foundation::Unicode::lowercased(extension);
    return std::find(all().begin(), all().end(), lowered) != all().end();
}

} // namespace RuvoPIIDetection::KnownFileExtensions
