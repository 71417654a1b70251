#pragma once

#include <AgentAbilitiesCore/ResultSchema/PerformanceAction.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <vector>

namespace CapabilityFront {

/// What the host reports after running maintenance tasks or removing items.
struct PerformanceRun {
    /// One per task or item dealt with, in the order the host dealt with them.
    std::vector<AgentAbilitiesCore::ResultSchemaV2::PerformanceAction::Outcome> outcomes{};
    /// Stopped before every task or item was started.
    bool wasStopped = false;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using S = PerformanceRun;
        return fieldTable<TextEquality::exact>(field("outcomes", &S::outcomes), field("wasStopped", &S::wasStopped));
    }();
    template <std::same_as<PerformanceRun> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::PerformanceRun>
    : Platform::Foundation::FieldTableHash<CapabilityFront::PerformanceRun> {};
