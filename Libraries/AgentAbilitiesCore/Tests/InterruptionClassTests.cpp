/*
 * Checks how a capability is sorted into an interruption class, from a full descriptor or from an
 * identifier alone. Made-up descriptors vary the effect, the result kind and whether scan_id is
 * required, so the rules are tested apart from the real catalog.
 */
#include <AgentAbilitiesCore/Catalog/InterruptionClass.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace AgentAbilitiesCore;
using C = InterruptionClass;
using ResultKind = ResultSchemaV2::Kind;

namespace {

// The identifier, description and last three members stay fixed, so a difference in class can come
// from the three arguments alone.
CapabilityDescriptor madeUp(CapabilityEffect effect, std::optional<ResultKind> resultKind,
                            CapabilitySchema schema = CapabilitySchema::empty) {
    return {*CapabilityID::make("made_up"), "A made-up tool.", std::move(schema), effect, resultKind, true, {}, false};
}

// The parameter is declared either way; the flag decides just whether it is also listed as
// required.
CapabilitySchema withScanID(bool required) {
    return CapabilitySchema({{"scan_id", CapabilityParameter::string("The scan.")}},
                            required ? std::set<std::string>{"scan_id"} : std::set<std::string>{});
}

TEST(InterruptionClassTests, DecidedByEffectResultKindAndRequiredScan) {
    struct Case {
        const char* name;
        CapabilityDescriptor descriptor;
        C expected;
    };
    // The order of the rules shows in rows that fit two of them: a read-only run with a required
    // scan counts as a run, and a scanning tool stays with reads despite its required scan.
    const Case cases[] = {
        {"scans", madeUp(CapabilityEffect::scans, ResultKind::scan, withScanID(true)), C::reads},
        {"moves", madeUp(CapabilityEffect::moves, ResultKind::clean), C::moves},
        {"destructive, clean", madeUp(CapabilityEffect::destructive, ResultKind::clean), C::cleans},
        {"destructive, no result kind", madeUp(CapabilityEffect::destructive, std::nullopt), C::cleans},
        {"destructive, performance action", madeUp(CapabilityEffect::destructive, ResultKind::performanceAction),
         C::performs},
        {"read-only run", madeUp(CapabilityEffect::readOnly, ResultKind::run, withScanID(true)), C::sumsUpRun},
        {"selects run", madeUp(CapabilityEffect::selects, ResultKind::run), C::sumsUpRun},
        {"read-only with a required scan", madeUp(CapabilityEffect::readOnly, ResultKind::level, withScanID(true)),
         C::readsStoredScan},
        {"selects with a required scan", madeUp(CapabilityEffect::selects, ResultKind::scan, withScanID(true)),
         C::readsStoredScan},
        {"selects with an optional scan", madeUp(CapabilityEffect::selects, ResultKind::scan, withScanID(false)),
         C::reads},
        {"read-only, nothing required", madeUp(CapabilityEffect::readOnly, std::nullopt), C::reads},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(interruptionClass(c.descriptor), c.expected) << c.name;
    }
}

// With no skill descriptor to judge by, the answer falls back to reads instead of failing.
TEST(InterruptionClassTests, AnIdentifierTheSkillCatalogLacksOnlyReads) {
    EXPECT_EQ(interruptionClass(*CapabilityID::make("no_such_tool")), C::reads);
    EXPECT_EQ(interruptionClass(CapabilityID::scanCleanup), C::reads) << "chat only";
}

} // namespace
