/*
 * Holds either the payload or the failure of one call in a variant. The constructor is private, so
 * a new result comes from one of the two factories, which decode uses as well. Readers test
 * payload() or failure() for null to learn which one is held.
 */
#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

#include <cstddef>
#include <variant>

namespace AgentAbilitiesCore {

/// How a capability call ended: a payload or a failure. In JSON `{"success":{"_0":...}}` or `{"failure":{"_0":...}}`.
class CapabilityResult {
public:
    using Value = std::variant<CapabilityPayload, CapabilityFailure>;

    [[nodiscard]] static CapabilityResult success(CapabilityPayload payload) {
        // Builds the alternative by position, so the order in Value matters here, in the accessors
        // below and in the hash, which includes the index.
        return CapabilityResult(Value(std::in_place_index<0>, std::move(payload)));
    }
    [[nodiscard]] static CapabilityResult failure(CapabilityFailure failure) {
        return CapabilityResult(Value(std::in_place_index<1>, std::move(failure)));
    }

    [[nodiscard]] const Value& value() const { return value_; }
    // Null when the result holds a failure. The pointer leads into this object and must not
    // outlive it or an assignment to it.
    [[nodiscard]] const CapabilityPayload* payload() const { return std::get_if<0>(&value_); }
    [[nodiscard]] const CapabilityFailure* failure() const { return std::get_if<1>(&value_); }

    void encode(Platform::Foundation::Encoder& encoder) const;
    static CapabilityResult decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const CapabilityResult&, const CapabilityResult&) = default;

private:
    explicit CapabilityResult(Value value) : value_(std::move(value)) {}
    Value value_;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CapabilityResult> {
    std::size_t operator()(const AgentAbilitiesCore::CapabilityResult& result) const;
};
