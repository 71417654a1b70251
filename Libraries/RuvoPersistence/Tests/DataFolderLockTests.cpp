#include "PersistenceTestSupport.hpp"

#include <RuvoPersistence/DataFolderLock.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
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

/// What a take answered: "held", "in use by <pid>", "in use", "refused: <why>" or the failure's text.
std::string outcome(const std::expected<DataFolderLock, DataFolderLock::Refusal>& taken) {
    if (taken) {
        return "held";
    }
    if (const auto* inUse = std::get_if<DataFolderLock::InUse>(&taken.error())) {
        return inUse->holder ? "in use by " + std::to_string(*inUse->holder) : "in use";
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

TEST(DataFolderLock, ALockFileOfTheUsersOwnIsNeverReplacedWhileACopyMayHoldIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        /// Whether a copy holds the folder when the file's mode is changed.
        bool running;
        mode_t lockMode;
        /// The second take's outcome, whether the file at the name is the one held, its mode and its text once taken.
        std::string expected;
    };
    const Case cases[] = {
        {"set to 000 under a running copy", true, 0, "in use by <pid>, the same file, 600, <pid>\n"},
        {"set to 0200 under a running copy", true, 0200, "in use by <pid>, the same file, 600, <pid>\n"},
        {"set to 0400 under a running copy", true, 0400, "in use by <pid>, the same file, 400, <pid>\n"},
        // Set back and taken: a start after a copy that ended names no pid of that copy's.
        {"left at 000 by a copy that ended", false, 0, "held, the same file, 600, <pid>\n"},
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
            return replacing(outcome(second) + ", " + (inode(file) == held ? "the same file" : "another file") + ", " +
                                 octal(mode(file)) + ", " + Testing::readFile(file),
                             ownPid, "<pid>");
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
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "in use"},
        {"a link", [](const fs::path& file) { fs::create_symlink("/nowhere", file); }, "in use"},
        {"a file naming no one", [](const fs::path& file) { std::ofstream(file) << ""; }, "in use"},
        {"a file naming another pid", [](const fs::path& file) { std::ofstream(file) << "4242\n"; }, "in use by 4242"},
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
        // Root may read the user's files anyway: the folder is used, though no lock can be made in it.
        {"root's at 0755", 0755, Link::none, false, false,
         "cannot open <folder>/in-use.lock: Permission denied, 755, may write", true},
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
