#include <RuvoHarness/Engine/FolderRemoval.hpp>
#include <RuvoHarness/Sessions/SessionFileError.hpp>

#include "TemporaryFolder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace RuvoHarness {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Testing::TemporaryFolder;

/// A stand-in for the removal program that notes each start in `starts` and then waits until `release()`, as a
/// removal on a file system that does not answer waits: each child waits for a lock that the test holds.
class HeldRemover {
public:
    HeldRemover() {
        folder_.write("lock", "");
        lock_ = ::open(lockFile().c_str(), O_RDONLY | O_CLOEXEC);
        if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) {
            throw std::runtime_error("could not hold the lock");
        }
        folder_.write("remover", "#!/bin/sh\necho started >> '" + (folder_.path() / "starts").string() +
                                     "'\nexec /usr/bin/flock '" + lockFile().string() + "' /bin/true\n");
        fs::permissions(program(), fs::perms::owner_all);
    }
    ~HeldRemover() { release(); }
    HeldRemover(const HeldRemover&) = delete;
    HeldRemover& operator=(const HeldRemover&) = delete;

    [[nodiscard]] fs::path program() const { return folder_.path() / "remover"; }
    [[nodiscard]] std::string starts() const { return TemporaryFolder::read(folder_.path() / "starts"); }

    /// Lets every child end, those started later too.
    void release() {
        if (lock_ >= 0) {
            ::close(lock_);
            lock_ = -1;
        }
    }

private:
    [[nodiscard]] fs::path lockFile() const { return folder_.path() / "lock"; }

    TemporaryFolder folder_;
    int lock_ = -1;
};

TEST(FolderRemovalTests, TheCallerDoesNotWaitAndARemovalUnderWayIsNotStartedTwice) {
    HeldRemover remover;
    const std::vector<fs::path> folders{"/nonexistent/a", "/nonexistent/b"};
    const auto first = removeInChild(folders, remover.program());
    EXPECT_EQ(first.wait_for(0s), std::future_status::timeout);
    const auto again = removeInChild(folders, remover.program());
    remover.release();
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(again.get());
    EXPECT_EQ(remover.starts(), "started\n");
}

TEST(FolderRemovalTests, TheChildHoldsNoneOfTheProgramsStreamsOrDescriptors) {
    HeldRemover remover;
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedError = ::dup(STDERR_FILENO);
    ::dup2(pipe[1], STDOUT_FILENO);
    ::dup2(pipe[1], STDERR_FILENO);
    const auto removal = removeInChild({"/nonexistent"}, remover.program());
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedError);
    ::close(pipe[1]);

    // The reader sees the end while the child still runs: no write end is left open anywhere.
    ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
    char byte = 0;
    EXPECT_EQ(::read(pipe[0], &byte, 1), 0);
    EXPECT_EQ(removal.wait_for(0s), std::future_status::timeout);
    ::close(pipe[0]);
    remover.release();
    EXPECT_TRUE(removal.get());
}

TEST(FolderRemovalTests, AFailedRemovalIsToldAndOneThatCannotStartIsThrown) {
    EXPECT_FALSE(removeInChild({"/nonexistent/failed"}, "/bin/false").get());
    try {
        (void)removeInChild({"/nonexistent/first", "/nonexistent/second"}, "/nonexistent/rm");
        ADD_FAILURE() << "no error";
    } catch (const SessionFileError& error) {
        EXPECT_EQ(error.path(), "/nonexistent/first");
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

} // namespace
} // namespace RuvoHarness
