/*
 * Checks the table of skill cases row by row against a golden JSON file, then against what the
 * cases refer to: the topics of the cleanup policy and the input schemas of the catalog. Rows and
 * cases are paired by index, so the order of the table counts as much as its content. Some checks
 * pick cases by a fixed index, so inserting or moving a case changes what they look at.
 */
#include "GoldenFiles.hpp"

#include <AgentAbilitiesCore/Catalog/CapabilityInputValidator.hpp>
#include <AgentAbilitiesCore/Catalog/RSkillCasesMap.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupPolicy.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupSkillTopic.hpp>

#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

using namespace AgentAbilitiesCore;
namespace Foundation = Platform::Foundation;

namespace {

using GoldenFiles::golden;
// The object must hold `key` with a string value, since neither lookup is checked before it is
// dereferenced. The view owns no characters, so use it while `object` is alive.
std::string_view textAt(const CapabilityJSON& object, std::string_view key) {
    return *object.objectValue()->find(key)->stringValue();
}

TEST(RSkillCasesTests, TheTwentyNineCasesOfTheTable) {
    const auto& all = RSkillCasesMap::all();
    const auto table = Foundation::JSONReader::read(golden("RSkillCases.json"));
    const auto& rows = *table.arrayValue();
    // Both sizes are asserted before the loop, because `rows` is indexed with positions of `all`.
    ASSERT_EQ(all.size(), 29U);
    ASSERT_EQ(rows.size(), all.size());
    std::set<std::string> ids;
    for (std::size_t index = 0; index < all.size(); ++index) {
        const auto& skillCase = all[index];
        const auto& row = rows[index];
        SCOPED_TRACE(skillCase.id);
        EXPECT_EQ(skillCase.id, textAt(row, "id"));
        EXPECT_EQ(skillCase.request, textAt(row, "request"));
        EXPECT_EQ(skillCase.topic, textAt(row, "topic"));
        EXPECT_EQ(skillCase.trigger, textAt(row, "trigger"));
        const auto* tool = row.objectValue()->find("tool");
        // A case without a tool has an explicit null in its row, so the key must be there either
        // way.
        EXPECT_EQ(skillCase.tool ? CapabilityJSON(skillCase.tool->rawValue()) : CapabilityJSON(nullptr), *tool);
        // Rebuilds the row's arguments in the map type the case holds, so the two compare
        // directly.
        CapabilityArgumentMap arguments;
        for (const auto& [key, value] : *row.objectValue()->find("arguments")->objectValue()) {
            arguments.emplace(key, value);
        }
        EXPECT_EQ(skillCase.arguments, arguments);
        ids.insert(skillCase.id);
    }
    // The set drops duplicates, so equal sizes mean that the ids are unique.
    EXPECT_EQ(ids.size(), all.size());
    EXPECT_EQ(all[27].request.size(), 57U);
    EXPECT_EQ(all[28].request.size(), 77U);
    EXPECT_EQ(RSkillCasesMap::all(), all);
}

TEST(RSkillCasesTests, EachTriggerIsAPhraseOfItsTopic) {
    for (const auto& skillCase : RSkillCasesMap::all()) {
        const auto& topics = CleanupPolicy::rSkillTopics();
        // Finds the topic by exact name. The end check has to come before the iterator is used
        // below.
        const auto topic = std::ranges::find(topics, skillCase.topic, &CleanupSkillTopic::name);
        ASSERT_NE(topic, topics.end()) << skillCase.id;
        EXPECT_NE(topic->description.find(skillCase.trigger), std::string::npos) << skillCase.id;
    }
}

TEST(RSkillCasesTests, EveryFirstCallPassesItsToolsSkillSchema) {
    const auto catalog = SparrowickCapabilityCatalog::v1();
    for (const auto& skillCase : RSkillCasesMap::all()) {
        // Without a tool there is no schema to validate against, so such a case must carry no
        // arguments.
        if (!skillCase.tool) {
            EXPECT_TRUE(skillCase.arguments.empty()) << skillCase.id;
            continue;
        }
        const auto* descriptor = catalog.descriptor(*skillCase.tool);
        ASSERT_TRUE(descriptor) << skillCase.id;
        EXPECT_TRUE(CapabilityInputValidator().validate(skillCase.arguments, descriptor->inputSchema).has_value())
            << skillCase.id;
    }
}

TEST(RSkillCasesTests, CasesAreEqualOnlyInEveryField) {
    const auto& all = RSkillCasesMap::all();
    // `at` throws on a missing key, so case 3 has to keep its `unused_for_months` argument.
    auto withNumber = all[3];
    withNumber.arguments.at("unused_for_months") = CapabilityJSON(6.0);
    EXPECT_NE(withNumber, all[3]) << "the integer 6 is no number 6.0";
    // These two cases share tool and arguments, so an equality that looked at nothing else would
    // fail here.
    EXPECT_NE(all[21], all[22]);
    EXPECT_EQ(all[21].tool, all[22].tool);
    EXPECT_EQ(all[21].arguments, all[22].arguments);
    auto noTool = all[0];
    noTool.tool.reset();
    EXPECT_NE(noTool, all[0]);
    const auto copy = all[16];
    EXPECT_EQ(std::hash<RSkillCase>{}(copy), std::hash<RSkillCase>{}(all[16]));
    // Unequal values may share a hash in general. This pair shows that the tool takes part in it.
    EXPECT_NE(std::hash<RSkillCase>{}(noTool), std::hash<RSkillCase>{}(all[0]));
}

} // namespace
