#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityResult.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore {

class CapabilityInputValidator;

/// Who calls a capability. JSON `{"inAppAssistant":{}}` or `{"rSkill":{}}`; on reading, keys that name no case
/// are ignored and exactly one case key must remain.
enum class CapabilityCaller { inAppAssistant, rSkill };

/// An argument map: parameter name to value.
using CapabilityArgumentMap = std::map<std::string, CapabilityJSON>;

/// One call of a capability, its arguments as the caller received them. JSON keys "requestID" (upper-case UUID
/// text), "id", "arguments" and "caller", all required and read in that order.
struct CapabilityInvocation {
    Platform::Foundation::UUID requestID;
    CapabilityID id;
    CapabilityArgumentMap arguments;
    CapabilityCaller caller;

    void encode(Platform::Foundation::Encoder& encoder) const;
    static CapabilityInvocation decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const CapabilityInvocation&, const CapabilityInvocation&) = default;
};

/// The arguments the input validator accepted, read through typed getters. A getter gives nothing for a missing
/// name, null or a value of another shape. Only `CapabilityInputValidator` makes one.
class CapabilityArguments {
public:
    [[nodiscard]] const CapabilityArgumentMap& values() const noexcept { return values_; }

    [[nodiscard]] std::optional<std::string> string(std::string_view name) const;
    /// An integer value only; a whole number such as 3.0 gives nothing.
    [[nodiscard]] std::optional<std::int64_t> integer(std::string_view name) const;
    [[nodiscard]] std::optional<bool> boolean(std::string_view name) const;
    /// Every element a string, else nothing; an empty array gives an empty list.
    [[nodiscard]] std::optional<std::vector<std::string>> strings(std::string_view name) const;
    /// Every element an object whose every member is a string, else nothing.
    [[nodiscard]] std::optional<std::vector<std::map<std::string, std::string>>> objects(std::string_view name) const;
    [[nodiscard]] std::optional<Platform::Foundation::JSONObject> object(std::string_view name) const;

    friend bool operator==(const CapabilityArguments&, const CapabilityArguments&) = default;

private:
    friend class CapabilityInputValidator;
    /// Defined by the tests alone, to read values no schema admits.
    friend struct CapabilityArgumentsAccess;
    explicit CapabilityArguments(CapabilityArgumentMap values) : values_(std::move(values)) {}
    [[nodiscard]] const CapabilityJSON* find(std::string_view name) const;

    CapabilityArgumentMap values_;
};

/// How far a capability's work has come. JSON "fraction" (always written) and "stage" (only when present; null or
/// missing reads absent). A decoded fraction is kept as written.
class CapabilityProgress {
public:
    /// Clamps `fraction` to 0...1; NaN stays NaN.
    explicit CapabilityProgress(double fraction, std::optional<std::string> stage = std::nullopt);

    [[nodiscard]] double fraction() const noexcept { return fraction_; }
    [[nodiscard]] const std::optional<std::string>& stage() const noexcept { return stage_; }

    void encode(Platform::Foundation::Encoder& encoder) const;
    static CapabilityProgress decode(const Platform::Foundation::Decoder& decoder);

    /// Fractions compare as doubles: 0 equals -0, NaN equals nothing.
    friend bool operator==(const CapabilityProgress&, const CapabilityProgress&) = default;

private:
    struct Unclamped {};
    CapabilityProgress(Unclamped, double fraction, std::optional<std::string> stage)
        : fraction_(fraction), stage_(std::move(stage)) {}

    double fraction_;
    std::optional<std::string> stage_;
};

/// Executes capability calls. `invoke` blocks until the call ends and never throws: every failure, an unknown or
/// disabled capability and invalid arguments included, is the result's failure case. `progress` may be called any
/// number of times from any thread.
class CapabilityInvoking {
public:
    using Progress = std::function<void(const CapabilityProgress&)>;

    virtual ~CapabilityInvoking() = default;
    [[nodiscard]] virtual CapabilityResult invoke(const CapabilityInvocation& invocation, Progress progress) = 0;
};

} // namespace AgentAbilitiesCore

template <> struct Platform::Foundation::Coding<AgentAbilitiesCore::CapabilityCaller> {
    static void encode(Encoder& encoder, AgentAbilitiesCore::CapabilityCaller caller);
    static AgentAbilitiesCore::CapabilityCaller decode(const Decoder& decoder);
};

template <> struct std::hash<AgentAbilitiesCore::CapabilityInvocation> {
    std::size_t operator()(const AgentAbilitiesCore::CapabilityInvocation& invocation) const;
};
template <> struct std::hash<AgentAbilitiesCore::CapabilityArguments> {
    std::size_t operator()(const AgentAbilitiesCore::CapabilityArguments& arguments) const;
};
template <> struct std::hash<AgentAbilitiesCore::CapabilityProgress> {
    /// 0 and -0 hash alike.
    std::size_t operator()(const AgentAbilitiesCore::CapabilityProgress& progress) const;
};
