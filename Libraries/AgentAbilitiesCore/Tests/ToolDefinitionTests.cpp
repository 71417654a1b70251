/*
 * Checks how a tool definition becomes the descriptor offered to one host, along with the helpers
 * around it: summary rewriting, tool names, trait words, scan speeds, equality and resource
 * lookup. A definition holds an optional variant for each of two hosts; the descriptor joins the
 * shared fields with the variant of the chosen host and is empty when that variant is absent.
 * Small builders fix the values a test does not care about, so a table row states just what it
 * varies. Loops add the row's name or input to many of their messages, which tells failing rows
 * apart.
 */
#include <AgentAbilitiesCore/Definitions/AgentAbilitiesCoreResources.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>
#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace AgentAbilitiesCore;

namespace {

// The parameter name is the only thing that varies, so schemas built with "folder" and "apps"
// compare unequal for that reason alone.
CapabilitySchema schemaWith(const std::string& name) {
    return CapabilitySchema({{name, CapabilityParameter::string("Where to look.")}}, {});
}

// Uses the "folder" schema throughout; a test that needs another one has to supply it itself.
ToolHostVariant variant(std::string summary, std::set<ToolTrait> traits = {}, bool failuresAsData = false) {
    return {std::move(summary), schemaWith("folder"), std::move(traits), failuresAsData};
}

// The fixed values are relied on elsewhere: the descriptor test expects cleanUp, destructive and
// enabled, and the equality test needs a result kind that it can reset. Changing one here means
// changing those tests.
ToolDefinition definition(std::optional<ToolHostVariant> rSkill, std::optional<ToolHostVariant> chat,
                          std::set<ToolTrait> traits = {}) {
    return {CapabilityID::cleanUp,       CapabilityEffect::destructive,
            ResultSchemaV2::Kind::clean, true,
            std::move(rSkill),           std::move(chat),
            std::move(traits),           {CapabilityID::scanJunk},
            ScanSpeed::quick()};
}

TEST(ToolDefinitionTests, DescriptorPerHost) {
    struct Case {
        const char* name;
        ToolDefinition definition;
        ToolHost host;
        bool offered;
        std::unordered_set<ToolTrait> traits;
    };
    // In the last row showsConfirmationCard comes from both the definition and the variant, and
    // the union holds it once beside changesCardSelection. In the first two rows the expected
    // traits are not looked at, since no descriptor exists.
    const std::vector<Case> cases{
        {"no chat variant", definition(variant("Skill."), std::nullopt), ToolHost::chat, false, {}},
        {"no skill variant", definition(std::nullopt, variant("Chat.")), ToolHost::rSkill, false, {}},
        {"definition traits only",
         definition(variant("Skill."), std::nullopt, {ToolTrait::showsConfirmationCard}),
         ToolHost::rSkill,
         true,
         {ToolTrait::showsConfirmationCard}},
        {"traits united",
         definition(variant("Skill."),
                    variant("Chat.", {ToolTrait::changesCardSelection, ToolTrait::showsConfirmationCard}, true),
                    {ToolTrait::showsConfirmationCard}),
         ToolHost::chat,
         true,
         {ToolTrait::showsConfirmationCard, ToolTrait::changesCardSelection}},
    };
    for (const auto& c : cases) {
        const auto descriptor = c.definition.descriptor(c.host);
        // Compares presence before anything is read. A row that expects no descriptor is finished
        // here, and the loop goes on to the next.
        ASSERT_EQ(descriptor.has_value(), c.offered) << c.name;
        if (!descriptor) {
            continue;
        }
        // Dereferencing is fine at this point, because a descriptor is made only when the host has
        // a variant.
        const auto& hostVariant = *c.definition.variant(c.host);
        EXPECT_EQ(descriptor->id, CapabilityID::cleanUp) << c.name;
        EXPECT_EQ(descriptor->summary, hostVariant.summary) << c.name;
        EXPECT_EQ(descriptor->inputSchema, hostVariant.inputSchema) << c.name;
        EXPECT_EQ(descriptor->effect, CapabilityEffect::destructive) << c.name;
        EXPECT_EQ(descriptor->resultKind, ResultSchemaV2::Kind::clean) << c.name;
        EXPECT_TRUE(descriptor->isEnabled) << c.name;
        EXPECT_EQ(descriptor->traits, c.traits) << c.name;
        EXPECT_EQ(descriptor->answersFailuresAsData, hostVariant.answersFailuresAsData) << c.name;
    }
}

// The two summaries differ, so returning the variant of the wrong host would show.
TEST(ToolDefinitionTests, VariantPerHost) {
    const auto both = definition(variant("Skill."), variant("Chat."));
    EXPECT_EQ(both.variant(ToolHost::rSkill)->summary, "Skill.");
    EXPECT_EQ(both.variant(ToolHost::chat)->summary, "Chat.");
}

TEST(ToolDefinitionTests, WithReplacesOnlyWhatIsGiven) {
    // Traits and the failure flag are set to something other than the builder's defaults, so
    // losing them in the copy would be noticed.
    const auto original = variant("Old.", {ToolTrait::startsWithNothingTicked}, true);
    struct Case {
        const char* name;
        std::optional<std::string> summary;
        std::optional<CapabilitySchema> schema;
        std::string expectedSummary;
        CapabilitySchema expectedSchema;
    };
    // An empty optional means keep the old value. The last row shows that an empty schema is still
    // a given value and replaces the old one.
    const std::vector<Case> cases{
        {"none", std::nullopt, std::nullopt, "Old.", schemaWith("folder")},
        {"summary", "New.", std::nullopt, "New.", schemaWith("folder")},
        {"schema", std::nullopt, schemaWith("apps"), "Old.", schemaWith("apps")},
        {"both", "New.", CapabilitySchema::empty, "New.", CapabilitySchema::empty},
    };
    for (const auto& c : cases) {
        const auto changed = original.with(c.summary, c.schema);
        EXPECT_EQ(changed.summary, c.expectedSummary) << c.name;
        EXPECT_EQ(changed.inputSchema, c.expectedSchema) << c.name;
        EXPECT_EQ(changed.traits, original.traits) << c.name;
        EXPECT_TRUE(changed.answersFailuresAsData) << c.name;
    }
}

// The note counts only at the very start and spelled exactly "Read-only: ", with its capital and
// the space. It is cut off, the first character of the rest is upper-cased and " Read-only." is
// added at the end. Other summaries come back unchanged.
TEST(ToolDefinitionTests, ReadOnlyNoteMovesToTheEnd) {
    struct Case {
        std::string summary;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"Read-only: one level of a scan result.", "One level of a scan result. Read-only."},
        {"read-only: one level.", "read-only: one level."},
        {"READ-ONLY: one level.", "READ-ONLY: one level."},
        {"Read-only:one level.", "Read-only:one level."},
        {"Read-only: ", " Read-only."},
        {"Read-only: \u00E9t\u00E9 pass\u00E9.", "\u00C9t\u00E9 pass\u00E9. Read-only."},
        // A decomposed "é" is one character: its base letter is upper-cased, its accent kept.
        {"Read-only: e\u0301t\u00E9.", "E\u0301t\u00E9. Read-only."},
        {"Read-only: \u00DFe.", "SSe. Read-only."},
        {"Read-only: 40 rows.", "40 rows. Read-only."},
        {"Lists the rows. Read-only: nothing moves.", "Lists the rows. Read-only: nothing moves."},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto original = variant(c.summary, {ToolTrait::producesCardResults}, true);
        const auto rewritten = original.withReadOnlyNoteAtEnd();
        EXPECT_EQ(rewritten.summary, c.expected) << c.summary;
        EXPECT_EQ(rewritten.inputSchema, original.inputSchema) << c.summary;
        EXPECT_EQ(rewritten.traits, original.traits) << c.summary;
        EXPECT_TRUE(rewritten.answersFailuresAsData) << c.summary;
    }
}

// A name is the host's prefix followed by the ability's ID in snake case: the prefix x_ and
// selectItems give x_select_items. The skill host adds no prefix, so its names equal the bare
// ones.
TEST(ToolDefinitionTests, ToolNamesPerHost) {
    struct Case {
        CleanupToolNames names;
        CapabilityID id;
        std::string expected;
    };
    const std::vector<Case> cases{
        {CleanupToolNames::bare, CapabilityID::cleanUp, "clean_up"},
        {toolNames(ToolHost::rSkill), CapabilityID::browseScan, "browse_scan"},
        {toolNames(ToolHost::chat), CapabilityID::cleanUp, "mcp_sparrowick_clean_up"},
        {CleanupToolNames{"x_"}, CapabilityID::selectItems, "x_select_items"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.names.name(c.id), c.expected);
    }
    EXPECT_EQ(toolNames(ToolHost::rSkill), CleanupToolNames::bare);
    // Compares arrays, so the order of the hosts is fixed as well as their number.
    EXPECT_EQ(allToolHosts, (std::array{ToolHost::rSkill, ToolHost::chat}));
}

// The word must match the enumerator's spelling letter for letter. A near match gives an empty
// result, not the closest trait, so a misspelt word can be detected by the caller.
TEST(ToolDefinitionTests, TraitRawValuesAreCaseSensitive) {
    EXPECT_EQ(Platform::Foundation::fromRawValue<ToolTrait>("startsWithNothingTicked"),
              ToolTrait::startsWithNothingTicked);
    EXPECT_EQ(Platform::Foundation::fromRawValue<ToolTrait>("StartsWithNothingTicked"), std::nullopt);
    EXPECT_EQ(Platform::Foundation::fromRawValue<ToolTrait>("startswithnothingticked"), std::nullopt);
}

TEST(ToolDefinitionTests, SpeedsCompareByCaseAndParameter) {
    EXPECT_EQ(ScanSpeed::slowWithout("apps"), ScanSpeed::slowWithout("apps"));
    EXPECT_NE(ScanSpeed::slowWithout("apps"), ScanSpeed::slowWithout("folder"));
    EXPECT_NE(ScanSpeed::slow(), ScanSpeed::quick());
    // The case counts on its own: slow and slowWithout stay different whatever the parameter, and
    // the hash below has to reflect that too.
    EXPECT_NE(ScanSpeed::slow(), ScanSpeed::slowWithout(""));
    EXPECT_NE(std::hash<ScanSpeed>{}(ScanSpeed::slow()), std::hash<ScanSpeed>{}(ScanSpeed::slowWithout("")));
}

TEST(ToolDefinitionTests, EqualityAndHashCoverEveryField) {
    const auto base = definition(variant("Skill."), variant("Chat.", {ToolTrait::changesCardSelection}),
                                 {ToolTrait::showsConfirmationCard});
    auto same = base;
    EXPECT_EQ(same, base);
    EXPECT_EQ(std::hash<ToolDefinition>{}(same), std::hash<ToolDefinition>{}(base));

    // One copy for each of the nine fields, with a single field changed in each, so the index in
    // the message points to the field that was overlooked. A new field in the definition needs
    // another copy and a larger count here.
    std::vector<ToolDefinition> changed(9, base);
    changed[0].id = CapabilityID::moveItems;
    changed[1].effect = CapabilityEffect::moves;
    changed[2].resultKind.reset();
    changed[3].isEnabled = false;
    changed[4].rSkill.reset();
    // Changes a value inside the variant and not its presence, which shows that comparison looks
    // into the optional. It relies on the base having a chat variant.
    changed[5].chat->answersFailuresAsData = true;
    changed[6].traits.insert(ToolTrait::producesCardResults);
    changed[7].replaces.insert(CapabilityID::scanDuplicates);
    changed[8].speed = ScanSpeed::slowWithout("apps");
    for (std::size_t index = 0; index < changed.size(); ++index) {
        EXPECT_NE(changed[index], base) << index;
        // Different values may share a hash under the rules of std::hash, so this asks for more
        // than they do: every field must feed into the hash.
        EXPECT_NE(std::hash<ToolDefinition>{}(changed[index]), std::hash<ToolDefinition>{}(base)) << index;
    }
}

} // namespace

namespace {

TEST(ToolDefinitionTests, AMissingResourceIsNone) {
    const auto& bundle = AgentAbilitiesCoreResources::bundle();
    // Comparing addresses shows that repeated calls return the same bundle object and not a new
    // one.
    EXPECT_EQ(&bundle, &AgentAbilitiesCoreResources::bundle());
    // A name that matches no resource gives an empty optional and no exception, so callers have to
    // test the result before using it.
    EXPECT_EQ(bundle.data("ResultSchemaV2.no_such_kind.schema", "json"), std::nullopt);
    EXPECT_EQ(bundle.data(""), std::nullopt);
}

} // namespace
