/*
 * Presents a registered MCP capability to the harness as a tool and runs it by calling the
 * registration's handler directly. A call turns the harness arguments into MCP JSON, runs the
 * handler, checks for cancellation and only then builds a success or failure outcome. Response
 * text passes through the harness tag escaping on both paths. Selection reads take a separate
 * route, through the optional card reader instead of the handler.
 */
#include <RuvoHarnessAdapter/Tools/CapabilityTool.hpp>

#include <RuvoHarnessAdapter/Control/ChatToolGuidance.hpp>
#include <RuvoHarnessAdapter/Tools/HarnessJSONConversion.hpp>
#include <RuvoHarnessAdapter/Tools/SparrowickTools.hpp>
#include <RuvoHarnessAdapter/Tools/ToolOutcomeMetadata.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

#include <exception>
#include <utility>

namespace RuvoHarnessAdapter {

using RuvoHarness::JSONValue;
using RuvoHarness::ToolOutcome;

namespace {

// Plain text wins over structured content, which is encoded as JSON only when the text is empty.
// An encoding exception is swallowed here, so a call that succeeded still gives a success outcome,
// with the placeholder as its text.
std::string responseText(const MCPHostService::MCPToolResponse& response) {
    if (!response.text().empty()) {
        return response.text();
    }
    if (response.structuredContent()) {
        try {
            // Default settings: compact, keys as they come, "/" escaped.
            static const Platform::Foundation::JSONEncoder encoder;
            return encoder.encode(harnessJSONValue(*response.structuredContent()));
        } catch (const std::exception&) {
        }
    }
    return "(no output)";
}

} // namespace

// The schema is converted from the member `registration_`, since the parameter has already been
// moved from by then. This relies on `registration_` being declared before `inputSchema_` in the
// class, because members are initialised in declaration order.
CapabilityTool::CapabilityTool(MCPHostService::MCPToolRegistration registration,
                               std::unordered_set<AgentAbilitiesCore::ToolTrait> traits,
                               std::optional<CardSelectionRead> cardRead)
    : registration_(std::move(registration)), traits_(std::move(traits)), cardRead_(std::move(cardRead)),
      inputSchema_(harnessJSONValue(registration_.inputSchema())) {}

std::string CapabilityTool::name() const {
    return SparrowickTools::toolPrefix() + registration_.name();
}

std::string CapabilityTool::description() const {
    const auto& text = registration_.description().empty() ? registration_.name() : registration_.description();
    return "[" + SparrowickTools::serverName() + "] " + text;
}

JSONValue CapabilityTool::inputSchema() const {
    return inputSchema_;
}

bool CapabilityTool::isReadOnly(const JSONValue::Object&) const {
    return registration_.readOnlyHint() && !registration_.destructiveHint();
}

ToolOutcome CapabilityTool::execute(const JSONValue::Object& arguments,
                                    const RuvoHarness::ToolExecutionContext&) const {
    const MCPHostService::MCPToolCall call(mcpJSONObject(arguments), [](double, const std::optional<std::string>&) {});
    const auto response = registration_.handler()(call);
    Platform::Concurrency::checkCancellation();

    // Built ahead of the branch because both outcomes carry it. The failure path moves it on with
    // the display text added.
    auto metadata = outcomeMetadata(response.code(), argumentKeys(arguments, inputSchema_));
    if (response.isError()) {
        // Uses the response's own text and not `responseText`, so structured content and the "(no
        // output)" placeholder appear in success outcomes only.
        return ToolOutcome::failure(failureKind(response.code()),
                                    ChatToolGuidance::escapingHarnessTags(response.text()), true,
                                    addingDisplayText(response.displayText(), std::move(metadata)));
    }
    return ToolOutcome::success(ChatToolGuidance::escapingHarnessTags(responseText(response)), std::move(metadata));
}

std::optional<CardSelectionState> CapabilityTool::readCardSelection(const JSONValue::Object& arguments) const {
    // A tool without a reader gives the same empty result as a read that failed, so callers can't
    // tell the two apart.
    if (!cardRead_) {
        return std::nullopt;
    }
    return cardRead_->read(arguments);
}

} // namespace RuvoHarnessAdapter
