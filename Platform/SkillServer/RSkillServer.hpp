#pragma once

#include <Platform/SkillServer/RSkillToolHandling.hpp>
#include <Platform/SkillServer/ToolCallOutcome.hpp>
#include <Platform/SkillServer/TrustedHostPolicy.hpp>

#include <Platform/MCP/CallTool.hpp>
#include <Platform/MCP/Server.hpp>
#include <Platform/MCP/Transport.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Bundle.hpp>
#include <Platform/RSkillManifest/Manifest.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Platform::SkillServer {

/// Handed to the handler factory when the server runs for validation.
struct ValidationMode {};

/// A command line the server answers besides its own: the first argument and what runs it (the exit status).
struct RSkillCommand {
    std::string name;
    std::function<int(const std::vector<std::string>& rest)> run;
};

/// The skill server loop: the manifest's tools over MCP on standard input and output, each call on its own task.
struct RSkillServer {
    RSkillServer() = delete;

    using ErrorOutcome = std::function<ToolCallOutcome(const std::string& code, const std::string& message)>;
    using MakeHandler = std::function<std::shared_ptr<const RSkillToolHandling>(std::optional<ValidationMode> mode)>;
    using RenderTemplates = std::function<std::string()>;

    /// The variable that selects validation runs, and its value for them.
    static constexpr const char* validationVariable = "SPW_RSKILL_VALIDATION";

    /// A skill bundle that cannot serve.
    class ConfigurationError : public Core::Error {
    public:
        explicit ConfigurationError(std::string text) : text_(std::move(text)) {}
        [[nodiscard]] std::string description() const override { return text_; }

    private:
        std::string text_;
    };

    struct Configuration {
        RSkillManifest::Manifest manifest;
        std::optional<TrustedHostPolicy> trust;
        /// Answers the calls the server refuses itself, such as an unknown tool.
        ErrorOutcome errorOutcome;

        /// Reads "manifest.json" of `bundle`. Throws `ConfigurationError` when it is missing or no manifest.
        [[nodiscard]] static Configuration bundled(const Foundation::Bundle& bundle,
                                                   std::optional<TrustedHostPolicy> trust, ErrorOutcome errorOutcome);
    };

    /// How long the end of a "--stdio" run waits by default for the work its calls started.
    static constexpr std::chrono::milliseconds workEndBound{5000};

    /// Runs the command line `arguments` (without the program path) and ends the process: "--stdio" serves until
    /// the agent host has gone or SIGTERM comes (a `Run`; a write to a closed standard output fails instead of
    /// raising SIGPIPE), then cancels every task and gives the work still running `workBound` to end; work running
    /// past it would read what the exit handlers destroy, so the process ends at once (`_exit`, status 0) after one
    /// line on standard error. "manifest" "template" prints the rendered template and one line feed, an extra
    /// command runs, anything else prints the usage line to standard error and exits with 1. `program` names the
    /// lines written.
    [[noreturn]] static void main(const Configuration& configuration, const MakeHandler& makeHandler,
                                  const std::vector<RSkillCommand>& extraCommands,
                                  const RenderTemplates& renderTemplates, const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  std::chrono::milliseconds workBound = workEndBound);

    /// True when `value` (of `validationVariable`, none when unset) selects a validation run.
    [[nodiscard]] static bool isValidationRun(const char* value) noexcept;

    /// A started MCP server for the configuration's tools on `transport`, answering through `handler`.
    [[nodiscard]] static std::unique_ptr<MCP::Server> serve(const Configuration& configuration,
                                                            std::shared_ptr<const RSkillToolHandling> handler,
                                                            std::shared_ptr<MCP::Transport> transport);

    /// Seconds the handler's work gets to end by itself when the server ends, and between checks of the calls that
    /// still run once the agent host has gone.
    static constexpr double defaultGrace = 2.0;

    /// One serving of an agent host, to its end. The host is gone once its input has ended or a write to it has
    /// failed. The run ends when the input has ended and every call read was answered; when a write has failed and
    /// no call is in the handler (the input may stay open); when the host is gone and the handler's work no longer
    /// answers (asked at once, then every `grace` seconds on `clock`, while calls are in the handler, so that live
    /// work keeps its calls; work still starting is given its start first); or on `terminate`. Then nothing more
    /// is written, the handler's work is ended (given `grace` to go, none when it stopped answering), the calls
    /// still running are cancelled and waited for, and `wait` returns.
    class Run {
    public:
        Run(const Configuration& configuration, std::shared_ptr<const RSkillToolHandling> handler,
            std::shared_ptr<MCP::Transport> transport, double grace = defaultGrace,
            std::shared_ptr<const Concurrency::Clock> clock = nullptr);
        /// Terminates the run and waits for it.
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        /// Ends the run as if the host had gone; from any thread.
        void terminate();
        /// `terminate` as a function that may outlive the run (for a signal's watcher), doing nothing then.
        [[nodiscard]] std::function<void()> terminator() const;
        /// Blocks until the run has ended.
        void wait();

        /// How the run stands, shared with its threads.
        struct State;

    private:
        std::shared_ptr<State> state_;
        std::thread thread_;
    };

    /// One call: an unknown tool gets the error outcome "invalid_input"; the answer holds one text item, the error
    /// flag and, only without it, the structured content.
    [[nodiscard]] static MCP::CallToolResult call(const Configuration& configuration, const RSkillToolHandling& handler,
                                                  const MCP::CallToolRequest& request,
                                                  const MCP::RequestContext& context);
};

} // namespace Platform::SkillServer
