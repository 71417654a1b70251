/*
 * Turns capability calls, their caller and progress reports to and from coded form, reads accepted
 * arguments as plain C++ types, and hashes all three. The typed getters share one lookup and
 * answer a missing name and a wrongly shaped value alike, with an empty optional. One helper
 * hashes argument maps, both for a raw call and for accepted arguments. Progress has two ways in:
 * the public constructor clamps the fraction, while decoding goes round the clamp and keeps the
 * number it read.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/UnionCoding.hpp>

#include <algorithm>
#include <cmath>

namespace AgentAbilitiesCore {

namespace Foundation = Platform::Foundation;

void CapabilityInvocation::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("requestID", requestID);
    container.encode("id", id);
    container.encode("arguments", arguments);
    container.encode("caller", caller);
}

CapabilityInvocation CapabilityInvocation::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    // The order of these statements is the order of reading, so when several keys are bad, the
    // first one in this order is met first.
    auto requestID = container.decode<Foundation::UUID>("requestID");
    auto id = container.decode<CapabilityID>("id");
    auto arguments = container.decode<CapabilityArgumentMap>("arguments");
    const auto caller = container.decode<CapabilityCaller>("caller");
    return CapabilityInvocation{requestID, std::move(id), std::move(arguments), caller};
}

// Returns a pointer into `values_`, good only while this object lives and is not assigned to. The
// name is copied into a std::string because the map's default comparison looks up by its own key
// type. A JSON null that is present is found too; the getters turn it away by its shape.
const CapabilityJSON* CapabilityArguments::find(std::string_view name) const {
    const auto found = values_.find(std::string(name));
    return found == values_.end() ? nullptr : &found->second;
}

std::optional<std::string> CapabilityArguments::string(std::string_view name) const {
    const auto* value = find(name);
    if (value == nullptr || value->stringValue() == nullptr) {
        return std::nullopt;
    }
    return *value->stringValue();
}

std::optional<std::int64_t> CapabilityArguments::integer(std::string_view name) const {
    const auto* value = find(name);
    // Testing the exact kind keeps the two number forms apart: 3 gives 3, while 3.0 stops here and
    // never reaches `intValue`.
    if (value == nullptr || value->kind() != CapabilityJSON::Kind::integer) {
        return std::nullopt;
    }
    return value->intValue();
}

std::optional<bool> CapabilityArguments::boolean(std::string_view name) const {
    const auto* value = find(name);
    // A stored false comes back as an optional that holds false, so callers must test for presence
    // separately from the value.
    return value == nullptr ? std::nullopt : value->boolValue();
}

std::optional<std::vector<std::string>> CapabilityArguments::strings(std::string_view name) const {
    const auto* value = find(name);
    const auto* array = value == nullptr ? nullptr : value->arrayValue();
    if (array == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> result;
    result.reserve(array->size());
    for (const auto& element : *array) {
        const auto* text = element.stringValue();
        if (text == nullptr) {
            // One element of another kind rejects the whole list: ["a", 1] gives nothing, not
            // ["a"].
            return std::nullopt;
        }
        result.push_back(*text);
    }
    return result;
}

std::optional<std::vector<std::map<std::string, std::string>>>
CapabilityArguments::objects(std::string_view name) const {
    const auto* value = find(name);
    const auto* array = value == nullptr ? nullptr : value->arrayValue();
    if (array == nullptr) {
        return std::nullopt;
    }
    std::vector<std::map<std::string, std::string>> result;
    result.reserve(array->size());
    for (const auto& element : *array) {
        const auto* object = element.objectValue();
        if (object == nullptr) {
            // As in `strings`, a single misfit discards everything gathered so far:
            // [{"a":"x"},{"a":1}] gives nothing. An empty object is accepted and becomes an empty
            // map.
            return std::nullopt;
        }
        std::map<std::string, std::string> members;
        for (const auto& [key, member] : *object) {
            const auto* text = member.stringValue();
            if (text == nullptr) {
                return std::nullopt;
            }
            // The std::map sorts the members by name, whatever order the object held them in.
            members.emplace(key, *text);
        }
        result.push_back(std::move(members));
    }
    return result;
}

// Hands out a copy of the whole object. Unlike `objects`, it does not look at the members, which
// may be of any JSON kind.
std::optional<Foundation::JSONObject> CapabilityArguments::object(std::string_view name) const {
    const auto* value = find(name);
    if (value == nullptr || value->objectValue() == nullptr) {
        return std::nullopt;
    }
    return *value->objectValue();
}

CapabilityProgress::CapabilityProgress(double fraction, std::optional<std::string> stage)
    : fraction_(std::isnan(fraction) ? fraction : std::clamp(fraction, 0.0, 1.0)), stage_(std::move(stage)) {
    // -0 clamps to itself; store it as 0, which is what a clamp to 0...1 means.
    if (fraction_ == 0) {
        // Looks idle but is not: -0.0 == 0 holds, so a negative zero enters this branch and loses
        // its sign.
        fraction_ = 0;
    }
}

void CapabilityProgress::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("fraction", fraction_);
    container.encodeIfPresent("stage", stage_);
}

CapabilityProgress CapabilityProgress::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    auto fraction = container.decode<double>("fraction");
    auto stage = container.decodeIfPresent<std::string>("stage");
    // The tag selects the private constructor, so a decoded 1.5 stays 1.5 and is encoded as 1.5
    // again; the public one would make it 1.
    return CapabilityProgress(Unclamped{}, fraction, std::move(stage));
}

namespace {

// The map iterates in name order, so equal maps feed the same sequence however they were filled.
// Names are hashed as exact text, matching the exact comparison of the map's keys.
std::size_t hashArguments(const CapabilityArgumentMap& arguments) {
    Foundation::BasicHasher<Foundation::TextEquality::exact> hasher;
    for (const auto& [name, value] : arguments) {
        hasher.combine(name);
        hasher.combine(value.hash());
    }
    return hasher.finalize();
}

} // namespace

} // namespace AgentAbilitiesCore

void Platform::Foundation::Coding<AgentAbilitiesCore::CapabilityCaller>::encode(
    Encoder& encoder, AgentAbilitiesCore::CapabilityCaller caller) {
    // Everything other than `inAppAssistant` is written as "rSkill", so a new enumerator needs a
    // change both here and in `decode`.
    encodeUnionCase(encoder,
                    caller == AgentAbilitiesCore::CapabilityCaller::inAppAssistant ? "inAppAssistant" : "rSkill");
}

AgentAbilitiesCore::CapabilityCaller
Platform::Foundation::Coding<AgentAbilitiesCore::CapabilityCaller>::decode(const Decoder& decoder) {
    // `index` is the position in this list, so the order of the names must match the test below;
    // swapping them would swap the callers.
    const auto unionCase = decodeUnionCase(decoder, {"inAppAssistant", "rSkill"}, "CapabilityCaller");
    return unionCase.index == 0 ? AgentAbilitiesCore::CapabilityCaller::inAppAssistant
                                : AgentAbilitiesCore::CapabilityCaller::rSkill;
}

std::size_t std::hash<AgentAbilitiesCore::CapabilityInvocation>::operator()(
    const AgentAbilitiesCore::CapabilityInvocation& invocation) const {
    // Mixes the same four members that the defaulted == compares. The caller goes in as its
    // number, 0 for `inAppAssistant` and 1 for `rSkill`.
    return Platform::Foundation::hashValues(std::hash<Platform::Foundation::UUID>{}(invocation.requestID),
                                            std::hash<std::string>{}(invocation.id.rawValue()),
                                            AgentAbilitiesCore::hashArguments(invocation.arguments),
                                            static_cast<int>(invocation.caller));
}

std::size_t std::hash<AgentAbilitiesCore::CapabilityArguments>::operator()(
    const AgentAbilitiesCore::CapabilityArguments& arguments) const {
    return AgentAbilitiesCore::hashArguments(arguments.values());
}

std::size_t std::hash<AgentAbilitiesCore::CapabilityProgress>::operator()(
    const AgentAbilitiesCore::CapabilityProgress& progress) const {
    // A decoded fraction can still be -0, since only the public constructor removes the sign. As
    // == takes 0 and -0 for equal, both must give one hash.
    const double fraction = progress.fraction() == 0 ? 0.0 : progress.fraction();
    // The 1 or 0 tells an empty stage from an absent one, since `value_or` supplies the same empty
    // text for both.
    return Platform::Foundation::hashValues(std::hash<double>{}(fraction), progress.stage().has_value() ? 1 : 0,
                                            progress.stage().value_or(std::string{}));
}
