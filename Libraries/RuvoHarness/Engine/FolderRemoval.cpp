#include <RuvoHarness/Engine/FolderRemoval.hpp>

#include <RuvoHarness/Sessions/SessionFileError.hpp>
#include <RuvoHarness/Tools/ChildProcess.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace RuvoHarness {
namespace {

/// The removals under way by their folders; left to the program's end, since their reapers may outlive every static.
struct Running {
    std::mutex lock;
    std::map<std::string, std::shared_future<bool>> removals; // guarded by lock
};

Running& running() {
    static auto* const removals = new Running;
    return *removals;
}

} // namespace

std::shared_future<bool> removeInChild(const std::vector<std::filesystem::path>& folders,
                                       const std::filesystem::path& program) {
    ChildProcess::Options options;
    options.executable = program;
    options.arguments = {"-rf", "--"};
    options.detached = true;
    std::string key;
    for (const auto& folder : folders) {
        options.arguments.push_back(folder.string());
        key += folder.string();
        key += '\0';
    }
    Running& all = running();
    const std::lock_guard guard(all.lock);
    if (const auto found = all.removals.find(key); found != all.removals.end()) {
        return found->second;
    }
    auto spawned = ChildProcess::spawn(options);
    if (!spawned) {
        throw SessionFileError("remove", folders.empty() ? std::filesystem::path() : folders.front(), spawned.error());
    }
    std::promise<bool> ended;
    std::shared_future<bool> removal = ended.get_future().share();
    std::thread([child = std::shared_ptr<ChildProcess>(std::move(*spawned)), key, ended = std::move(ended)]() mutable {
        const int status = child->wait();
        {
            Running& all = running();
            const std::lock_guard guard(all.lock);
            all.removals.erase(key);
        }
        ended.set_value(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }).detach();
    // Listed once its reaper runs, which drops it under the lock held here, so only after this.
    all.removals.emplace(key, removal);
    return removal;
}

} // namespace RuvoHarness
