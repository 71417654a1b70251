#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>

namespace AgentAbilitiesCore {

/// What the status capability answers: the host application's version and state and the contract version.
struct SparrowickStatus {
    /// Absent when the host has none to give.
    std::optional<std::string> appVersion{};
    bool isRunning = false;
    /// The user's setting that lets the assistant use the host application.
    bool isAccessEnabled = false;
    /// "major.minor".
    std::string contractVersion{};

    /// The sentence for the model, such as "Sparrowick 5.1 is running; Ruvo may use it.".
    [[nodiscard]] std::string sentence() const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("appVersion", &SparrowickStatus::appVersion).omittedWhenAbsent(),
                                               field("isRunning", &SparrowickStatus::isRunning),
                                               field("isAccessEnabled", &SparrowickStatus::isAccessEnabled),
                                               field("contractVersion", &SparrowickStatus::contractVersion));
    }();
    template <std::same_as<SparrowickStatus> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore

template <>
struct std::hash<AgentAbilitiesCore::SparrowickStatus>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::SparrowickStatus> {};
