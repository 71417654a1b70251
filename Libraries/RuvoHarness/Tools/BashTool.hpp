#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <Platform/Concurrency/Clock.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RuvoHarness {

class InterruptionSignal;
class ToolProgressReporter;
class UserInteractionDelegate;

/// Runs one shell command in a login zsh with a stripped-down environment, in a process group of its own. A
/// command the model did not mark as safe (`required_escalation` anything but false) runs only after the user
/// confirms it. New complete output lines go out as progress; a time limit, or output past the output limit, ends
/// the group with SIGTERM and, 2 seconds later, SIGKILL.
class BashTool final : public BaseTool {
public:
    struct Settings {
        std::filesystem::path shell = "/bin/zsh";
        /// The child's whole PATH.
        std::string searchPath = "/usr/local/bin:/usr/bin:/bin";
        /// The child's ZDOTDIR, so no user start-up file is read.
        std::string startupFolder = "/var/empty";
        /// How long the pipes are still read after the shell has ended, for output of processes it left behind.
        std::chrono::milliseconds drainGrace{200};
        /// How many bytes of each output stream are kept; past it the command is ended as the time limit ends it.
        std::size_t outputLimitBytes = std::size_t{64} << 20;
        /// The environment of this program, where SSH_AUTH_SOCK is looked up.
        std::function<std::optional<std::string>(const char*)> environment;
    };

    /// Time limits, on `clock`: the watchdog's time-out and its 2-second grace.
    BashTool();
    /// A null `clock` is the continuous clock.
    BashTool(Settings settings, std::shared_ptr<const Platform::Concurrency::Clock> clock);

    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] JSONValue inputSchema() const override;
    /// Throws `ToolArgumentError` for a bad `command` and `CancellationError` when the call is cancelled (after the
    /// process group has ended and the pipes are drained).
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;

    /// Runs a confirmed command; `passAgentSocket` hands SSH_AUTH_SOCK on.
    [[nodiscard]] ToolOutcome runShell(const std::string& command, const std::filesystem::path& cwd,
                                       std::int64_t timeoutSeconds, const InterruptionSignal& interruptionSignal,
                                       ToolProgressReporter* progressReporter, bool passAgentSocket) const;

    /// The last complete, non-blank line within the last 4096 bytes of `buffer`, cut to 200 characters; only when
    /// `newBytes`, the bytes just appended, hold a line break.
    [[nodiscard]] static std::optional<std::string> progressLine(std::string_view buffer, std::string_view newBytes);
    /// Both streams as text, invalid UTF-8 replaced by U+FFFD; standard error after a line break.
    [[nodiscard]] static std::string combinedOutput(std::string_view standardOutput, std::string_view standardError);

private:
    Settings settings_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
};

} // namespace RuvoHarness
