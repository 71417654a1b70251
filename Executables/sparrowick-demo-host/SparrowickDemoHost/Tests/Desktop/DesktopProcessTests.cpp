// The program itself in its window mode, as `scripts/run.sh desktop` starts it, on Qt's offscreen platform and on a
// headless Wayland compositor of the test's own.
#include "../ScriptedGateway/ScriptedGateway.hpp"

#include <RuvoHarness/Tools/ChildProcess.hpp>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// A scratch home for one run; the program's data lands there, not in the user's.
struct Scratch {
    Scratch() { fs::create_directories(root); }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    /// The test's environment without the gateway's variables, the home's and the display's, silent, with `session`
    /// ("NAME=value" entries, each in place of the test's own) naming the display.
    [[nodiscard]] std::vector<std::string> environment(const std::vector<std::string>& session = {
                                                           "QT_QPA_PLATFORM=offscreen"}) const {
        std::vector<std::string> entries;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text(*entry);
            const auto name = text.substr(0, text.find('='));
            const auto replaced =
                std::ranges::any_of(session, [&](const std::string& own) { return own.starts_with(name + "="); });
            if (!replaced && !name.starts_with("RUVO_GATEWAY_") && !name.starts_with("XDG_") && name != "HOME" &&
                name != "QT_QPA_PLATFORM" && name != "DISPLAY" && name != "WAYLAND_DISPLAY" &&
                name != "WAYLAND_SOCKET") {
                entries.push_back(text);
            }
        }
        for (const auto& entry : {"HOME=" + root.string(), "XDG_DATA_HOME=" + (root / "data").string(),
                                  "XDG_CONFIG_HOME=" + (root / "config").string(), "XDG_RUNTIME_DIR=" + root.string(),
                                  std::string("RUVO_SOUNDS=off")}) {
            entries.push_back(entry);
        }
        entries.insert(entries.end(), session.begin(), session.end());
        return entries;
    }

    fs::path root = fs::temp_directory_path() / ("sparrowick-desktop-run-" + std::to_string(::getpid()));
};

std::unique_ptr<RuvoHarness::ChildProcess> start(const fs::path& program, const Scratch& scratch,
                                                 const std::vector<std::string>& session = {
                                                     "QT_QPA_PLATFORM=offscreen"}) {
    auto child = RuvoHarness::ChildProcess::spawn({program, {"--desktop"}, scratch.environment(session), scratch.root});
    EXPECT_TRUE(child.has_value()) << (child ? "" : child.error().message());
    return child ? std::move(*child) : nullptr;
}

/// Reads standard error after `errors` until `until` appears in the whole or it ends; 120 s is only an upper bound,
/// for a loaded machine. Standard output is drained meanwhile, so the program never blocks on a pipe nobody reads.
std::string readErrors(const RuvoHarness::ChildProcess& child, const std::string& until = {}, std::string errors = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool errorsOpen = true;
    bool outputOpen = true;
    while (errorsOpen && std::chrono::steady_clock::now() < deadline &&
           (until.empty() || errors.find(until) == std::string::npos)) {
        pollfd descriptors[] = {{child.standardError(), POLLIN, 0}, {child.standardOutput(), POLLIN, 0}};
        if (::poll(descriptors, outputOpen ? 2 : 1, 100) <= 0) {
            continue;
        }
        char buffer[4096];
        if (descriptors[0].revents != 0) {
            const auto count = ::read(child.standardError(), buffer, sizeof buffer);
            errorsOpen = count != 0;
            if (count > 0) {
                errors.append(buffer, static_cast<std::size_t>(count));
            }
        }
        if (outputOpen && descriptors[1].revents != 0) {
            outputOpen = ::read(child.standardOutput(), buffer, sizeof buffer) != 0;
        }
    }
    return errors;
}

/// Qt's painter warnings in `errors`, one a line: a nested or broken paint, which corrupts Qt's heap in optimised
/// builds where the sanitizers cannot see into Qt. A run of the program must have none.
std::string painterWarnings(const std::string& errors) {
    std::string found;
    std::size_t start = 0;
    while (start < errors.size()) {
        const auto end = std::min(errors.find('\n', start), errors.size());
        const auto line = errors.substr(start, end - start);
        if (line.find("QPainter::") != std::string::npos) {
            found += line + "\n";
        }
        start = end + 1;
    }
    return found;
}

/// What each thread of a stuck program is doing: its stacks where a debugger is installed, else each thread's name
/// and the kernel function it sleeps in.
std::string describeThreads(pid_t pid) {
    if (::access("/usr/bin/gdb", X_OK) == 0) {
        const auto command = "/usr/bin/gdb -p " + std::to_string(pid) + " -batch -ex 'thread apply all bt' 2>&1";
        std::string stacks;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
                stacks.append(buffer, count);
            }
            ::pclose(pipe);
        }
        return stacks;
    }
    std::string threads;
    std::error_code ignored;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
        const auto read = [&](const char* name) {
            std::ifstream file(task.path() / name);
            std::string text;
            std::getline(file, text);
            return text;
        };
        threads += task.path().filename().string() + " " + read("comm") + " in " + read("wchan") + "\n";
    }
    return threads;
}

/// Waits at most 60 s for the program to end and gives its wait status; a program still running by then is
/// described, killed and reported, so a stuck ending fails here with its threads instead of stalling the run.
std::optional<int> waitForEnd(RuvoHarness::ChildProcess& child, std::string& report) {
    pollfd descriptor{child.exitDescriptor(), POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (child.isRunning() && std::chrono::steady_clock::now() < deadline) {
        (void)::poll(&descriptor, 1, 100);
    }
    if (child.isRunning()) {
        report = "the program did not end within 60 s; its threads:\n" + describeThreads(child.pid());
        child.signalGroup(SIGKILL);
        (void)child.wait();
        return std::nullopt;
    }
    return child.wait();
}

/// Expects `second`, a start on a chat folder another copy holds, to end with status 75 and only the line `line`. A
/// second window on the same chat is the fault: its errors are read only until one shows, not until it ends.
void expectTurnedAway(RuvoHarness::ChildProcess& second, const std::string& line) {
    const auto errors = readErrors(second, "sparrowick-demo-host: window shown\n");
    ASSERT_EQ(errors.find("window shown"), std::string::npos) << errors;
    std::string stuck;
    const auto status = waitForEnd(second, stuck);
    ASSERT_TRUE(status.has_value()) << errors << stuck;
    EXPECT_EQ(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, 75) << errors;
    EXPECT_EQ(errors, line);
}

/// A headless Wayland compositor serving the socket `name` in `runtime`, the scratch's XDG_RUNTIME_DIR, on one output
/// of `outputSize` (width and height; none: the compositor's own); `failure` says why it does not serve (not
/// installed, ended, or no socket within 60 s, a bound only for a loaded machine).
struct HeadlessCompositor {
    HeadlessCompositor(const fs::path& runtime, const std::string& name,
                       std::optional<std::pair<int, int>> outputSize = std::nullopt) {
        fs::path program;
        for (const auto& folder : {"/usr/local/bin", "/usr/bin", "/bin"}) {
            if (::access((fs::path(folder) / "weston").c_str(), X_OK) == 0) {
                program = fs::path(folder) / "weston";
                break;
            }
        }
        if (program.empty()) {
            failure = "weston is not installed";
            return;
        }
        // The compositor's own environment: none of the test's allocator or sanitizer settings.
        fs::permissions(runtime, fs::perms::owner_all);
        const auto log = runtime / "weston.log";
        std::vector<std::string> arguments{"--backend=headless-backend.so", "--socket=" + name, "--idle-time=0",
                                           "--log=" + log.string()};
        if (outputSize) {
            arguments.push_back("--width=" + std::to_string(outputSize->first));
            arguments.push_back("--height=" + std::to_string(outputSize->second));
        }
        auto started = RuvoHarness::ChildProcess::spawn(
            {program,
             arguments,
             {"XDG_RUNTIME_DIR=" + runtime.string(), "HOME=" + runtime.string(), "PATH=/usr/bin:/bin"},
             runtime});
        if (!started) {
            failure = "weston did not start: " + started.error().message();
            return;
        }
        process = std::move(*started);
        pollfd descriptor{process->exitDescriptor(), POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(runtime / name) && process->isRunning() && std::chrono::steady_clock::now() < deadline) {
            (void)::poll(&descriptor, 1, 20);
        }
        if (!fs::exists(runtime / name)) {
            std::ifstream file(log);
            failure = "weston serves no socket: " + std::string(std::istreambuf_iterator<char>(file), {});
        }
    }

    std::unique_ptr<RuvoHarness::ChildProcess> process;
    std::string failure;
};

/// Ends a program whose window is shown with SIGTERM and checks that it ends with status 0 on that signal; returns
/// what it wrote to standard error after `shown`.
std::string endBySIGTERM(RuvoHarness::ChildProcess& child, const std::string& shown) {
    ::kill(child.pid(), SIGTERM);
    const auto rest = readErrors(child);
    std::string stuck;
    const auto status = waitForEnd(child, stuck);
    EXPECT_TRUE(status.has_value()) << shown << rest << stuck;
    if (status) {
        EXPECT_TRUE(WIFEXITED(*status)) << shown << rest;
        EXPECT_EQ(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, 0) << shown << rest;
    }
    EXPECT_NE(rest.find("ending on TERM"), std::string::npos) << rest;
    return rest;
}

TEST(Desktop, TheProgramShowsItsWindowAndEndsWithStatus0OnSIGTERM) {
    const Scratch scratch;
    const auto child = start(DEMO_HOST_PROGRAM, scratch);
    ASSERT_NE(child, nullptr);
    const auto shown = readErrors(*child, "sparrowick-demo-host: window shown\n");
    ASSERT_NE(shown.find("sparrowick-demo-host: window shown\n"), std::string::npos) << shown;
    const auto rest = endBySIGTERM(*child, shown);
    EXPECT_EQ(painterWarnings(shown + rest), "");
}

/// The program's environment on the headless compositor's `socket`, with `more` after it.
std::vector<std::string> onWayland(const std::string& socket, std::vector<std::string> more = {}) {
    // Qt's Wayland platform and the graphics driver have no frame pointers: only full stacks show the frames that
    // scripts/lsan.supp names for their leaks at exit.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    more.insert(more.begin(), {"WAYLAND_DISPLAY=" + socket,
                               "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":fast_unwind_on_malloc=0"});
    return more;
}

TEST(Desktop, OnAWaylandCompositorWithoutXTheProgramShowsItsWindowQuietlyAndEndsWithStatus0OnSIGTERM) {
    const Scratch scratch;
    const std::string socket = "wayland-sparrowick";
    const HeadlessCompositor compositor(scratch.root, socket);
    if (!compositor.failure.empty()) {
        GTEST_SKIP() << "no headless Wayland compositor: " << compositor.failure;
    }
    const auto child = start(DEMO_HOST_PROGRAM, scratch, onWayland(socket));
    ASSERT_NE(child, nullptr);
    const auto shown = readErrors(*child, "sparrowick-demo-host: window shown\n");
    ASSERT_NE(shown.find("sparrowick-demo-host: window shown\n"), std::string::npos) << shown;
    const auto rest = endBySIGTERM(*child, shown);
    // Nothing from the toolkit's platform layer: no X tried, no Wayland warning.
    EXPECT_EQ((shown + rest).find("qt.qpa"), std::string::npos) << shown << rest;
    EXPECT_EQ(painterWarnings(shown + rest), "");
}

TEST(Desktop, OnAWaylandCompositorTheWindowAsksForNoLeastSizeThatATileSmallerThanTheClassicWindowWouldCut) {
    const Scratch scratch;
    const std::string socket = "wayland-sparrowick";
    const HeadlessCompositor compositor(scratch.root, socket);
    if (!compositor.failure.empty()) {
        GTEST_SKIP() << "no headless Wayland compositor: " << compositor.failure;
    }
    // The protocol's requests, as the client sends them, on standard error.
    const auto child = start(DEMO_HOST_PROGRAM, scratch, onWayland(socket, {"WAYLAND_DEBUG=client"}));
    ASSERT_NE(child, nullptr);
    const auto shown = readErrors(*child, "sparrowick-demo-host: window shown\n");
    ASSERT_NE(shown.find("sparrowick-demo-host: window shown\n"), std::string::npos) << shown.substr(0, 4000);
    // Until the window has answered the compositor's first configure, by when it has sent its least size.
    const auto sent = readErrors(*child, ".ack_configure(", shown);
    // The toolkit holds the window to the least size it sends: none past a tile beside another window (446 wide) or
    // below it (371 high), where the compositor's configured size must be the window's.
    const std::string request = ".set_min_size(";
    int asked = 0;
    for (auto at = sent.find(request); at != std::string::npos; at = sent.find(request, at + 1)) {
        int width = 0;
        int height = 0;
        ASSERT_EQ(std::sscanf(sent.c_str() + at + request.size(), "%d, %d", &width, &height), 2);
        EXPECT_LE(width, 446);
        EXPECT_LE(height, 371);
        ++asked;
    }
    EXPECT_GT(asked, 0) << "no least size sent at all: the check reads nothing";
    endBySIGTERM(*child, "");
}

TEST(Desktop, OnAWaylandCompositorAFinishedMarkdownReplyShowsItsHeadingWithoutAScrollBarDrawnAtTheScreensResolution) {
    const Scratch scratch;
    const std::string socket = "wayland-sparrowick";
    // Room for the bubble's whole width, so that the reply's lines break as they do on any other screen.
    const HeadlessCompositor compositor(scratch.root, socket, std::pair{1600, 1000});
    if (!compositor.failure.empty()) {
        GTEST_SKIP() << "no headless Wayland compositor: " << compositor.failure;
    }
    SparrowickDemoHost::Testing::ScriptedGateway gateway(
        {SparrowickDemoHost::Testing::ScriptedGateway::stream("markdown-reply")});
    const auto child =
        start(DRIVEN_HOST_PROGRAM, scratch,
              onWayland(socket, {"RUVO_GATEWAY_BASE_URL=" + gateway.baseURL(), "RUVO_GATEWAY_API_KEY=sk-demo-key",
                                 "RUVO_TEST_MESSAGE=What takes space on my disk?", "RUVO_TEST_REPORT_REPLY=1"}));
    ASSERT_NE(child, nullptr);
    const std::string end = " glyph runs off the view's resolution\n";
    const auto errors = readErrors(*child, end);
    const auto at = errors.find("desktop-driven-host: settled reply: ");
    ASSERT_NE(at, std::string::npos) << errors;
    int top = 0;
    int view = 0;
    int bars = 0;
    int off = 0;
    int runs = 0;
    ASSERT_EQ(std::sscanf(errors.c_str() + at,
                          "desktop-driven-host: settled reply: text at %d in a view of %d, %d scroll bars shown, %d of "
                          "%d glyph",
                          &top, &view, &bars, &off, &runs),
              5)
        << errors;
    // The text is shaped at the resolution of the view that draws it. Against the toolkit's application font, made
    // before the compositor told of an output, it came out 4 % larger than the rest of the window.
    EXPECT_GT(runs, 0) << errors;
    EXPECT_EQ(off, 0) << errors;
    // So the reply fits its bubble as it does on other platforms: it opens at its heading, and nothing in it scrolls.
    EXPECT_GE(top, 0) << errors;
    EXPECT_LT(top, view) << errors;
    EXPECT_EQ(bars, 0) << errors;
    endBySIGTERM(*child, errors);
}

/// What a program that refuses to start wrote to standard error; checks that it ended with status 2 by itself.
std::string refusedWithStatus2(RuvoHarness::ChildProcess& child) {
    const auto errors = readErrors(child);
    std::string stuck;
    const auto status = waitForEnd(child, stuck);
    EXPECT_TRUE(status.has_value()) << errors << stuck;
    if (status) {
        EXPECT_TRUE(WIFEXITED(*status)) << errors;
        EXPECT_EQ(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, 2) << errors;
    }
    return errors;
}

TEST(Desktop, ASessionWhoseDisplayCannotBeOpenedIsOneLineAndStatus2) {
    struct Case {
        std::vector<std::string> session;
        std::string says;
    };
    const Case cases[] = {
        {{"DISPLAY=:987"}, "DISPLAY=:987"},
        {{"WAYLAND_DISPLAY=sparrowick-no-compositor"}, "WAYLAND_DISPLAY=sparrowick-no-compositor"},
        {{"DISPLAY=:987", "WAYLAND_DISPLAY=sparrowick-no-compositor"}, "DISPLAY=:987"},
        {{}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.says);
        const Scratch scratch;
        const auto child = start(DEMO_HOST_PROGRAM, scratch, testCase.session);
        ASSERT_NE(child, nullptr);
        const auto errors = refusedWithStatus2(*child);
        EXPECT_TRUE(errors.starts_with("sparrowick-demo-host: ")) << errors;
        EXPECT_NE(errors.find(testCase.says), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

TEST(Desktop, WithoutThePlugInBesideItTheProgramNamesTheLibraryAndExitsWithStatus2) {
    struct Case {
        /// What stands beside the copied program as the plug-in; empty: nothing.
        std::string standIn;
        std::string says;
    };
    const Case cases[] = {
        {"", "cannot load the module plug-in"},
        {PLAIN_LIBRARY, "has no symbol RuvoModuleProvider"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.says);
        const Scratch scratch;
        const auto copy = scratch.root / "bin" / "sparrowick-demo-host";
        fs::create_directories(copy.parent_path());
        fs::copy_file(DEMO_HOST_PROGRAM, copy);
        if (!testCase.standIn.empty()) {
            fs::copy_file(testCase.standIn, copy.parent_path() / "libRuvoModule.so");
        }
        const auto child = start(copy, scratch);
        ASSERT_NE(child, nullptr);
        const auto errors = refusedWithStatus2(*child);
        EXPECT_NE(errors.find(testCase.says), std::string::npos) << errors;
        EXPECT_NE(errors.find((copy.parent_path() / "libRuvoModule.so").string()), std::string::npos) << errors;
        // One line, and no window.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

/// Each entry below `folder`, one a line: its path, type, size and modification time.
std::string listing(const fs::path& folder) {
    std::set<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) != 0) {
            ADD_FAILURE() << "cannot read " << entry.path();
            continue;
        }
        lines.insert(fs::relative(entry.path(), folder).string() + " mode " + std::to_string(status.st_mode) +
                     " size " + std::to_string(status.st_size) + " modified " + std::to_string(status.st_mtim.tv_sec) +
                     "." + std::to_string(status.st_mtim.tv_nsec));
    }
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

/// A first copy with its window shown; `shown` gets what it wrote to standard error until then.
std::unique_ptr<RuvoHarness::ChildProcess> startShown(const Scratch& scratch, std::string& shown) {
    auto child = start(DEMO_HOST_PROGRAM, scratch);
    if (child != nullptr) {
        shown = readErrors(*child, "sparrowick-demo-host: window shown\n");
        EXPECT_NE(shown.find("sparrowick-demo-host: window shown\n"), std::string::npos) << shown;
    }
    return child;
}

TEST(Desktop, AStartOnAChatFolderAnotherCopyUsesEndsWithOneLineAndStatus75AndChangesNothingInIt) {
    const Scratch scratch;
    std::string shown;
    const auto first = startShown(scratch, shown);
    ASSERT_NE(first, nullptr);
    // The first copy stands still meanwhile, so that whatever changes in the folder is the second one's doing.
    ASSERT_EQ(::kill(first->pid(), SIGSTOP), 0);
    siginfo_t stopped{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(first->pid()), &stopped, WSTOPPED), 0);
    const auto folder = scratch.root / "data" / "RuvoChat";
    const auto before = listing(folder);
    ASSERT_NE(before.find("ruvo-db.sqlite "), std::string::npos) << before;

    const auto second = start(DEMO_HOST_PROGRAM, scratch);
    ASSERT_NE(second, nullptr);
    const auto errors = readErrors(*second);
    std::string stuck;
    const auto status = waitForEnd(*second, stuck);
    EXPECT_EQ(listing(folder), before);
    ASSERT_EQ(::kill(first->pid(), SIGCONT), 0);
    ASSERT_TRUE(status.has_value()) << errors << stuck;
    EXPECT_TRUE(WIFEXITED(*status)) << errors;
    EXPECT_EQ(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, 75) << errors;
    EXPECT_EQ(errors, "sparrowick-demo-host: another copy of the program (pid " + std::to_string(first->pid()) +
                          ") uses the chat folder " + folder.string() + "; this one ends\n");

    // The first copy goes on as ever.
    endBySIGTERM(*first, shown);
}

TEST(Desktop, AStartOnAChatFolderACopyOnAnotherMachineHoldsEndsWithStatus75NamingThatHostAndTheLockFile) {
    const Scratch scratch;
    const auto folder = scratch.root / "data" / "RuvoChat";
    const auto lockFile = folder / "in-use.lock";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    // As a copy on another machine of a network home writes it: its pid, its boot and its host.
    const std::string lock = "4242 5b7c3a1e-0000-4000-8000-000000000001 far-machine\n";
    std::ofstream(lockFile) << lock;
    fs::permissions(lockFile, fs::perms::owner_read | fs::perms::owner_write);
    const auto before = listing(folder);

    const auto second = start(DEMO_HOST_PROGRAM, scratch);
    ASSERT_NE(second, nullptr);
    expectTurnedAway(*second, "sparrowick-demo-host: another copy of the program (pid 4242 on far-machine) uses the "
                              "chat folder " +
                                  folder.string() + "; this one ends; the lock file " + lockFile.string() +
                                  " names it: where it no longer runs, a start on far-machine or removing that file "
                                  "lets the folder go\n");
    EXPECT_EQ(listing(folder), before);
}

/// The uid the program runs as where the test runs as root, whom file modes do not bind (CI runs as root).
constexpr uid_t unprivileged = 65534;

/// The program as a user whom file modes bind: as root, through setpriv as `unprivileged`, which owns the scratch home
/// from the first such start on (what the test changes in it after stays as it set it).
std::unique_ptr<RuvoHarness::ChildProcess> startAsAUserModesBind(const Scratch& scratch) {
    if (::geteuid() != 0) {
        return start(DEMO_HOST_PROGRAM, scratch);
    }
    struct stat home {};
    if (::stat(scratch.root.c_str(), &home) != 0 || home.st_uid != unprivileged) {
        for (const auto& entry : fs::recursive_directory_iterator(scratch.root)) {
            EXPECT_EQ(::lchown(entry.path().c_str(), unprivileged, unprivileged), 0) << entry.path();
        }
        EXPECT_EQ(::lchown(scratch.root.c_str(), unprivileged, unprivileged), 0);
    }
    const auto id = std::to_string(unprivileged);
    auto child = RuvoHarness::ChildProcess::spawn(
        {"/usr/bin/setpriv",
         {"--reuid=" + id, "--regid=" + id, "--clear-groups", "--", DEMO_HOST_PROGRAM, "--desktop"},
         scratch.environment(),
         scratch.root});
    EXPECT_TRUE(child.has_value()) << (child ? "" : child.error().message());
    return child ? std::move(*child) : nullptr;
}

TEST(Desktop, AStartOnAChatFolderItsUserMayNotWriteInThatAnotherCopyTookEndsWithStatus75) {
    struct Case {
        const char* name;
        /// Sets the chat folder, which holds a chat from an earlier run, as the next start finds it.
        std::function<void(const fs::path& folder)> setUp;
        /// No lock file can be made in it: the first start says it holds the folder on this machine alone.
        bool heldHereAlone;
    };
    const Case cases[] = {
        // Set back to 0700, so that the lock file can be made.
        {"the user's at 000", [](const fs::path& folder) { fs::permissions(folder, fs::perms::none); }, false},
        // Held by the kernel's lock on the folder alone.
        {"root's at 0755",
         [](const fs::path& folder) {
             ASSERT_EQ(::lchown(folder.c_str(), 0, 0), 0);
             ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
         },
         true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (::geteuid() != 0 && each.heldHereAlone) {
            // A folder of root's is made only as root (as CI runs).
            continue;
        }
        const Scratch scratch;
        const auto folder = scratch.root / "data" / "RuvoChat";
        // A chat from an earlier run.
        {
            const auto earlier = startAsAUserModesBind(scratch);
            ASSERT_NE(earlier, nullptr);
            const auto shown = readErrors(*earlier, "sparrowick-demo-host: window shown\n");
            ASSERT_NE(shown.find("sparrowick-demo-host: window shown\n"), std::string::npos) << shown;
            endBySIGTERM(*earlier, shown);
        }
        ASSERT_TRUE(fs::exists(folder / "ruvo-db.sqlite"));
        each.setUp(folder);

        const auto first = startAsAUserModesBind(scratch);
        ASSERT_NE(first, nullptr);
        const auto shown = readErrors(*first, "sparrowick-demo-host: window shown\n");
        ASSERT_NE(shown.find("sparrowick-demo-host: window shown\n"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("cannot hold the chat folder"), std::string::npos) << shown;
        const auto heldHereAlone = "sparrowick-demo-host: the chat folder " + folder.string() +
                                   " is held for this copy on this machine alone: cannot make " +
                                   (folder / "in-use.lock").string() +
                                   ": Permission denied; a copy on another machine could open it too\n";
        EXPECT_EQ(shown.find(heldHereAlone) != std::string::npos, each.heldHereAlone) << shown;
        const auto second = startAsAUserModesBind(scratch);
        ASSERT_NE(second, nullptr);
        expectTurnedAway(*second, "sparrowick-demo-host: another copy of the program (pid " +
                                      std::to_string(first->pid()) + ") uses the chat folder " + folder.string() +
                                      "; this one ends\n");
        endBySIGTERM(*first, shown);
    }
}

TEST(Desktop, AStartAfterTheCopyOnItsChatFolderWasKilledStarts) {
    const Scratch scratch;
    {
        std::string shown;
        const auto killed = startShown(scratch, shown);
        ASSERT_NE(killed, nullptr);
        killed->signalGroup(SIGKILL);
        std::string stuck;
        const auto status = waitForEnd(*killed, stuck);
        ASSERT_TRUE(status.has_value()) << stuck;
        ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << shown;
    }
    std::string shown;
    const auto next = startShown(scratch, shown);
    ASSERT_NE(next, nullptr);
    endBySIGTERM(*next, shown);
}

TEST(Desktop, AModelAddressTheChatCannotUseIsOneLineAtStartSayingWhy) {
    struct Case {
        /// The variable's entry; empty: not set.
        std::string entry;
        /// What the line says after the variable's name; empty: no line.
        std::string says;
    };
    const Case cases[] = {
        {"", "is not set"},
        {"RUVO_GATEWAY_BASE_URL=models at work", "is not an absolute URL with a host"},
        {"RUVO_GATEWAY_BASE_URL=http://192.0.2.7/ai", "is refused: http would carry the access token in the clear"},
        {"RUVO_GATEWAY_BASE_URL=http://127.0.0.1:9/ai", ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.entry);
        const Scratch scratch;
        std::vector<std::string> session{"QT_QPA_PLATFORM=offscreen"};
        if (!testCase.entry.empty()) {
            session.push_back(testCase.entry);
        }
        const auto child = start(DEMO_HOST_PROGRAM, scratch, session);
        ASSERT_NE(child, nullptr);
        const auto shown = readErrors(*child, "sparrowick-demo-host: window shown\n");
        ASSERT_NE(shown.find("sparrowick-demo-host: window shown\n"), std::string::npos) << shown;
        const auto errors = shown + endBySIGTERM(*child, shown);
        std::vector<std::string> lines;
        for (std::size_t at = errors.find("RUVO_GATEWAY_BASE_URL"); at != std::string::npos;
             at = errors.find("RUVO_GATEWAY_BASE_URL", at + 1)) {
            const auto begin = errors.rfind('\n', at);
            lines.push_back(errors.substr(begin == std::string::npos ? 0 : begin + 1,
                                          errors.find('\n', at) - (begin == std::string::npos ? 0 : begin + 1)));
        }
        if (testCase.says.empty()) {
            EXPECT_TRUE(lines.empty()) << errors;
            continue;
        }
        ASSERT_EQ(lines.size(), 1U) << errors;
        EXPECT_NE(lines[0].find("The chat has no model client: RUVO_GATEWAY_BASE_URL " + testCase.says),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find("every reply fails"), std::string::npos) << lines[0];
    }
}

TEST(Desktop, EachLineOfTheModulesLogIsWrittenOnce) {
    const Scratch scratch;
    const auto child = start(DEMO_HOST_PROGRAM, scratch);
    ASSERT_NE(child, nullptr);
    // The module makes its chat on a task of its own, which may end after the window shows.
    const std::string line = "Created chat: ";
    std::string errors = readErrors(*child, line, readErrors(*child, "sparrowick-demo-host: window shown\n"));
    ::kill(child->pid(), SIGTERM);
    errors += readErrors(*child);
    std::string stuck;
    ASSERT_TRUE(waitForEnd(*child, stuck).has_value()) << errors << stuck;
    std::size_t count = 0;
    for (auto at = errors.find(line); at != std::string::npos; at = errors.find(line, at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 1U) << errors;
    EXPECT_EQ(painterWarnings(errors), "");
}

} // namespace
