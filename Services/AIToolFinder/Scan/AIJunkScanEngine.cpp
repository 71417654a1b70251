#include <AIToolFinder/Scan/AIJunkScanEngine.hpp>

#include <AIToolFinder/Detail/BundleFamily.hpp>
#include <AIToolFinder/Detail/PathResolution.hpp>
#include <AIToolFinder/Detail/RecordFactory.hpp>
#include <AIToolFinder/Versions/ActiveVersionResolver.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/Coding.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include <fnmatch.h>

namespace AIToolFinder {

using Platform::FileKeeper::FileType;

AIJunkScanEngine::AIJunkScanEngine(std::shared_ptr<const Platform::FileKeeper::FileKeeperServiceType> fileManager,
                                   AIJunkRoots roots,
                                   std::shared_ptr<const Platform::FileKeeper::FileSizingServiceType> fileSizer,
                                   std::shared_ptr<const AIJunkIgnoreRulesType> ignoreRules,
                                   std::shared_ptr<const Platform::FileKeeper::SWCancellationFlag> cancellationFlag,
                                   const Platform::ScanTasks::ControlObject& controllable)
    : fileManager_(std::move(fileManager)), roots_(std::move(roots)), fileSizer_(std::move(fileSizer)),
      ignoreRules_(std::move(ignoreRules)), cancellationFlag_(std::move(cancellationFlag)),
      controllable_(&controllable) {}

AIJunkFindings AIJunkScanEngine::scan(const AIJunkTool& tool) const {
    std::array<Items, allAIJunkKinds.size()> table;
    const auto append = [&](AIJunkKind kind, Items items) {
        Items& entry = table[static_cast<std::size_t>(kind)];
        entry.insert(entry.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    };
    for (const JunkLocation& location : tool.locations()) {
        checkpoint();
        append(location.kind(), locationItems(location));
    }
    for (const AIToolIdentity& identity : tool.identities()) {
        checkpoint();
        append(AIJunkKind::caches, identityCacheItems(identity));
        append(AIJunkKind::logs, identityLogItems(identity));
    }

    AIJunkFindings findings{tool.identifier(), tool.name(), {}};
    for (const AIJunkKind kind : allAIJunkKinds) {
        if (Items& items = table[static_cast<std::size_t>(kind)]; !items.empty()) {
            findings.groups.push_back({kind, std::move(items)});
        }
    }
    // By raw text, not declaration order: "staleVersions" comes before "temporary".
    std::ranges::sort(findings.groups, {},
                      [](const AIJunkGroup& group) { return Platform::Foundation::rawValue(group.kind); });
    return findings;
}

void AIJunkScanEngine::checkpoint() const {
    using namespace std::chrono_literals;
    while (controllable_->isPaused()) {
        std::this_thread::sleep_for(10ms);
    }
    if (controllable_->isCancelled()) {
        throw Platform::Concurrency::CancellationError();
    }
}

AIJunkItem AIJunkScanEngine::item(const URL& url, bool isDirectory) const {
    URL standard = url.standardized();
    const std::uint64_t size = fileSizer_->byteSizeAtURL(standard, *cancellationFlag_);
    return AIJunkItem{std::move(standard), size, isDirectory};
}

AIJunkItem AIJunkScanEngine::itemAskingIsDirectory(const URL& url) const {
    const bool isDirectory = fileManager_->isFileDirectoryAtPath(url.path());
    return item(url, isDirectory);
}

AIJunkScanEngine::Items AIJunkScanEngine::locationItems(const JunkLocation& location) const {
    const URL url = roots_.resolve(location.path());
    switch (location.target().kind()) {
    case Target::Case::node:
        if (fileManager_->fileExistsAtPath(url.path())) {
            return {itemAskingIsDirectory(url)};
        }
        return {};
    case Target::Case::children: {
        Items children = childItems(url);
        const auto& link = detail::RecordFactory::activeVersionSymlink(location);
        if (!children.empty() && location.kind() == AIJunkKind::staleVersions && link) {
            return staleVersions(std::move(children), *link);
        }
        return children;
    }
    case Target::Case::glob: {
        Items found;
        globWalk(url, location.target().pattern(), 4, found);
        return found;
    }
    }
    return {};
}

AIJunkScanEngine::Items AIJunkScanEngine::childItems(const URL& folder) const {
    auto names = fileManager_->contentsOfDirectoryAtPath(folder.path());
    if (!names) {
        return {};
    }
    std::erase_if(*names, [](const std::string& name) { return name.starts_with('.'); });
    std::ranges::sort(*names);
    Items items;
    for (const std::string& name : *names) {
        items.push_back(itemAskingIsDirectory(folder.appendingPathComponent(name)));
    }
    return items;
}

void AIJunkScanEngine::globWalk(const URL& folder, const std::string& pattern, int budget, Items& found) const {
    if (budget < 0) {
        return;
    }
    const auto names = fileManager_->contentsOfDirectoryAtPath(folder.path());
    if (!names) {
        return;
    }
    for (const std::string& name : *names) {
        const URL entry = folder.appendingPathComponent(name);
        if (fileManager_->isFileDirectoryAtPath(entry.path())) {
            // A link to a folder would lead the walk out of the tool's folders, offering files anywhere below its
            // target: only real folders are entered, and a folder never matches.
            if (isRealFolder(entry)) {
                globWalk(entry, pattern, budget - 1, found);
            }
        } else if (::fnmatch(pattern.c_str(), name.c_str(), 0) == 0) {
            found.push_back(item(entry, false));
        }
    }
}

AIJunkScanEngine::Items AIJunkScanEngine::staleVersions(Items children, const std::string& symlinkPath) const {
    const auto active = ActiveVersionResolver(fileManager_, roots_.homeDirectory()).activeVersion(symlinkPath);
    if (!active) {
        return {};
    }
    const std::string activePath = detail::resolvingSymlinks(active->path());
    std::vector<std::string> paths;
    paths.reserve(children.size());
    for (const AIJunkItem& child : children) {
        paths.push_back(detail::resolvingSymlinks(child.url.path()));
    }
    if (std::ranges::find(paths, activePath) == paths.end()) {
        return {}; // the version in use is elsewhere: nothing here is known to be stale
    }
    Items stale;
    for (std::size_t index = 0; index < children.size(); ++index) {
        if (paths[index] == activePath) {
            continue;
        }
        if (!children[index].isDirectory) {
            // A file with other hard links may be the version in use under another name.
            const auto attributes = fileManager_->attributesOfItemAtPath(children[index].url.path());
            if (attributes && attributes->referenceCount > 1) {
                continue;
            }
        }
        stale.push_back(std::move(children[index]));
    }
    return stale;
}

AIJunkScanEngine::Items AIJunkScanEngine::identityCacheItems(const AIToolIdentity& identity) const {
    Items items;
    switch (identity.kind()) {
    case AIToolIdentity::Case::folderName:
        for (const URL& folder : roots_.cacheDirectories()) {
            const URL candidate = folder.appendingPathComponent(identity.value());
            if (fileManager_->fileExistsAtPath(candidate.path())) {
                items.push_back(itemAskingIsDirectory(candidate));
            }
        }
        break;
    case AIToolIdentity::Case::electronApp:
        for (const URL& folder : identity.electronCacheDirectories(roots_.homeDirectory())) {
            if (fileManager_->fileExistsAtPath(folder.path())) {
                items.push_back(item(folder, true));
            }
        }
        break;
    case AIToolIdentity::Case::bundleFamily: {
        std::vector<URL> folders = roots_.cacheDirectories();
        folders.push_back(AIJunkRoots::systemCachesDirectory());
        for (const URL& folder : folders) {
            for (const URL& match : familyMatches(folder, identity.value())) {
                items.push_back(itemAskingIsDirectory(match));
            }
        }
        Items containers = containerCacheItems(identity.value());
        items.insert(items.end(), std::make_move_iterator(containers.begin()),
                     std::make_move_iterator(containers.end()));
        break;
    }
    }
    return items;
}

AIJunkScanEngine::Items AIJunkScanEngine::identityLogItems(const AIToolIdentity& identity) const {
    if (identity.kind() != AIToolIdentity::Case::bundleFamily) {
        return {};
    }
    Items items;
    for (const URL& folder : {roots_.userLogsDirectory(), AIJunkRoots::systemLogsDirectory()}) {
        for (const URL& match : familyMatches(folder, identity.value())) {
            items.push_back(itemAskingIsDirectory(match));
        }
    }
    return items;
}

std::vector<Platform::Foundation::URL> AIJunkScanEngine::familyMatches(const URL& folder,
                                                                       const std::string& family) const {
    const auto names = fileManager_->contentsOfDirectoryAtPath(folder.path());
    if (!names) {
        return {};
    }
    std::vector<URL> matches;
    for (const std::string& name : *names) {
        if (detail::isInBundleFamily(name, family)) {
            matches.push_back(folder.appendingPathComponent(name));
        }
    }
    return matches;
}

AIJunkScanEngine::Items AIJunkScanEngine::containerCacheItems(const std::string& family) const {
    Items items;
    for (const URL& container : familyMatches(roots_.containersDirectory(), family)) {
        // Every step a real folder: a link anywhere could lead the scan out of the container.
        URL step = container;
        bool real = isRealFolder(step);
        for (const char* part : {"Data", "Library", "Caches"}) {
            if (!real) {
                break;
            }
            step = step.appendingPathComponent(part);
            real = isRealFolder(step);
        }
        if (real) {
            Items children = childItems(step);
            items.insert(items.end(), std::make_move_iterator(children.begin()),
                         std::make_move_iterator(children.end()));
        }
    }
    return items;
}

bool AIJunkScanEngine::isRealFolder(const URL& url) const {
    const auto attributes = fileManager_->attributesOfItemAtPath(url.path());
    return attributes && attributes->fileType == FileType::directory;
}

} // namespace AIToolFinder
