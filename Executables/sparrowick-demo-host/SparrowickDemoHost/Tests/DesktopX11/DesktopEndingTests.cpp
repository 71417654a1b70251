// The desktop program ended each way a user or the system ends it while a reply streams, on a virtual X server of
// its own (scripts/with-xvfb.sh): SIGTERM, SIGINT, the window manager's close (WM_DELETE_WINDOW) and the window
// destroyed by another client. A stand-in user inside the program (DrivenHost.cpp) sends the message.
#include <Platform/Foundation/UserFolders.hpp>
#include <Platform/HTTP/Tests/LoopbackServer.hpp>
#include <RuvoDomain/Chat/AnyChatMessage.hpp>
#include <RuvoHarness/Tools/ChildProcess.hpp>
#include <RuvoPersistence/AppStorageFactory.hpp>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

/// Only an upper bound, for a loaded machine: every wait ends on its condition.
constexpr auto bound = std::chrono::seconds(120);

/// The model's answers, one a request: a short finished reply, or one that streams until the program goes.
enum class Reply { finished, endlessText, endlessArguments };

/// A Messages endpoint on 127.0.0.1 that streams its events about 4 ms apart.
class StreamingGateway {
public:
    StreamingGateway() {
        loopback_.server().Post(".*", [this](const httplib::Request&, httplib::Response& response) {
            Reply reply = Reply::finished;
            std::size_t generation = 0;
            {
                std::lock_guard lock(mutex_);
                generation = generation_;
                if (!replies_.empty()) {
                    reply = replies_.front();
                    replies_.pop_front();
                }
            }
            response.set_chunked_content_provider("text/event-stream",
                                                  [this, reply, generation](std::size_t, httplib::DataSink& sink) {
                                                      stream(reply, generation, sink);
                                                      return false;
                                                  });
        });
        loopback_.start();
    }
    ~StreamingGateway() { stopping_ = true; }
    StreamingGateway(const StreamingGateway&) = delete;
    StreamingGateway& operator=(const StreamingGateway&) = delete;

    [[nodiscard]] std::string baseURL() const { return loopback_.url("/ai"); }
    /// Queues the answer to the next request; the pieces counted from here on are those of the streams that start
    /// after this call.
    void answerNext(Reply reply) {
        std::lock_guard lock(mutex_);
        replies_.push_back(reply);
        ++generation_;
        pieces_ = 0;
    }
    /// Waits until the endless streams started since the last `answerNext` have sent `count` pieces.
    [[nodiscard]] bool waitForPieces(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] { return pieces_ >= count; });
    }

private:
    void stream(Reply reply, std::size_t generation, httplib::DataSink& sink) {
        const auto send = [&](const std::string& name, const std::string& data) {
            const std::string event = "event: " + name + "\ndata: " + data + "\n\n";
            std::this_thread::sleep_for(std::chrono::milliseconds(4)); // the pace of a fast model
            return !stopping_ && sink.write(event.data(), event.size());
        };
        const auto piece = [&] {
            {
                std::lock_guard lock(mutex_);
                pieces_ += generation == generation_ ? 1 : 0;
            }
            changed_.notify_all();
        };
        const std::string textDelta =
            R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"Earlier words. "}})";
        bool open = send("message_start", R"({"type":"message_start","message":{"id":"msg_end","type":"message",)"
                                          R"("role":"assistant","content":[],"model":"claude-sonnet-4-5",)"
                                          R"("stop_reason":null,"stop_sequence":null,"usage":{"input_tokens":9,)"
                                          R"("output_tokens":1}}})") &&
                    send("content_block_start",
                         R"({"type":"content_block_start","index":0,"content_block":{"type":"text","text":""}})");
        if (reply == Reply::endlessText) {
            while (open && send("content_block_delta", textDelta)) {
                piece();
            }
            return;
        }
        for (int i = 0; open && i < 5; ++i) {
            open = send("content_block_delta", textDelta);
        }
        open = open && send("content_block_stop", R"({"type":"content_block_stop","index":0})");
        if (reply == Reply::endlessArguments) {
            open = open && send("content_block_start",
                                R"({"type":"content_block_start","index":1,"content_block":{"type":"tool_use",)"
                                R"("id":"toolu_end","name":"mcp_sparrowick_scan_cleanup","input":{}}})");
            open = open &&
                   send("content_block_delta", R"({"type":"content_block_delta","index":1,"delta":)"
                                               R"({"type":"input_json_delta","partial_json":"{\"categories\": ["}})");
            while (open && send("content_block_delta", R"({"type":"content_block_delta","index":1,"delta":)"
                                                       R"({"type":"input_json_delta","partial_json":" "}})")) {
                piece();
            }
            return;
        }
        open = open &&
               send("message_delta", R"({"type":"message_delta","delta":{"stop_reason":"end_turn",)"
                                     R"("stop_sequence":null},"usage":{"output_tokens":5}})") &&
               send("message_stop", R"({"type":"message_stop"})");
        if (open) {
            sink.done();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Reply> replies_;  // guarded by mutex_
    std::size_t pieces_ = 0;     // guarded by mutex_
    std::size_t generation_ = 0; // guarded by mutex_
    std::atomic<bool> stopping_ = false;
    Platform::HTTP::Testing::LoopbackServer loopback_;
};

/// A home for the runs of one test; the program's data lands there.
struct Scratch {
    Scratch() { fs::create_directories(root); }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    [[nodiscard]] std::optional<std::string> variable(std::string_view name) const {
        if (name == "HOME") {
            return root.string();
        }
        if (name == "XDG_DATA_HOME") {
            return (root / "data").string();
        }
        return std::nullopt;
    }

    /// The test's environment (its DISPLAY kept) with the program's home, gateway and message.
    [[nodiscard]] std::vector<std::string> environment(const std::string& baseURL, const std::string& message) const {
        std::vector<std::string> entries;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text(*entry);
            const auto name = text.substr(0, text.find('='));
            if (!name.starts_with("RUVO_GATEWAY_") && !name.starts_with("XDG_") && name != "HOME" &&
                name != "QT_QPA_PLATFORM" && name != "DBUS_SESSION_BUS_ADDRESS") {
                entries.push_back(text);
            }
        }
        for (const auto& entry : {"HOME=" + root.string(), "XDG_DATA_HOME=" + (root / "data").string(),
                                  "XDG_CONFIG_HOME=" + (root / "config").string(), "XDG_RUNTIME_DIR=" + root.string(),
                                  "RUVO_GATEWAY_BASE_URL=" + baseURL, std::string("RUVO_GATEWAY_API_KEY=sk-end"),
                                  std::string("RUVO_SOUNDS=off"), "RUVO_TEST_MESSAGE=" + message,
                                  // A bus address that fails at once: without one the toolkit's bus library starts a
                                  // session bus from one of its threads, and that forked child deadlocks in the
                                  // heap-check allocator before it can exec.
                                  "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (root / "no-session-bus").string()}) {
            entries.push_back(entry);
        }
        return entries;
    }

    fs::path root = fs::temp_directory_path() / ("sparrowick-desktop-end-" + std::to_string(::getpid()));
};

/// The program's standard error, read for its whole life (standard output drained), so it never blocks on a pipe.
class Errors {
public:
    explicit Errors(const RuvoHarness::ChildProcess& child)
        : reader_([this, error = child.standardError(), output = child.standardOutput()] {
              bool outputOpen = true;
              for (;;) {
                  pollfd descriptors[] = {{error, POLLIN, 0}, {output, POLLIN, 0}};
                  if (::poll(descriptors, outputOpen ? 2 : 1, -1) <= 0) {
                      continue;
                  }
                  char buffer[8192];
                  if (descriptors[0].revents != 0) {
                      const auto count = ::read(error, buffer, sizeof buffer);
                      if (count <= 0) {
                          return;
                      }
                      std::lock_guard lock(mutex_);
                      text_.append(buffer, static_cast<std::size_t>(count));
                  }
                  if (outputOpen && descriptors[1].revents != 0) {
                      outputOpen = ::read(output, buffer, sizeof buffer) > 0;
                  }
              }
          }) {}
    ~Errors() {
        if (reader_.joinable()) {
            reader_.join();
        }
    }
    Errors(const Errors&) = delete;
    Errors& operator=(const Errors&) = delete;

    /// The whole text once the program has closed its end.
    [[nodiscard]] std::string all() {
        if (reader_.joinable()) {
            reader_.join();
        }
        std::lock_guard lock(mutex_);
        return text_;
    }

private:
    std::mutex mutex_;
    std::string text_; // guarded by mutex_
    std::thread reader_;
};

/// The program's window on the test's X server, found by its title; 0 when it does not show within the bound.
Window programWindow(Display* display) {
    const auto deadline = Steady::now() + bound;
    while (Steady::now() < deadline) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
            for (unsigned i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
                    found = std::string(name).starts_with("Sparrowick assistant") ? children[i] : 0;
                    XFree(name);
                }
            }
            XFree(children);
        }
        if (found != 0) {
            return found;
        }
        std::this_thread::yield();
    }
    return 0;
}

/// How the program is ended.
enum class Ending { terminate, interrupt, close, destroy };

const char* describe(Ending ending) {
    switch (ending) {
    case Ending::terminate:
        return "SIGTERM";
    case Ending::interrupt:
        return "SIGINT";
    case Ending::close:
        return "WM_DELETE_WINDOW";
    case Ending::destroy:
        return "the window destroyed";
    }
    return "";
}

void end(const RuvoHarness::ChildProcess& child, Ending ending) {
    if (ending == Ending::terminate || ending == Ending::interrupt) {
        ::kill(child.pid(), ending == Ending::terminate ? SIGTERM : SIGINT);
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window window = programWindow(display);
    ASSERT_NE(window, 0U);
    if (ending == Ending::destroy) {
        XDestroyWindow(display, window);
    } else {
        // As a window manager's close box sends it.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    }
    XSync(display, False);
    XCloseDisplay(display);
}

/// The program's wait status; none, with its stacks killed, when it is still running after the bound.
std::optional<int> waitForEnd(RuvoHarness::ChildProcess& child) {
    pollfd descriptor{child.exitDescriptor(), POLLIN, 0};
    const auto deadline = Steady::now() + bound;
    while (child.isRunning() && Steady::now() < deadline) {
        (void)::poll(&descriptor, 1, 100);
    }
    if (child.isRunning()) {
        child.signalGroup(SIGKILL);
        (void)child.wait();
        return std::nullopt;
    }
    return child.wait();
}

/// The lines of `errors` that a sanitizer or the C++ runtime writes about a fault.
std::string faults(const std::string& errors) {
    std::string found;
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "pure virtual",
                             "terminate called", "work still running"}) {
        if (errors.find(mark) != std::string::npos) {
            found += std::string(mark) + "\n";
        }
    }
    return found;
}

/// The texts of the users' messages and the assistant's replies the chat database holds, read through the chat
/// storage as the program opens it.
std::vector<std::string> storedTexts(const Scratch& scratch) {
    const Platform::Foundation::UserFolders folders(
        [&scratch](std::string_view name) { return scratch.variable(name); });
    const auto storage = RuvoPersistence::AppStorageFactory(folders).makeDefault("RuvoChat");
    std::vector<std::string> texts;
    for (const auto& chat : storage->loadAllChats()) {
        for (const auto& message : storage->loadMessages(chat.identifier())) {
            if (const auto* user = std::get_if<RuvoDomain::ChatMessage<RuvoDomain::UserQuery>>(&message.value())) {
                texts.push_back(user->content().text);
            } else if (const auto* reply = message.assistantMessage()) {
                texts.push_back(reply->content().text);
            }
        }
    }
    return texts;
}

/// Whether one of `texts` holds `part`.
bool holds(const std::vector<std::string>& texts, const std::string& part) {
    return std::ranges::any_of(texts, [&](const std::string& text) { return text.find(part) != std::string::npos; });
}

constexpr const char* earlierReply = "Earlier words. Earlier words. Earlier words. Earlier words. Earlier words.";

/// Starts the program over `scratch`, sends `message` and answers it with `reply`.
std::unique_ptr<RuvoHarness::ChildProcess> start(const Scratch& scratch, StreamingGateway& gateway,
                                                 const std::string& message, Reply reply) {
    gateway.answerNext(reply);
    auto child = RuvoHarness::ChildProcess::spawn(
        {DRIVEN_HOST_PROGRAM, {"--desktop"}, scratch.environment(gateway.baseURL(), message), scratch.root});
    EXPECT_TRUE(child.has_value()) << (child ? "" : child.error().message());
    return child ? std::move(*child) : nullptr;
}

/// A finished turn first, then runs that each end the program one way while `reply` streams: every run ends with
/// status 0 and no fault, and the database then opens with the finished turn and each run's message.
void endWhileStreaming(Reply reply) {
    const Scratch scratch;
    StreamingGateway gateway;
    {
        const auto child = start(scratch, gateway, "the earlier turn", Reply::finished);
        ASSERT_NE(child, nullptr);
        Errors errors(*child);
        const auto deadline = Steady::now() + bound;
        while (!holds(storedTexts(scratch), earlierReply) && Steady::now() < deadline) {
            std::this_thread::yield();
        }
        ::kill(child->pid(), SIGTERM);
        const auto status = waitForEnd(*child);
        const auto text = errors.all();
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << text;
        ASSERT_EQ(faults(text), "") << text;
    }
    constexpr int runsEach = 3;
    std::vector<std::string> sent;
    for (const Ending ending : {Ending::terminate, Ending::interrupt, Ending::close, Ending::destroy}) {
        for (int run = 0; run < runsEach; ++run) {
            SCOPED_TRACE(std::string(describe(ending)) + ", run " + std::to_string(run + 1));
            sent.push_back(std::string("message ") + describe(ending) + " " + std::to_string(run));
            const auto child = start(scratch, gateway, sent.back(), reply);
            ASSERT_NE(child, nullptr);
            Errors errors(*child);
            // Mid-stream: a few pieces are through and more keep coming.
            if (!gateway.waitForPieces(3)) {
                const bool running = child->isRunning();
                child->signalGroup(SIGKILL);
                FAIL() << "no stream within the bound; the program " << (running ? "still ran" : "had ended") << "\n"
                       << errors.all();
            }
            end(*child, ending);
            const auto status = waitForEnd(*child);
            const auto text = errors.all();
            ASSERT_TRUE(status.has_value()) << "still running after the bound\n" << text;
            ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status << "\n" << text;
            EXPECT_EQ(WEXITSTATUS(*status), 0) << text;
            EXPECT_EQ(faults(text), "") << text;
        }
    }
    const auto texts = storedTexts(scratch);
    EXPECT_TRUE(holds(texts, "the earlier turn"));
    EXPECT_TRUE(holds(texts, earlierReply));
    for (const auto& message : sent) {
        EXPECT_TRUE(holds(texts, message)) << message;
    }
}

TEST(DesktopEnding, EachWayOfEndingTheProgramDuringAFastReplyEndsItCleanly) {
    endWhileStreaming(Reply::endlessText);
}

TEST(DesktopEnding, EachWayOfEndingTheProgramWhileToolArgumentsStreamEndsItCleanly) {
    endWhileStreaming(Reply::endlessArguments);
}

} // namespace
