/*
 * Pins the JSON form of the scan, level and clean documents: their exact text, which keys are
 * written, and how faulty input is refused. Fragments such as a tree node go through the plain
 * encoder and decoder, while whole documents are read with `R::decode`, which also checks version
 * and kind. The expected values come from the shared fixtures and the texts from golden files, so
 * each side checks the other.
 */
#include "ResultDocumentFixtures.hpp"

#include <AgentAbilitiesCore/ResultSchema/Clean.hpp>
#include <AgentAbilitiesCore/ResultSchema/Level.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using namespace ResultDocumentFixtures;
namespace Foundation = Platform::Foundation;

// Goes straight to the encoder, so it takes fragments as well as whole documents.
template <typename T> std::string encodedDocument(const T& value) {
    return R::encoder().encode(value);
}

// Uses the plain decoder, so records without a version and kind can be read too. `T` cannot be
// deduced and has to be named by the caller.
template <typename T> T decodedDocument(const std::string& text) {
    return R::decoder().decode<T>(text);
}

/// The keys of the top-level object of `text`.
std::set<std::string> keysOf(const std::string& text) {
    std::set<std::string> result;
    // The parsed value is kept in a variable because the loop below walks its members. The text
    // must be a JSON object, as the pointer is not checked.
    const auto value = Foundation::JSONReader::read(text);
    for (const auto& [key, member] : *value.objectValue()) {
        result.insert(key);
    }
    return result;
}

TEST(ResultSchema, KindRawValuesInOrder) {
    // The order is that of `allCases`, so a new kind has to be added here at the same position.
    const char* expected[] = {
        "scan",    "level",   "clean",         "status",         "disk_space",        "error",
        "folders", "profile", "dormant_space", "recent_changes", "app_footprint",     "folder_card",
        "battery", "message", "run",           "performance",    "performance_action"};
    const auto all = R::allCases<R::Kind>();
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t index = 0; index < all.size(); ++index) {
        EXPECT_EQ(Foundation::rawValue(all[index]), expected[index]);
        EXPECT_EQ(Foundation::fromRawValue<R::Kind>(expected[index]), all[index]);
        // A kind hashes like its raw text.
        EXPECT_EQ(std::hash<R::Kind>{}(all[index]), std::hash<std::string_view>{}(expected[index]));
    }
    // Raw values match by exact case, and unknown or empty text gives no kind.
    EXPECT_FALSE(Foundation::fromRawValue<R::Kind>("Scan"));
    EXPECT_FALSE(Foundation::fromRawValue<R::Kind>(""));
}

TEST(ResultSchema, TypedDecodeChecksVersionBeforeKind) {
    const std::string scan = goldenDocument("ResultScanMinimal.json");
    // Returns a copy of the minimal scan with the first `from` replaced. `from` must occur exactly
    // as written, without added spaces, or `replace` throws `std::out_of_range`.
    auto with = [&](std::string_view from, std::string_view to) {
        std::string text = scan;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // `failure` is dereferenced without a check, so every case has to set it.
    struct Case {
        const char* name;
        std::string text;
        std::function<void(const std::string&)> decode;
        std::optional<R::DecodingFailure> failure;
    };
    const auto asScan = [](const std::string& t) { (void)R::decode<R::Scan>(t); };
    const auto asLevel = [](const std::string& t) { (void)R::decode<R::Level>(t); };
    // The second case is wrong in two ways, a scan with version 3 read as a level. It must report
    // the version, which shows that the version is compared before the kind. The error document
    // has no other members, so the kind must be refused before the scan's members are read.
    const Case cases[] = {
        {"version 1", with("\"schema_version\":2", "\"schema_version\":1"), asScan,
         R::DecodingFailure::unsupportedVersion(1)},
        {"version 3 and a wrong kind", with("\"schema_version\":2", "\"schema_version\":3"), asLevel,
         R::DecodingFailure::unsupportedVersion(3)},
        {"a scan read as a level", scan, asLevel, R::DecodingFailure::unexpectedKind(R::Kind::scan)},
        {"a level read as a scan", goldenDocument("ResultLevelTop.json"), asScan,
         R::DecodingFailure::unexpectedKind(R::Kind::level)},
        {"an error document read as a scan", R"({"kind":"error","schema_version":2})", asScan,
         R::DecodingFailure::unexpectedKind(R::Kind::error)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.decode(c.text);
            // Reached when decoding returns normally. An exception of another type leaves the loop
            // and fails the test through the framework.
            ADD_FAILURE() << "decoded";
        } catch (const R::DecodingFailure& failure) {
            EXPECT_EQ(failure, *c.failure);
            EXPECT_EQ(std::hash<R::DecodingFailure>{}(failure), std::hash<R::DecodingFailure>{}(*c.failure));
        }
    }
    // Header faults are the decoder's own errors, even with a wrong version too.
    for (const std::string& text :
         {with("\"kind\":\"scan\"", "\"kind\":\"Scan\""), with("\"schema_version\":2", "\"schema_version\":\"2\""),
          with("\"kind\":\"scan\",\"permissions\":[],\"scan_id\":\"scan-2\",\"scanned_at\":"
               "\"2024-05-11T12:30:00Z\",\"scanned_minutes_ago\":0,\"schema_version\":2",
               "\"kind\":\"Scan\",\"schema_version\":1"),
          std::string("not json")}) {
        // The long replacement in the third text changes kind and version together, since `with`
        // makes a single edit. It expects a `DecodingError` although version 1 is unsupported too,
        // so a header that cannot be read is reported ahead of a version that is merely wrong.
        EXPECT_THROW(asScan(text), Foundation::DecodingError) << text;
    }
    // A member the type does not know is skipped, so the result still equals the plain minimal
    // scan.
    EXPECT_EQ(R::decode<R::Scan>(with("\"item_count\"", "\"unknown_member\":[1],\"item_count\"")), minimalScan());
}

TEST(ResultSchema, GoldenDocumentsRoundTrip) {
    // The functions hide the document type, so scans, levels and cleans fit in one table.
    struct Case {
        const char* file;
        std::function<std::string()> encode;
        std::function<bool(const std::string&)> readsBackEqual;
        std::function<std::optional<AgentAbilitiesCore::CapabilityJSON>()> json;
        R::Kind kind;
    };
    const Case cases[] = {
        {"ResultScanFull.json", [] { return encodedDocument(fullScan()); },
         [](const std::string& t) { return R::decode<R::Scan>(t) == fullScan(); }, [] { return R::json(fullScan()); },
         R::Kind::scan},
        {"ResultScanMinimal.json", [] { return encodedDocument(minimalScan()); },
         [](const std::string& t) { return R::decode<R::Scan>(t) == minimalScan(); },
         [] { return R::json(minimalScan()); }, R::Kind::scan},
        {"ResultLevelTop.json", [] { return encodedDocument(topLevel()); },
         [](const std::string& t) { return R::decode<R::Level>(t) == topLevel(); }, [] { return R::json(topLevel()); },
         R::Kind::level},
        {"ResultLevelNested.json", [] { return encodedDocument(nestedLevel()); },
         [](const std::string& t) { return R::decode<R::Level>(t) == nestedLevel(); },
         [] { return R::json(nestedLevel()); }, R::Kind::level},
        {"ResultCleanUp.json", [] { return encodedDocument(cleanUp()); },
         [](const std::string& t) { return R::decode<R::Clean>(t) == cleanUp(); }, [] { return R::json(cleanUp()); },
         R::Kind::clean},
        {"ResultCleanMove.json", [] { return encodedDocument(moveApps()); },
         [](const std::string& t) { return R::decode<R::Clean>(t) == moveApps(); }, [] { return R::json(moveApps()); },
         R::Kind::clean},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = goldenDocument(c.file);
        // Compares the text byte for byte, so key order and number format count as well as the
        // values.
        EXPECT_EQ(c.encode(), text);
        // Reads the golden text rather than the fresh output, so the decoder is checked even when
        // the encoder is off.
        EXPECT_TRUE(c.readsBackEqual(text));
        const auto tree = c.json();
        ASSERT_TRUE(tree);
        // `R::json` must give the same tree as parsing the golden text, which ties its result to
        // the written form.
        EXPECT_EQ(*tree, Foundation::JSONReader::read(text));
        const auto& object = *tree->objectValue();
        EXPECT_EQ(object.find("schema_version")->intValue(), 2);
        EXPECT_EQ(*object.find("kind")->stringValue(), Foundation::rawValue(c.kind));
    }
    // Keys are written in alphabetical order, so the kind comes before the schema version.
    EXPECT_LT(goldenDocument("ResultScanMinimal.json").find("\"kind\""),
              goldenDocument("ResultScanMinimal.json").find("\"schema"));
}

TEST(ResultSchema, OptionalMembersAreLeftOutAndRequiredOnesWritten) {
    using Keys = std::set<std::string>;
    // `row` leaves `hasChildren` unset, yet its key is written, because it is a required member
    // with a default. Unset optional members such as the description leave no key.
    EXPECT_EQ(keysOf(encodedDocument(row("n", "t", 1))),
              (Keys{"node_id", "title", "level", "selection", "size_bytes", "selected_size_bytes", "item_count",
                    "has_children", "can_be_selected"}));
    EXPECT_EQ(keysOf(encodedDocument(R::ConfirmationBlock{.scanID = "s", .selectionVersion = "v"})),
              (Keys{"rows", "scan_id", "selection_version", "total_selected_bytes"}));
    EXPECT_EQ(encodedDocument(R::UninstalledApp{"Editor", std::nullopt}), R"({"name":"Editor"})");
    // Each member of `AppFacts` is optional, so a default value becomes an empty object and reads
    // back equal.
    EXPECT_EQ(encodedDocument(R::AppFacts{}), "{}");
    EXPECT_EQ(decodedDocument<R::AppFacts>("{}"), R::AppFacts{});
    // The initializer gives index before count, but the text has them in alphabetical order.
    EXPECT_EQ(encodedDocument(R::Scan::Step{2, 4, std::nullopt}), R"({"count":4,"index":2})");
    EXPECT_EQ(encodedDocument(R::Clean::Outcome{"t", R::Clean::Outcome::Status::failed, 0, 0, 0, std::nullopt}),
              R"({"freed_bytes":0,"not_removed_count":0,"not_removed_size_bytes":0,"status":"failed","title":"t"})");
    // Version and kind appear though nobody set them, and an empty breadcrumb is still written.
    EXPECT_EQ(keysOf(encodedDocument(R::Level{.scanID = "s", .node = row("n", "t", 1)})),
              (Keys{"schema_version", "kind", "scan_id", "node", "breadcrumb", "is_top"}));
}

TEST(ResultSchema, RecordReadingRules) {
    const std::string node = encodedDocument(row("n", "t", 1));
    // Puts a member in front of the others: `substr(1)` drops the opening brace that the new text
    // already supplies. Use it for keys the node lacks, or the key would appear twice.
    auto nodeWith = [&](const std::string& member) { return "{" + member + "," + node.substr(1); };
    // An empty list and null stay apart: the first gives an engaged, empty `children`, the second
    // none.
    EXPECT_EQ(decodedDocument<R::TreeNode>(nodeWith(R"("children":[])")).children, std::vector<R::TreeNode>{});
    EXPECT_EQ(decodedDocument<R::TreeNode>(nodeWith(R"("children":null)")).children, std::nullopt);
    // Replaces the first match in the node's text. The opening quote in a key such as "size_bytes"
    // keeps it from matching inside "selected_size_bytes".
    auto nodeReplacing = [&](std::string_view from, std::string_view to) {
        std::string text = node;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The number is 2^33 + 1, so a size cut to 32 bits would come out as 1.
    EXPECT_EQ(decodedDocument<R::TreeNode>(nodeReplacing("\"size_bytes\":1", "\"size_bytes\":8589934593")).sizeBytes,
              8'589'934'593);
    // A written false must stay false and not turn into an absent value.
    EXPECT_EQ(decodedDocument<R::ConfirmationBlock>(R"({"rows":[],"scan_id":"s","selection_version":"v",)"
                                                    R"("total_selected_bytes":0,"local_models":false})")
                  .localModels,
              false);
    // Decoding keeps an empty list the constructors would drop.
    const auto clean =
        decodedDocument<R::Clean>(R"({"failed_node_ids":[],"freed_bytes":0,"kind":"clean","outcomes":[],)"
                                  R"("reasons":[{"kind":"unknown","names":[]}],"scan_id":"s",)"
                                  R"("schema_version":2,"was_stopped":false})");
    // Asserted first because the next line reaches into the list.
    ASSERT_TRUE(clean.reasons);
    EXPECT_EQ(clean.reasons->at(0).names, std::vector<std::string>{});
    EXPECT_FALSE(
        R::Clean("s", 0, false, {}, {}, std::nullopt, std::nullopt, std::nullopt, std::vector<R::Clean::Reason>{})
            .reasons);
    // The constructor turns an empty name list into none, which is why the next check finds no
    // `names` key in the text.
    EXPECT_FALSE(R::Clean::Reason(R::Clean::Reason::Kind::appsOpen, std::vector<std::string>{}).names);
    EXPECT_EQ(encodedDocument(R::Clean::Reason(R::Clean::Reason::Kind::noPermission, std::vector<std::string>{})),
              R"({"kind":"no_permission"})");

    // The entries are used by index below, so keep their order. In turn they hold a selection word
    // that belongs to another enum, a `Done` with two of its three values, a hyphenated loss, a
    // step without its count, a date without a time zone and a date with a fraction.
    const std::string refused[] = {
        nodeReplacing("\"selected\"", "\"partial\""),
        R"({"action":"clean","kind":"app"})",
        R"({"name":"n","app":"a","categories":[],"loss":"nothing-found"})",
        R"({"index":1})",
        R"({"last_opened_at":"2024-05-11T12:30:00"})",
        R"({"last_opened_at":"2024-05-11T12:30:00.5Z"})",
    };
    EXPECT_THROW(decodedDocument<R::TreeNode>(refused[0]), Foundation::DecodingError);
    EXPECT_THROW(decodedDocument<R::Done>(refused[1]), Foundation::DecodingError);
    EXPECT_THROW(decodedDocument<R::PermissionNotice>(refused[2]), Foundation::DecodingError);
    EXPECT_THROW(decodedDocument<R::Scan::Step>(refused[3]), Foundation::DecodingError);
    EXPECT_THROW(decodedDocument<R::AppFacts>(refused[4]), Foundation::DecodingError);
    EXPECT_THROW(decodedDocument<R::AppFacts>(refused[5]), Foundation::DecodingError);
    // Raw values need their exact spelling, with underscores and not camel case or hyphens.
    // Anything else gives no value.
    EXPECT_FALSE(Foundation::fromRawValue<R::Selection>("partial"));
    EXPECT_EQ(Foundation::fromRawValue<R::Selection>("mixed"), R::Selection::mixed);
    EXPECT_FALSE(Foundation::fromRawValue<R::Module>("heapView"));
    EXPECT_EQ(Foundation::fromRawValue<R::Module>("heap_view"), R::Module::heapView);
    EXPECT_FALSE(Foundation::fromRawValue<R::Level::Presentation>("list"));
    EXPECT_FALSE(Foundation::fromRawValue<R::Clean::Reason::Kind>("apps-open"));
}

TEST(ResultSchema, PermissionDisplayNames) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // "full_disk_access" has a fixed title. The other names get their underscores replaced by
    // spaces and keep their letter case. The longer name with "_extra" shows that the title needs
    // the whole name, not a prefix.
    const Case cases[] = {
        {"full_disk_access", "Full Disk Access"},
        {"full_disk_access_extra", "full disk access extra"},
        {"Screen_Recording", "Screen Recording"},
        {"camera", "camera"},
    };
    for (const auto& c : cases) {
        // The extra parentheses are needed because the macro would otherwise split its arguments
        // at the commas inside the braces.
        EXPECT_EQ((R::PermissionNotice{c.name, "Sparrowick", {}, R::PermissionNotice::Loss::lessFound}.displayName()),
                  c.shown);
    }
}

TEST(ResultSchema, MinutesAgo) {
    struct Case {
        double secondsAgo;
        std::ptrdiff_t minutes;
    };
    // Minutes are rounded down, so 59 seconds give 0 and 119 give 1. A scan dated 300 seconds in
    // the future gives 0, not -5. A span too large for the integer type is held at `PTRDIFF_MAX`,
    // as converting such a double directly is undefined.
    const Case cases[] = {{59, 0}, {60, 1}, {119, 1}, {3600, 60}, {-300, 0}, {1e300, PTRDIFF_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(R::Scan::minutesAgo(scannedAt, scannedAt.addingTimeInterval(c.secondsAgo)), c.minutes)
            << c.secondsAgo;
    }
}

TEST(ResultSchema, JsonOfAnUnencodableDocumentIsNone) {
    // Nothing in these documents can be non-finite, but a scan dated beyond four-digit years cannot be written.
    auto scan = minimalScan();
    // 10^15 seconds is over 31 million years. `R::json` reports the failed encoding as an empty
    // optional and does not throw.
    scan.scannedAt = Date::fromTimeIntervalSince1970(1e15);
    EXPECT_FALSE(R::json(scan));
}

} // namespace
