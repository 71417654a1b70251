/*
 * Implements equality and JSON coding for tool calls, their results and their execution states,
 * builds the results of cancelled and failed calls, and compares sets of helper tools. Coding is
 * nested: a finished state writes its result as the payload of a union case, and that result
 * writes its own keyed fields. Parameters, raw output and display text are compared as Unicode
 * text, so two values can be equal although their bytes differ. Each encode has a decode that must
 * use the same keys or case names.
 */
#include <RuvoDomain/Turn/HelperTools.hpp>
#include <RuvoDomain/Turn/ToolCall.hpp>
#include <RuvoDomain/Turn/ToolCallExecutionState.hpp>
#include <RuvoDomain/Turn/ToolCallProgress.hpp>
#include <RuvoDomain/Turn/ToolCallReply.hpp>
#include <RuvoDomain/Turn/ToolCallResult.hpp>
#include <RuvoDomain/Turn/ToolCallResultReply.hpp>

#include <Platform/Core/Error.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;
using Platform::Foundation::Unicode::equivalent;

// The parameters go through equivalent because the map's own == would compare parameter names byte
// by byte.
bool operator==(const ToolCall& a, const ToolCall& b) {
    return a.identifier_ == b.identifier_ && a.toolID_ == b.toolID_ && equivalent(a.parameters_, b.parameters_);
}

// The key strings are spelled out again in decode and the compiler does not link the two, so a
// renamed key has to change in both places.
void ToolCall::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("identifier", identifier_);
    container.encode("toolID", toolID_);
    container.encode("parameters", parameters_);
}

ToolCall ToolCall::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    auto identifier = container.decode<Phantom<ToolCall, std::string>>("identifier");
    auto toolID = container.decode<RuvoToolID>("toolID");
    auto parameters = container.decode<ToolParameters>("parameters");
    return ToolCall(std::move(identifier), std::move(toolID), std::move(parameters));
}

// The result keeps the call's identifier and parameters, so it can be matched to the call without
// it. For the tool ("files", "read") the raw output ends in "files.read".
ToolCallResult ToolCallResult::cancellationResult(const ToolCall& call) {
    return ToolCallResult{call.identifier(),
                          ExecutionStatus::cancelled,
                          "Execution was cancelled for tool " + call.toolID().tarnToolID(),
                          call.parameters(),
                          std::nullopt,
                          {},
                          std::nullopt};
}

// The display text stays absent, so resultTextOf in TurnActivity.cpp falls back to the error
// description held in the raw output.
ToolCallResult ToolCallResult::failureResult(const ToolCall& call, const std::exception_ptr& error) {
    return ToolCallResult{call.identifier(),
                          ExecutionStatus::failure,
                          Platform::Core::describe(error),
                          call.parameters(),
                          std::nullopt,
                          {},
                          std::nullopt};
}

// Attachments are compared in order: the same items in another sequence make the results unequal.
bool operator==(const ToolCallResult& a, const ToolCallResult& b) {
    return a.toolCallID == b.toolCallID && a.status == b.status && equivalent(a.rawOutput, b.rawOutput) &&
           equivalent(a.usedParameters, b.usedParameters) && a.followUpDirectToolCall == b.followUpDirectToolCall &&
           a.attachments == b.attachments && equivalent(a.displayText, b.displayText);
}

void ToolCallResult::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("toolCallID", toolCallID);
    container.encode("status", status);
    container.encode("rawOutput", rawOutput);
    container.encode("usedParameters", usedParameters);
    container.encodeIfPresent("followUpDirectToolCall", followUpDirectToolCall);
    container.encode("attachments", attachments);
    container.encodeIfPresent("displayText", displayText);
}

// Fields are read into locals first and then placed by position, so the closing initialiser list
// must follow the member order of the struct.
ToolCallResult ToolCallResult::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    auto toolCallID = container.decode<Phantom<ToolCall, std::string>>("toolCallID");
    const auto status = container.decode<ExecutionStatus>("status");
    auto rawOutput = container.decode<std::string>("rawOutput");
    auto usedParameters = container.decode<ToolParameters>("usedParameters");
    auto followUp = container.decodeIfPresent<DirectToolCall>("followUpDirectToolCall");
    auto attachments = container.decode<std::vector<FileSystemItem>>("attachments");
    auto displayText = container.decodeIfPresent<std::string>("displayText");
    return ToolCallResult{std::move(toolCallID), status,
                          std::move(rawOutput),  std::move(usedParameters),
                          std::move(followUp),   std::move(attachments),
                          std::move(displayText)};
}

// Gives null for the idle, executing and cancelled states. The pointer leads into this state's
// variant, so it must not be used after the state is destroyed or assigned a new value.
const ToolCallResult* ToolCallExecutionState::result() const {
    const auto* finished = std::get_if<Finished>(&value_);
    return finished ? &finished->result : nullptr;
}

void ToolCallExecutionState::encode(Foundation::Encoder& encoder) const {
    // Indexed by the variant's index, so the names must stand in the order of the alternatives in
    // Value: Executing has index 1 and becomes "executing".
    static constexpr std::string_view names[] = {"idle", "executing", "cancelled", "finished"};
    if (const auto* finished = result()) {
        Foundation::encodeUnionCase(encoder, "finished", *finished);
    } else {
        Foundation::encodeUnionCase(encoder, names[value_.index()]);
    }
}

ToolCallExecutionState ToolCallExecutionState::decode(const Foundation::Decoder& decoder) {
    const auto unionCase =
        Foundation::decodeUnionCase(decoder, {"idle", "executing", "cancelled", "finished"}, "ToolCallExecutionState");
    // The labels are positions in the name list passed above. The default branch takes "finished",
    // the one case with a payload; a further case needs its own label or it would be read as a
    // result.
    switch (unionCase.index) {
    case 0:
        return idle();
    case 1:
        return executing();
    case 2:
        return cancelled();
    default:
        return finished(unionCase.value<ToolCallResult>());
    }
}

// Lookup runs one way only, so the size check is what tells {x} from {x, y}: every id of the first
// set is found in the second.
bool operator==(const HelperTools& a, const HelperTools& b) {
    if (a.commandIDs_.size() != b.commandIDs_.size()) {
        return false;
    }
    return std::ranges::all_of(a.commandIDs_, [&](const std::string& id) { return b.commandIDs_.contains(id); });
}

} // namespace RuvoDomain
