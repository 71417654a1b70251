/*
 * Carries a gate's verdict on a tool call as an outcome paired with a reason. Callers build one
 * through allow or deny, passing a ready-made reason or their own text. The outcome alone holds
 * the verdict; the reason explains it, yet both count in equality and hashing.
 */
#pragma once

#include <cstddef>
#include <string>

namespace RuvoHarness {

/// A permission gate's answer on one tool call. The reason's text reaches the model whenever a call is refused.
struct PermissionDecision {
    enum class Outcome { allow, deny };

    /// Why the gate decided as it did; an open vocabulary whose description is its text.
    struct Reason {
        std::string rawValue;

        // Not explicit, so deny("some text") works directly and any wording is accepted.
        Reason(std::string rawValue) : rawValue(std::move(rawValue)) {}
        // The pointer must not be null, since it is used to construct a std::string.
        Reason(const char* rawValue) : rawValue(rawValue) {}

        [[nodiscard]] const std::string& description() const { return rawValue; }

        // Reasons compare by text, so rewording one of these constants also changes which reasons
        // equal it.
        static const Reason allowedByAutoMode;
        static const Reason allowedAsReadOnly;
        static const Reason allowedByAssistedMode;
        static const Reason allowedByUser;
        static const Reason allowedByAllowList;
        static const Reason deniedByPlanMode;
        static const Reason deniedByUser;
        // The text of this reason and the next names no verdict, so read the outcome to learn
        // whether the call may go ahead.
        static const Reason confirmationRequired;
        static const Reason judgedByClassifier;

        friend bool operator==(const Reason&, const Reason&) = default;
    };

    Outcome outcome;
    // Reason has no default constructor, so a decision can't be created without one.
    Reason reason;

    // Takes the reason by value and moves it in: a temporary is not copied again, and passing a
    // shared constant leaves that constant untouched.
    [[nodiscard]] static PermissionDecision allow(Reason reason) { return {Outcome::allow, std::move(reason)}; }
    [[nodiscard]] static PermissionDecision deny(Reason reason) { return {Outcome::deny, std::move(reason)}; }

    friend bool operator==(const PermissionDecision&, const PermissionDecision&) = default;
};

inline const PermissionDecision::Reason PermissionDecision::Reason::allowedByAutoMode{"Auto mode allows all tools"};
inline const PermissionDecision::Reason PermissionDecision::Reason::allowedAsReadOnly{"read-only tools are allowed"};
inline const PermissionDecision::Reason PermissionDecision::Reason::allowedByAssistedMode{
    "Assisted mode allows Bash without escalation"};
inline const PermissionDecision::Reason PermissionDecision::Reason::allowedByUser{"User approved"};
inline const PermissionDecision::Reason PermissionDecision::Reason::allowedByAllowList{
    "Tool is on the allowed tools list"};
inline const PermissionDecision::Reason PermissionDecision::Reason::deniedByPlanMode{"Plan mode blocks mutating tools"};
inline const PermissionDecision::Reason PermissionDecision::Reason::deniedByUser{"User denied permission"};
inline const PermissionDecision::Reason PermissionDecision::Reason::confirmationRequired{
    "Mutating tools require user confirmation"};
inline const PermissionDecision::Reason PermissionDecision::Reason::judgedByClassifier{
    "Judged by the assisted mode classifier"};

} // namespace RuvoHarness

// Hashing the text alone agrees with equality, as rawValue is the only member. A reason built from
// the words "User approved" is therefore the same key as allowedByUser.
template <> struct std::hash<RuvoHarness::PermissionDecision::Reason> {
    std::size_t operator()(const RuvoHarness::PermissionDecision::Reason& reason) const noexcept {
        return std::hash<std::string>{}(reason.rawValue);
    }
};

template <> struct std::hash<RuvoHarness::PermissionDecision> {
    std::size_t operator()(const RuvoHarness::PermissionDecision& decision) const noexcept;
};
