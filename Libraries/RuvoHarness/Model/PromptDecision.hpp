#pragma once

namespace RuvoHarness {

/// The user's answer when asked whether a tool call may run.
enum class PromptDecision {
    allow,
    deny,
    /// The call may run, and the answer holds for the rest of the session.
    allowForSession,
};

} // namespace RuvoHarness
