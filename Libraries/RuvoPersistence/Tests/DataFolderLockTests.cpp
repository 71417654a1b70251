#include "PersistenceTestSupport.hpp"

#include <RuvoPersistence/DataFolderLock.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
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
        EXPECT_EQ(Testing::readFile(file), ownPid + "\n");

        EXPECT_EQ(outcome(DataFolderLock::take(folder)), "in use by " + ownPid);
        EXPECT_EQ(Testing::readFile(file), ownPid + "\n");
    }
    EXPECT_EQ(outcome(DataFolderLock::take(folder)), "held");
}

TEST(DataFolderLock, AFolderInUseNamesTheHoldersPidOnlyFromAWholeLineItWrote) {
    struct Case {
        std::string text;
        std::string outcome;
    };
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
        const Testing::TemporaryFolder scratch;
        const auto file = scratch.path() / DataFolderLock::fileName;
        // Another holder: an open file of its own, locked.
        const int other = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        ASSERT_EQ(::write(other, each.text.data(), each.text.size()), static_cast<ssize_t>(each.text.size()));
        EXPECT_EQ(outcome(DataFolderLock::take(scratch.path())), each.outcome);
        EXPECT_EQ(Testing::readFile(file), each.text);
        ::close(other);
    }
}

TEST(DataFolderLock, AFileLeftByAHolderThatEndedIsTakenAndNamesTheNewHolder) {
    const Testing::TemporaryFolder scratch;
    const auto file = scratch.path() / DataFolderLock::fileName;
    std::ofstream(file) << "2147483647\n";
    ASSERT_EQ(outcome(DataFolderLock::take(scratch.path())), "held");
    EXPECT_EQ(Testing::readFile(file), ownPid + "\n");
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
        /// The folder's mode, a second take's outcome and the file's text, once held; "<pid>" for the holder's.
        std::string held;
    };
    const Case cases[] = {
        {"a folder at 000 with a chat", 0, "2147483647\n", 0600, "700, in use by <pid>, <pid>\n"},
        {"a folder at 500 with a chat", 0500, "2147483647\n", 0600, "700, in use by <pid>, <pid>\n"},
        {"a folder at 000 without a lock file yet", 0, std::nullopt, 0, "700, in use by <pid>, <pid>\n"},
        // Held, and given the holder's pid: a second start names no copy that ended.
        {"a lock file its user may only read", 0700, "2147483647\n", 0400, "700, in use by <pid>, <pid>\n"},
        {"a lock file at 0400 in a folder at 500", 0500, "2147483647\n", 0400, "700, in use by <pid>, <pid>\n"},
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
            auto held =
                octal(mode(folder)) + ", " + outcome(DataFolderLock::take(folder)) + ", " + Testing::readFile(file);
            for (std::size_t at; (at = held.find(ownPid)) != std::string::npos;) {
                held.replace(at, ownPid.size(), "<pid>");
            }
            return held;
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
        auto held = outcome(first) + ", " + octal(mode(elsewhere)) + ", " + outcome(DataFolderLock::take(elsewhere)) +
                    ", " + Testing::readFile(elsewhere / DataFolderLock::fileName);
        for (std::size_t at; (at = held.find(ownPid)) != std::string::npos;) {
            held.replace(at, ownPid.size(), "<pid>");
        }
        return held;
    };
    EXPECT_EXIT(endAfterAsAUserModesBind(scratch.path(), check, "held, 700, in use by <pid>, <pid>\n"),
                testing::ExitedWithCode(0), "");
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
            auto held = outcome(first) + ", " + outcome(DataFolderLock::take(folder)) + ", " +
                        (regular ? Testing::readFile(lock(folder)) : "not a file\n") + Testing::readFile(elsewhere);
            for (std::size_t at; (at = held.find(ownPid)) != std::string::npos;) {
                held.replace(at, ownPid.size(), "<pid>");
            }
            if (fs::exists(folder / (std::string(DataFolderLock::fileName) + ".aside-1") / "note")) {
                held += "note kept aside\n";
            }
            return held;
        };
        const std::string expected =
            std::string("held, in use by <pid>, <pid>\nkept\n") +
            (std::string_view(each.name) == "a folder with a file in it" ? "note kept aside\n" : "");
        EXPECT_EXIT(endAfterAsAUserModesBind(scratch.path(), check, expected, asRoot), testing::ExitedWithCode(0), "");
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
        const int other = ::open((folder / DataFolderLock::fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        ASSERT_EQ(::write(other, "4242\n", 5), 5);
        const auto refused = DataFolderLock::beforeWritingIn(folder);
        ASSERT_TRUE(refused);
        EXPECT_EQ(*refused, "another copy of the program (pid 4242) holds the chat folder " + folder.string());
        ::close(other);
    }
    // Once it has ended, the lock moves to the new folder, and a start after that finds it held by this one.
    EXPECT_EQ(DataFolderLock::beforeWritingIn(folder), std::nullopt);
    EXPECT_EQ(outcome(DataFolderLock::take(folder)), "in use by " + ownPid);
    EXPECT_EQ(Testing::readFile(folder / DataFolderLock::fileName), ownPid + "\n");
    // The folder renamed away holds no chats of this copy's any more.
    EXPECT_EQ(outcome(DataFolderLock::take(away)), "held");
}

} // namespace
} // namespace RuvoPersistence
