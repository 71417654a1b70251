#include <Platform/RSkillManifest/ManifestBuilder.hpp>
#include <Platform/RSkillManifest/ManifestTemplate.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

using namespace Platform::RSkillManifest;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONWriter;

namespace {

Manifest::ToolDeclaration tool(std::string name) {
    Manifest::ToolDeclaration declaration;
    declaration.name = std::move(name);
    declaration.description = "d";
    declaration.inputSchema = JSONObject{{"type", "object"}};
    return declaration;
}

ManifestBuilder builder() {
    ManifestBuilder result("com.example.host", "TEAM", "RSkill", {1, 2, 3}, {1, 6, 0});
    result.server("Contents/MacOS/x", {"--stdio"}, true);
    return result;
}

TEST(ManifestTests, JSONKeepsDeclarationOrderAndLeavesUnsetFieldsOut) {
    auto made = builder();
    auto declaration = tool("scan_junk");
    ToolAnnotations annotations;
    annotations.readOnlyHint = true;
    annotations.destructiveHint = false;
    declaration.annotations = annotations;
    declaration.role = ToolRole::scan;
    made.displayName("Name").tools({declaration});
    const std::string text = JSONWriter::write(std::move(made).manifest().json(), {.escapesSlashes = false});
    EXPECT_EQ(text, R"({"identifier":"com.example.host.RSkill","hostAppBundleIdentifier":"com.example.host",)"
                    R"("teamIdentifier":"TEAM","version":"1.2.3","minHostContract":"1.6.0","displayName":"Name",)"
                    R"("server":{"executable":"Contents/MacOS/x","args":["--stdio"],"socket":true},)"
                    R"("tools":[{"name":"scan_junk","description":"d","inputSchema":{"type":"object"},)"
                    R"("annotations":{"readOnlyHint":true,"destructiveHint":false},"role":"scan"}]})");
}

TEST(ManifestTests, ValidationRefusesMissingServerDuplicateNamesAndNonObjectSchemas) {
    EXPECT_NO_THROW(ManifestBuilder::validate(builder().tools({tool("a"), tool("b")}).manifest()));

    ManifestBuilder serverless("h.x", "T", "S", {}, {});
    EXPECT_THROW(ManifestBuilder::validate(serverless.manifest()), ManifestValidationError);
    EXPECT_THROW(ManifestBuilder::validate(builder().tools({tool("a"), tool("a")}).manifest()),
                 ManifestValidationError);
    auto badInput = tool("a");
    badInput.inputSchema = true;
    EXPECT_THROW(ManifestBuilder::validate(builder().tools({badInput}).manifest()), ManifestValidationError);
    auto badOutput = tool("a");
    badOutput.outputSchema = JSONValue("schema");
    EXPECT_THROW(ManifestBuilder::validate(builder().tools({badOutput}).manifest()), ManifestValidationError);
}

TEST(ManifestTests, TemplateReplacesEqualStringValuesAtEveryDepthButNoKeysOrParts) {
    auto made = builder();
    auto declaration = tool("com.example.host");
    declaration.inputSchema = JSONObject{{"com.example.host", "com.example.host"}, {"x", "com.example.host.y"}};
    made.tools({declaration});
    const std::string text = ManifestTemplate::render(
        made.manifest(), {{"com.example.host", "HOST"}, {"com.example.host.RSkill", "ID"}, {"1.2.3", "VERSION"}});
    EXPECT_NE(text.find(R"("identifier" : "ID")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("hostAppBundleIdentifier" : "HOST")"), std::string::npos);
    EXPECT_NE(text.find(R"("version" : "VERSION")"), std::string::npos);
    EXPECT_NE(text.find(R"("name" : "HOST")"), std::string::npos);
    EXPECT_NE(text.find(R"("com.example.host" : "HOST")"), std::string::npos);
    EXPECT_NE(text.find(R"("x" : "com.example.host.y")"), std::string::npos);
    EXPECT_NE(text.find(R"("minHostContract" : "1.6.0")"), std::string::npos);
}

TEST(ManifestTests, ReadingGivesBackTheToolsAndRefusesWhatIsNoManifest) {
    auto made = builder();
    auto declaration = tool("scan_junk");
    declaration.title = "Scan Junk";
    declaration.outputSchema = JSONObject{{"type", "object"}};
    ToolAnnotations annotations;
    annotations.readOnlyHint = true;
    declaration.annotations = annotations;
    declaration.role = ToolRole::change;
    declaration.follows = "x";
    declaration.confirmsWithUser = true;
    made.tools({declaration, tool("b")});
    const Manifest read = Manifest::read(made.manifest().json());
    EXPECT_EQ(read.identifier, "com.example.host.RSkill");
    EXPECT_EQ(read.version, made.manifest().version);
    EXPECT_EQ(read.tools, made.manifest().tools);

    const auto versioned = [](std::string_view version) {
        return Platform::Foundation::JSONReader::read(
            std::string(R"({"identifier":"a","hostAppBundleIdentifier":"b","teamIdentifier":"c","version":)") +
            std::string(version) + "}");
    };
    EXPECT_EQ(Manifest::read(versioned(R"("1.10.0")")).version, (SemanticVersion{1, 10, 0}));
    EXPECT_EQ(Manifest::read(versioned(R"("0.0.12")")).version, (SemanticVersion{0, 0, 12}));
    for (const char* version : {R"("1.0")", R"("1.0.0.0")", R"("1.0.0-beta")", R"("01.0.0")", R"("1..0")",
                                R"("v1.0.0")", R"("-1.0.0")", R"("")", R"(1)", R"("1.0.99999999999999999999")"}) {
        EXPECT_THROW((void)Manifest::read(versioned(version)), ManifestReadError) << version;
    }

    for (const char* text : {R"([])", R"({"identifier":"a"})",
                             R"({"identifier":"a","hostAppBundleIdentifier":"b","teamIdentifier":"c","tools":{}})",
                             R"({"identifier":"a","hostAppBundleIdentifier":"b","teamIdentifier":"c",)"
                             R"("tools":[{"name":"t"}]})",
                             R"({"identifier":"a","hostAppBundleIdentifier":"b","teamIdentifier":"c",)"
                             R"("tools":[{"name":"t","inputSchema":{},"role":"write"}]})"}) {
        EXPECT_THROW((void)Manifest::read(Platform::Foundation::JSONReader::read(text)), ManifestReadError) << text;
    }
}

} // namespace
