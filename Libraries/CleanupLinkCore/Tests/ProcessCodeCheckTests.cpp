/*
 * Checks the building of requirement texts and the refusal of processes, opened executables and
 * sockets that do not match them. The tests build a CodeRequirement from such a text and the path
 * of this test program, then compare what failure returns: nullopt means accepted, otherwise the
 * exact reason is expected. Peers that should run the expected file are this same binary started
 * again by Child, with an environment variable that makes it wait on its standard input. Checks
 * wrapped in counted also compare the open descriptors before and after.
 */
#include <CleanupLinkCore/Identity/ProcessCodeCheck.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace CleanupLinkCore {
namespace {

namespace Check = ProcessCodeCheck;

constexpr const char* waitVariable = "CLEANUP_LINK_CORE_TESTS_WAIT_ON_STDIN";

// Started with the variable set, this test program only waits for its standard input to end: the stand-in for a
// peer that runs the expected executable.
[[maybe_unused]] const bool waitsWhenAsked = [] {
    // This runs while the program's globals are initialised, so a child started with the variable
    // waits here and exits without running a test.
    if (std::getenv(waitVariable) != nullptr) {
        char byte = 0;
        // read returns 0 at the end of input and -1 on an error, and both end the loop.
        while (::read(0, &byte, 1) > 0) {
        }
        ::_exit(0);
    }
    return true;
}();

const std::string team = "A1B2C3D4E5";
const std::string bundle = "com.dravix.Sparrowick";

std::string checkedExecutable() {
    // The link names the running binary. Its resolved path serves as the expected executable, as
    // the source of the copies and as the program for a child.
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

/// The numbers of this process's open descriptors, without the one that lists them.
std::set<int> openDescriptors() {
    std::set<int> numbers;
    DIR* listing = ::opendir("/proc/self/fd");
    EXPECT_NE(listing, nullptr);
    // EXPECT_NE does not leave the function, and readdir must not be given a null stream.
    if (listing == nullptr) {
        return numbers;
    }
    while (const dirent* entry = ::readdir(listing)) {
        // The leading dot filters out "." and "..". The listing's own descriptor is closed before
        // the return, so including it would report a number that is no longer open.
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != ::dirfd(listing)) {
            numbers.insert(std::atoi(entry->d_name));
        }
    }
    ::closedir(listing);
    return numbers;
}

/// Runs `check` and fails the test when it leaves a descriptor open. Descriptors are told by their numbers, so
/// that another test's thread closing one of its own meanwhile changes nothing.
std::optional<std::string> counted(const std::function<std::optional<std::string>()>& check) {
    const std::set<int> before = openDescriptors();
    auto result = check();
    std::vector<int> left;
    // set_difference needs sorted input, which std::set provides, and keeps only numbers that are
    // new: {0, 1, 2} before and {0, 1, 2, 5} after gives {5}.
    std::ranges::set_difference(openDescriptors(), before, std::back_inserter(left));
    EXPECT_EQ(left, std::vector<int>{}) << "a descriptor was left open";
    return result;
}

/// A child that runs `program` (as another user when `user` is given) and waits on its standard input; the check
/// runs only once the child has exec'd. Ending it closes its input and reaps it.
class Child {
public:
    Child(const std::string& program, std::optional<uid_t> user = std::nullopt) {
        int input[2];
        int started[2];
        EXPECT_EQ(::pipe(input), 0);
        // Close-on-exec makes a successful execve close the child's write end, which the parent's
        // read below sees as the end of the stream.
        EXPECT_EQ(::pipe2(started, O_CLOEXEC), 0);
        // The strings and pointer arrays are built before the fork, because a child forked from a
        // threaded process may not rely on the allocator before it execs.
        std::vector<std::string> variables{std::string(waitVariable) + "=1"};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            variables.emplace_back(*entry);
        }
        // The pointers are taken only once the list is complete: growing the vector moves its
        // strings and would leave earlier pointers dangling.
        std::vector<char*> envp;
        for (auto& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        // argv takes pointers to mutable characters, so the name is copied out of the const
        // parameter.
        std::string name = program;
        char* argv[] = {name.data(), nullptr};
        pid_ = ::fork();
        // The child must close its own copy of the input's write end, or its standard input would
        // never end while it holds a writer itself.
        if (pid_ == 0) {
            ::dup2(input[0], 0);
            ::close(input[0]);
            ::close(input[1]);
            ::close(started[0]);
            // The groups and the group ID go first, while the child still has the privilege to
            // change them; after setuid those calls would fail. The user's number is used as the
            // group's number too.
            if (user && (::setgroups(0, nullptr) != 0 || ::setgid(*user) != 0 || ::setuid(*user) != 0)) {
                ::_exit(126);
            }
            ::execve(program.c_str(), argv, envp.data());
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(started[1]);
        // Keeping this end open is what keeps the child waiting.
        input_ = input[1];
        char byte = 0;
        // The parent has closed its own copy of the write end above; with that copy open this read
        // would block forever.
        EXPECT_EQ(::read(started[0], &byte, 1), 0); // the exec closed the write end
        ::close(started[0]);
    }
    // The close has to come before the wait: the child runs until its input ends, so the other
    // order would block.
    ~Child() {
        ::close(input_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // A copy would close the same descriptor and wait for the same child a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int input_ = -1;
};

TEST(ProcessCodeCheck, RequirementTexts) {
    const std::string anchor = "anchor apple generic and certificate leaf[subject.OU] = \"A1B2C3D4E5\"";
    const std::string identified = anchor + " and identifier \"com.dravix.Sparrowick\"";
    EXPECT_TRUE(Check::requiresDeveloperID);
    EXPECT_EQ(Check::requirement(bundle, team, false), identified);
    // Passing true appends two certificate clauses to the text and leaves the part before them
    // unchanged.
    EXPECT_EQ(Check::requirement(bundle, team, true),
              identified + " and certificate 1[field.1.2.840.113635.100.6.2.6] exists and certificate "
                           "leaf[field.1.2.840.113635.100.6.1.13] exists");
    EXPECT_EQ(Check::requirement(team), anchor);
    // Lower and upper case letters, digits, hyphens and dots are all accepted in an identifier,
    // and a team of one character is enough.
    EXPECT_EQ(Check::requirement("a-b.C9", "x", true).has_value(), true);

    struct Refused {
        const char* name;
        std::string identifier;
        std::string team;
    };
    // Each row spoils one of the two values and keeps the other valid, so the refusal can be
    // pinned on that value. Both end up inside double quotes in the text, where a quotation mark
    // would end the string early.
    const Refused refused[] = {
        {"empty identifier", "", team},     {"empty team", bundle, ""},
        {"space", "com.dravix app", team},  {"underscore", "com_dravix", team},
        {"quotation mark", "com\"x", team}, {"line break", "com\nx", team},
        {"tab", bundle, "A1B2\tC3"},        {"accented letter", "com.dravix.é", team},
    };
    for (const auto& testCase : refused) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(Check::requirement(testCase.identifier, testCase.team, true), std::nullopt);
        EXPECT_EQ(Check::requirement(testCase.identifier, testCase.team, false), std::nullopt);
    }
    EXPECT_EQ(Check::requirement(""), std::nullopt);
    EXPECT_EQ(Check::requirement("A1 B2"), std::nullopt);
}

TEST(ProcessCodeCheck, ProcessesRunningOtherFilesOrAsOthersAreRefused) {
    const auto requirement = Check::CodeRequirement::make(*Check::requirement(bundle, team, true), checkedExecutable());
    // A requirement without an opened executable refuses everything here with "does not parse", so
    // the comparisons below would say nothing about the process.
    ASSERT_TRUE(requirement.executable);
    EXPECT_EQ(counted([&] { return Check::failure(::getpid(), requirement); }), std::nullopt);

    {
        // cat also reads its standard input until the end, so it is still running when it is
        // checked.
        Child other("/bin/cat");
        EXPECT_EQ(counted([&] { return Check::failure(other.pid(), requirement); }),
                  "pid " + std::to_string(other.pid()) + " does not satisfy the requirement (other executable)");
    }
    {
        // The copy has the same bytes but is another file, and it must be refused as "other
        // executable": equal contents are not enough. The process ID in the name keeps parallel
        // runs apart.
        const std::string copy =
            (std::filesystem::temp_directory_path() / ("cleanup-link-copy-" + std::to_string(::getpid()))).string();
        std::filesystem::copy_file(checkedExecutable(), copy, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
        {
            // The inner scope ends and reaps the child before its program file is removed.
            Child copied(copy);
            EXPECT_EQ(counted([&] { return Check::failure(copied.pid(), requirement); }),
                      "pid " + std::to_string(copied.pid()) + " does not satisfy the requirement (other executable)");
        }
        std::filesystem::remove(copy);
    }
    {
        // Once waitpid has reaped the child, its number no longer names a process. That is
        // reported as "no code", apart from a mismatch.
        const pid_t reaped = ::fork();
        if (reaped == 0) {
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(reaped, &status, 0), reaped);
        EXPECT_EQ(counted([&] { return Check::failure(reaped, requirement); }),
                  "no code for pid " + std::to_string(reaped) + " (3)");
    }
    // Without an executable even this very process is refused.
    const Check::CodeRequirement unopened{"text", std::nullopt};
    EXPECT_EQ(Check::failure(::getpid(), unopened), "the code requirement does not parse");
    EXPECT_EQ(Check::CodeRequirement::make("text", "/nonexistent/program").executable, std::nullopt);
}

TEST(ProcessCodeCheck, AProcessOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to start a child as another user";
    }
    const auto requirement = Check::CodeRequirement::make(*Check::requirement(team), checkedExecutable());
    // The child runs the expected executable, so the user is the only thing that can cause the
    // refusal.
    Child other(checkedExecutable(), 65534);
    EXPECT_EQ(counted([&] { return Check::failure(other.pid(), requirement); }),
              "pid " + std::to_string(other.pid()) + " does not satisfy the requirement (other user)");
}

TEST(ProcessCodeCheck, OpenedExecutables) {
    const auto requirement = Check::CodeRequirement::make(*Check::requirement(team), checkedExecutable());
    // The check only borrows the descriptor; the test still closes it afterwards.
    const int own = ::open(checkedExecutable().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(own, 0);
    EXPECT_EQ(counted([&] { return Check::failure(Check::Executable{own}, requirement); }), std::nullopt);
    ::close(own);

    const std::string copy =
        (std::filesystem::temp_directory_path() / ("cleanup-link-open-" + std::to_string(::getpid()))).string();
    std::filesystem::copy_file(checkedExecutable(), copy, std::filesystem::copy_options::overwrite_existing);
    const int copied = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(copied, 0);
    EXPECT_EQ(counted([&] { return Check::failure(Check::Executable{copied}, requirement); }),
              "the executable does not satisfy the requirement (other executable)");
    ::close(copied);
    std::filesystem::remove(copy);
    EXPECT_EQ(Check::failure(Check::Executable{-1}, requirement), "no code for the executable (9)");
}

TEST(ProcessCodeCheck, SocketCreators) {
    const auto requirement = Check::CodeRequirement::make(*Check::requirement(team), checkedExecutable());
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends were made by this process, so the creator's process ID is its own.
    EXPECT_EQ(counted([&] { return Check::failure(Check::CreatorOf{pair[0]}, ::getpid(), requirement); }),
              std::nullopt);
    // The message names the actual creator first and the expected process second.
    EXPECT_EQ(counted([&] { return Check::failure(Check::CreatorOf{pair[0]}, 1, requirement); }),
              "the socket was created by pid " + std::to_string(::getpid()) + ", not by pid 1");

    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pair[0]);
        // The forked child inherits the socket, but the creator is still its parent, which getppid
        // names. The result travels back as the exit status, since a failed expectation in the
        // child would not reach the parent's test run.
        const bool passed = !Check::failure(Check::CreatorOf{pair[1]}, ::getppid(), requirement);
        ::_exit(passed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFEXITED is tested first because a child ended by a signal has no exit status to read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's check of its parent failed";
    ::close(pair[0]);
    ::close(pair[1]);

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int file = ::open(checkedExecutable().c_str(), O_RDONLY | O_CLOEXEC);
    // A pipe and a regular file are valid open descriptors but not sockets, so neither has a peer
    // to ask about.
    for (const int descriptor : {pipeEnds[0], file}) {
        EXPECT_EQ(counted([&] { return Check::failure(Check::CreatorOf{descriptor}, ::getpid(), requirement); }),
                  "the socket has no peer token");
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::close(file);
}

} // namespace
} // namespace CleanupLinkCore
