/*
 * Defines a tool call as three parts set together at construction and afterwards read through
 * const accessors. Equality, hashing and coding cover the same three parts, so a further part has
 * to be added to each of them.
 */
#pragma once

#include <RuvoDomain/Phantom.hpp>
#include <RuvoDomain/Turn/RuvoToolID.hpp>
#include <RuvoDomain/Turn/ToolParameterValue.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace RuvoDomain {

/// One tool call of a turn: the model's tool-use identifier, the tool and its arguments.
///
/// JSON: {"identifier":{"value":…},"toolID":{…},"parameters":{"name":{"int":{"_0":20}}}}, all required.
class ToolCall {
public:
    ToolCall(Phantom<ToolCall, std::string> identifier, RuvoToolID toolID, ToolParameters parameters)
        : identifier_(std::move(identifier)), toolID_(std::move(toolID)), parameters_(std::move(parameters)) {}

    // The accessors return references into this object, so a value taken from a temporary call
    // must be copied to outlive it.
    [[nodiscard]] const Phantom<ToolCall, std::string>& identifier() const { return identifier_; }
    [[nodiscard]] const RuvoToolID& toolID() const { return toolID_; }
    [[nodiscard]] const ToolParameters& parameters() const { return parameters_; }

    friend bool operator==(const ToolCall& a, const ToolCall& b);

    void encode(Platform::Foundation::Encoder& encoder) const;
    static ToolCall decode(const Platform::Foundation::Decoder& decoder);

private:
    Phantom<ToolCall, std::string> identifier_;
    RuvoToolID toolID_;
    ToolParameters parameters_;
};

} // namespace RuvoDomain

// The parameters are hashed by hashParameters, since std::map has no standard hash. A part mixed
// in here but ignored by operator== would let equal calls hash differently.
template <> struct std::hash<RuvoDomain::ToolCall> {
    std::size_t operator()(const RuvoDomain::ToolCall& call) const {
        return Platform::Foundation::hashValues(call.identifier(), call.toolID(),
                                                RuvoDomain::hashParameters(call.parameters()));
    }
};
