#include "PersistenceTestSupport.hpp"

#include <RuvoPersistence/DataFolderLock.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace RuvoPersistence {
namespace {

namespace fs = std::filesystem;

std::string octal(mode_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(value));
    return text;
}

mode_t mode(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

/// What a take answered: "held", "in use by <pid> on <host>, kept out by its file" (without what it does not know),
/// "refused: <why>" or the failure's text.
std::string outcome(const std::expected<DataFolderLock, DataFolderLock::Refusal>& taken) {
    if (taken) {
        return "held";
    }
    if (const auto* inUse = std::get_if<DataFolderLock::InUse>(&taken.error())) {
        return "in use" + (inUse->holder ? " by " + std::to_string(*inUse->holder) : std::string()) +
               (inUse->host ? " on " + *inUse->host : std::string()) +
               (inUse->lockFile ? ", kept out by " + inUse->lockFile->filename().string() : std::string());
    }
    if (const auto* notTheUsers = std::get_if<DataFolderLock::NotTheUsers>(&taken.error())) {
        return "refused: " + notTheUsers->why;
    }
    return std::get<std::string>(taken.error());
}

/// `text` with each `what` in it written as `as`.
std::string replacing(std::string text, const std::string& what, const std::string& as) {
    for (std::size_t at = 0; !what.empty() && (at = text.find(what, at)) != std::string::npos; at += as.size()) {
        text.replace(at, what.size(), as);
    }
    return text;
}

/// The names in `folder`, with their sizes; none where it cannot be read.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator each(folder, error), end; !error && each != end; each.increment(error)) {
        std::error_code ignored;
        names.push_back(each->path().filename().string() + " " + std::to_string(each->file_size(ignored)));
    }
    std::ranges::sort(names);
    return names;
}

ino_t inode(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

const std::string ownPid = std::to_string(::getpid());

/// This machine's host name and boot, as a lock file names them.
std::string hostName() {
    struct utsname names {};
    return ::uname(&names) == 0 ? names.nodename : "";
}
std::string bootID() {
    std::string boot;
    std::ifstream("/proc/sys/kernel/random/boot_id") >> boot;
    return boot;
}

/// The line of a lock file for `pid` on a machine.
std::string lockLine(const std::string& pid, const std::string& boot = bootID(), const std::string& host = hostName()) {
    return pid + " " + boot + " " + host + "\n";
}

/// The line this process's locks hold.
const std::string ownLine = lockLine(ownPid);

/// `text` with this process's lock line written "<own line>" and then its pid "<pid>".
std::string ownNamed(const std::string& text) {
    return replacing(replacing(text, ownLine, "<own line>\n"), ownPid, "<pid>");
}

/// Another process of this machine, which runs until this goes: `cat` until its input closes.
class RunningProcess {
public:
    RunningProcess() {
        int input[2];
        if (::pipe2(input, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        char program[] = "/bin/cat";
        char* arguments[] = {program, nullptr};
        EXPECT_EQ(::posix_spawn(&pid_, program, &actions, nullptr, arguments, environ), 0);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        input_ = input[1];
    }
    ~RunningProcess() { end(); }
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }
    /// Ends it and waits for it.
    void end() {
        if (input_ >= 0) {
            ::close(input_);
            input_ = -1;
            int status = 0;
            EXPECT_EQ(::waitpid(pid_, &status, 0), pid_);
        }
    }

private:
    pid_t pid_ = 0;
    int input_ = -1;
};

/// Sets the time `path` was last written to `seconds` before now.
void writtenAgo(const fs::path& path, long seconds) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const struct timespec times[2] = {now, {now.tv_sec - seconds, now.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(DataFolderLock, HoldsAMissingFolderForOneHolderAtATimeAndLetsItGoWithIt) {
    const Testing::TemporaryFolder scratch;
    const auto folder = scratch.path() / "data" / "RuvoChat";
    const auto file = folder / DataFolderLock::fileName;
    {
        // The modes are the lock's own, whatever the umask would let through.
        const mode_t mask = ::umask(0);
        const auto first = DataFolderLock::take(folder);
        ::umask(mask);
        ASSERT_EQ(outcome(first), "held");
        EXPECT_EQ(mode(folder), 0700U);
        EXPECT_EQ(mode(file), 0600U);
        EXPECT_EQ(Testing::readFile(file), ownLine);

        EXPECT_EQ(outcome(DataFolderLock::take(folder)), "in use by " + ownPid);
        EXPECT_EQ(Testing::readFile(file), ownLine);
    }
    // The lock file goes with the lock: another machine, which sees no kernel lock of this one, finds none.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(outcome(DataFolderLock::take(folder)), "held");
}

TEST(DataFolderLock, ALockFileKeepsOutEveryOtherCopyWhileItsCopyRunsAndIsReplacedOnceItsCopyHasEnded) {
    const RunningProcess running;
    const std::string live = std::to_string(running.pid());
    const std::string gone = "2147483647";
    const std::string far = hostName() + "-far";
    struct Case {
        const char* name;
        /// The lock file's text as its copy wrote it; "<live>" stands for a running process's pid.
        std::string text;
        /// The take's outcome, and the text it leaves in the lock file ("<own line>" for this process's).
        std::string outcome;
        std::string left;
        /// Seconds since the lock file was last written.
        long age = 0;
    };
    const Case cases[] = {
        {"this host and a live pid", lockLine(live), "in use by " + live, lockLine(live)},
        {"this host and a gone pid", lockLine(gone), "held", "<own line>\n"},
        // A stand-in for another machine's copy: whether it runs only that machine can tell.
        {"another host and a live pid", lockLine(live, bootID(), far),
         "in use by " + live + " on " + far + ", kept out by in-use.lock", lockLine(live, bootID(), far)},
        {"another host and a gone pid", lockLine(gone, bootID(), far),
         "in use by " + gone + " on " + far + ", kept out by in-use.lock", lockLine(gone, bootID(), far)},
        {"an earlier boot of this host", lockLine(live, "00000000-0000-4000-8000-000000000000"), "held",
         "<own line>\n"},
        {"an earlier version's line with a live pid", live + "\n", "in use by " + live, live + "\n"},
        {"an earlier version's line with a gone pid", gone + "\n", "held", "<own line>\n"},
        // Its copy may be writing it still, on a machine whose copies this one cannot see.
        {"an empty file just made", "", "in use, kept out by in-use.lock", ""},
        {"a line being written", live + " " + bootID(), "in use, kept out by in-use.lock", live + " " + bootID()},
        {"a line no copy writes", "pid 4242\n", "in use, kept out by in-use.lock", "pid 4242\n"},
        {"a pid of 0", "0\n", "in use, kept out by in-use.lock", "0\n"},
        {"a pid too large", "99999999999999999999\n", "in use, kept out by in-use.lock", "99999999999999999999\n"},
        // No copy takes that long to write its line: its copy ended first.
        {"an empty file made a minute ago", "", "held", "<own line>\n", 60},
        {"a line cut short a minute ago", live + " " + bootID(), "held", "<own line>\n", 60},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Testing::TemporaryFolder scratch;
        const auto file = scratch.path() / DataFolderLock::fileName;
        std::ofstream(file) << each.text;
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        if (each.age > 0) {
            writtenAgo(file, each.age);
        }
        const auto taken = DataFolderLock::take(scratch.path());
        EXPECT_EQ(outcome(taken), each.outcome);
        EXPECT_EQ(ownNamed(Testing::readFile(file)), each.left);
        // Nothing else is left: the replacer's marker went with the replacement.
        EXPECT_EQ(namesIn(scratch.path()).size(), 1U);
    }
}

TEST(DataFolderLock, ACopyOfThisMachineHoldingTheKernelsLockOnTheFileIsNamedWhateverTheFileSays) {
    for (const std::string& text : {std::string(), std::string("4242\n"), lockLine("2147483647")}) {
        SCOPED_TRACE(text);
        const Testing::TemporaryFolder scratch;
        const auto file = scratch.path() / DataFolderLock::fileName;
        // A copy of an earlier version: an open file of its own, locked.
        const int other = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        ASSERT_EQ(::write(other, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        EXPECT_EQ(outcome(DataFolderLock::take(scratch.path())), "in use by " + ownPid);
        EXPECT_EQ(Testing::readFile(file), text);
        ::close(other);
    }
}

TEST(DataFolderLock, ALockIsMadeAsTheFileSystemsServerAnswersItsLink) {
    const auto refused = [](int error) {
        return [error](int, const char*, const char*) {
            errno = error;
            return -1;
        };
    };
    struct Case {
        const char* name;
        std::function<int(int, const char*, const char*)> link;
        /// The exclusive create where it is made, else the system's.
        std::function<int(int, const char*, int, mode_t)> create;
        /// The take's outcome, the lock file's text and whether the server was asked more than once.
        std::string outcome;
        std::string left;
        bool askedAgain = false;
    };
    const Case cases[] = {
        // The server has the lock, which this machine's cache does not show yet: NFS says so as the system does,
        // sshfs, whose protocol has no word for it, as EPERM, to the exclusive create too.
        {"a name the server has, told as the system tells it",
         refused(EEXIST),
         {},
         "in use, kept out by in-use.lock",
         "",
         true},
        {"a name the server has, told as sshfs tells it", refused(EPERM),
         [](int, const char*, int, mode_t) {
             errno = EPERM;
             return -1;
         },
         "in use, kept out by in-use.lock", "", true},
        // Made, and the answer lost on the way back: the server, asked again, says the name is taken.
        {"a link whose answer was lost",
         [](int folder, const char* from, const char* to) {
             (void)::linkat(folder, from, folder, to, 0);
             errno = EEXIST;
             return -1;
         },
         {},
         "held",
         "<own line>\n"},
        // A file system without hard links: the lock is made by the exclusive create alone.
        {"no hard links", refused(EPERM), {}, "held", "<own line>\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Testing::TemporaryFolder scratch;
        int asked = 0;
        DataFolderLock::Calls calls;
        calls.link = [&](int folder, const char* from, const char* to) {
            ++asked;
            return each.link(folder, from, to);
        };
        calls.createExclusively = each.create;
        const auto taken = DataFolderLock::take(scratch.path(), calls);
        EXPECT_EQ(outcome(taken), each.outcome);
        const auto file = scratch.path() / DataFolderLock::fileName;
        EXPECT_EQ(ownNamed(fs::exists(file) ? Testing::readFile(file) : ""), each.left);
        EXPECT_EQ(asked > 1, each.askedAgain);
        // No draft of the line is left beside it.
        EXPECT_EQ(namesIn(scratch.path()).size(), each.left.empty() ? 0U : 1U);
    }
}

/// A folder as two starts at once may find it.
struct FolderTwoStartsMeet {
    const char* name;
    /// What an earlier copy left; empty: nothing.
    std::string left;
    /// The folder itself cannot be locked, as on NFS: the lock file alone decides.
    bool folderUnlockable;

    /// The calls a start makes in such a folder.
    [[nodiscard]] DataFolderLock::Calls calls() const {
        DataFolderLock::Calls calls;
        if (folderUnlockable) {
            calls.lockFolder = [](int, int) {
                errno = ENOLCK;
                return -1;
            };
        }
        return calls;
    }
};

std::vector<FolderTwoStartsMeet> foldersTwoStartsMeet() {
    return {
        {"a fresh folder", "", false},
        {"a lock file its killed copy left", lockLine("2147483647"), false},
        {"a fresh folder that cannot be locked itself", "", true},
        {"a lock file its killed copy left in a folder that cannot be locked itself", lockLine("2147483647"), true},
    };
}

TEST(DataFolderLock, OfTwoStartsAtOnceExactlyOneHoldsTheFolderWhateverTheOrderOfTheirSteps) {
    const auto cases = foldersTwoStartsMeet();
    constexpr int rounds = 200;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Testing::TemporaryFolder scratch;
        const auto folder = scratch.path() / "RuvoChat";
        DataFolderLock::Calls calls = each.calls();
        int bothHeld = 0;
        int neitherHeld = 0;
        std::vector<std::string> outcomes;
        for (int round = 0; round < rounds; ++round) {
            fs::create_directories(folder);
            if (!each.left.empty()) {
                std::ofstream(folder / DataFolderLock::fileName) << each.left;
            }
            std::barrier released(2);
            std::optional<std::expected<DataFolderLock, DataFolderLock::Refusal>> taken[2];
            {
                std::jthread second([&] {
                    released.arrive_and_wait();
                    taken[1].emplace(DataFolderLock::take(folder, calls));
                });
                released.arrive_and_wait();
                taken[0].emplace(DataFolderLock::take(folder, calls));
            }
            const int held = (taken[0]->has_value() ? 1 : 0) + (taken[1]->has_value() ? 1 : 0);
            bothHeld += held == 2 ? 1 : 0;
            neitherHeld += held == 0 ? 1 : 0;
            for (const auto& one : taken) {
                if (!one->has_value()) {
                    outcomes.push_back(outcome(*one));
                }
            }
        }
        EXPECT_EQ(bothHeld, 0);
        EXPECT_EQ(neitherHeld, 0);
        // The one turned away names the copy that holds the folder: this process.
        for (const auto& refused : outcomes) {
            EXPECT_EQ(refused, "in use by " + ownPid);
        }
        EXPECT_FALSE(fs::exists(folder / DataFolderLock::fileName));
    }
}

/// Runs `first` on a thread of its own whose calls into the file system wait, each in turn, for this thread to let
/// them go on; before it lets the `step`th go on (from 1) it runs `between`. Answers whether `first` made that many.
bool runWithAStepBetween(const std::function<void()>& first, int step, const std::function<void()>& between) {
    int listener = -1;
    const int finished = ::eventfd(0, EFD_CLOEXEC);
    std::barrier filtered(2);
    std::jthread stepped([&] {
        // Only this thread's calls: the filter is the thread's own, and `between` runs on another.
        std::vector<sock_filter> filter = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
        const int calls[] = {SYS_openat, SYS_newfstatat, SYS_fstat, SYS_pread64, SYS_pwrite64,  SYS_fsync,
                             SYS_linkat, SYS_unlinkat,   SYS_flock, SYS_fchmod,  SYS_renameat2, SYS_mkdir};
        for (const int each : calls) {
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(each), 0, 1));
            filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
        }
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
        listener = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
                       ? static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                                    SECCOMP_FILTER_FLAG_NEW_LISTENER, &program))
                       : -1;
        filtered.arrive_and_wait();
        if (listener >= 0) {
            first();
        }
        const std::uint64_t done = 1;
        (void)::write(finished, &done, sizeof done);
    });
    filtered.arrive_and_wait();
    EXPECT_GE(listener, 0);
    int made = 0;
    for (bool running = listener >= 0; running;) {
        pollfd watched[2] = {{listener, POLLIN, 0}, {finished, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            continue;
        }
        // Once it has finished, it makes no call that waits.
        running = (watched[1].revents & POLLIN) == 0;
        seccomp_notif held{};
        if ((watched[0].revents & POLLIN) == 0 || ::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &held) != 0) {
            continue;
        }
        if (++made == step) {
            between();
        }
        seccomp_notif_resp goOn{};
        goOn.id = held.id;
        goOn.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        (void)::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &goOn);
    }
    stepped.join();
    ::close(finished);
    if (listener >= 0) {
        ::close(listener);
    }
    return made >= step;
}

TEST(DataFolderLock, ASecondStartBetweenAnyTwoStepsOfTheFirstLetsExactlyOneHoldTheFolderAndNamesIt) {
    const auto cases = foldersTwoStartsMeet();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Testing::TemporaryFolder scratch;
        const auto folder = scratch.path() / "RuvoChat";
        DataFolderLock::Calls calls = each.calls();
        bool stepsLeft = true;
        for (int step = 1; stepsLeft; ++step) {
            SCOPED_TRACE("the second start before the first's step " + std::to_string(step));
            fs::create_directories(folder);
            if (!each.left.empty()) {
                std::ofstream(folder / DataFolderLock::fileName) << each.left;
            }
            std::optional<std::expected<DataFolderLock, DataFolderLock::Refusal>> taken[2];
            stepsLeft = runWithAStepBetween([&] { taken[0].emplace(DataFolderLock::take(folder, calls)); }, step,
                                            [&] { taken[1].emplace(DataFolderLock::take(folder, calls)); });
            if (!taken[1]) {
                // The first made fewer steps: it ran alone.
                EXPECT_EQ(outcome(*taken[0]), "held");
                taken[1].emplace(DataFolderLock::take(folder, calls));
            }
            std::vector<std::string> outcomes = {outcome(*taken[0]), outcome(*taken[1])};
            std::ranges::sort(outcomes);
            EXPECT_EQ(outcomes, (std::vector<std::string>{"held", "in use by " + ownPid}));
            taken[0].reset();
            taken[1].reset();
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{});
        }
    }
}

TEST(DataFolderLock, TheHoldersChildrenDoNotKeepTheFolderHeld) {
    const Testing::TemporaryFolder scratch;
    std::optional<std::expected<DataFolderLock, DataFolderLock::Refusal>> held(DataFolderLock::take(scratch.path()));
    ASSERT_EQ(outcome(*held), "held");
    // A child that runs on after the holder let go: `cat` until its input closes.
    int input[2];
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    pid_t child = 0;
    char program[] = "/bin/cat";
    char* arguments[] = {program, nullptr};
    ASSERT_EQ(::posix_spawn(&child, program, &actions, nullptr, arguments, environ), 0);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);

    held.reset();
    EXPECT_EQ(outcome(DataFolderLock::take(scratch.path())), "held");
    ::close(input[1]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
}

/// Ends this process after `check`, with status 0 where it answered `expected`, else with what it answered on
/// standard error; as a user whom file modes bind. As root, whom they do not (CI runs as root), it first gives
/// `folder` to an unprivileged uid and becomes it.
[[noreturn]] void endAfterAsAUserModesBind(const fs::path& folder, const std::function<std::string()>& check,
                                           const std::string& expected, const std::function<void()>& asRootFirst = {}) {
    if (::geteuid() == 0) {
        constexpr uid_t nobody = 65534;
        bool given = ::lchown(folder.c_str(), nobody, nobody) == 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            given = given && ::lchown(entry.path().c_str(), nobody, nobody) == 0;
        }
        if (asRootFirst) {
            asRootFirst();
        }
        if (!given || ::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0) {
            std::fputs("cannot become uid 65534\n", stderr);
            std::_Exit(2);
        }
    }
    const auto answered = check();
    // The scratch this process made for it is its own to remove: it ends without running destructors.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (answered != expected) {
        std::fputs(answered.c_str(), stderr);
        std::_Exit(1);
    }
    std::_Exit(0);
}

TEST(DataFolderLock, AFolderFoundAtAModeItsUserCannotUseOrALockFileTheyMayOnlyReadIsHeldAllTheSame) {
    // Each case in a fresh process of the program, whose identity it may change.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        mode_t folderMode;
        /// The lock file a copy that ended left, with its text and mode; none where the text is absent.
        std::optional<std::string> lockText;
        mode_t lockMode;
        /// The folder's mode, a second take's outcome and the file's text, once held.
        std::string held = "700, in use by <pid>, <own line>\n";
    };
    const Case cases[] = {
        {"a folder at 000 with a chat", 0, "2147483647\n", 0600},
        {"a folder at 500 with a chat", 0500, "2147483647\n", 0600},
        {"a folder at 000 without a lock file yet", 0, std::nullopt, 0},
        // Replaced, naming the holder: a second start names no copy that ended.
        {"a lock file its user may only read", 0700, "2147483647\n", 0400},
        {"a lock file at 0400 in a folder at 500", 0500, "2147483647\n", 0400},
        {"a lock file its user may not read", 0700, lockLine("2147483647"), 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Testing::TemporaryFolder scratch;
        const auto folder = scratch.path() / "RuvoChat";
        const auto file = folder / DataFolderLock::fileName;
        fs::create_directory(folder);
        std::ofstream(folder / "ruvo-db.sqlite") << "a chat";
        if (each.lockText) {
            std::ofstream(file) << *each.lockText;
            ASSERT_EQ(::chmod(file.c_str(), each.lockMode), 0);
        }
        const auto check = [&]() -> std::string {
            // Set as the folder's user: the mode a root-owned scratch folder had would not reach it.
            if (::chmod(folder.c_str(), each.folderMode) != 0) {
                return "cannot set the folder's mode";
            }
            const auto first = DataFolderLock::take(folder);
            if (!first) {
                return "not held: " + outcome(first);
            }
            return ownNamed(octal(mode(folder)) + ", " + outcome(DataFolderLock::take(folder)) + ", " +
                            Testing::readFile(file));
        };
        EXPECT_EXIT(endAfterAsAUserModesBind(scratch.path(), check, each.held), testing::ExitedWithCode(0), "");
    }
}

TEST(DataFolderLock, AFolderALinkInItsPlaceNamesIsHeldAsTheFolderItselfWouldBe) {
    // The chat database opens through the link: the lock holds the folder it writes in.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Testing::TemporaryFolder scratch;
    const auto folder = scratch.path() / "RuvoChat";
    const auto elsewhere = scratch.path() / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, folder);
    const auto check = [&]() -> std::string {
        if (::chmod(elsewhere.c_str(), 0) != 0) {
            return "cannot set the folder's mode";
        }
        const auto first = DataFolderLock::take(folder);
        return ownNamed(outcome(first) + ", " + octal(mode(elsewhere)) + ", " +
                        outcome(DataFolderLock::take(elsewhere)) + ", " +
                        Testing::readFile(elsewhere / DataFolderLock::fileName));
    };
    EXPECT_EXIT(endAfterAsAUserModesBind(scratch.path(), check, "held, 700, in use by <pid>, <own line>\n"),
                testing::ExitedWithCode(0), "");
}

TEST(DataFolderLock, ALinkInTheFoldersPlaceIsFollowedOnlyWhereTheUserOrRootMadeIt) {
    constexpr uid_t another = 65533;
    struct Case {
        const char* name;
        /// The owners of the links on the way: to the folder (in the chat folder's place) and, where set, of a
        /// second link between.
        uid_t link;
        std::optional<uid_t> between;
        /// The take's outcome, "<folder>", "<between>" and "<target>" standing for the paths, "<user>" for the user;
        /// then the target folder's mode and what is in it.
        std::string expected;
    };
    const std::string onlyTheUsers = " owned by uid 65533; only a link that <user> or root owns is followed";
    const Case cases[] = {
        {"the user's own link", ::geteuid(), std::nullopt, "held, 700, in-use.lock"},
        // Root may read the user's files anyway, as it may own their folder.
        {"root's link", 0, std::nullopt, "held, 700, in-use.lock"},
        // Another user could point it anywhere, at a folder of the user's own too: nothing there is touched.
        {"another user's link to a folder of the user's own", another, std::nullopt,
         "refused: the chat folder <folder> is a link to <target>" + onlyTheUsers + ", 755, "},
        {"the user's own link through another user's", ::geteuid(), another,
         "refused: the chat folder <folder> leads through <between>, a link to <target>" + onlyTheUsers + ", 755, "},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Testing::TemporaryFolder scratch;
        const auto folder = scratch.path() / "RuvoChat";
        const auto between = scratch.path() / "between";
        const auto target = scratch.path() / "public";
        fs::create_directory(target);
        ASSERT_EQ(::chmod(target.c_str(), 0755), 0);
        if (each.between) {
            fs::create_directory_symlink(target, between);
        }
        fs::create_directory_symlink(each.between ? between : target, folder);
        // A stand-in for the owners, which only root could give the links, so that any user gets the same answer.
        DataFolderLock::Calls calls;
        calls.lookAtLink = [&](const char* path, struct stat* status) {
            const int looked = ::lstat(path, status);
            if (looked == 0 && S_ISLNK(status->st_mode)) {
                status->st_uid = fs::path(path) == folder ? each.link : each.between.value_or(each.link);
            }
            return looked;
        };
        const auto taken = DataFolderLock::take(folder, calls);
        std::string names;
        for (const auto& name : namesIn(target)) {
            names += name.substr(0, name.find(' '));
        }
        struct passwd* user = ::getpwuid(::geteuid());
        const std::string userName =
            (user ? std::string(user->pw_name) + " " : std::string()) + "(uid " + std::to_string(::geteuid()) + ")";
        EXPECT_EQ(replacing(replacing(replacing(replacing(outcome(taken), folder.string(), "<folder>"),
                                                between.string(), "<between>"),
                                      target.string(), "<target>"),
                            userName, "<user>") +
                      ", " + octal(mode(target)) + ", " + names,
                  each.expected);
    }
}

TEST(DataFolderLock, WhatIsNoLockFileAtItsNameIsReplacedWithoutWaitingOrTouchingWhatItNames) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        /// Puts something at the lock file's name in `folder`; `elsewhere` is a file beside the folder.
        std::function<void(const fs::path& folder, const fs::path& elsewhere)> put;
        /// Made root's before the process becomes its user (as root only).
        bool othersFile = false;
    };
    const auto lock = [](const fs::path& folder) { return folder / DataFolderLock::fileName; };
    const Case cases[] = {
        {"a link to a file of the user's",
         [&](const fs::path& folder, const fs::path& elsewhere) { fs::create_symlink(elsewhere, lock(folder)); }},
        {"a link to nothing",
         [&](const fs::path& folder, const fs::path&) { fs::create_symlink("/nonexistent", lock(folder)); }},
        // Opened for reading without a writer, it would block the start for good.
        {"a FIFO the user may only read",
         [&](const fs::path& folder, const fs::path&) { ASSERT_EQ(::mkfifo(lock(folder).c_str(), 0400), 0); }},
        {"an empty folder", [&](const fs::path& folder, const fs::path&) { fs::create_directory(lock(folder)); }},
        {"a folder with a file in it",
         [&](const fs::path& folder, const fs::path&) {
             fs::create_directory(lock(folder));
             std::ofstream(lock(folder) / "note") << "kept\n";
         }},
        {"a file of another user's",
         [&](const fs::path& folder, const fs::path&) { std::ofstream(lock(folder)) << "1\n"; }, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const Testing::TemporaryFolder scratch;
        const auto folder = scratch.path() / "RuvoChat";
        const auto elsewhere = scratch.path() / "elsewhere";
        fs::create_directory(folder);
        std::ofstream(elsewhere) << "kept\n";
        each.put(folder, elsewhere);
        const auto asRoot = [&] {
            if (each.othersFile) {
                (void)::lchown(lock(folder).c_str(), 0, 0);
                (void)::chmod(lock(folder).c_str(), 0600);
            }
        };
        const auto check = [&]() -> std::string {
            const auto first = DataFolderLock::take(folder);
            struct stat status {};
            const bool regular = ::lstat(lock(folder).c_str(), &status) == 0 && S_ISREG(status.st_mode);
            auto held =
                ownNamed(outcome(first) + ", " + outcome(DataFolderLock::take(folder)) + ", " +
                         (regular ? Testing::readFile(lock(folder)) : "not a file\n") + Testing::readFile(elsewhere));
            if (fs::exists(folder / (std::string(DataFolderLock::fileName) + ".aside-1") / "note")) {
                held += "note kept aside\n";
            }
            return held;
        };
        const std::string expected =
            std::string("held, in use by <pid>, <own line>\nkept\n") +
            (std::string_view(each.name) == "a folder with a file in it" ? "note kept aside\n" : "");
        EXPECT_EXIT(endAfterAsAUserModesBind(scratch.path(), check, expected, asRoot), testing::ExitedWithCode(0), "");
    }
}

TEST(DataFolderLock, ALockFileOfTheUsersOwnIsNeverReplacedWhileACopyMayHoldIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        /// Whether a copy holds the folder when the file's mode is changed.
        bool running;
        mode_t lockMode;
        /// The second take's outcome, whether the file at the name is the one a running copy holds, its mode and its
        /// text once taken.
        std::string expected;
    };
    // A start that finds the folder in use leaves the file as it is, at the mode it found.
    const Case cases[] = {
        {"set to 000 under a running copy", true, 0, "in use by <pid>, the same file, 0, "},
        {"set to 0200 under a running copy", true, 0200, "in use by <pid>, the same file, 200, "},
        {"set to 0400 under a running copy", true, 0400, "in use by <pid>, the same file, 400, <own line>\n"},
        // Set back to be read, and replaced: a start after a copy that ended names no pid of that copy's.
        {"left at 000 by a copy that ended", false, 0, "held, 600, <own line>\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Testing::TemporaryFolder scratch;
        const auto folder = scratch.path() / "RuvoChat";
        const auto file = folder / DataFolderLock::fileName;
        fs::create_directory(folder);
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
        std::ofstream(file) << "2147483647\n";
        const auto check = [&]() -> std::string {
            std::optional<std::expected<DataFolderLock, DataFolderLock::Refusal>> running;
            if (each.running && outcome(running.emplace(DataFolderLock::take(folder))) != "held") {
                return "the running copy does not hold the folder: " + outcome(*running);
            }
            const ino_t held = inode(file);
            if (::chmod(file.c_str(), each.lockMode) != 0) {
                return "cannot set the lock file's mode";
            }
            const auto second = DataFolderLock::take(folder);
            const auto text = ::access(file.c_str(), R_OK) == 0 ? Testing::readFile(file) : std::string();
            // A file made in place of one removed may get its inode number: only a running copy's is compared.
            const std::string same = inode(file) == held ? "the same file, " : "another file, ";
            return ownNamed(outcome(second) + ", " + (each.running ? same : "") + octal(mode(file)) + ", " + text);
        };
        EXPECT_EXIT(endAfterAsAUserModesBind(scratch.path(), check, each.expected), testing::ExitedWithCode(0), "");
    }
}

TEST(DataFolderLock, ALockFileReplacedUnderARunningCopyLetsNoSecondCopyIn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> replace;
        std::string expected;
    };
    // The copy that holds the folder is named, never a pid the file names that holds nothing.
    const std::string running = "in use by " + ownPid;
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, running},
        {"a link", [](const fs::path& file) { fs::create_symlink("/nowhere", file); }, running},
        {"a file naming no one", [](const fs::path& file) { std::ofstream(file) << ""; }, running},
        {"a file naming a made-up pid", [](const fs::path& file) { std::ofstream(file) << "4242\n"; }, running},
        {"a file naming another host",
         [](const fs::path& file) { std::ofstream(file) << lockLine("4242", bootID(), "far"); }, running},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Testing::TemporaryFolder scratch;
        const auto folder = scratch.path() / "RuvoChat";
        const auto running = DataFolderLock::take(folder);
        ASSERT_EQ(outcome(running), "held");
        const auto file = folder / DataFolderLock::fileName;
        fs::remove(file);
        each.replace(file);
        EXPECT_EQ(outcome(DataFolderLock::take(folder)), each.expected);
    }
}

TEST(DataFolderLock, OnlyAFolderOfTheUsersOwnThatNoOneElseMayWriteInIsHeldOrWrittenIn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        /// The chat folder's mode; for a link in its place, the mode of the folder it leads to.
        mode_t folderMode;
        /// A link in the chat folder's place, to a folder of the user's own or of another user's.
        enum class Link { none, toTheUsers, toAnotherUsers } link = Link::none;
        /// The chat folder is another user's.
        bool anotherUsers = false;
        /// A lock file in it with a made-up pid, held by another process.
        bool plantedLock = false;
        /// The take's outcome and the folder's mode, then what a write there is told; "<folder>" stands for the
        /// chat folder, "<target>" for the folder a link leads to and "<user>" for the user.
        std::string expected;
        /// The chat folder is root's, who may read the user's files anyway.
        bool roots = false;
    };
    using Link = Case::Link;
    const std::string refused = "refused: the chat folder <folder>";
    const std::string onlyTheUsers = "; only a folder that <user> or root owns and no one else may write in is used";
    const std::string held = "held, 700, may write";
    const Case cases[] = {
        {"the user's at 0700", 0700, Link::none, false, false, held},
        // Set back: no one else could have put anything in it.
        {"the user's at 0755", 0755, Link::none, false, false, held},
        {"the user's at 0770, which their group may write in", 0770, Link::none, false, false,
         refused + " is owned by <user> at mode 0770" + onlyTheUsers + ", 770, refused"},
        // Refused before the lock is looked at: the start goes on, with the session in memory.
        {"the user's at 0775 with a lock held by a made-up pid", 0775, Link::none, false, true,
         refused + " is owned by <user> at mode 0775" + onlyTheUsers + ", 775, refused"},
        {"the user's at 0777", 0777, Link::none, false, false,
         refused + " is owned by <user> at mode 0777" + onlyTheUsers + ", 777, refused"},
        {"another user's at 0700", 0700, Link::none, true, false,
         refused + " is owned by uid 65533 at mode 0700" + onlyTheUsers + ", 700, refused"},
        {"a link to another user's folder", 0700, Link::toAnotherUsers, false, false,
         refused + " (a link to <target>) is owned by uid 65533 at mode 0700" + onlyTheUsers + ", 700, refused"},
        {"a link to the user's own folder at 0700", 0700, Link::toTheUsers, false, false, held},
        // Root may read the user's files anyway: the folder is used, held by its own lock where no lock file can be
        // made in it.
        {"root's at 0755", 0755, Link::none, false, false, "held, 755, may write", true},
    };
    const bool asRoot = ::geteuid() == 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (!asRoot && (each.anotherUsers || each.roots || each.link == Link::toAnotherUsers)) {
            // Another user's folder can be made only as root (as CI runs).
            continue;
        }
        const Testing::TemporaryFolder scratch;
        const auto folder = scratch.path() / "RuvoChat";
        const auto target = scratch.path() / "elsewhere";
        const auto written = each.link == Link::none ? folder : target;
        fs::create_directory(written);
        std::ofstream(written / "ruvo-db.sqlite") << "a chat";
        if (each.link != Link::none) {
            fs::create_directory_symlink(target, folder);
        }
        if (each.plantedLock) {
            std::ofstream(written / DataFolderLock::fileName) << "4242\n";
        }
        const auto giveToAnotherUser = [&] {
            if (each.anotherUsers || each.roots || each.link == Link::toAnotherUsers) {
                const uid_t owner = each.roots ? 0 : 65533;
                (void)::lchown(written.c_str(), owner, owner);
                (void)::chmod(written.c_str(), each.folderMode);
            }
        };
        const auto check = [&]() -> std::string {
            if (!each.anotherUsers && !each.roots && each.link != Link::toAnotherUsers &&
                ::chmod(written.c_str(), each.folderMode) != 0) {
                return "cannot set the folder's mode";
            }
            int planted = -1;
            if (each.plantedLock) {
                planted = ::open((written / DataFolderLock::fileName).c_str(), O_RDONLY | O_CLOEXEC);
                if (planted < 0 || ::flock(planted, LOCK_EX) != 0) {
                    return "cannot hold the planted lock";
                }
            }
            const auto found = namesIn(written);
            const auto taken = DataFolderLock::take(folder);
            const auto beforeWriting = DataFolderLock::beforeWritingIn(folder);
            const auto left = namesIn(written);
            std::string answered =
                outcome(taken) + ", " + octal(mode(written)) + ", " +
                (!beforeWriting                                                             ? "may write"
                 : *beforeWriting == outcome(taken).substr(std::string("refused: ").size()) ? "refused"
                                                                                            : "told " + *beforeWriting);
            if (!taken && left != found) {
                answered += ", and something in it changed";
            }
            if (planted >= 0) {
                ::close(planted);
            }
            struct passwd* user = ::getpwuid(::geteuid());
            const std::string userName =
                (user ? std::string(user->pw_name) + " " : std::string()) + "(uid " + std::to_string(::geteuid()) + ")";
            return replacing(replacing(replacing(answered, target.string(), "<target>"), folder.string(), "<folder>"),
                             userName, "<user>");
        };
        EXPECT_EXIT(endAfterAsAUserModesBind(scratch.path(), check, each.expected, giveToAnotherUser),
                    testing::ExitedWithCode(0), "");
    }
}

TEST(DataFolderLock, AFolderItsUserMayNotWriteInIsHeldOnThisMachineByItsOwnLockWhereNoLockFileCanBeMade) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a folder of root's is made only as root (as CI runs)";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        /// The folder itself cannot be locked, as on NFS.
        bool folderUnlockable;
        /// What the takes answered, "<folder>" standing for the folder and "<pid>" for this process.
        std::string expected;
    };
    const std::string cannotMake = "cannot make <folder>/in-use.lock: Permission denied";
    const Case cases[] = {
        {"a folder that can be locked itself", false,
         "held on this machine alone: " + cannotMake + "; then in use by <pid>; then held, nothing changed"},
        {"a folder that cannot be locked itself either", true,
         cannotMake + ", nor lock the folder itself: No locks available; nothing changed"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Testing::TemporaryFolder scratch;
        const auto folder = scratch.path() / "RuvoChat";
        fs::create_directory(folder);
        std::ofstream(folder / "ruvo-db.sqlite") << "a chat";
        // The user's chat in a folder an administrator made root's: the user may write the file, but not beside it.
        const auto giveToRoot = [&] {
            (void)::lchown(folder.c_str(), 0, 0);
            (void)::chmod(folder.c_str(), 0755);
        };
        DataFolderLock::Calls calls;
        if (each.folderUnlockable) {
            calls.lockFolder = [](int, int) {
                errno = ENOLCK;
                return -1;
            };
        }
        const auto check = [&]() -> std::string {
            const auto found = namesIn(folder);
            std::string answered;
            {
                const auto first = DataFolderLock::take(folder, calls);
                answered = first ? "held on this machine alone: " + first->onThisMachineAlone().value_or("no") +
                                       "; then " + outcome(DataFolderLock::take(folder, calls))
                                 : outcome(first);
            }
            // Let go with the first: a start after it holds the folder.
            answered +=
                answered.starts_with("held") ? "; then " + outcome(DataFolderLock::take(folder, calls)) + "," : ";";
            answered += namesIn(folder) == found ? " nothing changed" : " something in it changed";
            return replacing(ownNamed(answered), folder.string(), "<folder>");
        };
        EXPECT_EXIT(endAfterAsAUserModesBind(scratch.path(), check, each.expected, giveToRoot),
                    testing::ExitedWithCode(0), "");
    }
}

TEST(DataFolderLock, AChatFolderRenamedAwayAndMadeAnewIsHeldBeforeTheChatsAreWrittenInIt) {
    const Testing::TemporaryFolder scratch;
    const auto folder = scratch.path() / "RuvoChat";
    const auto away = scratch.path() / "RuvoChat.old";
    // A folder no lock of this process names is nobody's to guard.
    EXPECT_EQ(DataFolderLock::beforeWritingIn(scratch.path() / "Other"), std::nullopt);

    const auto held = DataFolderLock::take(folder);
    ASSERT_EQ(outcome(held), "held");
    EXPECT_EQ(DataFolderLock::beforeWritingIn(folder), std::nullopt);
    fs::rename(folder, away);
    fs::create_directory(folder);
    // Another copy takes the new folder first: this one may not write there.
    {
        RunningProcess other;
        std::ofstream(folder / DataFolderLock::fileName) << lockLine(std::to_string(other.pid()));
        const auto refused = DataFolderLock::beforeWritingIn(folder);
        ASSERT_TRUE(refused);
        EXPECT_EQ(*refused, "another copy of the program (pid " + std::to_string(other.pid()) +
                                ") holds the chat folder " + folder.string());
    }
    // Once it has ended, the lock moves to the new folder, and a start after that finds it held by this one.
    EXPECT_EQ(DataFolderLock::beforeWritingIn(folder), std::nullopt);
    EXPECT_EQ(outcome(DataFolderLock::take(folder)), "in use by " + ownPid);
    EXPECT_EQ(Testing::readFile(folder / DataFolderLock::fileName), ownLine);
    // The folder renamed away holds no chats of this copy's any more, nor its lock file.
    EXPECT_EQ(namesIn(away), std::vector<std::string>{});
    EXPECT_EQ(outcome(DataFolderLock::take(away)), "held");
}

TEST(DataFolderLock, AFolderMountedAgainWithThisCopysOwnLineIsHeldByItAgain) {
    const Testing::TemporaryFolder scratch;
    const auto folder = scratch.path() / "RuvoChat";
    const auto held = DataFolderLock::take(folder);
    ASSERT_EQ(outcome(held), "held");
    // As a network mount made again shows it: the same folder under a new identity, with the line this copy wrote
    // and no lock of the kernel's on it.
    fs::rename(folder, scratch.path() / "RuvoChat.gone");
    fs::create_directory(folder, scratch.path());
    std::ofstream(folder / DataFolderLock::fileName) << ownLine;
    ASSERT_EQ(::chmod((folder / DataFolderLock::fileName).c_str(), 0600), 0);
    EXPECT_EQ(DataFolderLock::beforeWritingIn(folder), std::nullopt);
    EXPECT_EQ(Testing::readFile(folder / DataFolderLock::fileName), ownLine);
    EXPECT_EQ(outcome(DataFolderLock::take(folder)), "in use by " + ownPid);
}

/// Holds every `unlink` and `unlinkat` of this process and the children it starts from now on, as a mount that stops
/// answering holds a call, until the process that receives the answer's descriptor on `to` lets each go on. For a
/// forked test process; ends it with status 2 when it cannot.
void holdRemovalsFor(int to) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_unlinkat, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_unlink, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    const int answers = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
                            ? static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                                         SECCOMP_FILTER_FLAG_NEW_LISTENER, &program))
                            : -1;
    char byte = 0;
    iovec part{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof answers)] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* carried = CMSG_FIRSTHDR(&message);
    carried->cmsg_level = SOL_SOCKET;
    carried->cmsg_type = SCM_RIGHTS;
    carried->cmsg_len = CMSG_LEN(sizeof answers);
    std::memcpy(CMSG_DATA(carried), &answers, sizeof answers);
    if (answers < 0 || ::sendmsg(to, &message, 0) != 1) {
        std::_Exit(2);
    }
}

/// The descriptor `holdRemovalsFor` sends on `from`.
int heldRemovalsFrom(int from) {
    char byte = 0;
    iovec part{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    int answers = -1;
    if (::recvmsg(from, &message, 0) == 1 && CMSG_FIRSTHDR(&message) != nullptr) {
        std::memcpy(&answers, CMSG_DATA(CMSG_FIRSTHDR(&message)), sizeof answers);
    }
    return answers;
}

/// The path that the `unlink` or `unlinkat` `held` removes, read from its process's memory.
std::string removedPath(const seccomp_notif& held) {
    const auto address = held.data.nr == SYS_unlink ? held.data.args[0] : held.data.args[1];
    std::string path(PATH_MAX, '\0');
    const int memory = ::open(("/proc/" + std::to_string(held.pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = memory < 0 ? -1 : ::pread(memory, path.data(), path.size(), static_cast<off_t>(address));
    if (memory >= 0) {
        ::close(memory);
    }
    path.resize(got < 0 ? 0 : std::min(path.find('\0'), static_cast<std::size_t>(got)));
    return path;
}

TEST(DataFolderLock, ALockFilesRemovalThatTheFolderHoldsKeepsNoneOfTheProgramsDescriptors) {
    const Testing::TemporaryFolder scratch;
    const auto folder = scratch.path() / "RuvoChat";
    int channel[2];
    int output[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, channel), 0);
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    // The removal's servant, left by the program as it ends, is this process's to reap.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        {
            const auto held = DataFolderLock::take(folder);
            if (!held) {
                std::_Exit(3);
            }
            holdRemovalsFor(channel[1]);
        }
        std::_Exit(0); // with the removal still held
    }
    const int answers = heldRemovalsFrom(channel[0]);
    ASSERT_GE(answers, 0);
    // Others (a sanitizer's runtime starting in the servant removes its own file) go on at once.
    const auto goOn = [&](const seccomp_notif& held) {
        seccomp_notif_resp answer{};
        answer.id = held.id;
        answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        return ::ioctl(answers, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    };
    const auto lockFile = (folder / DataFolderLock::fileName).string();
    seccomp_notif held{};
    for (;;) {
        held = {};
        ASSERT_EQ(::ioctl(answers, SECCOMP_IOCTL_NOTIF_RECV, &held), 0);
        if (removedPath(held) == lockFile) {
            break;
        }
        ASSERT_EQ(goOn(held), 0);
    }
    ASSERT_NE(static_cast<pid_t>(held.pid), program);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    EXPECT_EQ(status, 0);

    // The program's output has ended, and its streams and pipes are none of the removal's.
    ::close(output[1]);
    ASSERT_EQ(::fcntl(output[0], F_SETFL, O_NONBLOCK), 0);
    char byte;
    EXPECT_EQ(::read(output[0], &byte, 1), 0);
    std::map<int, std::string> kept;
    for (const auto& each : fs::directory_iterator("/proc/" + std::to_string(held.pid) + "/fd")) {
        kept[std::stoi(each.path().filename().string())] = fs::read_symlink(each.path()).string();
    }
    EXPECT_EQ(kept.size(), 4u); // beside its streams, its end of the program's socket
    for (const int stream : {0, 1, 2}) {
        EXPECT_EQ(kept[stream], "/dev/null") << stream;
    }
    EXPECT_TRUE(kept[3].starts_with("socket:")) << kept[3];
    // A program of its own, not a copy of this one's memory.
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(held.pid) + "/exe").filename(), "ruvo-file-servant");

    EXPECT_EQ(goOn(held), 0);
    EXPECT_EQ(::waitpid(static_cast<pid_t>(held.pid), nullptr, 0), static_cast<pid_t>(held.pid));
    EXPECT_FALSE(fs::exists(folder / DataFolderLock::fileName));
    EXPECT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 0), 0);
    for (const int end : {channel[0], channel[1], output[0], answers}) {
        ::close(end);
    }
}

} // namespace
} // namespace RuvoPersistence
