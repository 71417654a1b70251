#pragma once

#include <AgentAbilitiesCore/ResultSchema/Performance.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>

namespace CapabilityFront {

/// What the host observed of the process behind one background item.
struct BackgroundItemUsage {
    using Performance = AgentAbilitiesCore::ResultSchemaV2::Performance;

    Performance::Item::State state = Performance::Item::State::unknown;
    /// The job label the host matched to the item.
    std::optional<std::string> label{};
    std::optional<Performance::Usage> usage{};
    /// Read only while the item is running.
    std::optional<Performance::Process> process{};
    std::optional<Performance::Launch> launch{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using S = BackgroundItemUsage;
        return fieldTable<TextEquality::exact>(field("state", &S::state), field("label", &S::label).omittedWhenAbsent(),
                                               field("usage", &S::usage).omittedWhenAbsent(),
                                               field("process", &S::process).omittedWhenAbsent(),
                                               field("launch", &S::launch).omittedWhenAbsent());
    }();
    template <std::same_as<BackgroundItemUsage> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront
