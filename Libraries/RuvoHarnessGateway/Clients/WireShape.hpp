#pragma once

#include <functional>
#include <string>

namespace RuvoHarnessGateway {

/// The wire format a model is reached over, as a routing function names it; any text is accepted.
struct WireShape {
    std::string rawValue;

    explicit WireShape(std::string rawValue) : rawValue(std::move(rawValue)) {}
    WireShape(const char* rawValue) : rawValue(rawValue) {}

    static const WireShape anthropicMessages;
    static const WireShape openAICompletions;
    static const WireShape openAIResponses;

    friend bool operator==(const WireShape&, const WireShape&) = default;
};

inline const WireShape WireShape::anthropicMessages{"anthropic-messages"};
inline const WireShape WireShape::openAICompletions{"openai-completions"};
inline const WireShape WireShape::openAIResponses{"openai-responses"};

} // namespace RuvoHarnessGateway

template <> struct std::hash<RuvoHarnessGateway::WireShape> {
    std::size_t operator()(const RuvoHarnessGateway::WireShape& shape) const noexcept {
        return std::hash<std::string>{}(shape.rawValue);
    }
};
