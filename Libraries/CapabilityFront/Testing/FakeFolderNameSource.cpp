/*
 * Plays a folder-name source from values fixed at construction, writing each request down as one
 * line of text. A request is first flattened by `joined` and stored by `record` under the mutex,
 * and only then answered. The scripted values are not changed after construction, so they are read
 * without the lock; the mutex covers the log alone.
 */
#include <CapabilityFront/Testing/FakeFolderNameSource.hpp>

#include <utility>

namespace CapabilityFront {

namespace {

// Puts `|` between the texts that `text` draws from the items. Two paths `a/b` and `c` become
// `a/b|c`; an empty list gives an empty string, so its log line ends right after the verb and its
// space.
template <typename Items, typename Text> std::string joined(const Items& items, Text text) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) {
            out += '|';
        }
        out += text(item);
    }
    return out;
}

std::string nameText(const FolderName& name) {
    return name.text;
}

} // namespace

FakeFolderNameSource::FakeFolderNameSource(std::string key, Paths paths, std::vector<std::string> closeNames,
                                           std::unordered_map<std::string, FolderSourceFacts> facts)
    : key_(std::move(key)), paths_(std::move(paths)), closeNames_(std::move(closeNames)), facts_(std::move(facts)) {}

void FakeFolderNameSource::record(std::string call) const {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

FakeFolderNameSource::Paths FakeFolderNameSource::folders(const std::vector<FolderName>& names) const {
    record("folders " + joined(names, nameText));
    // Runs after the call is logged and with the mutex released, so the hook can itself call
    // `calls()` and find this request there.
    if (onFolders) {
        onFolders();
    }
    // Either the scripted paths or the scripted unavailability, as `paths_` holds one or the
    // other.
    return paths_;
}

std::vector<std::string> FakeFolderNameSource::folderNames(const std::vector<FolderName>& closeTo) const {
    record("close " + joined(closeTo, nameText));
    return closeNames_;
}

std::unordered_map<std::string, FolderSourceFacts>
FakeFolderNameSource::facts(const std::vector<std::string>& paths) const {
    record("facts " + joined(paths, [](const std::string& path) { return path; }));
    std::unordered_map<std::string, FolderSourceFacts> known;
    for (const std::string& path : paths) {
        // Paths without scripted facts are left out of the answer, and a repeated path gives one
        // entry.
        if (const auto fact = facts_.find(path); fact != facts_.end()) {
            known.emplace(path, fact->second);
        }
    }
    return known;
}

std::vector<std::string> FakeFolderNameSource::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

} // namespace CapabilityFront
