#include <Platform/Foundation/FileServant.hpp>
#include <Platform/Foundation/Testing/ForbidPrograms.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Platform::Foundation::FileServant;
using Platform::Foundation::Testing::forbidPrograms;

class FileServantTest : public testing::Test {
protected:
    FileServantTest() {
        std::string pattern = (fs::temp_directory_path() / "servant-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~FileServantTest() override { fs::remove_all(folder_); }

    [[nodiscard]] std::string at(const char* name) const { return (folder_ / name).string(); }

    /// What the program's own descriptors lead to.
    static std::vector<std::string> openedHere() {
        std::vector<std::string> targets;
        for (const auto& each : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ignored;
            targets.push_back(fs::read_symlink(each.path(), ignored).string());
        }
        return targets;
    }

    /// Whether the thread `task` of the process `process` sleeps in the system call `number`, once it does, or not
    /// while `stop` holds.
    static bool sleepsIn(
        pid_t process, pid_t task, long number, const std::function<bool()>& stop = [] { return false; }) {
        const std::string folder = "/proc/" + std::to_string(process) + "/task/" + std::to_string(task);
        for (int tries = 0; tries < 1000000 && !stop(); ++tries) {
            long found = -1;
            std::ifstream(folder + "/syscall") >> found;
            std::string stat;
            std::getline(std::ifstream(folder + "/stat"), stat);
            const auto end = stat.rfind(')');
            if (found == number && end != std::string::npos && stat.compare(end + 1, 3, " S ") == 0) {
                return true;
            }
            std::this_thread::yield();
        }
        return false;
    }

    /// Starts `call` on a thread of its own and answers the thread once it waits in a receive on the servant's
    /// socket, which the process ending ends.
    static std::thread heldIn(std::function<void()> call) {
        std::promise<pid_t> started;
        std::future<pid_t> id = started.get_future();
        std::thread thread([started = std::move(started), call = std::move(call)]() mutable {
            started.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
            call();
        });
        EXPECT_TRUE(sleepsIn(::getpid(), id.get(), SYS_recvmsg));
        return thread;
    }

    fs::path folder_;
    std::shared_ptr<FileServant> servant_ = std::make_shared<FileServant>();
};

TEST_F(FileServantTest, EachCallAnswersAsTheSystemCallDoes) {
    std::ofstream(at("present")) << "twelve bytes";
    ::symlink("present", at("link").c_str());
    struct Case {
        const char* name;
        std::function<long(FileServant&)> served;
        std::function<long()> direct;
    };
    struct stat status {};
    const std::vector<Case> cases = {
        {"stat of a file",
         [&](FileServant& s) { return s.stat(at("present").c_str(), &status) == 0 ? status.st_size : -1L; },
         [&] { return ::stat(at("present").c_str(), &status) == 0 ? status.st_size : -1L; }},
        {"stat of nothing", [&](FileServant& s) { return long{s.stat(at("absent").c_str(), &status)}; },
         [&] { return long{::stat(at("absent").c_str(), &status)}; }},
        {"lstat of a link",
         [&](FileServant& s) {
             return s.lstat(at("link").c_str(), &status) == 0 ? long{S_ISLNK(status.st_mode)} : -1L;
         },
         [&] { return ::lstat(at("link").c_str(), &status) == 0 ? long{S_ISLNK(status.st_mode)} : -1L; }},
        {"access to write", [&](FileServant& s) { return long{s.access(at("present").c_str(), W_OK)}; },
         [&] { return long{::access(at("present").c_str(), W_OK)}; }},
        {"mkdir where a file is", [&](FileServant& s) { return long{s.mkdir(at("present").c_str(), 0700)}; },
         [&] { return long{::mkdir(at("present").c_str(), 0700)}; }},
        {"rename onto a file without replacing",
         [&](FileServant& s) { return long{s.rename(at("link").c_str(), at("present").c_str(), RENAME_NOREPLACE)}; },
         [&] {
             return long{::renameat2(AT_FDCWD, at("link").c_str(), AT_FDCWD, at("present").c_str(), RENAME_NOREPLACE)};
         }},
        {"readlink",
         [&](FileServant& s) {
             char text[64];
             return long{s.readlink(at("link").c_str(), text, sizeof text)};
         },
         [&] {
             char text[64];
             return long{::readlink(at("link").c_str(), text, sizeof text)};
         }},
        {"unlink of nothing", [&](FileServant& s) { return long{s.unlink(at("absent").c_str())}; },
         [&] { return long{::unlink(at("absent").c_str())}; }},
        {"open of nothing", [&](FileServant& s) { return long{s.open(at("absent").c_str(), O_RDONLY)}; },
         [&] { return long{::open(at("absent").c_str(), O_RDONLY)}; }},
        {"close of no descriptor", [&](FileServant& s) { return long{s.close(999)}; },
         [&] { return long{::close(999)}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errno = 0;
        const long direct = c.direct();
        const int directError = errno;
        errno = 0;
        const long served = c.served(*servant_);
        EXPECT_EQ(served, direct);
        EXPECT_EQ(errno, directError);
    }
}

TEST_F(FileServantTest, AFileItOpensIsWrittenReadLockedAndSyncedThroughItAloneAtAnySize) {
    const int file = servant_->open(at("data").c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(file, 0);
    std::string written(300 * 1024 + 7, '\0');
    for (std::size_t n = 0; n < written.size(); ++n) {
        written[n] = static_cast<char>('a' + n % 26);
    }
    EXPECT_EQ(servant_->pwrite(file, written.data(), written.size(), 5), static_cast<ssize_t>(written.size()));
    EXPECT_EQ(servant_->fdatasync(file), 0);
    std::string read(written.size() + 100, '\0');
    EXPECT_EQ(servant_->pread(file, read.data(), read.size(), 5), static_cast<ssize_t>(written.size()));
    EXPECT_EQ(read.substr(0, written.size()), written);
    EXPECT_EQ(servant_->ftruncate(file, 10), 0);
    struct stat status {};
    ASSERT_EQ(servant_->fstat(file, &status), 0);
    EXPECT_EQ(status.st_size, 10);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Its lock is the child's, seen by the program as another process's.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 4;
    lock.l_len = 1;
    ASSERT_EQ(servant_->lock(file, F_SETLK, &lock), 0);
    const int here = ::open(at("data").c_str(), O_RDWR | O_CLOEXEC);
    struct flock asked {};
    asked.l_type = F_WRLCK;
    asked.l_whence = SEEK_SET;
    asked.l_start = 4;
    asked.l_len = 1;
    ASSERT_EQ(::fcntl(here, F_GETLK, &asked), 0);
    EXPECT_EQ(asked.l_type, F_WRLCK);
    EXPECT_EQ(asked.l_pid, servant_->childId());
    ::close(here);

    for (const std::string& target : openedHere()) {
        EXPECT_NE(target, at("data"));
    }
    EXPECT_EQ(servant_->close(file), 0);
}

TEST_F(FileServantTest, TheChildKeepsNoDescriptorOfTheProgramOpen) {
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_NONBLOCK), 0); // not closed on exec: a fork keeps it
    const auto servant = std::make_shared<FileServant>();
    struct stat status {};
    ASSERT_EQ(servant->stat(folder_.c_str(), &status), 0);
    ::close(pipe[1]);
    char byte;
    EXPECT_EQ(::read(pipe[0], &byte, 1), 0); // the end of the pipe: no one else holds its writing end
    ::close(pipe[0]);

    // Its standard streams too lead nowhere, and its socket is all it holds beside them.
    std::map<int, std::string> held;
    for (const auto& each : fs::directory_iterator("/proc/" + std::to_string(servant->childId()) + "/fd")) {
        held[std::stoi(each.path().filename().string())] = fs::read_symlink(each.path()).string();
    }
    ASSERT_EQ(held.size(), 4u);
    for (const int stream : {0, 1, 2}) {
        EXPECT_EQ(held[stream], "/dev/null") << stream;
    }
    EXPECT_TRUE(held[3].starts_with("socket:")) << held[3];
}

int forksPrepared = 0;

TEST_F(FileServantTest, TheChildIsAProgramOfItsOwnStartedWithoutAForkOfThisOne) {
    static const int registered = ::pthread_atfork([] { ++forksPrepared; }, nullptr, nullptr);
    ASSERT_EQ(registered, 0);
    const int before = forksPrepared;
    const auto servant = std::make_shared<FileServant>();
    const pid_t first = servant->childId();
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    struct stat status {};
    EXPECT_EQ(servant->stat(folder_.c_str(), &status), -1); // the call that finds it gone
    EXPECT_EQ(servant->stat(folder_.c_str(), &status), 0);  // made by the one in its place
    ASSERT_NE(servant->childId(), first);
    EXPECT_EQ(forksPrepared, before);

    const std::string child = "/proc/" + std::to_string(servant->childId());
    EXPECT_EQ(fs::read_symlink(child + "/exe"), fs::canonical(FileServant::program()));
    std::string environment;
    std::getline(std::ifstream(child + "/environ"), environment, '\0');
    EXPECT_EQ(environment, "");
}

TEST_F(FileServantTest, AReaderOfTheProgramsOutputSeesItsEndWhileTheChildIsHeldInACall) {
    // Opening a FIFO no one writes to waits, as a call into a mount that stopped answering does.
    const std::string fifo = at("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    // The servant's child, left by the program as it ends, is this process's to reap.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        const auto servant = std::make_shared<FileServant>();
        const pid_t child = servant->childId();
        std::thread held = heldIn([&] { (void)servant->open(fifo.c_str(), O_RDONLY); });
        held.detach();
        const bool holds = sleepsIn(child, child, SYS_openat);
        (void)!::write(STDOUT_FILENO, &child, sizeof child);
        std::_Exit(holds ? 0 : 1); // with the call still held
    }
    ::close(output[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    EXPECT_EQ(status, 0);
    pid_t child = -1;
    ASSERT_EQ(::read(output[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
    ASSERT_EQ(::fcntl(output[0], F_SETFL, O_NONBLOCK), 0);
    char byte;
    EXPECT_EQ(::read(output[0], &byte, 1), 0); // its end, where a child holding the streams would leave EAGAIN
    ::close(output[0]);
    // The child, left with the mount's call, ends once the call returns.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) {
        ::kill(child, SIGKILL);
    }
    EXPECT_EQ(::waitpid(child, nullptr, 0), child);
    EXPECT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 0), 0);
    ::close(writer);
}

/// Counts the receives each of `tasks` enters, stepping them from call to call, until the first of the list ends;
/// the others are left to go on their own then. Answers the counts and how each task it saw end ended (a task that
/// ends as the first does may be seen to end before it).
std::pair<std::map<pid_t, int>, std::map<pid_t, int>> receivesOf(const std::vector<pid_t>& tasks) {
    std::map<pid_t, int> receives;
    for (const pid_t task : tasks) {
        receives[task] = 0;
        EXPECT_EQ(::ptrace(PTRACE_SEIZE, task, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL), 0) << task;
        EXPECT_EQ(::ptrace(PTRACE_INTERRUPT, task, nullptr, nullptr), 0) << task;
    }
    std::map<pid_t, int> ended;
    for (std::size_t left = tasks.size(); left > 0;) {
        int status = 0;
        const pid_t task = ::waitpid(-1, &status, __WALL);
        if (task < 0 || !receives.contains(task)) {
            ADD_FAILURE() << "waited for " << task;
            break;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            ended[task] = status;
            --left;
            continue;
        }
        int signal = WSTOPSIG(status);
        if (signal == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info call{};
            (void)::ptrace(PTRACE_GET_SYSCALL_INFO, task, sizeof call, &call);
            if (call.op == PTRACE_SYSCALL_INFO_ENTRY &&
                (call.entry.nr == SYS_recvfrom || call.entry.nr == SYS_recvmsg)) {
                ++receives[task];
            }
            signal = 0;
        } else if (status >> 16 == PTRACE_EVENT_STOP) {
            signal = 0;
        }
        if (ended.contains(tasks.front())) {
            (void)::ptrace(PTRACE_DETACH, task, nullptr, signal);
            --left;
        } else {
            (void)::ptrace(PTRACE_SYSCALL, task, nullptr, signal);
        }
    }
    return {receives, ended};
}

TEST_F(FileServantTest, NeitherSideLooksForTheOthersMessageButEachSleepsInItsReceive) {
    constexpr int calls = 50;
    int go[2];
    int told[2];
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
    // The servant's child, left by the caller as it ends, is this process's to reap.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const pid_t caller = ::fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
        const auto servant = std::make_shared<FileServant>();
        const pid_t child = servant->childId();
        char byte = 0;
        bool fine = ::write(told[1], &child, sizeof child) == sizeof child && ::read(go[0], &byte, 1) == 1;
        struct stat status {};
        // Calls apart, as a turn's are: each finds the child asleep in its receive.
        for (int n = 0; n < calls && fine; ++n) {
            fine = sleepsIn(child, child, SYS_recvfrom) && servant->stat("/", &status) == 0;
        }
        std::_Exit(fine ? 0 : 1);
    }
    pid_t child = -1;
    ASSERT_EQ(::read(told[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
    std::thread start([&] { (void)!::write(go[1], "g", 1); });
    const auto [receives, ended] = receivesOf({caller, child});
    start.join();
    ASSERT_TRUE(ended.contains(caller));
    EXPECT_TRUE(WIFEXITED(ended.at(caller)) && WEXITSTATUS(ended.at(caller)) == 0) << ended.at(caller);
    // One receive a call on each side: the caller's, answered; the child's, for the next call, beside the first it
    // waited in (made again once the count stopped it).
    EXPECT_EQ(receives.at(caller), calls);
    EXPECT_EQ(receives.at(child), calls + 1);
    if (!ended.contains(child)) {
        EXPECT_EQ(::waitpid(child, nullptr, 0), child);
    }
    EXPECT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 0), 0);
    for (const int end : {go[0], go[1], told[0], told[1]}) {
        ::close(end);
    }
}

/// Reads the start of the kernel's symbol list through `servant` with one read: the list gives at most a page or so
/// to each read, wherever it starts, and the read must come back whole all the same.
void expectShortReadsGoneOn(FileServant& servant) {
    constexpr std::size_t size = 48 * 1024;
    const int direct = ::open("/proc/kallsyms", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(direct, 0);
    std::string expected(size, '\0');
    std::size_t done = 0;
    for (ssize_t got = 1; done < size && got > 0; done += static_cast<std::size_t>(std::max(got, ssize_t{0}))) {
        got = ::pread(direct, expected.data() + done, size - done, static_cast<off_t>(done));
        ASSERT_GE(got, 0);
        ASSERT_TRUE(done > 0 || static_cast<std::size_t>(got) < size) << "the first read is not short";
    }
    ::close(direct);
    ASSERT_EQ(done, size);

    const int served = servant.open("/proc/kallsyms", O_RDONLY);
    ASSERT_GE(served, 0);
    std::string read(size, '\0');
    EXPECT_EQ(servant.pread(served, read.data(), size, 0), static_cast<ssize_t>(size));
    EXPECT_TRUE(read == expected) << "the bytes read differ";
    EXPECT_EQ(servant.close(served), 0);
}

TEST_F(FileServantTest, AReadThatComesBackShortGoesOnUntilTheRequestIsFilledOrTheFileEnds) {
    expectShortReadsGoneOn(*servant_);
}

/// In a death test: runs `checks`, then ends the process with status 0 when they all held.
[[noreturn]] void exitWithTheOutcomeOf(const std::function<void()>& checks) {
    checks();
    std::_Exit(testing::Test::HasFailure() ? 1 : 0);
}

TEST_F(FileServantTest, AChildThatCannotBeStartedOrReplacedLeavesTheCallsToThisProcessSayingWhyOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto check = [&] {
        std::vector<int> told;
        const auto servant = std::make_shared<FileServant>([&](int error) { told.push_back(error); });
        const int first = servant->open(folder_.c_str(), O_RDONLY);
        EXPECT_GE(first, 0);
        forbidPrograms();
        EXPECT_EQ(::kill(servant->childId(), SIGKILL), 0);
        struct stat status {};
        EXPECT_EQ(servant->stat(folder_.c_str(), &status), -1); // the call that finds the child gone
        EXPECT_EQ(errno, EIO);
        EXPECT_EQ(servant->stat(folder_.c_str(), &status), 0);
        EXPECT_EQ(told, std::vector{EACCES});
        EXPECT_TRUE(servant->callsMadeHere());
        EXPECT_EQ(servant->childId(), -1);
        EXPECT_EQ(servant->fstat(first, &status), -1);
        EXPECT_EQ(errno, EBADF);

        const int file = servant->open(at("data").c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(file, 0);
        const std::vector<std::string> here = openedHere();
        EXPECT_NE(std::ranges::find(here, at("data")), here.end());
        EXPECT_EQ(servant->pwrite(file, "kept", 4, 0), 4);
        char read[8] = {};
        EXPECT_EQ(servant->pread(file, read, sizeof read, 0), 4);
        EXPECT_STREQ(read, "kept");
        EXPECT_EQ(servant->close(file), 0);
        EXPECT_EQ(told.size(), 1u);

        // One that cannot start at all says so at its start.
        const auto unstarted = std::make_shared<FileServant>([&](int error) { told.push_back(error); });
        EXPECT_EQ(told, (std::vector{EACCES, EACCES}));
        EXPECT_EQ(unstarted->childId(), -1);
        EXPECT_EQ(unstarted->stat(folder_.c_str(), &status), 0);
    };
    EXPECT_EXIT(exitWithTheOutcomeOf(check), testing::ExitedWithCode(0), "");
}

std::atomic<bool> interrupted = false;

TEST_F(FileServantTest, CallsMadeHereAreMadeAgainWhenASignalInterruptsThemAndReadAndWriteUntilDone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto check = [&] {
        forbidPrograms();
        const auto servant = std::make_shared<FileServant>();
        ASSERT_EQ(servant->childId(), -1);

        // A signal whose handler does not restart the call, in an open that waits for a FIFO's writer.
        struct sigaction action {};
        action.sa_handler = [](int) { interrupted = true; };
        ASSERT_EQ(::sigaction(SIGUSR1, &action, nullptr), 0);
        const std::string fifo = at("fifo");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::promise<pid_t> started;
        std::atomic<bool> done = false;
        int reader = -1;
        std::thread opening([&] {
            started.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
            reader = servant->open(fifo.c_str(), O_RDONLY);
            done = true;
        });
        const pid_t task = started.get_future().get();
        EXPECT_TRUE(sleepsIn(::getpid(), task, SYS_openat));
        EXPECT_EQ(::pthread_kill(opening.native_handle(), SIGUSR1), 0);
        while (!interrupted) {
            std::this_thread::yield();
        }
        if (sleepsIn(::getpid(), task, SYS_openat, [&] { return done.load(); })) {
            ::close(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
        }
        opening.join();
        EXPECT_GE(reader, 0);
        EXPECT_EQ(servant->close(reader), 0);

        expectShortReadsGoneOn(*servant);

        // A write the file's size limit stops halfway fails with the limit's error.
        ASSERT_NE(::signal(SIGXFSZ, SIG_IGN), SIG_ERR);
        const rlimit limit{70000, RLIM_INFINITY};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        const int file = servant->open(at("data").c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        const std::string written(100000, 'w');
        EXPECT_EQ(servant->pwrite(file, written.data(), written.size(), 0), -1);
        EXPECT_EQ(errno, EFBIG);
    };
    EXPECT_EXIT(exitWithTheOutcomeOf(check), testing::ExitedWithCode(0), "");
}

TEST_F(FileServantTest, AChildThatIsGoneIsReplacedAtTheNextCallAndItsDescriptorsMeanNothingToTheNewOne) {
    const int old = servant_->open(folder_.c_str(), O_RDONLY);
    ASSERT_GE(old, 0);
    const pid_t first = servant_->childId();
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    struct stat status {};
    errno = 0;
    EXPECT_EQ(servant_->stat(folder_.c_str(), &status), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(servant_->stat(folder_.c_str(), &status), 0);
    EXPECT_NE(servant_->childId(), first);
    // The new child's first file has the old one's number there: the old descriptor still does not reach it.
    const int fresh = servant_->open(folder_.c_str(), O_RDONLY);
    ASSERT_GE(fresh, 0);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(servant_->fstat(old, &status), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(servant_->close(old), -1);
    EXPECT_EQ(servant_->fstat(fresh, &status), 0);
}

TEST_F(FileServantTest, ACallTheFileSystemHoldsLeavesTheThreadWaitingOnTheServantAlone) {
    // Opening a FIFO no one writes to waits, as a call into a mount that stopped answering does.
    const std::string fifo = at("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread waiting = heldIn([&] { (void)servant_->open(fifo.c_str(), O_RDONLY); });
    // Let the child's open finish so that the thread and the servant end.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    waiting.join();
    ::close(writer);
}

TEST_F(FileServantTest, EveryCallAnsweredIsCountedWhateverItsResultAndOneHeldOnlyOnceAnswered) {
    namespace ServedFiles = Platform::Foundation::ServedFiles;
    struct stat status {};
    const std::uint64_t before = FileServant::callsAnswered();
    EXPECT_EQ(servant_->stat(at("absent").c_str(), &status), -1);
    EXPECT_EQ(FileServant::callsAnswered(), before + 1);
    EXPECT_EQ(ServedFiles::stat(folder_.c_str(), &status), 0); // made directly: the thread has no servant
    EXPECT_EQ(FileServant::callsAnswered(), before + 2);
    {
        const FileServant::Use use(servant_.get());
        EXPECT_EQ(ServedFiles::makeFile(at("made").c_str(), O_RDWR | O_CREAT, 0600), 0); // open, fchmod, close
    }
    EXPECT_EQ(FileServant::callsAnswered(), before + 5);

    const std::string fifo = at("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int opened = -1;
    std::thread waiting = heldIn([&] { opened = servant_->open(fifo.c_str(), O_RDONLY); });
    EXPECT_EQ(FileServant::callsAnswered(), before + 5);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    waiting.join();
    ::close(writer);
    EXPECT_EQ(FileServant::callsAnswered(), before + 6);
    EXPECT_EQ(servant_->close(opened), 0);
}

} // namespace
