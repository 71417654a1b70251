#include <Platform/FileKeeper/FileKeeperError.hpp>
#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>

#include <cerrno>
#include <filesystem>

namespace Platform::FileKeeper::Testing {

namespace {

std::string normal(const std::string& path) {
    std::string text = std::filesystem::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

std::string parentOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "/" : parent;
}

bool isInside(const std::string& path, const std::string& folder) {
    if (folder == "/") {
        return path != "/";
    }
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

void failRecorded(std::exception_ptr* error, const char* operation, const std::string& path, int code) {
    if (error != nullptr) {
        *error = std::make_exception_ptr(FileKeeperError(operation, path, code));
    }
}

} // namespace

RecordingFileKeeperService::RecordingFileKeeperService(std::optional<std::string> homePath)
    : home_(std::move(homePath)) {
    nodes_["/"] = Node{};
}

void RecordingFileKeeperService::record(std::string call) const { calls_.push_back(std::move(call)); }

std::vector<std::string> RecordingFileKeeperService::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void RecordingFileKeeperService::ensureParents(const std::string& path) {
    for (std::string parent = parentOf(path); !nodes_.contains(parent); parent = parentOf(parent)) {
        nodes_[parent] = Node{};
    }
}

void RecordingFileKeeperService::addFile(const std::string& path, std::string contents, Foundation::Date modified) {
    std::lock_guard lock(mutex_);
    const std::string key = normal(path);
    ensureParents(key);
    nodes_[key] = Node{FileType::regular, std::move(contents), modified};
}

void RecordingFileKeeperService::addDirectory(const std::string& path, Foundation::Date modified) {
    std::lock_guard lock(mutex_);
    const std::string key = normal(path);
    ensureParents(key);
    nodes_[key] = Node{FileType::directory, {}, modified};
}

void RecordingFileKeeperService::addSymbolicLink(const std::string& path, std::string target) {
    std::lock_guard lock(mutex_);
    const std::string key = normal(path);
    ensureParents(key);
    nodes_[key] = Node{FileType::symbolicLink, std::move(target), {}};
}

void RecordingFileKeeperService::setProtectedFolders(std::vector<std::string> paths) {
    std::lock_guard lock(mutex_);
    protected_ = std::move(paths);
}

const RecordingFileKeeperService::Node* RecordingFileKeeperService::resolve(const std::string& path) const {
    std::string key = normal(path);
    for (int hops = 0; hops < 8; ++hops) {
        const auto found = nodes_.find(key);
        if (found == nodes_.end()) {
            return nullptr;
        }
        if (found->second.type != FileType::symbolicLink) {
            return &found->second;
        }
        const std::string& target = found->second.contents;
        key = normal(target.starts_with('/') ? target : parentOf(key) + "/" + target);
    }
    return nullptr;
}

std::optional<std::vector<std::string>>
RecordingFileKeeperService::contentsOfDirectoryAtPath(const std::string& path, std::exception_ptr* error) const {
    std::lock_guard lock(mutex_);
    record("contentsOfDirectoryAtPath " + path);
    const Node* node = resolve(path);
    if (node == nullptr || node->type != FileType::directory) {
        failRecorded(error, "list folder", path, node == nullptr ? ENOENT : ENOTDIR);
        return std::nullopt;
    }
    const std::string key = normal(path);
    std::vector<std::string> names;
    for (const auto& [candidate, _] : nodes_) {
        if (isInside(candidate, key) && parentOf(candidate) == key) {
            names.push_back(std::filesystem::path(candidate).filename().string());
        }
    }
    return names;
}

bool RecordingFileKeeperService::fileExistsAtPath(const std::string& path) const {
    std::lock_guard lock(mutex_);
    record("fileExistsAtPath " + path);
    return resolve(path) != nullptr;
}

bool RecordingFileKeeperService::fileExistsAtPath(const std::string& path, bool* isDirectory) const {
    std::lock_guard lock(mutex_);
    record("fileExistsAtPath:isDirectory " + path);
    const Node* node = resolve(path);
    if (isDirectory != nullptr) {
        *isDirectory = node != nullptr && node->type == FileType::directory;
    }
    return node != nullptr;
}

bool RecordingFileKeeperService::isFileDirectoryAtPath(const std::string& path) const {
    std::lock_guard lock(mutex_);
    record("isFileDirectoryAtPath " + path);
    const Node* node = resolve(path);
    return node != nullptr && node->type == FileType::directory;
}

bool RecordingFileKeeperService::isProtectedFolderAtPath(const std::string& path) const {
    std::lock_guard lock(mutex_);
    record("isProtectedFolderAtPath " + path);
    const std::string key = normal(path);
    for (const std::string& folder : protected_) {
        if (key == folder || isInside(key, folder)) {
            return true;
        }
    }
    return false;
}

std::optional<Foundation::Date> RecordingFileKeeperService::modificationDateAtPath(const std::string& path) const {
    std::lock_guard lock(mutex_);
    record("modificationDateAtPath " + path);
    const Node* node = resolve(path);
    if (node == nullptr) {
        return std::nullopt;
    }
    return node->modified;
}

std::optional<FileAttributes> RecordingFileKeeperService::attributesOfItemAtPath(const std::string& path,
                                                                                  std::exception_ptr* error) const {
    std::lock_guard lock(mutex_);
    record("attributesOfItemAtPath " + path);
    const auto found = nodes_.find(normal(path));
    if (found == nodes_.end()) {
        failRecorded(error, "read attributes of", path, ENOENT);
        return std::nullopt;
    }
    const Node& node = found->second;
    return FileAttributes{node.type, node.contents.size(), 1, 0};
}

bool RecordingFileKeeperService::createDirectoryAt(const Foundation::URL& url, bool withIntermediateDirectories,
                                                   std::exception_ptr* error) {
    std::lock_guard lock(mutex_);
    const std::string key = normal(url.path());
    record("createDirectoryAt " + key);
    const Node* existing = resolve(key);
    if (existing != nullptr) {
        if (withIntermediateDirectories && existing->type == FileType::directory) {
            return true;
        }
        failRecorded(error, "create folder", key, EEXIST);
        return false;
    }
    const Node* parent = resolve(parentOf(key));
    if (parent == nullptr && !withIntermediateDirectories) {
        failRecorded(error, "create folder", key, ENOENT);
        return false;
    }
    for (std::string folder = parentOf(key); folder != "/"; folder = parentOf(folder)) {
        const Node* node = resolve(folder);
        if (node != nullptr && node->type != FileType::directory) {
            failRecorded(error, "create folder", key, ENOTDIR);
            return false;
        }
    }
    ensureParents(key);
    nodes_[key] = Node{};
    return true;
}

std::optional<Foundation::Data> RecordingFileKeeperService::dataAt(const Foundation::URL& url,
                                                                   std::exception_ptr* error) const {
    std::lock_guard lock(mutex_);
    const std::string key = normal(url.path());
    record("dataAt " + key);
    const Node* node = resolve(key);
    if (node == nullptr || node->type != FileType::regular) {
        failRecorded(error, "read", key, node == nullptr ? ENOENT : EISDIR);
        return std::nullopt;
    }
    return Foundation::Data::fromString(node->contents);
}

bool RecordingFileKeeperService::removeItemAt(const Foundation::URL& url, std::exception_ptr* error) {
    std::lock_guard lock(mutex_);
    const std::string key = normal(url.path());
    record("removeItemAt " + key);
    if (key == "/" || !nodes_.contains(key)) {
        failRecorded(error, "remove", key, key == "/" ? EBUSY : ENOENT);
        return false;
    }
    std::erase_if(nodes_, [&](const auto& entry) { return entry.first == key || isInside(entry.first, key); });
    return true;
}

bool RecordingFileKeeperService::moveItemAt(const Foundation::URL& source, const Foundation::URL& destination,
                                            std::exception_ptr* error) {
    std::lock_guard lock(mutex_);
    const std::string from = normal(source.path());
    const std::string to = normal(destination.path());
    record("moveItemAt " + from + " " + to);
    const Node* target = resolve(parentOf(to));
    int code = 0;
    if (!nodes_.contains(from) || target == nullptr) {
        code = ENOENT;
    } else if (nodes_.contains(to)) {
        code = EEXIST;
    } else if (target->type != FileType::directory) {
        code = ENOTDIR;
    } else if (isInside(to, from)) {
        code = EINVAL;
    }
    if (code != 0) {
        failRecorded(error, "move", from, code);
        return false;
    }
    std::map<std::string, Node> moved;
    for (auto entry = nodes_.begin(); entry != nodes_.end();) {
        if (entry->first == from || isInside(entry->first, from)) {
            moved[to + entry->first.substr(from.size())] = std::move(entry->second);
            entry = nodes_.erase(entry);
        } else {
            ++entry;
        }
    }
    nodes_.merge(moved);
    return true;
}

std::uint64_t RecordingFileKeeperService::byteSizeAtURL(const Foundation::URL& url,
                                                        const SWCancellationFlag& cancellationFlag) const {
    std::lock_guard lock(mutex_);
    const std::string key = normal(url.path());
    record("byteSizeAtURL " + key);
    std::uint64_t total = 0;
    for (auto entry = nodes_.lower_bound(key); entry != nodes_.end(); ++entry) {
        if (cancellationFlag.isCancelled()) {
            return total;
        }
        if (!entry->first.starts_with(key)) {
            break;
        }
        if ((entry->first == key || isInside(entry->first, key)) && entry->second.type == FileType::regular) {
            total += entry->second.contents.size();
        }
    }
    return total;
}

std::optional<Foundation::URL> RecordingFileKeeperService::realHomeDirectory(std::exception_ptr* error) const {
    std::lock_guard lock(mutex_);
    record("realHomeDirectory");
    if (!home_) {
        failRecorded(error, "look up the home folder of user", "", ENOENT);
        return std::nullopt;
    }
    return Foundation::URL::fileURL(*home_, true);
}

} // namespace Platform::FileKeeper::Testing
