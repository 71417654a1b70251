#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <string>
#include <vector>

namespace AgentAbilitiesCore {

/// What the skill server tells the model when its worker did not serve a call: a code, what happened and what to do.
struct WorkerFailureText {
    /// snake_case.
    std::string code;
    /// One or two sentences on what happened.
    std::vector<std::string> facts;
    /// One sentence on what to do next.
    std::string instruction;

    /// "[code] ", then the facts and the instruction joined by single spaces.
    [[nodiscard]] std::string text() const;
    /// "[code] ", then the facts joined by single spaces.
    [[nodiscard]] std::string textWithoutInstruction() const;
    /// The first fact; empty without facts.
    [[nodiscard]] std::string message() const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("code", &WorkerFailureText::code),
                                               field("facts", &WorkerFailureText::facts),
                                               field("instruction", &WorkerFailureText::instruction));
    }();
    template <std::same_as<WorkerFailureText> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore

template <>
struct std::hash<AgentAbilitiesCore::WorkerFailureText>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::WorkerFailureText> {};
