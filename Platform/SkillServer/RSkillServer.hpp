#pragma once

#include <Platform/SkillServer/RSkillToolHandling.hpp>
#include <Platform/SkillServer/ToolCallOutcome.hpp>
#include <Platform/SkillServer/TrustedHostPolicy.hpp>

#include <Platform/MCP/CallTool.hpp>
#include <Platform/MCP/Server.hpp>
#include <Platform/MCP/Transport.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Bundle.hpp>
#include <Platform/RSkillManifest/Manifest.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

    /// Runs the command line `arguments` (without the program path) and ends the process: "--stdio" serves until
    /// the input ends, "manifest" "template" prints the rendered template and one line feed, an extra command runs,
    /// anything else prints the usage line to standard error and exits with 1. `program` names the lines written.
    [[noreturn]] static void main(const Configuration& configuration, const MakeHandler& makeHandler,
                                  const std::vector<RSkillCommand>& extraCommands,
                                  const RenderTemplates& renderTemplates, const std::string& program,
                                  const std::vector<std::string>& arguments);

    /// True when `value` (of `validationVariable`, none when unset) selects a validation run.
    [[nodiscard]] static bool isValidationRun(const char* value) noexcept;

    /// A started MCP server for the configuration's tools on `transport`, answering through `handler`.
    [[nodiscard]] static std::unique_ptr<MCP::Server> serve(const Configuration& configuration,
                                                            std::shared_ptr<const RSkillToolHandling> handler,
                                                            std::shared_ptr<MCP::Transport> transport);

    /// One call: an unknown tool gets the error outcome "invalid_input"; the answer holds one text item, the error
    /// flag and, only without it, the structured content.
    [[nodiscard]] static MCP::CallToolResult call(const Configuration& configuration, const RSkillToolHandling& handler,
                                                  const MCP::CallToolRequest& request,
                                                  const MCP::RequestContext& context);
};

} // namespace Platform::SkillServer
