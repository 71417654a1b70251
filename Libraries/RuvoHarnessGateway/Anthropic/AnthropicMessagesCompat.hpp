#pragma once

#include <RuvoHarness/Model/Model.hpp>

namespace RuvoHarnessGateway {

/// The thinking style a model identifier implies, read from its family and version.
struct AnthropicMessagesCompat {
    /// What is sent for a model of adaptive thinking when reasoning is off.
    enum class ThinkingConfig { default_, disabled, betweenTools, lowestEffort };

    /// `adaptive` takes thinking with an effort level, `budget` thinking with a token budget.
    struct Thinking {
        enum class Style { adaptive, budget };
        Style style;
        /// Meaningful for `adaptive` only.
        ThinkingConfig off = ThinkingConfig::default_;

        friend bool operator==(const Thinking&, const Thinking&) = default;
    };

    Thinking thinking;

    /// Reads only the wire model identifier, in any letter case; one that cannot be read is adaptive with nothing
    /// sent when reasoning is off.
    explicit AnthropicMessagesCompat(const RuvoHarness::Model& model);
};

} // namespace RuvoHarnessGateway
