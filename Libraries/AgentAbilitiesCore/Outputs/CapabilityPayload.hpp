#pragma once

#include <AgentAbilitiesCore/Outputs/CleanupToolOutput.hpp>
#include <AgentAbilitiesCore/Outputs/DiskSpace.hpp>
#include <AgentAbilitiesCore/Outputs/FolderToolOutput.hpp>
#include <AgentAbilitiesCore/Outputs/SparrowickStatus.hpp>
#include <AgentAbilitiesCore/Outputs/SystemToolOutput.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace AgentAbilitiesCore {

/// What a successful capability call answers: one case per kind of tool output, or a text alone. In JSON a one-key
/// union, `{"<case>":{"_0":<value>}}`, with the case names "status", "diskSpace", "cleanup", ... "message".
class CapabilityPayload {
public:
    /// The cases in their order, which hashing feeds; `std::string` is the text-only `message` case.
    using Value =
        std::variant<SparrowickStatus, DiskSpace, CleanupToolOutput, FoldersToolOutput, ProfileToolOutput,
                     DormantSpaceToolOutput, RecentChangesToolOutput, AppFootprintToolOutput, FolderCardToolOutput,
                     BatteryToolOutput, PerformanceToolOutput, PerformanceActionToolOutput, std::string>;

    /// The JSON key of each case, in case order.
    static constexpr std::array<std::string_view, std::variant_size_v<Value>> caseNames{
        "status",       "diskSpace",  "cleanup", "folders",     "profile",           "dormantSpace", "recentChanges",
        "appFootprint", "folderCard", "battery", "performance", "performanceAction", "message"};

    CapabilityPayload(Value value) : value_(std::move(value)) {}
    [[nodiscard]] static CapabilityPayload message(std::string text) {
        return CapabilityPayload(Value(std::move(text)));
    }

    [[nodiscard]] const Value& value() const { return value_; }
    [[nodiscard]] std::string_view caseName() const { return caseNames[value_.index()]; }

    /// The text for the model: the status and disk-space sentences, the cleanup output's outline or summary, a
    /// folder output's text with its display, the other outputs' text, the message itself.
    [[nodiscard]] std::string leadText() const;

    /// A new encoder for payloads and result documents, the result documents' own configuration.
    [[nodiscard]] static Platform::Foundation::JSONEncoder encoder();

    void encode(Platform::Foundation::Encoder& encoder) const;
    static CapabilityPayload decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const CapabilityPayload&, const CapabilityPayload&) = default;

private:
    Value value_;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CapabilityPayload> {
    /// The case position, then the value as its own hash does.
    std::size_t operator()(const AgentAbilitiesCore::CapabilityPayload& payload) const;
};
