/*
 * Checks how catalog descriptors become manifest tool declarations, and how the manifest template
 * and the rule files are rendered. Most declaration tests feed small made-up descriptors to
 * `CapabilityManifest`, so that one effect, kind or name varies at a time; the whole-manifest test
 * uses the real catalog instead. The template is compared with a golden file, so an intended
 * change to the manifest's content needs that file renewed as well.
 */
#include <SparrowickRSkill/CapabilityManifest.hpp>
#include <SparrowickRSkill/RSkillManifestFile.hpp>
#include <SparrowickRSkill/RSkillSkillFile.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupPolicy.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupSkillTopic.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/RSkillManifest/ManifestBuilder.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace SparrowickRSkill;
using AgentAbilitiesCore::CapabilityCatalog;
using AgentAbilitiesCore::CapabilityDescriptor;
using AgentAbilitiesCore::CapabilityEffect;
using AgentAbilitiesCore::CapabilityID;
using AgentAbilitiesCore::CapabilitySchema;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONValue;
using Platform::RSkillManifest::ToolRole;
using Kind = AgentAbilitiesCore::ResultSchemaV2::Kind;

namespace {

// A descriptor with an empty input schema and a description made from its name. The name must be
// one that `CapabilityID::make` accepts, because the result is dereferenced unchecked.
CapabilityDescriptor descriptor(std::string_view name, CapabilityEffect effect, std::optional<Kind> kind,
                                bool enabled = true) {
    return CapabilityDescriptor{*CapabilityID::make(name),
                                "Does " + std::string(name) + ".",
                                CapabilitySchema::empty,
                                effect,
                                kind,
                                enabled,
                                {},
                                false};
}

// Read in binary so that the comparison is byte for byte. A file that cannot be opened gives the
// empty text, which then shows up as a mismatch with the rendered template.
std::string readGolden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs one descriptor for each way the declaration can turn out: the effect settles the hints and
// the confirmation, while the name settles which earlier tool it follows and whether it counts as
// a scan.
TEST(CapabilityManifestTests, DeclarationsFollowEffectKindAndScanMembership) {
    const auto move =
        CapabilityManifest::toolDeclaration(descriptor("move_items", CapabilityEffect::moves, Kind::message));
    // A move asks the user first and is not read-only, yet is not marked destructive: confirmation
    // and the destructive hint are separate decisions.
    EXPECT_EQ(move.confirmsWithUser, true);
    EXPECT_EQ(move.annotations->readOnlyHint, false);
    EXPECT_EQ(move.annotations->destructiveHint, false);
    EXPECT_EQ(move.role, ToolRole::change);
    EXPECT_EQ(move.follows, "scan_applications");

    const auto removal = CapabilityManifest::toolDeclaration(
        descriptor("remove_performance_items", CapabilityEffect::destructive, Kind::performanceAction));
    // Removal works on items from the performance listing, so it follows `get_performance` and not
    // a scan.
    EXPECT_EQ(removal.follows, "get_performance");
    EXPECT_EQ(removal.annotations->destructiveHint, true);
    EXPECT_EQ(removal.confirmsWithUser, true);
    EXPECT_EQ(removal.title, "Performance Manager");

    const auto clean =
        CapabilityManifest::toolDeclaration(descriptor("clean_up", CapabilityEffect::destructive, Kind::clean));
    EXPECT_EQ(clean.follows, "scan_junk");

    const auto scan = CapabilityManifest::toolDeclaration(descriptor("scan_junk", CapabilityEffect::scans, Kind::scan));
    EXPECT_EQ(scan.role, ToolRole::scan);
    EXPECT_EQ(scan.annotations->readOnlyHint, true);
    EXPECT_EQ(scan.annotations->destructiveHint, false);
    // These hints must be absent, not false: an unset optional says nothing, while false would be
    // a statement to the client.
    EXPECT_FALSE(scan.annotations->title);
    EXPECT_FALSE(scan.annotations->idempotentHint);
    EXPECT_FALSE(scan.annotations->openWorldHint);
    EXPECT_FALSE(scan.confirmsWithUser);
    EXPECT_FALSE(scan.follows);
    EXPECT_EQ(scan.title, "Scan Junk");
    // Fatal if it fails; the schema must be present and be a JSON object.
    ASSERT_TRUE(scan.outputSchema && scan.outputSchema->objectValue());
    EXPECT_EQ(scan.inputSchema, CapabilitySchema::empty.jsonSchema());

    // A scanning effect outside the skill host's scan tools only reads.
    const auto other =
        CapabilityManifest::toolDeclaration(descriptor("scan_other", CapabilityEffect::scans, Kind::scan));
    EXPECT_EQ(other.role, ToolRole::read);
    const auto select =
        CapabilityManifest::toolDeclaration(descriptor("select_items", CapabilityEffect::selects, Kind::scan));
    // Selecting counts as reading: it is marked read-only and gets the same role as a scan outside
    // the scan tools.
    EXPECT_EQ(select.annotations->readOnlyHint, true);
    EXPECT_EQ(select.role, ToolRole::read);
}

// The first three names have titles that their words would not give, such as "Performance Tool"
// for `get_performance`. The others are split at underscores and capitalized: the empty word in
// `a__b` and the one after `abc_` leave no extra blank, and `32bit` keeps its leading digit.
TEST(CapabilityManifestTests, TitlesUseTheFixedTableThenTheWordsOfTheName) {
    const std::vector<std::pair<std::string_view, std::string>> cases{
        {"get_performance", "Performance Tool"},
        {"run_maintenance_tasks", "Maintenance"},
        {"remove_performance_items", "Performance Manager"},
        {"scan_junk", "Scan Junk"},
        {"a__b", "A B"},
        {"abc_", "Abc"},
        {"scan_apps_32bit", "Scan Apps 32bit"},
    };
    for (const auto& [name, title] : cases) {
        EXPECT_EQ(CapabilityManifest::title(*CapabilityID::make(name)), title) << name;
    }
}

// Covers the three ways a descriptor can fall out of the walk: a disabled one is skipped quietly,
// while a missing result kind or an unusable result schema throws a `Failure`.
TEST(CapabilityManifestTests, CatalogWalkSkipsDisabledToolsAndFailsWithoutKindOrSchema) {
    const CapabilityCatalog catalog({7, 5}, {descriptor("get_status", CapabilityEffect::readOnly, Kind::status),
                                             descriptor("open_thing", CapabilityEffect::readOnly, Kind::message, false),
                                             descriptor("scan_junk", CapabilityEffect::scans, Kind::scan)});
    const auto tools = CapabilityManifest::toolDeclarations(catalog);
    // Fatal on a wrong count, so that the two indexed reads below stay in range. The disabled tool
    // sat between the others, which must keep their order.
    ASSERT_EQ(tools.size(), 2U);
    EXPECT_EQ(tools[0].name, "get_status");
    EXPECT_EQ(tools[1].name, "scan_junk");

    // The first descriptor is complete and the second has no kind, so the failure has to name
    // `open_thing`, and no partial list is returned.
    const CapabilityCatalog kindless({7, 5}, {descriptor("get_status", CapabilityEffect::readOnly, Kind::status),
                                              descriptor("open_thing", CapabilityEffect::readOnly, std::nullopt)});
    try {
        (void)CapabilityManifest::toolDeclarations(kindless);
        // Reached only when nothing was thrown; it records the failure and leaves the test.
        FAIL();
    } catch (const CapabilityManifest::Failure& failure) {
        EXPECT_EQ(failure, CapabilityManifest::Failure::noResultKind("open_thing"));
    }

    // Holds one resource, for `status`, whose text is not JSON. `status` therefore fails on
    // parsing and `scan` on a resource that is not there, and both must end in the same
    // `noResultSchema` with their own kind.
    static constexpr std::array<Platform::Foundation::EmbeddedResource, 1> broken{
        {{"ResultSchemaV2.status.schema.json", "{not json"}}};
    const Platform::Foundation::EmbeddedResources resources(broken);
    for (const Kind kind : {Kind::status, Kind::scan}) {
        try {
            (void)CapabilityManifest::outputSchema(descriptor("get_status", CapabilityEffect::readOnly, kind),
                                                   resources);
            FAIL();
        } catch (const CapabilityManifest::Failure& failure) {
            EXPECT_EQ(failure, CapabilityManifest::Failure::noResultSchema(kind));
        }
    }
}

// The text has one member for each kind of JSON value, with an integer and a fraction as separate
// cases, and a nested object inside the array.
TEST(CapabilityManifestTests, ManifestJSONKeepsEveryCaseAndKey) {
    const JSONValue value = Platform::Foundation::JSONReader::read(
        R"({"b":true,"i":-3,"n":1.5,"s":"x","a":[null,{"z":1,"a":2}],"o":{},"null":null})");
    const auto converted = CapabilityManifest::manifestJSON(value);
    EXPECT_EQ(converted, value);
    // Seven members, counting the one whose value is null, which must not be dropped.
    EXPECT_EQ(converted.objectValue()->size(), 7U);
}

TEST(CapabilityManifestTests, ManifestCarriesDescriptionServerTopicsValidationAndEveryEnabledTool) {
    // Pins the length of the description, so an edit to its text has to change this number too.
    EXPECT_EQ(CapabilityManifest::description().size(), 789U);
    const RSkillContractCore::RSkillIdentity identity("com.example.host", "TEAM123456");
    const auto manifest = CapabilityManifest::make(identity, {2, 1, 0});
    // The skill's identifier is the host's with ".RSkill" added, the same form that `placeholders`
    // uses as a key.
    EXPECT_EQ(manifest.identifier, "com.example.host.RSkill");
    EXPECT_EQ(manifest.description, CapabilityManifest::description());
    ASSERT_TRUE(manifest.server);
    EXPECT_EQ(manifest.server->args, std::vector<std::string>{"--stdio"});
    EXPECT_EQ(manifest.server->socket, true);
    const auto& topics = AgentAbilitiesCore::CleanupPolicy::rSkillTopics();
    ASSERT_EQ(manifest.skills.size(), topics.size());
    EXPECT_EQ(manifest.skills.front().path, "Contents/Resources/" + topics.front().fileName());
    ASSERT_TRUE(manifest.validation);
    EXPECT_EQ(manifest.validation->exampleArguments.size(), 7U);
    EXPECT_EQ(manifest.hosts.size(), 1U);

    // The tools are compared by position, so the manifest must keep the catalog's order as well as
    // its names; the size check before the loop keeps the index in range.
    const auto enabled = AgentAbilitiesCore::SparrowickCapabilityCatalog::v1().enabledDescriptors();
    ASSERT_EQ(manifest.tools.size(), enabled.size());
    for (std::size_t index = 0; index < enabled.size(); ++index) {
        EXPECT_EQ(manifest.tools[index].name, enabled[index].id.rawValue());
    }
}

// `at` throws for a missing key, so a changed host or version constant fails here and not only in
// the golden comparison.
TEST(RSkillManifestFileTests, PlaceholdersGoFromConcreteValueToName) {
    const auto placeholders = RSkillManifestFile::placeholders();
    ASSERT_EQ(placeholders.size(), 3U);
    EXPECT_EQ(placeholders.at("com.example.rskill-template-host.RSkill"), "SPW_RSKILL_BUNDLE_IDENTIFIER");
    EXPECT_EQ(placeholders.at("com.example.rskill-template-host"), "SPW_RSKILL_HOST_BUNDLE_IDENTIFIER");
    EXPECT_EQ(placeholders.at("9.9.9"), "SPW_RSKILL_VERSION");
}

TEST(RSkillManifestFileTests, TemplateMatchesGoldenFile) {
    const std::string rendered = RSkillManifestFile::renderTemplate();
    EXPECT_EQ(rendered, readGolden("manifest-template.json"));
    // Searching for this part of the host name covers both the host's and the skill's identifier,
    // so neither may be left unreplaced.
    EXPECT_EQ(rendered.find("rskill-template-host"), std::string::npos);
    // The team identifier has no placeholder and must still be in the text.
    EXPECT_NE(rendered.find(RSkillContractCore::RSkillIdentity::dravixTeamID), std::string::npos);
}

// Names are neither trimmed nor matched without regard to case: a leading blank, a capital letter
// and the empty name each find nothing.
TEST(RSkillSkillFileTests, NamesCompareExactlyWithBasicsFirst) {
    using AgentAbilitiesCore::CleanupPolicy;
    EXPECT_EQ(RSkillSkillFile::render("basics"), CleanupPolicy::rSkillBasics().markdown());
    for (const auto& topic : CleanupPolicy::rSkillTopics()) {
        EXPECT_EQ(RSkillSkillFile::render(topic.name), topic.policy().markdown()) << topic.name;
        EXPECT_FALSE(RSkillSkillFile::render(" " + topic.name));
    }
    EXPECT_FALSE(RSkillSkillFile::render("Basics"));
    EXPECT_FALSE(RSkillSkillFile::render(""));
}

} // namespace
