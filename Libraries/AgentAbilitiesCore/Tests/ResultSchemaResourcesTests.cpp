/*
 * Checks how schemas and example documents are found among embedded resources, first with small
 * tables made here and then with the set the library ships. For the shipped examples the steps
 * form a chain: a listed name gives a kind and bytes, the kind picks a type, and the document is
 * read as that type, written again and compared with its source. A new kind therefore needs a
 * shipped schema and a branch in the switch that picks the type.
 */
#include <AgentAbilitiesCore/ResultSchema/AppFootprint.hpp>
#include <AgentAbilitiesCore/ResultSchema/Battery.hpp>
#include <AgentAbilitiesCore/ResultSchema/Clean.hpp>
#include <AgentAbilitiesCore/ResultSchema/DiskSpace.hpp>
#include <AgentAbilitiesCore/ResultSchema/DormantSpace.hpp>
#include <AgentAbilitiesCore/ResultSchema/Failure.hpp>
#include <AgentAbilitiesCore/ResultSchema/FolderCard.hpp>
#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>
#include <AgentAbilitiesCore/ResultSchema/Level.hpp>
#include <AgentAbilitiesCore/ResultSchema/Message.hpp>
#include <AgentAbilitiesCore/ResultSchema/Performance.hpp>
#include <AgentAbilitiesCore/ResultSchema/PerformanceAction.hpp>
#include <AgentAbilitiesCore/ResultSchema/Profile.hpp>
#include <AgentAbilitiesCore/ResultSchema/RecentChanges.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaResources.hpp>
#include <AgentAbilitiesCore/ResultSchema/Run.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>
#include <AgentAbilitiesCore/ResultSchema/Status.hpp>

#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace R = AgentAbilitiesCore::ResultSchemaV2;
namespace Foundation = Platform::Foundation;
using Foundation::Data;
using Foundation::EmbeddedResource;
using Foundation::EmbeddedResources;
using Names = std::vector<std::string>;

// Returns an optional so that it compares directly with the result of a lookup.
std::optional<Data> text(std::string_view bytes) {
    return Data::fromString(bytes);
}

TEST(ResultSchemaResources, ExampleNamesKeepOnlyThePrefixedJSONFilesAtTheTop) {
    // The names come back without prefix and extension, and sorted: b stands before a in this
    // table.
    const EmbeddedResource four[] = {
        {"ResultSchemaV2.example.b.json", "{}"},
        {"ResultSchemaV2.example.a.json", "{}"},
        {"ResultSchemaV2.scan.schema.json", "{}"},
        {"Other.json", "{}"},
    };
    EXPECT_EQ(R::exampleNames(EmbeddedResources(four)), (Names{"a", "b"}));

    // The first three are kept, dots within the name included. The others fail on the extension,
    // the folder, the case of the prefix and the missing dot after "example".
    const EmbeddedResource more[] = {
        {"ResultSchemaV2.example.performance.maintenance.json", "{}"},
        {"ResultSchemaV2.example.performance-action.succeeded.json", "{}"},
        {"ResultSchemaV2.example.level.top.json", "{}"},
        {"ResultSchemaV2.example.c.txt", "{}"},
        {"Sub/ResultSchemaV2.example.d.json", "{}"},
        {"resultschemav2.example.e.json", "{}"},
        {"ResultSchemaV2.examplef.json", "{}"},
    };
    EXPECT_EQ(R::exampleNames(EmbeddedResources(more)),
              (Names{"level.top", "performance-action.succeeded", "performance.maintenance"}))
        << "byte order: '-' before '.'";

    EXPECT_EQ(R::exampleNames(EmbeddedResources(std::span<const EmbeddedResource>{})), Names{});
}

TEST(ResultSchemaResources, DataIsLookedUpByKeyAndReadAnewOnEveryCall) {
    // The table refers to this string's bytes without copying them, which the change at the end of
    // the test relies on. The string must outlive the table and keep its length.
    std::string exampleBytes = R"({"n":1})";
    const EmbeddedResource files[] = {
        {"ResultSchemaV2.example.level.top.json", exampleBytes},  {"ResultSchemaV2.example.clean.json", "clean"},
        {"ResultSchemaV2.example.a/b.json", "in a folder"},       {"ResultSchemaV2.scan.schema.json", "scan schema"},
        {"ResultSchemaV2.disk_space.schema.json", "disk schema"},
    };
    const EmbeddedResources resources(files);

    // The key is built from the raw value of the kind, so `diskSpace` finds the file with
    // "disk_space" in its name.
    EXPECT_EQ(R::schemaData(R::Kind::scan, resources), text("scan schema"));
    EXPECT_EQ(R::schemaData(R::Kind::diskSpace, resources), text("disk schema"));
    EXPECT_EQ(R::schemaData(R::Kind::clean, resources), std::nullopt) << "an example of the kind is no schema";

    EXPECT_EQ(R::exampleData("level.top", resources), text(R"({"n":1})"));
    EXPECT_EQ(R::exampleData("clean", resources), text("clean"));
    // "a/b" has a matching entry in the table and is still refused, so a name with a slash does
    // not reach into a folder. The rest fail because names must match exactly, without extension,
    // added space or other case.
    for (const std::string_view name : {"a/b", "../x", "", "Level.top", "level.top.json", " clean"}) {
        EXPECT_EQ(R::exampleData(name, resources), std::nullopt) << name;
    }

    // Index 5 of {"n":1} is the digit. Writing it in place keeps the buffer, and the next call
    // must see the 2, so no earlier result may be cached.
    exampleBytes[5] = '2';
    EXPECT_EQ(R::exampleData("level.top", resources), text(R"({"n":2})"));
}

TEST(ResultSchemaResources, KindOfAnExampleFromItsFirstPiece) {
    struct Case {
        std::string_view name;
        std::optional<R::Kind> kind;
    };
    // The kind comes from the first non-empty piece between dots, so "..run..x." gives run.
    // Hyphens in that piece stand for the underscores of the raw value, while a name with
    // underscores is refused. "select" counts as a scan, but just as a whole piece, so "selects"
    // has no kind.
    const Case cases[] = {
        {"scan.found", R::Kind::scan},
        {"select", R::Kind::scan},
        {"select.after-deselect", R::Kind::scan},
        {"level.top", R::Kind::level},
        {".run", R::Kind::run},
        {"..run..x.", R::Kind::run},
        {"disk-space", R::Kind::diskSpace},
        {"dormant-space", R::Kind::dormantSpace},
        {"recent-changes", R::Kind::recentChanges},
        {"app-footprint", R::Kind::appFootprint},
        {"folder-card", R::Kind::folderCard},
        {"performance-action.succeeded", R::Kind::performanceAction},
        {"performance.maintenance", R::Kind::performance},
        {"error.busy", R::Kind::error},
        {"battery", R::Kind::battery},
        {"Run", std::nullopt},
        {"disk_space", std::nullopt},
        {"performance_action", std::nullopt},
        {"", std::nullopt},
        {"...", std::nullopt},
        {"selects", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(R::kindOfExample(c.name), c.kind) << c.name;
    }
}

TEST(ResultSchemaResources, TheLibraryShipsASchemaForEveryKindAndTheRequiredExamples) {
    for (const auto kind : R::allCases<R::Kind>()) {
        // Without a second argument the lookup uses the library's own resources.
        const auto schema = R::schemaData(kind);
        ASSERT_TRUE(schema) << Foundation::rawValue(kind);
        const auto value = Foundation::JSONReader::read(schema->string());
        const auto* properties = value.objectValue()->find("properties");
        ASSERT_TRUE(properties);
        const auto* kindKey = properties->objectValue()->find("kind");
        ASSERT_TRUE(kindKey);
        // In JSON Schema `const` allows a single value, so each schema accepts just its own kind.
        EXPECT_EQ(*kindKey->objectValue()->find("const"), Foundation::JSONValue(Foundation::rawValue(kind)));
    }
    const auto names = R::exampleNames();
    // Checks for presence and not for an exact list, so more examples can be shipped without a
    // change here.
    for (const std::string_view required :
         {"scan.found", "select.after-deselect", "level.categories", "clean.succeeded", "status.enabled", "disk-space",
          "folders", "profile", "dormant-space", "recent-changes", "app-footprint", "message", "run",
          "performance.maintenance", "performance-action.succeeded"}) {
        EXPECT_NE(std::ranges::find(names, required), names.end()) << required;
    }
}

// `R::decode` checks the header against `T` and throws on another kind. The result is empty if the
// value cannot be encoded.
template <R::Root T> std::optional<Foundation::JSONValue> reencoded(std::string_view text) {
    return R::json(R::decode<T>(text));
}

/// The document read as the type of `kind` and written again.
std::optional<Foundation::JSONValue> reencodedAs(R::Kind kind, std::string_view text) {
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out a new kind. A value without a branch falls through to the empty result, which the
    // calling test treats as a failure.
    switch (kind) {
    case R::Kind::scan:
        return reencoded<R::Scan>(text);
    case R::Kind::level:
        return reencoded<R::Level>(text);
    case R::Kind::clean:
        return reencoded<R::Clean>(text);
    case R::Kind::status:
        return reencoded<R::Status>(text);
    case R::Kind::diskSpace:
        return reencoded<R::DiskSpace>(text);
    // The type for the error kind is called `Failure`, the one place here where the two names
    // differ.
    case R::Kind::error:
        return reencoded<R::Failure>(text);
    case R::Kind::folders:
        return reencoded<R::Folders>(text);
    case R::Kind::profile:
        return reencoded<R::Profile>(text);
    case R::Kind::dormantSpace:
        return reencoded<R::DormantSpace>(text);
    case R::Kind::recentChanges:
        return reencoded<R::RecentChanges>(text);
    case R::Kind::appFootprint:
        return reencoded<R::AppFootprint>(text);
    case R::Kind::folderCard:
        return reencoded<R::FolderCard>(text);
    case R::Kind::battery:
        return reencoded<R::Battery>(text);
    case R::Kind::message:
        return reencoded<R::Message>(text);
    case R::Kind::run:
        return reencoded<R::Run>(text);
    case R::Kind::performance:
        return reencoded<R::Performance>(text);
    case R::Kind::performanceAction:
        return reencoded<R::PerformanceAction>(text);
    }
    return std::nullopt;
}

TEST(ResultSchemaResources, EveryShippedExampleIsAWholeDocumentOfItsKindThatTheTypesKeep) {
    const auto names = R::exampleNames();
    // With no names the loop would pass without checking anything.
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto kind = R::kindOfExample(name);
        ASSERT_TRUE(kind);
        const auto bytes = R::exampleData(name);
        ASSERT_TRUE(bytes);
        const std::string text = bytes->string();
        // Declared outside the macro because `ASSERT_NO_THROW` runs its statement in a scope of
        // its own.
        std::optional<Foundation::JSONValue> written;
        ASSERT_NO_THROW(written = reencodedAs(*kind, text));
        ASSERT_TRUE(written);
        // Decoding skips unknown members, so one that the type lacks would be missing from
        // `written` and show up here. The comparison is between parsed values, so spacing in the
        // example files does not matter.
        EXPECT_EQ(*written, Foundation::JSONReader::read(text));
    }
}

} // namespace
