#pragma once

#include <Platform/Foundation/Coding.hpp>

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

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static DeviceContext decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const DeviceContext&, const DeviceContext&) = default;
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

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static ModelContext decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const ModelContext&, const ModelContext&) = default;
};

/// Who produced a message, on which device, with which model and software version.
struct MessageOrigin {
    enum class Source { user, model, harness, tool };

    std::optional<DeviceContext> device;
    std::optional<ModelContext> model;
    std::optional<std::string> producerVersion;
    Source source = Source::user;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static MessageOrigin decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const MessageOrigin&, const MessageOrigin&) = default;
};

/// Read by exact match (`Platform::Foundation::fromRawValue`); any other text fails to decode.
constexpr auto rawValues(MessageOrigin::Source) {
    using Source = MessageOrigin::Source;
    return std::to_array<std::pair<Source, std::string_view>>(
        {{Source::user, "user"}, {Source::model, "model"}, {Source::harness, "harness"}, {Source::tool, "tool"}});
}

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::DeviceContext> {
    std::size_t operator()(const RuvoHarness::DeviceContext& device) const noexcept;
};

template <> struct std::hash<RuvoHarness::ModelContext> {
    std::size_t operator()(const RuvoHarness::ModelContext& model) const noexcept;
};

template <> struct std::hash<RuvoHarness::MessageOrigin> {
    std::size_t operator()(const RuvoHarness::MessageOrigin& origin) const noexcept;
};
