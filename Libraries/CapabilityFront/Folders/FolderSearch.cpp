/*
 * Turns what a folder search found into JSON, compares results by value and builds the concrete
 * search behind the abstract interface. The JSON writer starts from the path and adds a key for
 * each fact it knows, so a reader sees a missing key rather than null. Callers reach the
 * implementation through the factory alone and hold it as a shared base pointer.
 */
#include <CapabilityFront/Folders/FolderSearch.hpp>

#include <CapabilityFront/Folders/FolderTexts.hpp>
#include <CapabilityFront/Folders/SourcedFolderSearch.hpp>

#include <algorithm>
#include <utility>

namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityJSON;
using Platform::Foundation::JSONObject;

FolderSearch::Folder::Folder(std::string path, std::optional<std::int64_t> sizeBytes,
                             std::optional<Platform::Foundation::Date> lastChangedAt,
                             std::optional<std::string> notScanned, bool isExact)
    : path(std::move(path)), sizeBytes(sizeBytes), lastChangedAt(lastChangedAt), notScanned(std::move(notScanned)),
      isExact(isExact) {}

CapabilityJSON FolderSearch::Folder::json(const AgentAbilitiesCore::SizeFormat& formatSize, bool marksExact) const {
    JSONObject object{{"path", path}};
    if (sizeBytes) {
        object.insertOrAssign("size", JSONObject{{"bytes", *sizeBytes}, {"text", formatSize.text(*sizeBytes)}});
    }
    if (lastChangedAt) {
        object.insertOrAssign("last_changed", FolderTexts::dayText(*lastChangedAt));
    }
    if (notScanned) {
        object.insertOrAssign("not_scanned", *notScanned);
    }
    if (marksExact && isExact) {
        object.insertOrAssign("exact", true);
    }
    return object;
}

// Compares the five fields of this base class; whatever a subclass adds or changes in its JSON
// does not count.
bool operator==(const FolderSearch::Folder& a, const FolderSearch::Folder& b) {
    return a.path == b.path && a.sizeBytes == b.sizeBytes && a.lastChangedAt == b.lastChangedAt &&
           a.notScanned == b.notScanned && a.isExact == b.isExact;
}

bool operator==(const FolderSearch::Found& a, const FolderSearch::Found& b) {
    // Folders sit behind pointers, so the lambda first accepts the same pointer or two nulls, then
    // compares the pointees. The null checks must come before the dereference: null against a
    // folder is unequal.
    return a.name == b.name && a.total == b.total && a.similar == b.similar &&
           std::ranges::equal(a.folders, b.folders, [](const auto& x, const auto& y) {
               return x == y || (x != nullptr && y != nullptr && *x == *y);
           });
}

std::shared_ptr<FolderSearch> FolderSearch::make(std::vector<std::shared_ptr<const FolderNameSource>> sources,
                                                 std::vector<std::string> homes, FoldersInHome foldersInHome,
                                                 OnDisk onDisk) {
    return std::make_shared<SourcedFolderSearch>(std::move(sources), std::move(homes), std::move(foldersInHome),
                                                 std::move(onDisk));
}

} // namespace CapabilityFront
