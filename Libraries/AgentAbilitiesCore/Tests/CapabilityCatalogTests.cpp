/*
 * Checks that building a catalog refuses duplicate IDs and enabled destructive capabilities that
 * its contract version does not allow, and that a built catalog lists enabled descriptors yet
 * still finds disabled ones by ID. One helper makes descriptors with fixed values for the fields a
 * case does not vary; another turns the constructor's exception into an optional, so accepted and
 * refused lists share one table. The remaining tests cover hints, descriptor equality, version
 * order and coding, trait names and host presets.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityHost.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace AgentAbilitiesCore;
namespace Foundation = Platform::Foundation;

namespace {

using Error = CapabilityCatalog::ValidationError;

// The id must satisfy the capability ID rule, because the optional that make returns is
// dereferenced without a test.
CapabilityDescriptor descriptor(const std::string& id, CapabilityEffect effect = CapabilityEffect::readOnly,
                                bool enabled = true) {
    return CapabilityDescriptor{
        *CapabilityID::make(id), "Does " + id + ".", CapabilitySchema::empty, effect, std::nullopt, enabled, {}, false};
}

/// The error the catalog throws, or none when it builds.
std::optional<Error> validationError(ContractVersion version, std::vector<CapabilityDescriptor> descriptors) {
    // Only a ValidationError becomes a return value; any other exception leaves the helper and
    // fails the test.
    try {
        (void)CapabilityCatalog(version, std::move(descriptors));
        return std::nullopt;
    } catch (const Error& error) {
        return error;
    }
}

TEST(CapabilityCatalogTests, ValidatesInListOrder) {
    using D = CapabilityEffect;
    const auto duplicate = Error(Error::Case::duplicateID, *CapabilityID::make("scan_junk"));
    // The expected error carries the offending ID as well as the case, so a refusal that blames
    // the wrong descriptor fails too.
    const auto destructive = [](const char* id) {
        return Error(Error::Case::enabledDestructiveCapability, *CapabilityID::make(id));
    };
    struct Case {
        const char* name;
        ContractVersion version;
        std::vector<CapabilityDescriptor> descriptors;
        std::optional<Error> error;
    };
    // The versions sit on both sides of each threshold: clean_up is refused at 1.0 and accepted at
    // 1.1, run_maintenance_tasks refused at 7.4 and accepted at 7.5. A destructive ID without a
    // threshold, such as wipe_disk, is refused even at 99.0 unless it is disabled. Being disabled
    // does not exempt a descriptor from the duplicate test. Descriptors are judged one by one in
    // list order, so an early destructive error hides a later duplicate.
    const Case cases[] = {
        {"empty", {0, 0}, {}, std::nullopt},
        {"duplicate, one disabled",
         {8, 0},
         {descriptor("scan_junk"), descriptor("scan_junk", D::scans, false)},
         duplicate},
        {"clean_up at 1.1", {1, 1}, {descriptor("clean_up", D::destructive)}, std::nullopt},
        {"clean_up at 1.0", {1, 0}, {descriptor("clean_up", D::destructive)}, destructive("clean_up")},
        {"clean_up at 0.9", {0, 9}, {descriptor("clean_up", D::destructive)}, destructive("clean_up")},
        {"maintenance at 7.4",
         {7, 4},
         {descriptor("run_maintenance_tasks", D::destructive)},
         destructive("run_maintenance_tasks")},
        {"maintenance at 7.5", {7, 5}, {descriptor("run_maintenance_tasks", D::destructive)}, std::nullopt},
        {"maintenance at 8.0", {8, 0}, {descriptor("run_maintenance_tasks", D::destructive)}, std::nullopt},
        {"removal at 7.10 (minor compares as an integer)",
         {7, 10},
         {descriptor("remove_performance_items", D::destructive)},
         std::nullopt},
        {"unlisted destructive enabled", {99, 0}, {descriptor("wipe_disk", D::destructive)}, destructive("wipe_disk")},
        {"unlisted destructive disabled", {99, 0}, {descriptor("wipe_disk", D::destructive, false)}, std::nullopt},
        {"moves and selects at any version",
         {0, 0},
         {descriptor("wipe_disk", D::moves), descriptor("select_items", D::selects)},
         std::nullopt},
        {"the first breaking descriptor decides",
         {1, 0},
         {descriptor("wipe_disk", D::destructive), descriptor("scan_junk"), descriptor("scan_junk")},
         destructive("wipe_disk")},
        {"the duplicate test comes first for one descriptor",
         {8, 0},
         {descriptor("wipe_disk", D::destructive, false), descriptor("wipe_disk", D::destructive)},
         Error(Error::Case::duplicateID, *CapabilityID::make("wipe_disk"))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validationError(c.version, c.descriptors), c.error) << c.name;
    }
}

TEST(CapabilityCatalogTests, ListsEnabledInOrderAndFindsDisabled) {
    const CapabilityCatalog catalog({8, 0},
                                    {descriptor("get_status"), descriptor("scan_junk", CapabilityEffect::scans, false),
                                     descriptor("get_disk_space")});
    const auto enabled = catalog.enabledDescriptors();
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(enabled.size(), 2U);
    EXPECT_EQ(enabled[0].id.rawValue(), "get_status");
    EXPECT_EQ(enabled[1].id.rawValue(), "get_disk_space");
    // Lookup covers the whole catalog, so the disabled scan that the list above left out is still
    // found. An unknown ID gives a null pointer.
    const auto* disabled = catalog.descriptor(*CapabilityID::make("scan_junk"));
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->isEnabled);
    EXPECT_EQ(catalog.descriptor(*CapabilityID::make("clean_up")), nullptr);

    const CapabilityCatalog empty({7, 5}, {});
    EXPECT_TRUE(empty.enabledDescriptors().empty());
    EXPECT_EQ(empty.descriptor(*CapabilityID::make("get_status")), nullptr);
}

TEST(CapabilityCatalogTests, HintsFollowTheEffect) {
    struct Case {
        CapabilityEffect effect;
        bool requiresRunningApp, readOnly, destructive;
    };
    // Scans, selects and moves set neither hint: not being read-only does not make an effect
    // destructive.
    const Case cases[] = {
        {CapabilityEffect::readOnly, false, true, false},   {CapabilityEffect::scans, true, false, false},
        {CapabilityEffect::selects, true, false, false},    {CapabilityEffect::moves, true, false, false},
        {CapabilityEffect::destructive, true, false, true},
    };
    for (const auto& c : cases) {
        // The ID stays clean_up for every effect, which shows that the hints come from the effect
        // and not from the ID.
        const auto d = descriptor("clean_up", c.effect);
        EXPECT_EQ(d.requiresRunningApp(), c.requiresRunningApp) << Foundation::rawValue(c.effect);
        EXPECT_EQ(d.readOnlyHint(), c.readOnly) << Foundation::rawValue(c.effect);
        EXPECT_EQ(d.destructiveHint(), c.destructive) << Foundation::rawValue(c.effect);
    }
}

TEST(CapabilityCatalogTests, DescriptorsEqualAndHashOverEveryField) {
    const auto base = descriptor("scan_junk", CapabilityEffect::scans);
    auto traits = base;
    traits.traits = {ToolTrait::producesCardResults, ToolTrait::changesCardSelection};
    auto sameTraits = base;
    // The same two traits in the opposite order: traits compare as a set, and the hash must not
    // depend on their order either.
    sameTraits.traits = {ToolTrait::changesCardSelection, ToolTrait::producesCardResults};
    EXPECT_EQ(traits, sameTraits);
    EXPECT_EQ(std::hash<CapabilityDescriptor>{}(traits), std::hash<CapabilityDescriptor>{}(sameTraits));
    auto kind = base;
    kind.resultKind = ResultSchemaV2::Kind::scan;
    auto asData = base;
    asData.answersFailuresAsData = true;
    // Each of these differs from base in exactly one field, so a failure means that field is left
    // out of equality.
    for (const auto& other : {traits, kind, asData}) {
        EXPECT_NE(base, other);
    }
}

TEST(ContractVersionTests, ComparesPrintsAndCodes) {
    EXPECT_LT((ContractVersion{7, 5}), (ContractVersion{8, 0}));
    // Minor parts compare as numbers; as text, "10" would sort before "5".
    EXPECT_GT((ContractVersion{7, 10}), (ContractVersion{7, 5}));
    EXPECT_EQ((ContractVersion{7, 5}).description(), "7.5");
    EXPECT_EQ((ContractVersion{8, 0}).description(), "8.0");
    EXPECT_EQ((ContractVersion{7, 10}).description(), "7.10");

    const auto read = Foundation::JSONDecoder().decode<ContractVersion>(R"({"major":8,"minor":0})");
    EXPECT_EQ(read, (ContractVersion{8, 0}));
    EXPECT_EQ(Foundation::JSONEncoder().encode(read), R"({"major":8,"minor":0})");
    // In turn, a missing key, a number given as text and a fraction. None is defaulted, converted
    // or rounded.
    for (const auto* text : {R"({"major":8})", R"({"major":8,"minor":"0"})", R"({"major":8,"minor":0.5})"}) {
        EXPECT_THROW((void)Foundation::JSONDecoder().decode<ContractVersion>(text), Foundation::DecodingError) << text;
    }
}

TEST(ToolTraitTests, ReadsExactRawValuesOnly) {
    EXPECT_EQ(Foundation::fromRawValue<ToolTrait>("producesCardResults"), ToolTrait::producesCardResults);
    EXPECT_EQ(Foundation::fromRawValue<ToolTrait>("changesCardSelection"), ToolTrait::changesCardSelection);
    // One capital letter is enough to miss.
    EXPECT_EQ(Foundation::fromRawValue<ToolTrait>("ProducesCardResults"), std::nullopt);
}

TEST(CapabilityHostTests, PresetsAreOpposites) {
    // The four flags are given by position, and the two presets differ in every one of them.
    EXPECT_EQ(CapabilityHost::inAppChat, (CapabilityHost{true, false, false, false}));
    EXPECT_EQ(CapabilityHost::rSkill, (CapabilityHost{false, true, true, true}));
    // Only the last flag differs from the preset, so this fails if equality leaves that flag out.
    EXPECT_NE(CapabilityHost::inAppChat, (CapabilityHost{true, false, false, true}));
}

} // namespace
