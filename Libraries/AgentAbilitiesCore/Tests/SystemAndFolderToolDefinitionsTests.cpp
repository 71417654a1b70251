/*
 * Checks tool definitions from three sides. A table pairs a golden file with a definition getter
 * and an expected id, and the first test compares each written definition with its golden text.
 * The second runs sample arguments through CapabilityInputValidator against a tool's chat or
 * rSkill schema. The third derives one variant of a tool from the other and compares the two. The
 * tests share no mutable state, so they can run in any order.
 */
#include "ToolGoldens.hpp"

#include <AgentAbilitiesCore/Catalog/CapabilityInputValidator.hpp>
#include <AgentAbilitiesCore/Definitions/AllowHelperTool.hpp>
#include <AgentAbilitiesCore/Definitions/DescribeFoldersTool.hpp>
#include <AgentAbilitiesCore/Definitions/FindDormantSpaceTool.hpp>
#include <AgentAbilitiesCore/Definitions/FindFoldersTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetAppFootprintTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetBatteryStatusTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetDiskSpaceTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetMacProfileTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetRecentChangesTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetStatusTool.hpp>
#include <AgentAbilitiesCore/Definitions/ListInstalledAppsTool.hpp>
#include <AgentAbilitiesCore/Definitions/OpenFullDiskAccessSettingsTool.hpp>
#include <AgentAbilitiesCore/Definitions/OpenSparrowickTool.hpp>
#include <AgentAbilitiesCore/Definitions/QuitAppsTool.hpp>
#include <AgentAbilitiesCore/Definitions/ShowFolderCardTool.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

using namespace AgentAbilitiesCore;

namespace {

struct DefinitionCase {
    std::string file;
    // Holds the getter itself, not its result, so the test can call it twice and compare the
    // addresses.
    std::function<const ToolDefinition&()> definition;
    // A reference, so a row must name an id that outlives the static table; a temporary would
    // dangle.
    const CapabilityID& id;
};

const std::vector<DefinitionCase>& definitionCases() {
    static const std::vector<DefinitionCase> cases{
        {"ToolGetStatus.json", GetStatusTool::definition, CapabilityID::getStatus},
        {"ToolGetDiskSpace.json", GetDiskSpaceTool::definition, CapabilityID::getDiskSpace},
        {"ToolListInstalledApps.json", ListInstalledAppsTool::definition, CapabilityID::listInstalledApps},
        {"ToolQuitApps.json", QuitAppsTool::definition, CapabilityID::quitApps},
        {"ToolOpenSparrowick.json", OpenSparrowickTool::definition, CapabilityID::openSparrowick},
        {"ToolOpenFullDiskAccessSettings.json", OpenFullDiskAccessSettingsTool::definition,
         CapabilityID::openFullDiskAccessSettings},
        {"ToolAllowHelper.json", AllowHelperTool::definition, CapabilityID::allowHelper},
        {"ToolGetBatteryStatus.json", GetBatteryStatusTool::definition, CapabilityID::getBatteryStatus},
        {"ToolDescribeFolders.json", DescribeFoldersTool::definition, CapabilityID::describeFolders},
        {"ToolFindDormantSpace.json", FindDormantSpaceTool::definition, CapabilityID::findDormantSpace},
        {"ToolFindFolders.json", FindFoldersTool::definition, CapabilityID::findFolders},
        {"ToolGetAppFootprint.json", GetAppFootprintTool::definition, CapabilityID::getAppFootprint},
        {"ToolGetMacProfile.json", GetMacProfileTool::definition, CapabilityID::getMacProfile},
        {"ToolGetRecentChanges.json", GetRecentChangesTool::definition, CapabilityID::getRecentChanges},
        {"ToolShowFolderCard.json", ShowFolderCardTool::definition, CapabilityID::showFolderCard},
    };
    return cases;
}

TEST(SystemAndFolderToolDefinitionsTests, DefinitionsMatchGoldenFiles) {
    for (const auto& c : definitionCases()) {
        // Bound by reference: a plain auto would make a copy, and the address check below would
        // fail even for a correct getter.
        const auto& definition = c.definition();
        EXPECT_EQ(definition.id, c.id) << c.file;
        // The written form is compared as a whole, so changing it for one tool needs the same
        // change in its golden file.
        EXPECT_EQ(ToolGoldens::written(definition), ToolGoldens::toolGolden(c.file)) << c.file;
        // Built once.
        EXPECT_EQ(&definition, &c.definition()) << c.file;
    }
}

// Pins limits by rows on either side of a border: five apps pass and six fail, ten folders pass
// and eleven fail, 168 hours pass and 169 fail. Moving a limit means changing both rows of its
// pair.
TEST(SystemAndFolderToolDefinitionsTests, SchemasJudgeArguments) {
    using Map = CapabilityArgumentMap;
    const CapabilityInputValidator validator;
    // Turns {"A", "B"} into a JSON array of two strings, the form used for the apps, names and
    // folders arguments.
    const auto strings = [](std::initializer_list<const char*> values) {
        Platform::Foundation::JSONArray array;
        for (const auto* value : values) {
            array.emplace_back(value);
        }
        return CapabilityJSON(std::move(array));
    };
    // Returns a copy of the schema. The variant is dereferenced without a check, so use this only
    // for a tool that has a chat variant.
    const auto chat = [](const ToolDefinition& definition) { return definition.chat->inputSchema; };
    const auto skill = [](const ToolDefinition& definition) { return definition.rSkill->inputSchema; };
    // The refusals cover a missing required argument, a value outside the permitted ones (screen
    // "settings"), a number or list past its limit, and an undeclared argument (verbose for
    // get_status). An empty map is no error in itself: list_installed_apps accepts it.
    const struct {
        std::string_view name;
        CapabilitySchema schema;
        Map arguments;
        bool accepted;
    } cases[] = {
        {"quit_apps without apps", chat(QuitAppsTool::definition()), {}, false},
        {"quit_apps with five", chat(QuitAppsTool::definition()), {{"apps", strings({"A", "B", "C", "D", "E"})}}, true},
        {"quit_apps with six",
         chat(QuitAppsTool::definition()),
         {{"apps", strings({"A", "B", "C", "D", "E", "F"})}},
         false},
        {"list_installed_apps without names", chat(ListInstalledAppsTool::definition()), {}, true},
        {"open_sparrowick check", skill(OpenSparrowickTool::definition()), {{"screen", "check_for_updates"}}, true},
        {"open_sparrowick other screen", skill(OpenSparrowickTool::definition()), {{"screen", "settings"}}, false},
        {"open_sparrowick without screen", skill(OpenSparrowickTool::definition()), {}, false},
        {"battery 168 hours", chat(GetBatteryStatusTool::definition()), {{"period_hours", 168}}, true},
        {"battery 169 hours", chat(GetBatteryStatusTool::definition()), {{"period_hours", 169}}, false},
        {"battery 0 hours", chat(GetBatteryStatusTool::definition()), {{"period_hours", 0}}, false},
        {"find_folders without names", chat(FindFoldersTool::definition()), {}, false},
        {"find_folders with six",
         chat(FindFoldersTool::definition()),
         {{"names", strings({"a", "b", "c", "d", "e", "f"})}},
         false},
        {"describe_folders with ten",
         skill(DescribeFoldersTool::definition()),
         {{"folders", strings({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})}},
         true},
        {"describe_folders with eleven",
         skill(DescribeFoldersTool::definition()),
         {{"folders", strings({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"})}},
         false},
        {"describe_folders skill with permissions",
         skill(DescribeFoldersTool::definition()),
         {{"folders", strings({"f_1"})}, {"permissions_asked", strings({"full_disk_access"})}},
         false},
        {"describe_folders chat with permissions",
         chat(DescribeFoldersTool::definition()),
         {{"folders", strings({"f_1"})}, {"permissions_asked", strings({"full_disk_access"})}},
         true},
        {"show_folder_card card only", chat(ShowFolderCardTool::definition()), {{"card", "recommendations"}}, true},
        {"show_folder_card without card", chat(ShowFolderCardTool::definition()), {{"folder_id", "f_1"}}, false},
        {"get_status with an argument", chat(GetStatusTool::definition()), {{"verbose", true}}, false},
    };
    for (const auto& c : cases) {
        // Having a value means accepted. The reason for a refusal is not checked, so a row meant
        // to fail should break one rule alone.
        EXPECT_EQ(validator.validate(c.arguments, c.schema).has_value(), c.accepted) << c.name;
    }
}

TEST(SystemAndFolderToolDefinitionsTests, VariantsDerivedFromOneAnother) {
    // describe_folders: the chat variant is the skill variant with one more parameter.
    const auto& describe = DescribeFoldersTool::definition();
    // A copy, so the erase below leaves the shared definition untouched.
    auto chatParameters = describe.chat->inputSchema.parameters();
    // erase returns how many keys it removed. ASSERT ends the test unless that is 1, since the
    // comparison below means little if there was no parameter to take away.
    ASSERT_EQ(chatParameters.erase("permissions_asked"), 1U);
    EXPECT_EQ(
        describe.chat->with(std::nullopt, CapabilitySchema(chatParameters, describe.chat->inputSchema.required())),
        *describe.rSkill);

    // The read-only rewrite makes the skill variants of these three.
    for (const auto* definition : {&FindDormantSpaceTool::definition(), &GetRecentChangesTool::definition()}) {
        // The skill variant must equal the rewritten chat variant, so a change to the chat text
        // has to reach the skill text as well.
        EXPECT_EQ(definition->chat->withReadOnlyNoteAtEnd(), *definition->rSkill) << definition->id.rawValue();
    }
    // The equality above would also hold if the rewrite changed nothing and both texts were the
    // same, so one result is checked for its opening and its closing note.
    const auto& skillSummary = FindDormantSpaceTool::definition().rSkill->summary;
    EXPECT_TRUE(skillSummary.starts_with("The largest folders of the home folder that stay untouched"));
    EXPECT_TRUE(skillSummary.ends_with("or a related tool. Read-only."));

    // get_mac_profile keeps two texts of its own.
    const auto& profile = GetMacProfileTool::definition();
    EXPECT_TRUE(profile.chat->summary.starts_with("Read-only: "));
    EXPECT_TRUE(profile.rSkill->summary.ends_with("Read-only."));
    // Rewriting the chat summary must not give the skill summary; if it did, this tool would fit
    // the derived group above.
    EXPECT_NE(profile.chat->withReadOnlyNoteAtEnd().summary, profile.rSkill->summary);
}

} // namespace
