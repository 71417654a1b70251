/*
 * Finds out how a scan's selection stands by invoking the browse capability and reading two facts
 * from its JSON answer. The tool's arguments are first narrowed to the few that the browse call
 * takes. The answer is then checked step by step, and a missing or wrongly typed part ends the
 * read with an empty optional instead of a guessed state.
 */
#include <RuvoHarnessAdapter/Tools/CardSelectionRead.hpp>

#include <RuvoHarnessAdapter/Tools/HarnessJSONConversion.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityResult.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/Outputs/CleanupToolOutput.hpp>

#include <Platform/Foundation/UUID.hpp>

#include <string>

namespace RuvoHarnessAdapter {

namespace Catalog = AgentAbilitiesCore::SparrowickCapabilityCatalog;
using AgentAbilitiesCore::CapabilityJSON;
using FoundationJSONValue = Platform::Foundation::JSONValue;

namespace {

// Accepts null and gives null for anything that isn't an object, so lookups can be nested without
// a check at each level. With no "totals" in the answer, the inner call returns null and the two
// outer calls pass it on.
const FoundationJSONValue* member(const FoundationJSONValue* object, std::string_view key) {
    if (object == nullptr || object->objectValue() == nullptr) {
        return nullptr;
    }
    return object->objectValue()->find(key);
}

} // namespace

std::optional<CardSelectionState> CardSelectionRead::read(const RuvoHarness::JSONValue::Object& arguments) const {
    const auto scan = arguments.find(std::string(Catalog::parameterScanID));
    if (scan == arguments.end() || scan->second.ifString() == nullptr) {
        return std::nullopt;
    }
    AgentAbilitiesCore::CapabilityArgumentMap capabilityArguments;
    capabilityArguments.emplace(Catalog::parameterScanID, CapabilityJSON(*scan->second.ifString()));
    // A single row is enough, since only the version and the totals are read below and the rows
    // are never looked at.
    capabilityArguments.emplace(Catalog::parameterLimit, CapabilityJSON(1));
    // Filter and view are passed on so that the browse call gets the same narrowing as the tool
    // call. A JSON null counts as not given, and other arguments are left out.
    for (const auto name : {Catalog::parameterFilter, Catalog::parameterView}) {
        const auto value = arguments.find(std::string(name));
        if (value != arguments.end() && !value->second.isNull()) {
            capabilityArguments.emplace(name, capabilityJSON(value->second));
        }
    }
    const AgentAbilitiesCore::CapabilityInvocation invocation{
        Platform::Foundation::UUID::random(), AgentAbilitiesCore::CapabilityID::browseScan,
        std::move(capabilityArguments), AgentAbilitiesCore::CapabilityCaller::inAppAssistant};
    const auto result = invoker_->invoke(invocation, [](const AgentAbilitiesCore::CapabilityProgress&) {});

    const auto* payload = result.payload();
    if (payload == nullptr) {
        return std::nullopt;
    }
    const auto* cleanup = std::get_if<AgentAbilitiesCore::CleanupToolOutput>(&payload->value());
    if (cleanup == nullptr || cleanup->result.objectValue() == nullptr) {
        return std::nullopt;
    }
    // These pointers lead into `result`, which therefore has to stay alive until the state is
    // filled in.
    const FoundationJSONValue* document = &cleanup->result;
    const FoundationJSONValue* version = member(document, "selection_version");
    const FoundationJSONValue* count = member(member(member(document, "totals"), "standard"), "count");
    // A missing "selection_version" is a null pointer and ends the read here, while a JSON null is
    // a real value and goes on to the branches below. The integer check is also what allows
    // `intValue()` to be dereferenced later.
    if (version == nullptr || count == nullptr || count->kind() != FoundationJSONValue::Kind::integer) {
        return std::nullopt;
    }
    CardSelectionState state;
    if (version->kind() == FoundationJSONValue::Kind::string) {
        state.noSelectionVersion = false;
    } else if (version->isNull()) {
        state.noSelectionVersion = true;
    } else {
        // A version that is neither string nor null, such as a number, is an unknown shape and
        // gives no state.
        return std::nullopt;
    }
    // A count of 0 gives false, a count of 3 gives true.
    state.hasStandardItems = *count->intValue() > 0;
    return state;
}

} // namespace RuvoHarnessAdapter
