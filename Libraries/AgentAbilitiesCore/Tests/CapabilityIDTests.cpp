/*
 * Checks the text rule for capability IDs, the named constants with their raw values, the list of
 * scans, and how IDs and effects are read from and written to JSON. The same rule is reached in
 * three ways, through isValidRawValue, make and decoding, and the tests hold them to the same
 * answers. The effect tests at the end cover raw values, hashing and which effects need the
 * running app.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityEffect.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

using namespace AgentAbilitiesCore;
namespace Foundation = Platform::Foundation;

namespace {

TEST(CapabilityIDTests, RawValueRule) {
    struct Case {
        std::string rawValue;
        bool valid;
    };
    // The rows describe 3 to 64 characters, the first a lowercase ASCII letter and the rest
    // lowercase letters, digits or underscores. The limits are tested from both sides: "ab" fails
    // and "abc" passes, 64 letters pass and 65 fail. The row with a NUL gives its length
    // explicitly, since a plain literal would end at the NUL and be refused merely for being too
    // short.
    const Case cases[] = {
        {"abc", true},
        {"ab", false},
        {"", false},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {"a" + std::string(63, '9'), true},
        {"Abc", false},
        {"abC", false},
        {"1ab", false},
        {"_ab", false},
        {"a-b", false},
        {"a b", false},
        {"a.b", false},
        {"abé", false},
        // Three scalars but four bytes: rejected for the letter, not the count.
        {"éab", false},
        {"ab\n", false},
        {std::string("ab\0", 3), false},
        {"a__", true},
        {"ab_", true},
        {"zz_top", true},
        {"a1_2", true},
        {" abc", false},
        {"abc ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CapabilityID::isValidRawValue(c.rawValue), c.valid) << c.rawValue;
        // make must agree with isValidRawValue on every row, giving an empty optional exactly when
        // the text is invalid.
        const auto id = CapabilityID::make(c.rawValue);
        EXPECT_EQ(id.has_value(), c.valid) << c.rawValue;
        if (id) {
            EXPECT_EQ(id->rawValue(), c.rawValue);
            EXPECT_EQ(id->description(), c.rawValue);
        }
    }
}

TEST(CapabilityIDTests, ConstantsMatchTheirRawValues) {
    // Holds pointers, so the checks below read the constants themselves and not copies.
    const std::vector<std::pair<const CapabilityID*, std::string>> table{
        {&CapabilityID::getStatus, "get_status"},
        {&CapabilityID::getDiskSpace, "get_disk_space"},
        {&CapabilityID::describeFolders, "describe_folders"},
        {&CapabilityID::getMacProfile, "get_mac_profile"},
        {&CapabilityID::findDormantSpace, "find_dormant_space"},
        {&CapabilityID::getRecentChanges, "get_recent_changes"},
        {&CapabilityID::getAppFootprint, "get_app_footprint"},
        {&CapabilityID::getPerformance, "get_performance"},
        {&CapabilityID::runMaintenanceTasks, "run_maintenance_tasks"},
        {&CapabilityID::removePerformanceItems, "remove_performance_items"},
        {&CapabilityID::scanJunk, "scan_junk"},
        {&CapabilityID::scanAppLeftovers, "scan_app_leftovers"},
        {&CapabilityID::scanApps32Bit, "scan_apps_32bit"},
        {&CapabilityID::scanDuplicates, "scan_duplicates"},
        {&CapabilityID::scanPurgeableSpace, "scan_purgeable_space"},
        {&CapabilityID::scanPerformance, "scan_performance"},
        {&CapabilityID::scanCleanup, "scan_cleanup"},
        {&CapabilityID::scanHeapView, "scan_heap_view"},
        {&CapabilityID::scanSpanView, "scan_span_view"},
        {&CapabilityID::scanApplications, "scan_applications"},
        {&CapabilityID::listInstalledApps, "list_installed_apps"},
        {&CapabilityID::findFolders, "find_folders"},
        {&CapabilityID::showFolderCard, "show_folder_card"},
        {&CapabilityID::scanAppUpdates, "scan_app_updates"},
        {&CapabilityID::openFullDiskAccessSettings, "open_full_disk_access_settings"},
        {&CapabilityID::quitApps, "quit_apps"},
        {&CapabilityID::getBatteryStatus, "get_battery_status"},
        {&CapabilityID::openSparrowick, "open_sparrowick"},
        {&CapabilityID::moveItems, "move_items"},
        {&CapabilityID::finishRun, "finish_run"},
        {&CapabilityID::allowHelper, "allow_helper"},
        {&CapabilityID::browseScan, "browse_scan"},
        {&CapabilityID::selectItems, "select_items"},
        {&CapabilityID::cleanUp, "clean_up"},
    };
    // Counts the rows of this table, not the constants of CapabilityID: a new constant needs its
    // own row and both counts raised.
    ASSERT_EQ(table.size(), 34U);
    std::unordered_set<CapabilityID> distinct;
    for (const auto& [id, rawValue] : table) {
        EXPECT_EQ(id->rawValue(), rawValue);
        EXPECT_TRUE(CapabilityID::isValidRawValue(rawValue)) << rawValue;
        // Compares an optional with a value, so a refused text shows as a mismatch and is never
        // dereferenced.
        EXPECT_EQ(CapabilityID::make(rawValue), *id) << rawValue;
        // An ID hashes exactly like its raw string.
        EXPECT_EQ(std::hash<CapabilityID>{}(*id), std::hash<std::string>{}(rawValue));
        distinct.insert(*id);
    }
    // Fewer than 34 would mean that two constants share a raw value.
    EXPECT_EQ(distinct.size(), 34U);
}

TEST(CapabilityIDTests, ScansAreTheSkillHostScanToolsInOrder) {
    std::vector<std::string> rawValues;
    for (const auto& id : CapabilityID::scans()) {
        rawValues.push_back(id.rawValue());
    }
    // The order is part of the expectation, not only the membership.
    EXPECT_EQ(rawValues,
              (std::vector<std::string>{"scan_junk", "scan_app_leftovers", "scan_apps_32bit", "scan_applications",
                                        "scan_app_updates", "scan_duplicates", "scan_purgeable_space"}));
    // These four IDs also start with "scan_" but must stay out of the list, so it cannot be built
    // from the prefix.
    for (const auto* chatOnly : {&CapabilityID::scanPerformance, &CapabilityID::scanCleanup,
                                 &CapabilityID::scanHeapView, &CapabilityID::scanSpanView}) {
        // The iterator found and the end come from separate calls, so scans must refer to one
        // lasting list.
        EXPECT_EQ(std::ranges::find(CapabilityID::scans(), *chatOnly), CapabilityID::scans().end())
            << chatOnly->rawValue();
    }
}

TEST(CapabilityIDTests, CodesAsABareString) {
    const Foundation::JSONEncoder encoder;
    const Foundation::JSONDecoder decoder;
    EXPECT_EQ(encoder.encode(CapabilityID::cleanUp), "\"clean_up\"");
    // No constant in the table above has this text: decoding accepts any ID that fits the rule,
    // not just the known ones.
    EXPECT_EQ(decoder.decode<CapabilityID>("\"zz_top\""), CapabilityID::make("zz_top"));
    EXPECT_EQ(decoder.decode<std::vector<CapabilityID>>("[\"scan_junk\",\"clean_up\"]"),
              (std::vector<CapabilityID>{CapabilityID::scanJunk, CapabilityID::cleanUp}));
}

TEST(CapabilityIDTests, DecodingRefusesWhatBreaksTheRule) {
    struct Case {
        std::string json;
        Foundation::DecodingError::Kind kind;
        // The position of the refused value: blank at the top level, "1" for the second element of
        // an array.
        std::string path;
        // Left blank where the wording is not checked, as for null.
        std::string debugDescription;
    };
    using Kind = Foundation::DecodingError::Kind;
    // The kinds keep three failures apart: text that breaks the rule is corrupted data, a number
    // is a type mismatch, and null is a missing value.
    const Case cases[] = {
        {"\"scan-junk\"", Kind::dataCorrupted, "", "Invalid capability id scan-junk"},
        {"\"\"", Kind::dataCorrupted, "", "Invalid capability id "},
        {"\"Scan_junk\"", Kind::dataCorrupted, "", "Invalid capability id Scan_junk"},
        {"[\"scan_junk\",\"ab\"]", Kind::dataCorrupted, "1", "Invalid capability id ab"},
        {"5", Kind::typeMismatch, "", "Expected to decode String but found a number instead."},
        {"null", Kind::valueNotFound, "", ""},
    };
    for (const auto& c : cases) {
        try {
            // The first character picks the type to decode, so each row's JSON must have at least
            // one character.
            if (c.json.front() == '[') {
                (void)Foundation::JSONDecoder().decode<std::vector<CapabilityID>>(c.json);
            } else {
                (void)Foundation::JSONDecoder().decode<CapabilityID>(c.json);
            }
            // Reached only when decoding wrongly succeeds; it records the failure without
            // throwing, so the handler below does not run.
            ADD_FAILURE() << c.json << " decoded";
        } catch (const Foundation::DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.json;
            EXPECT_EQ(error.codingPathText(), c.path) << c.json;
            if (!c.debugDescription.empty()) {
                EXPECT_EQ(error.debugDescription(), c.debugDescription) << c.json;
            }
            // The refusal is reported directly and does not wrap another error.
            EXPECT_FALSE(error.underlyingError()) << c.json;
        }
    }
}

TEST(CapabilityEffectTests, RawValuesAreCamelCaseAndExact) {
    using Foundation::fromRawValue;
    using Foundation::rawValue;
    std::vector<std::string> texts;
    for (const auto effect : allCapabilityEffects) {
        texts.emplace_back(rawValue(effect));
        EXPECT_EQ(fromRawValue<CapabilityEffect>(rawValue(effect)), effect);
        // The hash is that of the raw text, not of the enumerator's number, so reordering the
        // cases does not change it.
        EXPECT_EQ(std::hash<CapabilityEffect>{}(effect), std::hash<std::string_view>{}(rawValue(effect)));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"readOnly", "scans", "selects", "moves", "destructive"}));
    // Near misses in style, capitals and trailing space, plus empty text; each must give no case.
    for (const char* text : {"read_only", "ReadOnly", "readonly", "Scans", "destructive ", ""}) {
        EXPECT_EQ(fromRawValue<CapabilityEffect>(text), std::nullopt) << text;
    }

    EXPECT_EQ(Foundation::JSONEncoder().encode(CapabilityEffect::readOnly), "\"readOnly\"");
    EXPECT_EQ(Foundation::JSONDecoder().decode<CapabilityEffect>("\"moves\""), CapabilityEffect::moves);
    try {
        (void)Foundation::JSONDecoder().decode<CapabilityEffect>("\"read_only\"");
        ADD_FAILURE() << "read_only decoded";
    } catch (const Foundation::DecodingError& error) {
        EXPECT_EQ(error.kind(), Foundation::DecodingError::Kind::dataCorrupted);
    }
}

TEST(CapabilityEffectTests, OnlyReadOnlyRunsWithoutTheApp) {
    for (const auto effect : allCapabilityEffects) {
        // The expected value is computed from the effect, so any effect later added to the list is
        // held to needing the app unless it is readOnly.
        EXPECT_EQ(requiresRunningApp(effect), effect != CapabilityEffect::readOnly) << Foundation::rawValue(effect);
    }
}

} // namespace
