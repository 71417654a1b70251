#include <Platform/SkillServer/RSkillServer.hpp>

#include <Platform/MCP/MCPError.hpp>
#include <Platform/MCP/StdioTransport.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/ProgramEnd.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

namespace Platform::SkillServer {

using Foundation::JSONObject;
using Foundation::JSONValue;

namespace {

void writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

/// Progress for a call that carries a progress token; a write to a closed connection is dropped. The values of one
/// token must rise strictly, across all of its steps: a report that would not rise is dropped, or, when it carries
/// a message, sent a small step above the last value (without a total once it passes the total).
class TokenProgressReporter final : public RSkillProgressReporter {
public:
    TokenProgressReporter(MCP::RequestContext context, JSONValue token)
        : channel_(std::make_shared<Channel>(std::move(context), std::move(token))) {}

    std::shared_ptr<Step> begin(const std::string& /*title*/, bool throttled) override {
        return std::make_shared<TokenStep>(channel_, throttled);
    }

private:
    /// The token's notifications, with the last value sent.
    class Channel {
    public:
        static constexpr double total = 1.0;
        static constexpr double nudge = 0.001;

        Channel(MCP::RequestContext context, JSONValue token)
            : context_(std::move(context)), token_(std::move(token)) {}

        /// Sends `value` (with the total when `withTotal`) when it rises; a message goes out in any case.
        void send(double value, bool withTotal, std::optional<std::string> message) {
            // The lock is held across the write so that values leave in the order they were chosen.
            std::lock_guard lock(mutex_);
            if (last_ && value <= *last_) {
                if (!message) {
                    return;
                }
                // Kept to three decimals, so that agent hosts show what a person would write.
                value = std::round((*last_ + nudge) * 1000) / 1000;
            }
            last_ = value;
            const std::optional<double> shownTotal =
                withTotal && value <= total ? std::optional<double>(total) : std::nullopt;
            try {
                context_.sendNotification("notifications/progress",
                                          MCP::ProgressNotification{token_, value, shownTotal, std::move(message)}
                                              .json());
            } catch (...) {
                // The agent host is gone or the text cannot be written; progress is not worth failing a call.
            }
        }

    private:
        const MCP::RequestContext context_;
        const JSONValue token_;
        std::mutex mutex_;
        std::optional<double> last_; // guarded by mutex_
    };

    class TokenStep final : public Step {
    public:
        TokenStep(std::shared_ptr<Channel> channel, bool throttled)
            : channel_(std::move(channel)), throttled_(throttled) {}

        void update(double fraction) override {
            fraction = std::clamp(fraction, 0.0, 1.0);
            {
                std::lock_guard lock(mutex_);
                // Throttled steps send whole percents only, and always the end.
                if (throttled_ && sent_ && fraction < 1.0 && fraction - last_ < 0.01) {
                    return;
                }
                last_ = fraction;
                sent_ = true;
            }
            channel_->send(fraction, true, std::nullopt);
        }

        void activity(const std::string& text) override {
            double fraction = 0;
            {
                std::lock_guard lock(mutex_);
                fraction = last_;
            }
            channel_->send(fraction, false, text);
        }

    private:
        const std::shared_ptr<Channel> channel_;
        const bool throttled_;
        std::mutex mutex_;
        double last_ = 0;   // guarded by mutex_
        bool sent_ = false; // guarded by mutex_
    };

    const std::shared_ptr<Channel> channel_;
};

bool declaresElicitation(const MCP::RequestContext& context) {
    const auto capabilities = context.clientCapabilities();
    const JSONObject* object = capabilities ? capabilities->objectValue() : nullptr;
    return object && object->contains("elicitation");
}

std::optional<ConfirmationAnswer> elicit(const MCP::RequestContext& context, const ConfirmationPrompt& prompt) {
    std::string message = prompt.title ? *prompt.title + "\n\n" + prompt.message : prompt.message;
    try {
        const JSONValue answer = context.sendRequest(
            "elicitation/create",
            JSONObject{{"message", std::move(message)},
                       {"requestedSchema", JSONObject{{"type", "object"}, {"properties", JSONObject{}}}}});
        const JSONObject* object = answer.objectValue();
        const JSONValue* action = object ? object->find("action") : nullptr;
        const auto* text = action ? action->stringValue() : nullptr;
        if (!text) {
            return std::nullopt;
        }
        if (*text == "accept") {
            return ConfirmationAnswer::allowed;
        }
        if (*text == "decline") {
            return ConfirmationAnswer::declined;
        }
        if (*text == "cancel") {
            return ConfirmationAnswer::cancelled;
        }
    } catch (...) {
        // An error answer, a closed connection or a cancelled call: nobody answered.
    }
    return std::nullopt;
}

MCP::Tool listed(const RSkillManifest::Manifest::ToolDeclaration& declaration) {
    MCP::Tool tool;
    tool.name = declaration.name;
    tool.title = declaration.title;
    tool.description = declaration.description;
    tool.inputSchema = declaration.inputSchema;
    tool.outputSchema = declaration.outputSchema;
    if (declaration.annotations) {
        const auto& hints = *declaration.annotations;
        tool.annotations = MCP::ToolAnnotations{hints.title, hints.readOnlyHint, hints.destructiveHint,
                                                hints.idempotentHint, hints.openWorldHint};
    }
    return tool;
}

} // namespace

RSkillServer::Configuration RSkillServer::Configuration::bundled(const Foundation::Bundle& bundle,
                                                                 std::optional<TrustedHostPolicy> trust,
                                                                 ErrorOutcome errorOutcome) {
    const auto path = bundle.path("manifest", "json");
    if (!path) {
        throw ConfigurationError("The skill bundle " + bundle.resourcePath().string() + " has no manifest.json.");
    }
    std::ifstream file(*path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        throw ConfigurationError("The skill manifest " + path->string() + " cannot be read.");
    }
    try {
        return Configuration{RSkillManifest::Manifest::read(Foundation::JSONReader::read(text.str())), trust,
                             std::move(errorOutcome)};
    } catch (...) {
        throw ConfigurationError("The skill manifest " + path->string() +
                                 " is not a manifest: " + Core::describe(std::current_exception()));
    }
}

bool RSkillServer::isValidationRun(const char* value) noexcept {
    return value && std::strcmp(value, "1") == 0;
}

MCP::CallToolResult RSkillServer::call(const Configuration& configuration, const RSkillToolHandling& handler,
                                       const MCP::CallToolRequest& request, const MCP::RequestContext& context) {
    const auto& tools = configuration.manifest.tools;
    const bool known =
        std::ranges::any_of(tools, [&](const auto& declaration) { return declaration.name == request.name; });
    ToolCallOutcome outcome;
    if (!known) {
        outcome = configuration.errorOutcome("invalid_input", "Unknown tool " + request.name + ".");
    } else {
        const std::string arguments =
            request.arguments ? Foundation::JSONWriter::write(JSONValue(*request.arguments), {.escapesSlashes = false})
                              : std::string("{}");
        ToolCallContext callContext;
        if (request.progressToken) {
            callContext.progress = std::make_shared<TokenProgressReporter>(context, *request.progressToken);
        }
        if (declaresElicitation(context)) {
            callContext.prompt = [context](const ConfirmationPrompt& prompt) { return elicit(context, prompt); };
        }
        outcome = handler.handle(request.name, arguments, callContext);
    }
    MCP::CallToolResult result;
    result.content.push_back({outcome.text});
    result.isError = outcome.isError;
    // Clients check structured content against the output schema even on errors, and a failure document never
    // fits it; the text of a failure carries its code and next step instead.
    if (!outcome.isError) {
        // Bytes that are no JSON travel as the text alone.
        result.structuredContent = std::move(outcome.structuredContent).value();
    }
    return result;
}

std::unique_ptr<MCP::Server> RSkillServer::serve(const Configuration& configuration,
                                                 std::shared_ptr<const RSkillToolHandling> handler,
                                                 std::shared_ptr<MCP::Transport> transport) {
    const auto& manifest = configuration.manifest;
    auto server = std::make_unique<MCP::Server>(
        MCP::Implementation{manifest.identifier, manifest.version.description(), manifest.displayName}, std::nullopt,
        MCP::ServerCapabilities{MCP::ServerCapabilities::Tools{}});
    MCP::ListToolsResult listing;
    for (const auto& declaration : manifest.tools) {
        listing.tools.push_back(listed(declaration));
    }
    server->setListToolsHandler([listing = std::move(listing)](const MCP::ListToolsRequest&) { return listing; });
    server->setCallToolHandler([configuration, handler = std::move(handler)](const MCP::CallToolRequest& request,
                                                                             const MCP::RequestContext& context) {
        return call(configuration, *handler, request, context);
    });
    server->start(std::move(transport));
    return server;
}

/// How a run stands; every flag but the two of the checks only ever goes from false to true.
struct RSkillServer::Run::State {
    std::mutex mutex;
    std::condition_variable_any changed;
    bool inputEnded = false;   // guarded by mutex: the agent host's input is over
    bool outputClosed = false; // guarded by mutex: a write to the agent host failed
    bool answered = false;     // guarded by mutex: the server's loop ended, every call read answered
    bool terminated = false;   // guarded by mutex
    bool checked = false;      // guarded by mutex: the work has answered the last check
    bool checkDue = false;     // guarded by mutex: a grace period passed while calls ran
    bool muted = false;        // guarded by mutex: nothing more goes to the agent host
    bool ended = false;        // guarded by mutex
    int running = 0;           // guarded by mutex: calls in the handler

    void note(bool State::*flag) {
        {
            const std::lock_guard lock(mutex);
            this->*flag = true;
        }
        changed.notify_all();
    }
};

namespace {

/// The agent host's transport as the run's server sees it: the end of its input and a failed write are noted, and
/// nothing is written once the run has ended.
class WatchedTransport final : public MCP::Transport {
public:
    using State = RSkillServer::Run::State;

    WatchedTransport(std::shared_ptr<MCP::Transport> inner, std::shared_ptr<State> state)
        : inner_(std::move(inner)),
          stream_(Concurrency::AsyncThrowingStream<std::string>::unfolding(
              [messages = inner_->messages().makeIterator(), state]() mutable -> std::optional<std::string> {
                  std::optional<std::string> next;
                  try {
                      next = messages.next();
                  } catch (...) {
                      state->note(&State::inputEnded);
                      throw;
                  }
                  if (!next) {
                      state->note(&State::inputEnded);
                  }
                  return next;
              })),
          state_(std::move(state)) {}

    void send(std::string message) override {
        {
            const std::lock_guard lock(state_->mutex);
            if (state_->muted) {
                throw MCP::MCPError::closed();
            }
        }
        try {
            inner_->send(std::move(message));
        } catch (const MCP::MCPError&) {
            state_->note(&State::outputClosed);
            throw;
        }
    }
    Concurrency::AsyncThrowingStream<std::string> messages() override { return stream_; }
    void close() override { inner_->close(); }

private:
    const std::shared_ptr<MCP::Transport> inner_;
    const Concurrency::AsyncThrowingStream<std::string> stream_;
    const std::shared_ptr<State> state_;
};

/// The run's handler, counting the calls in it: work is asked about only while calls need it.
class CountedHandling final : public RSkillToolHandling {
public:
    using State = RSkillServer::Run::State;

    CountedHandling(std::shared_ptr<const RSkillToolHandling> inner, std::shared_ptr<State> state)
        : inner_(std::move(inner)), state_(std::move(state)) {}

    ToolCallOutcome handle(const std::string& toolName, std::string_view arguments,
                           const ToolCallContext& context) const override {
        count(1);
        struct Done {
            const CountedHandling& handling;
            ~Done() { handling.count(-1); }
        } done{*this};
        return inner_->handle(toolName, arguments, context);
    }
    std::pair<int, int> handlingVersion() const override { return inner_->handlingVersion(); }
    bool workAnswers(double seconds) const override { return inner_->workAnswers(seconds); }
    void endWork(double seconds) const override { inner_->endWork(seconds); }

private:
    void count(int change) const {
        {
            const std::lock_guard lock(state_->mutex);
            state_->running += change;
        }
        state_->changed.notify_all();
    }

    const std::shared_ptr<const RSkillToolHandling> inner_;
    const std::shared_ptr<State> state_;
};

} // namespace

RSkillServer::Run::Run(const Configuration& configuration, std::shared_ptr<const RSkillToolHandling> handler,
                       std::shared_ptr<MCP::Transport> transport, double grace,
                       std::shared_ptr<const Concurrency::Clock> clock)
    : state_(std::make_shared<State>()) {
    if (!clock) {
        clock = Concurrency::ContinuousClock::shared();
    }
    thread_ = std::thread([configuration, handler = std::move(handler), transport = std::move(transport), grace,
                           clock = std::move(clock), state = state_] {
        const auto watched = std::make_shared<WatchedTransport>(transport, state);
        const auto server = serve(configuration, std::make_shared<CountedHandling>(handler, state), watched);
        std::thread loop([&] {
            server->wait();
            state->note(&State::answered);
        });
        bool stoppedAnswering = false;
        {
            std::unique_lock lock(state->mutex);
            const auto hostGone = [&] { return state->inputEnded || state->outputClosed; };
            state->changed.wait(lock, [&] { return state->answered || state->terminated || hostGone(); });
            // The agent host is gone while calls may run: they are awaited as long as their work answers. No
            // answer reaches a closed output, whose input may never end: the run ends once its calls have.
            const auto over = [&] {
                return state->answered || state->terminated || (state->outputClosed && state->running == 0);
            };
            while (!over()) {
                if (state->running == 0) {
                    state->changed.wait(lock, [&] { return over() || state->running > 0; });
                    continue;
                }
                state->checked = false;
                lock.unlock();
                // On a task of its own, since work still starting is given its start first: the run still ends
                // meanwhile, on `terminate` or with its calls.
                const Concurrency::Task<bool> check([handler, grace, state] {
                    const bool answers = handler->workAnswers(grace);
                    state->note(&State::checked);
                    return answers;
                });
                lock.lock();
                state->changed.wait(lock, [&] { return over() || state->checked; });
                lock.unlock();
                check.cancel();
                const bool answers = check.value();
                lock.lock();
                if (over()) {
                    break;
                }
                if (!answers) {
                    stoppedAnswering = true;
                    break;
                }
                state->checkDue = false;
                lock.unlock();
                const Concurrency::Task<void> period([clock, grace, state] {
                    try {
                        clock->sleepFor(Concurrency::Duration::seconds(grace));
                    } catch (const Concurrency::CancellationError&) {
                        return;
                    }
                    state->note(&State::checkDue);
                });
                lock.lock();
                state->changed.wait(lock, [&] { return over() || state->checkDue; });
                lock.unlock();
                period.cancel();
                (void)period.result();
                lock.lock();
            }
            state->muted = true;
        }
        // Work that stopped answering is not waited for: it would only be killed after the grace.
        handler->endWork(stoppedAnswering ? 0 : grace);
        server->stop();
        loop.join();
        state->note(&State::ended);
    });
}

RSkillServer::Run::~Run() {
    terminate();
    thread_.join();
}

void RSkillServer::Run::terminate() {
    state_->note(&State::terminated);
}

std::function<void()> RSkillServer::Run::terminator() const {
    return [state = state_] { state->note(&State::terminated); };
}

void RSkillServer::Run::wait() {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->ended; });
}

namespace {

/// SIGTERM's handler writes here, and `watchTermination`'s thread reads.
int terminationPipe[2] = {-1, -1};

extern "C" void noteTermination(int) {
    const int saved = errno;
    const char byte = 0;
    (void)!::write(terminationPipe[1], &byte, 1);
    errno = saved;
}

/// Turns SIGTERM into `terminate` on a thread of its own, which lives as long as the process.
void watchTermination(std::function<void()> terminate) {
    if (::pipe2(terminationPipe, O_CLOEXEC) != 0) {
        return;
    }
    std::thread([terminate = std::move(terminate)] {
        char byte = 0;
        while (::read(terminationPipe[0], &byte, 1) < 0 && errno == EINTR) {
        }
        terminate();
    }).detach();
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

extern "C" void ignoreBrokenPipe(int) {}

/// A write to an output whose reader has gone fails (EPIPE) instead of ending the process. The signal is caught
/// rather than ignored: an ignored one would stay ignored across exec, in the worker and whatever it starts.
void surviveBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = ignoreBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
}

} // namespace

void RSkillServer::main(const Configuration& configuration, const MakeHandler& makeHandler,
                        const std::vector<RSkillCommand>& extraCommands, const RenderTemplates& renderTemplates,
                        const std::string& program, const std::vector<std::string>& arguments,
                        std::chrono::milliseconds workBound) {
    if (arguments == std::vector<std::string>{"--stdio"}) {
        auto handler = makeHandler(isValidationRun(std::getenv(validationVariable))
                                       ? std::optional<ValidationMode>(ValidationMode{})
                                       : std::nullopt);
        surviveBrokenPipes();
        {
            Run run(configuration, std::move(handler), std::make_shared<MCP::StdioTransport>());
            watchTermination(run.terminator());
            run.wait();
        }
        // The calls' tasks may still be taking their last steps: they end before the exit handlers destroy the
        // statics they read.
        Platform::Concurrency::ProgramEnd::cancelAllTasks();
        if (!Platform::Concurrency::ProgramEnd::waitForRunningJobs(std::chrono::steady_clock::now() + workBound)) {
            // Exiting would destroy the statics that work still reads: the process ends without its exit handlers.
            std::ostringstream line;
            line << program << ": work still running after " << std::chrono::duration<double>(workBound).count()
                 << " s; ending without it\n";
            writeAll(STDERR_FILENO, line.str());
            std::fflush(nullptr);
            ::_exit(0);
        }
        std::exit(0);
    }
    if (arguments == std::vector<std::string>{"manifest", "template"}) {
        try {
            writeAll(STDOUT_FILENO, renderTemplates() + "\n");
            std::exit(0);
        } catch (...) {
            writeAll(STDERR_FILENO, program + ": " + Core::describe(std::current_exception()) + "\n");
            std::exit(1);
        }
    }
    if (!arguments.empty()) {
        for (const auto& command : extraCommands) {
            if (command.name == arguments.front()) {
                std::exit(command.run(std::vector<std::string>(arguments.begin() + 1, arguments.end())));
            }
        }
    }
    writeAll(STDERR_FILENO, program + ": usage: " + program + " --stdio\n");
    std::exit(1);
}

} // namespace Platform::SkillServer
