#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>

namespace AgentAbilitiesCore {

/// The answer of every step of the cleanup flow: the step's full record as JSON, its sentences for the model and,
/// when it has one, its result document as JSON. An absent optional has no key; null reads as absent, so a
/// `structured` JSON null is written as null and reads back absent.
struct CleanupToolOutput {
    /// The step's record (scan, level, clean result or run summary); JSON null is a value here.
    CapabilityJSON result{};
    std::string summary{};
    /// A fuller text, sent in place of `summary` when present.
    std::optional<std::string> outline{};
    /// The step's scan, level, clean or run document.
    std::optional<CapabilityJSON> structured{};

    /// `outline` when present, even empty; otherwise `summary`.
    [[nodiscard]] const std::string& leadText() const { return outline ? *outline : summary; }

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("result", &CleanupToolOutput::result),
                                               field("summary", &CleanupToolOutput::summary),
                                               field("outline", &CleanupToolOutput::outline).omittedWhenAbsent(),
                                               field("structured", &CleanupToolOutput::structured).omittedWhenAbsent());
    }();
    template <std::same_as<CleanupToolOutput> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore

template <>
struct std::hash<AgentAbilitiesCore::CleanupToolOutput>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::CleanupToolOutput> {};
