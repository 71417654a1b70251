/*
 * Builds capability parameters through factories that check their constraints, and defines
 * equality and hashing for them. Comparing and hashing both pick an overload by the variant's
 * active alternative, `equalPayloads` for one and `feed` for the other, so a new kind needs one of
 * each. A one-key object holds further parameters, so both operations recurse through its members.
 * Whatever == treats as equal must also hash alike, so the two sets of overloads have to change
 * together.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityParameter.hpp>

#include <AgentAbilitiesCore/Catalog/Precondition.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace AgentAbilitiesCore {

namespace Foundation = Platform::Foundation;

namespace {

using Kind = CapabilityParameter::Kind;

/// Same names with descriptions equal as Unicode text.
bool equalProperties(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    // The size test must come first: std::equal walks `b` for as many steps as `a` has, which
    // would run past the end of a shorter `b` and overlook the extra entries of a longer one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && Foundation::Unicode::equivalent(x.second, y.second);
           });
}

bool equalPayloads(const Kind::String& a, const Kind::String& b) {
    // An absent list differs from an empty one, and order counts: {"a","b"} does not equal
    // {"b","a"}.
    return a.allowed == b.allowed;
}
bool equalPayloads(const Kind::Integer& a, const Kind::Integer& b) {
    return a.range == b.range;
}
bool equalPayloads(const Kind::Boolean&, const Kind::Boolean&) {
    // There is no payload to compare; the caller has already matched the alternatives.
    return true;
}
bool equalPayloads(const Kind::StringArray& a, const Kind::StringArray& b) {
    return a.minItems == b.minItems && a.maxItems == b.maxItems;
}
bool equalPayloads(const Kind::ObjectArray& a, const Kind::ObjectArray& b) {
    return equalProperties(a.properties, b.properties) && a.required == b.required && a.maxItems == b.maxItems;
}
bool equalPayloads(const Kind::OneOfArray& a, const Kind::OneOfArray& b) {
    return a.allowed == b.allowed;
}
bool equalPayloads(const Kind::OneKeyObject& a, const Kind::OneKeyObject& b) {
    // Compares names exactly and each member with the parameter's own ==, which leads back here
    // for nested one-key objects. Members are held by value, so the recursion ends.
    return a.members == b.members;
}

// Ordered maps and sets iterate in key order, so feeding them in order hashes them independent of how they were
// built.
void feed(Foundation::Hasher& hasher, const Kind::String& payload) {
    hasher.combine(payload.allowed);
}
void feed(Foundation::Hasher& hasher, const Kind::Integer& payload) {
    // Feeding the flag first separates a missing range from a present one, and the bounds are read
    // only when there is a range.
    hasher.combine(payload.range.has_value());
    if (payload.range) {
        hasher.combine(payload.range->lowerBound).combine(payload.range->upperBound);
    }
}
// Feeds nothing, because the alternative's index, fed by the caller, already says all there is.
void feed(Foundation::Hasher&, const Kind::Boolean&) {}
void feed(Foundation::Hasher& hasher, const Kind::StringArray& payload) {
    hasher.combine(payload.minItems).combine(payload.maxItems);
}
void feed(Foundation::Hasher& hasher, const Kind::ObjectArray& payload) {
    // The counts mark where each section ends. Without them, properties {"a":"b"} with nothing
    // required and no properties with "a" and "b" required would both feed a, b; with them the
    // sequences are 1, a, b, 0 and 0, 2, a, b.
    hasher.combine(payload.properties.size());
    for (const auto& [name, description] : payload.properties) {
        hasher.combine(name).combine(description);
    }
    hasher.combine(payload.required.size());
    for (const auto& name : payload.required) {
        hasher.combine(name);
    }
    hasher.combine(payload.maxItems);
}
void feed(Foundation::Hasher& hasher, const Kind::OneOfArray& payload) {
    hasher.combine(payload.allowed);
}
void feed(Foundation::Hasher& hasher, const Kind::OneKeyObject& payload) {
    hasher.combine(payload.members.size());
    for (const auto& [name, member] : payload.members) {
        // Each member enters as its own finished hash, a single number, so nested contents need no
        // further marks.
        hasher.combine(name).combine(std::hash<CapabilityParameter>{}(member));
    }
}

} // namespace

bool operator==(const Kind& a, const Kind& b) {
    // Must precede the visit: `std::get` below asks `b` for the alternative that `a` holds and
    // would throw if `b` held another.
    if (a.storage_.index() != b.storage_.index()) {
        return false;
    }
    return std::visit(
        [&b](const auto& payload) {
            return equalPayloads(payload, std::get<std::decay_t<decltype(payload)>>(b.storage_));
        },
        a.storage_);
}

bool operator==(const CapabilityParameter& a, const CapabilityParameter& b) {
    return a.kind_ == b.kind_ && Foundation::Unicode::equivalent(a.summary_, b.summary_);
}

CapabilityParameter CapabilityParameter::string(std::string summary) {
    // `String{}` leaves `allowed` absent, which is what marks free text. `oneOf` always stores a
    // list, so the two never compare equal.
    return CapabilityParameter(Kind::String{}, std::move(summary));
}

CapabilityParameter CapabilityParameter::oneOf(std::vector<std::string> allowed, std::string summary) {
    return CapabilityParameter(Kind::String{std::move(allowed)}, std::move(summary));
}

CapabilityParameter CapabilityParameter::stringArray(std::int64_t minItems, std::int64_t maxItems,
                                                     std::string summary) {
    // The two tests together also rule out a negative maxItems. Equal bounds pass, so (0, 0) is
    // accepted while (2, 1) stops the process.
    if (minItems < 0 || minItems > maxItems) {
        detail::preconditionFailure("CapabilityParameter.stringArray: minItems must lie between 0 and maxItems");
    }
    return CapabilityParameter(Kind::StringArray{minItems, maxItems}, std::move(summary));
}

CapabilityParameter CapabilityParameter::oneOfArray(std::vector<std::string> allowed, std::string summary) {
    // The argument has to be a non-empty list drawn from `allowed`, so with no allowed values
    // nothing could satisfy it.
    if (allowed.empty()) {
        detail::preconditionFailure("CapabilityParameter.oneOfArray: the allowed values must not be empty");
    }
    return CapabilityParameter(Kind::OneOfArray{std::move(allowed)}, std::move(summary));
}

CapabilityParameter CapabilityParameter::objectArray(std::map<std::string, std::string> properties,
                                                     std::set<std::string> required, std::int64_t maxItems,
                                                     std::string summary) {
    // Runs before `properties` is moved away below. The set is walked in ascending order, so the
    // message names the first unmatched name, and it comes before any complaint about maxItems.
    for (const auto& name : required) {
        if (!properties.contains(name)) {
            detail::preconditionFailure("CapabilityParameter.objectArray: required property \"" + name +
                                        "\" is not a property");
        }
    }
    if (maxItems < 0) {
        detail::preconditionFailure("CapabilityParameter.objectArray: maxItems must not be negative");
    }
    return CapabilityParameter(Kind::ObjectArray{std::move(properties), std::move(required), maxItems},
                               std::move(summary));
}

CapabilityParameter CapabilityParameter::oneKeyObject(std::map<std::string, CapabilityParameter> members,
                                                      std::string summary) {
    // The object must carry exactly one of the named members, which is impossible when none are
    // named.
    if (members.empty()) {
        detail::preconditionFailure("CapabilityParameter.oneKeyObject: the members must not be empty");
    }
    return CapabilityParameter(Kind::OneKeyObject{std::move(members)}, std::move(summary));
}

} // namespace AgentAbilitiesCore

std::size_t std::hash<AgentAbilitiesCore::CapabilityParameter::Kind>::operator()(
    const AgentAbilitiesCore::CapabilityParameter::Kind& kind) const {
    Platform::Foundation::Hasher hasher;
    // The index keeps apart kinds whose payloads feed alike, and for Boolean it is the only input.
    // Reordering the variant's alternatives therefore changes the hashes.
    hasher.combine(kind.storage().index());
    std::visit([&hasher](const auto& payload) { AgentAbilitiesCore::feed(hasher, payload); }, kind.storage());
    return hasher.finalize();
}

std::size_t std::hash<AgentAbilitiesCore::CapabilityParameter>::operator()(
    const AgentAbilitiesCore::CapabilityParameter& parameter) const {
    // Covers the same two parts as ==. For a one-key object, the kind's hash calls back into this
    // operator for each member.
    return Platform::Foundation::hashValues(
        std::hash<AgentAbilitiesCore::CapabilityParameter::Kind>{}(parameter.kind()), parameter.summary());
}
