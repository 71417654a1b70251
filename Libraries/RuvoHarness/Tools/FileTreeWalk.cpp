#include <RuvoHarness/Tools/FileTreeWalk.hpp>

#include <RuvoHarness/Tools/InterruptionSignal.hpp>

#include <Platform/Concurrency/Cancellation.hpp>

namespace RuvoHarness {

namespace fs = std::filesystem;

std::optional<FileTreeWalk> FileTreeWalk::open(const fs::path& folder) {
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    if (error) {
        return std::nullopt;
    }
    return FileTreeWalk(root.string());
}

bool FileTreeWalk::forEach(const InterruptionSignal& signal, const std::function<void(const Item&)>& visit) const {
    std::error_code error;
    fs::recursive_directory_iterator walk(root_, fs::directory_options::skip_permission_denied, error);
    if (error) {
        return false;
    }
    const std::string rootPrefix = root_ == "/" ? root_ : root_ + "/";
    for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (error) {
            // An unreadable folder ends its own listing only.
            error.clear();
            if (walk == fs::recursive_directory_iterator()) {
                break;
            }
        }
        if (signal.isInterrupted() || Platform::Concurrency::isCancelled()) {
            throw Platform::Concurrency::CancellationError();
        }
        const fs::directory_entry& entry = *walk;
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.')) {
            walk.disable_recursion_pending();
            continue;
        }
        // Under a resolved root only a link can lead elsewhere, so only links are resolved again.
        std::string resolved = entry.path().string();
        std::error_code linkError;
        if (entry.is_symlink(linkError)) {
            const fs::path target = fs::canonical(entry.path(), linkError);
            if (!linkError) {
                resolved = target.string();
            }
        }
        std::string matchPath;
        if (resolved == root_) {
            matchPath.clear();
        } else if (resolved.starts_with(rootPrefix)) {
            matchPath = resolved.substr(rootPrefix.size());
        } else {
            matchPath = name;
        }
        visit(Item{entry, std::move(resolved), std::move(matchPath)});
    }
    return true;
}

} // namespace RuvoHarness
