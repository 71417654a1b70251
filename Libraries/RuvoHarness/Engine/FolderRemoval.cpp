#include <RuvoHarness/Engine/FolderRemoval.hpp>

#include <RuvoHarness/Sessions/SessionFileError.hpp>

#include <cerrno>
#include <csignal>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

/// Starts `program -rf -- folders...`; answers its id, or the error.
pid_t spawn(const std::filesystem::path& program, const std::vector<std::filesystem::path>& folders, int& error) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if ((error = posix_spawn_file_actions_init(&actions)) != 0) {
        return -1;
    }
    if ((error = posix_spawnattr_init(&attributes)) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    sigset_t none;
    sigset_t every;
    sigemptyset(&none);
    sigfillset(&every);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (error == 0) {
            error = posix_spawn_file_actions_addopen(&actions, stream, "/dev/null",
                                                     stream == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
        }
    }
    if (error == 0) {
        error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    }
    if (error == 0) {
        error = posix_spawnattr_setsigmask(&attributes, &none);
    }
    if (error == 0) {
        error = posix_spawnattr_setsigdefault(&attributes, &every);
    }
    if (error == 0) {
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    std::vector<std::string> words{program.string(), "-rf", "--"};
    for (const auto& folder : folders) {
        words.push_back(folder.string());
    }
    std::vector<char*> arguments;
    for (auto& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    char* const environment[] = {nullptr};
    pid_t child = -1;
    if (error == 0) {
        error = posix_spawn(&child, program.c_str(), &actions, &attributes, arguments.data(), environment);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : -1;
}

} // namespace

std::shared_future<bool> removeInChild(const std::vector<std::filesystem::path>& folders,
                                       const std::filesystem::path& program) {
    std::string key;
    for (const auto& folder : folders) {
        key += folder.string();
        key += '\0';
    }
    Running& all = running();
    const std::lock_guard guard(all.lock);
    if (const auto found = all.removals.find(key); found != all.removals.end()) {
        return found->second;
    }
    int error = 0;
    const pid_t child = spawn(program, folders, error);
    if (child < 0) {
        throw SessionFileError("remove", folders.empty() ? std::filesystem::path() : folders.front(),
                               std::error_code(error, std::generic_category()));
    }
    std::promise<bool> ended;
    std::shared_future<bool> removal = ended.get_future().share();
    std::thread([child, key, ended = std::move(ended)]() mutable {
        int status = 0;
        pid_t reaped = -1;
        while ((reaped = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        {
            Running& all = running();
            const std::lock_guard guard(all.lock);
            all.removals.erase(key);
        }
        ended.set_value(reaped == child && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }).detach();
    // Listed once its reaper runs, which drops it under the lock held here, so only after this.
    all.removals.emplace(key, removal);
    return removal;
}

} // namespace RuvoHarness
