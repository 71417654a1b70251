/*
 * Takes the lock on folders inside a fresh scratch folder and checks the answer, the lock file's
 * text and the modes. `outcome` turns each answer into one string, so a hold, a refusal and a
 * failure compare alike. Another holder is a second take in this process or a separately opened
 * file under `flock`. A held folder is free again once the taken value is destroyed, which the
 * tests bring about with a block's end, a temporary or `reset`.
 */
#include <SparrowickDemoHost/Desktop/DataFolderLock.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace SparrowickDemoHost {
namespace {

namespace fs = std::filesystem;

/// A fresh folder, removed with everything in it when this goes.
struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "data-folder-lock-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        // mkdtemp has replaced the X's in place, so `pattern` now names the folder it made.
        path = pattern;
    }
    ~Scratch() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    fs::path path;
};

std::string contents(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The permission bits without the file type, of a link itself rather than its target; 0 when the
// path cannot be read.
mode_t mode(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

/// What a take answered: "held", "in use by <pid>", "in use" or the failure's text.
std::string outcome(const std::expected<DataFolderLock, DataFolderLock::Refusal>& taken) {
    if (taken) {
        return "held";
    }
    if (const auto* inUse = std::get_if<DataFolderLock::InUse>(&taken.error())) {
        return inUse->holder ? "in use by " + std::to_string(*inUse->holder) : "in use";
    }
    return std::get<std::string>(taken.error());
}

const std::string ownPid = std::to_string(::getpid());

TEST(DataFolderLock, HoldsAMissingFolderForOneHolderAtATimeAndLetsItGoWithIt) {
    const Scratch scratch;
    const auto folder = scratch.path / "data" / "RuvoChat";
    const auto file = folder / DataFolderLock::fileName;
    {
        // The modes are the lock's own, whatever the umask would let through.
        const mode_t mask = ::umask(0);
        const auto first = DataFolderLock::take(folder);
        ::umask(mask);
        ASSERT_EQ(outcome(first), "held");
        EXPECT_EQ(mode(folder), 0700U);
        EXPECT_EQ(mode(file), 0600U);
        EXPECT_EQ(contents(file), ownPid + "\n");

        // This take comes from the holder's own process, so having the same pid does not let it
        // through, and the refused take leaves the holder's line as it was.
        EXPECT_EQ(outcome(DataFolderLock::take(folder)), "in use by " + ownPid);
        EXPECT_EQ(contents(file), ownPid + "\n");
    }
    EXPECT_EQ(outcome(DataFolderLock::take(folder)), "held");
}

TEST(DataFolderLock, AFolderInUseNamesTheHoldersPidOnlyFromAWholeLineItWrote) {
    struct Case {
        std::string text;
        std::string outcome;
    };
    // The last number has twenty digits and is beyond 64 bits, so it must be refused as a pid
    // rather than wrapped to some other one.
    const Case cases[] = {
        {"4242\n", "in use by 4242"},
        // Not written yet, or being written.
        {"", "in use"},
        {"42", "in use"},
        {"pid 4242\n", "in use"},
        {"0\n", "in use"},
        {"-4242\n", "in use"},
        {"99999999999999999999\n", "in use"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        const Scratch scratch;
        const auto file = scratch.path / DataFolderLock::fileName;
        // Another holder: an open file of its own, locked.
        const int other = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(other, 0);
        // An flock belongs to the open file, not to the process, so this one conflicts with a take
        // from the same process.
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        ASSERT_EQ(::write(other, each.text.data(), each.text.size()), static_cast<ssize_t>(each.text.size()));
        EXPECT_EQ(outcome(DataFolderLock::take(scratch.path)), each.outcome);
        EXPECT_EQ(contents(file), each.text);
        ::close(other);
    }
}

TEST(DataFolderLock, AFileLeftByAHolderThatEndedIsTakenAndNamesTheNewHolder) {
    const Scratch scratch;
    const auto file = scratch.path / DataFolderLock::fileName;
    // The stream is a temporary, so the text is flushed and closed before the take. Its ten digits
    // are more than a Linux pid has: writing over them without cutting the file would leave some
    // behind.
    std::ofstream(file) << "2147483647\n";
    ASSERT_EQ(outcome(DataFolderLock::take(scratch.path)), "held");
    // The lock was a temporary and is gone by now; the file and its line outlast it.
    EXPECT_EQ(contents(file), ownPid + "\n");
}

TEST(DataFolderLock, TheHoldersChildrenDoNotKeepTheFolderHeld) {
    const Scratch scratch;
    // Optional so that `reset` can let the lock go in the middle of the test, while the child
    // still runs.
    std::optional<std::expected<DataFolderLock, DataFolderLock::Refusal>> held(DataFolderLock::take(scratch.path));
    ASSERT_EQ(outcome(*held), "held");
    // A child that runs on after the holder let go: `cat` until its input closes.
    int input[2];
    // Close-on-exec keeps the write end out of the child; with a copy of it, `cat` would never see
    // its input end. The copy made onto standard input stays open across the exec.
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

    // An flock lasts until the last copy of its descriptor closes, so one inherited by `cat` would
    // still refuse the next take.
    held.reset();
    EXPECT_EQ(outcome(DataFolderLock::take(scratch.path)), "held");
    ::close(input[1]);
    int status = 0;
    // Closing the write end has ended the input of `cat`, so this wait returns.
    EXPECT_EQ(::waitpid(child, &status, 0), child);
}

TEST(DataFolderLock, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    const Scratch scratch;
    const auto folder = scratch.path / "RuvoChat";
    const auto elsewhere = scratch.path / "elsewhere";
    fs::create_directory(folder);
    std::ofstream(elsewhere) << "kept\n";
    fs::create_symlink(elsewhere, folder / DataFolderLock::fileName);
    const auto taken = outcome(DataFolderLock::take(folder));
    EXPECT_TRUE(taken.starts_with("cannot open " + (folder / DataFolderLock::fileName).string() + ": ")) << taken;
    // The failed open has neither emptied the link's target nor written a pid into it.
    EXPECT_EQ(contents(elsewhere), "kept\n");
}

} // namespace
} // namespace SparrowickDemoHost
