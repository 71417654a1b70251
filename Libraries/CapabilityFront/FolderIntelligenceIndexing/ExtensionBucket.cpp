/*
 * Maps file extensions to buckets and back, and supplies the matching column names. One table,
 * filled from a single list, serves both directions: classify reads it by extension and extensions
 * reads it by bucket. The column names follow the order of allExtensionBuckets, so an index means
 * the same bucket in both column arrays.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionBucket.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace CapabilityFront {
namespace {

// Together with std::equal_to<>, is_transparent lets the map be searched with a string_view, so
// classify needs no temporary std::string on its short path.
struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

/// The extension table, both ways; built once on first use (a function-local static) and read-only afterwards.
struct ExtensionTable {
    std::map<ExtensionBucket, std::set<std::string, std::less<>>> byBucket;
    std::unordered_map<std::string, ExtensionBucket, TransparentHash, std::equal_to<>> byExtension;

    ExtensionTable() {
        // Entries must be lower-case and without a dot, because classify lower-cases its input and
        // strips nothing. List each extension once: emplace keeps the first bucket in byExtension,
        // while byBucket would show the extension under both.
        const std::pair<ExtensionBucket, std::vector<std::string_view>> listed[] = {
            {ExtensionBucket::code,
             {"py",  "pyx", "pyi", "js",  "mjs",  "cjs",  "ts",     "tsx",    "jsx",   "swift",
              "m",   "mm",  "go",  "rs",  "java", "kt",   "kts",    "cpp",    "cc",    "cxx",
              "c",   "h",   "hpp", "hxx", "rb",   "php",  "scala",  "cs",     "fs",    "r",
              "lua", "pl",  "sh",  "zsh", "bash", "dart", "groovy", "gradle", "cmake", "makefile"}},
            {ExtensionBucket::document,
             {"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "pages", "numbers", "key", "odt", "ods", "odp",
              "epub"}},
            {ExtensionBucket::mediaImage,
             {"jpg", "jpeg", "png", "gif", "bmp", "tiff", "tif", "heic", "heif", "webp", "svg", "ico", "raw", "cr2",
              "nef", "arw"}},
            {ExtensionBucket::mediaVideo, {"mp4", "mov", "avi", "mkv", "wmv", "flv", "webm", "m4v", "3gp"}},
            {ExtensionBucket::mediaAudio, {"mp3", "aac", "wav", "flac", "ogg", "m4a", "wma", "aiff", "opus"}},
            {ExtensionBucket::text,
             {"txt",  "md",  "rst",  "csv", "tsv", "log",  "json", "yaml", "yml", "toml", "ini", "cfg",
              "conf", "xml", "html", "htm", "css", "scss", "sass", "less", "tex", "bib",  "sql"}},
            {ExtensionBucket::compressed,
             {"zip", "tar", "gz", "tgz", "bz2", "xz", "7z", "rar", "dmg", "pkg", "iso", "img"}},
            {ExtensionBucket::system, {"dylib", "so", "a", "lib", "dll", "framework", "kext", "o", "pdb", "dsym"}},
            {ExtensionBucket::app, {"app"}},
        };
        for (const auto& [bucket, names] : listed) {
            for (const std::string_view name : names) {
                byBucket[bucket].emplace(name);
                byExtension.emplace(name, bucket);
            }
        }
        // Creates an empty set for the bucket that has no listed extensions; without it,
        // extensions(ExtensionBucket::other) would throw from at().
        byBucket[ExtensionBucket::other];
    }
};

// Initialisation of a local static is thread-safe, so concurrent first calls build one table.
const ExtensionTable& table() {
    static const ExtensionTable shared;
    return shared;
}

std::array<std::string, 10> columns(std::string_view prefix) {
    std::array<std::string, 10> names;
    // Reads ten entries of allExtensionBuckets, so a new bucket also means raising the 10 in this
    // function and in both column accessors.
    for (std::size_t index = 0; index < names.size(); ++index) {
        names[index] = std::string(prefix) + std::string(Platform::Foundation::rawValue(allExtensionBuckets[index]));
    }
    return names;
}

} // namespace

// "JPG" becomes "jpg" and gives mediaImage; an empty extension, or ".jpg" with its dot, is not in
// the table and gives other.
ExtensionBucket classify(std::string_view fileExtension) {
    const auto& byExtension = table().byExtension;
    // The listed extensions are short and ASCII; ASCII lower-cases byte by byte exactly as Unicode does.
    if (fileExtension.size() <= 16 && std::all_of(fileExtension.begin(), fileExtension.end(),
                                                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // Sixteen bytes match the size check above, which keeps the loop in bounds. The buffer has
        // no terminator, so the lookup passes the length explicitly.
        char lowered[16];
        for (std::size_t index = 0; index < fileExtension.size(); ++index) {
            const char c = fileExtension[index];
            lowered[index] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        const auto found = byExtension.find(std::string_view(lowered, fileExtension.size()));
        return found == byExtension.end() ? ExtensionBucket::other : found->second;
    }
    // Long or non-ASCII input still needs the full lower-casing, since a non-ASCII letter can map
    // to an ASCII one, as the Kelvin sign does to k.
    const auto found = byExtension.find(Platform::Foundation::Unicode::lowercased(fileExtension));
    return found == byExtension.end() ? ExtensionBucket::other : found->second;
}

// The reference points into the shared table, and the set is sorted by bytes, not in listing
// order.
const std::set<std::string, std::less<>>& extensions(ExtensionBucket bucket) {
    return table().byBucket.at(bucket);
}

const std::array<std::string, 10>& extensionCountColumns() {
    static const auto names = columns("ext_");
    return names;
}

const std::array<std::string, 10>& extensionBytesColumns() {
    static const auto names = columns("bytes_");
    return names;
}

} // namespace CapabilityFront
