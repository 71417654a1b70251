#pragma once

#include <AgentAbilitiesCore/ResultSchema/Done.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/Vocabularies.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// The summary of a finished guided clean-up run (kind "run"): its steps in the order recorded and the bytes the
/// whole run freed.
struct Run {
    /// How a step ended.
    enum class Outcome { cleaned, partly, failed };
    friend constexpr auto rawValues(Outcome) {
        return std::to_array<std::pair<Outcome, std::string_view>>(
            {{Outcome::cleaned, "cleaned"}, {Outcome::partly, "partly"}, {Outcome::failed, "failed"}});
    }

    struct Step {
        /// None when the step is tied to no module.
        std::optional<Module> module{};
        /// None when nothing was counted, as for a failed step.
        std::optional<Done> done{};
        std::int64_t freedBytes = 0;
        Outcome outcome = Outcome::failed;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("module", &Step::module).omittedWhenAbsent(), field("done", &Step::done).omittedWhenAbsent(),
                field("freed_bytes", &Step::freedBytes), field("outcome", &Step::outcome));
        }();
        template <std::same_as<Step> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// The steps' freed bytes sum beyond the 64-bit range.
    class Overflow : public Platform::Core::Error {
    public:
        [[nodiscard]] std::string description() const override {
            return "the bytes freed by the run's steps exceed the 64-bit range";
        }
    };

    static constexpr Kind staticKind = Kind::run;

    Run() = default;
    /// The run of `steps`, its freed bytes their sum; throws `Overflow` rather than wrap.
    explicit Run(std::vector<Step> steps);

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    /// As written: reading never sums the steps again.
    std::int64_t freedBytes = 0;
    std::vector<Step> steps{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("schema_version", &Run::schemaVersion), field("kind", &Run::kind),
                                               field("freed_bytes", &Run::freedBytes), field("steps", &Run::steps));
    }();
    template <std::same_as<Run> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Run::Outcome> : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {
};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Run::Step>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Run::Step> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Run>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Run> {};
