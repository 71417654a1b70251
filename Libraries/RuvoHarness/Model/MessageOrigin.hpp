#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace RuvoHarness {

/// The device on which a message was produced.
struct DeviceContext {
    std::string deviceID;
    std::optional<std::string> displayName;
    /// The raw value of the engine's device platform ("macOS" or "iOS").
    std::string platform;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("deviceID", &DeviceContext::deviceID),
                                               field("displayName", &DeviceContext::displayName).omittedWhenAbsent(),
                                               field("platform", &DeviceContext::platform));
    }();
    template <std::same_as<DeviceContext> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// Facts about the model call that produced a message.
struct ModelContext {
    /// Whether a fallback model answered instead of the requested one.
    bool fallbackUsed = false;
    /// The lower-cased vendor name ("anthropic", "openai").
    std::optional<std::string> provider;
    /// The wire identifier that was requested.
    std::string requestedModel;
    std::optional<std::string> requestID;
    /// The model name the provider reported as answering.
    std::optional<std::string> respondingModel;
    /// The provider's stop or finish reason, verbatim.
    std::optional<std::string> stopReason;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("fallbackUsed", &ModelContext::fallbackUsed),
            field("provider", &ModelContext::provider).omittedWhenAbsent(),
            field("requestedModel", &ModelContext::requestedModel),
            field("requestID", &ModelContext::requestID).omittedWhenAbsent(),
            field("respondingModel", &ModelContext::respondingModel).omittedWhenAbsent(),
            field("stopReason", &ModelContext::stopReason).omittedWhenAbsent());
    }();
    template <std::same_as<ModelContext> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// Who produced a message, on which device, with which model and software version.
struct MessageOrigin {
    enum class Source { user, model, harness, tool };

    std::optional<DeviceContext> device;
    std::optional<ModelContext> model;
    std::optional<std::string> producerVersion;
    Source source = Source::user;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("device", &MessageOrigin::device).omittedWhenAbsent(),
            field("model", &MessageOrigin::model).omittedWhenAbsent(),
            field("producerVersion", &MessageOrigin::producerVersion).omittedWhenAbsent(),
            field("source", &MessageOrigin::source));
    }();
    template <std::same_as<MessageOrigin> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// Read by exact match (`Platform::Foundation::fromRawValue`); any other text fails to decode.
constexpr auto rawValues(MessageOrigin::Source) {
    using Source = MessageOrigin::Source;
    return std::to_array<std::pair<Source, std::string_view>>(
        {{Source::user, "user"}, {Source::model, "model"}, {Source::harness, "harness"}, {Source::tool, "tool"}});
}

} // namespace RuvoHarness

template <>
struct std::hash<RuvoHarness::DeviceContext> : Platform::Foundation::FieldTableHash<RuvoHarness::DeviceContext> {};

template <>
struct std::hash<RuvoHarness::ModelContext> : Platform::Foundation::FieldTableHash<RuvoHarness::ModelContext> {};

template <>
struct std::hash<RuvoHarness::MessageOrigin> : Platform::Foundation::FieldTableHash<RuvoHarness::MessageOrigin> {};
