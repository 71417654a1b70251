#pragma once

#include <RuvoModule/Workflows/ChatWorkflow.hpp>

#include <Platform/Foundation/OperatingSystemVersion.hpp>
#include <RuvoHarness/Tools/BaseTool.hpp>
#include <RuvoToolAdapters/GetInputLanguagesTool.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoModule {

/// The system prompt of a chat's engine: `sections` then `environment`, joined with a blank line.
namespace ChatSystemPrompt {

using Tools = std::vector<std::shared_ptr<const RuvoHarness::BaseTool>>;

/// The name of the bundle text (in the workflow folder) that words the identity and the rules.
inline constexpr std::string_view textsResource = "ChatSystemPrompt";

/// Identity, then the rules when a capability tool is among `tools`, the workflows when the selection lists one,
/// and the suggested reply; composed anew on every call apart from the suggested reply, built once.
[[nodiscard]] std::vector<std::string> sections(const Tools& tools, const ChatWorkflows::Selection& workflows);

/// "# Environment", the platform line and one line per entry of the languages' lines.
[[nodiscard]] std::string
environment(const std::optional<RuvoToolAdapters::GetInputLanguagesTool::Languages>& languages,
            const Platform::Foundation::OperatingSystemVersion& system =
                Platform::Foundation::OperatingSystemVersion::current());

/// The prompt version over the harness preamble and `sections`: nothing of the machine takes part.
[[nodiscard]] std::string version(const Tools& tools, const ChatWorkflows::Selection& workflows);

} // namespace ChatSystemPrompt

} // namespace RuvoModule
