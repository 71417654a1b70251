#include <Platform/Foundation/FileServant.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Platform::Foundation::FileServant;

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

    /// Starts `call` on a thread of its own and answers the thread once it waits in a receive on the servant's
    /// socket, which the process ending ends.
    static std::thread heldIn(std::function<void()> call) {
        std::promise<pid_t> started;
        std::future<pid_t> id = started.get_future();
        std::thread thread([started = std::move(started), call = std::move(call)]() mutable {
            started.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
            call();
        });
        const std::string syscallFile = "/proc/self/task/" + std::to_string(id.get()) + "/syscall";
        long number = -1;
        for (int tries = 0; tries < 100000 && number != SYS_recvmsg; ++tries) {
            std::ifstream(syscallFile) >> number;
            std::this_thread::yield();
        }
        EXPECT_EQ(number, SYS_recvmsg);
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
