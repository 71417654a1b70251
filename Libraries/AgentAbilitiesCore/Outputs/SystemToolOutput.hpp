#pragma once

#include <AgentAbilitiesCore/ResultSchema/Battery.hpp>
#include <AgentAbilitiesCore/ResultSchema/Performance.hpp>
#include <AgentAbilitiesCore/ResultSchema/PerformanceAction.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <string>

namespace AgentAbilitiesCore {

/// The answer of a system tool: its sentences for the model, which are also its lead text, and its result document.
template <ResultSchemaV2::Root Document> struct SystemToolOutput {
    std::string text{};
    Document structured{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("text", &SystemToolOutput::text),
                                               field("structured", &SystemToolOutput::structured));
    }();
    template <std::same_as<SystemToolOutput> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// `get_battery_status`.
using BatteryToolOutput = SystemToolOutput<ResultSchemaV2::Battery>;
/// `get_performance`.
using PerformanceToolOutput = SystemToolOutput<ResultSchemaV2::Performance>;
/// `run_maintenance_tasks` and `remove_performance_items`.
using PerformanceActionToolOutput = SystemToolOutput<ResultSchemaV2::PerformanceAction>;

} // namespace AgentAbilitiesCore

template <typename Document>
struct std::hash<AgentAbilitiesCore::SystemToolOutput<Document>>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::SystemToolOutput<Document>> {};
