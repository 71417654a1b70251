/*
 * Checks the words and judgements that FolderDescriber draws from a folder's facts, and the rules
 * by which FolderRule suggests tools. The first tests call the word helpers directly; later ones
 * build a Facts fixture, pass it to describe and read single parts of the description, and one
 * compares a whole description at once. Times are measured from the fixed overviewNow, so results
 * don't depend on the clock. Many cases sit in pairs on either side of a limit, so moving a limit
 * means changing its pair.
 */
#include "FolderEngineFixtures.hpp"

#include <CapabilityFront/FolderIntelligenceEngine/FolderDescriber.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/FolderRule.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace CapabilityFront;
using namespace FolderEngineFixtures;

// Leaves the four slots between audio and other at zero. The slot order matters to the expected
// results, because ties are settled by it.
FileTypeCounts counts(std::ptrdiff_t code, std::ptrdiff_t document, std::ptrdiff_t image, std::ptrdiff_t video,
                      std::ptrdiff_t audio, std::ptrdiff_t other) {
    return FileTypeCounts(code, document, image, video, audio, 0, 0, 0, 0, other);
}

// The unit changes at 2, 14, 60 and 730 days, and each limit already belongs to the larger unit.
// Within a unit the value is rounded: 13.5 days gives 14 days, 59 / 7 = 8.4 gives 8 weeks, 729 /
// 30 = 24.3 gives 24 months. Past 36,500 days the answer is "for a long time", which NaN and both
// infinities share, while a finite negative span reads as a day.
TEST(FolderDescriber, DurationWords) {
    struct Case {
        double seconds;
        const char* words;
    };
    const Case cases[] = {
        {172'799, "about a day"},
        {172'800, "about 2 days"},
        {13.5 * day, "about 14 days"},
        {14 * day, "about 2 weeks"},
        {59 * day, "about 8 weeks"},
        {60 * day, "about 2 months"},
        {729 * day, "about 24 months"},
        {730 * day, "about 2 years"},
        {36'500 * day, "about 100 years"},
        {36'500 * day + 1, "for a long time"},
        {-5 * day, "about a day"},
        {std::numeric_limits<double>::quiet_NaN(), "for a long time"},
        {std::numeric_limits<double>::infinity(), "for a long time"},
        {-std::numeric_limits<double>::infinity(), "for a long time"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderDescriber::durationWords(c.seconds), c.words) << c.seconds;
    }
}

// A named type is significant from 10% of the files. Larger shares come first, ties keep slot
// order, and at most three are listed, so with four types at 25% audio is dropped. A single
// significant type reads "mostly" when it holds more than half; 5 images beside 5 other files give
// no words.
TEST(FolderDescriber, TypeWords) {
    struct Case {
        FileTypeCounts counts;
        std::optional<std::string> words;
    };
    // In the case with 100 files no named type reaches 10% (seven have 9%, one has 7%), so the 30
    // other files are named instead. A folder of nothing but other files still gets no words.
    const Case cases[] = {
        {counts(0, 1, 19, 0, 0, 0), "mostly images (95% of files)"},
        {counts(0, 1, 9, 0, 0, 0), "images (90% of files), documents (10%)"},
        {counts(0, 4, 5, 0, 0, 1), "images (50% of files), documents (40%)"},
        {counts(3, 3, 3, 0, 3, 0), "code (25% of files), documents (25%), images (25%)"},
        {counts(0, 0, 5, 0, 0, 5), std::nullopt},
        {FileTypeCounts(9, 9, 9, 9, 9, 9, 9, 7, 0, 30), "other files (30% of files)"},
        {noFiles(), std::nullopt},
        {counts(0, 0, 0, 0, 0, 3), std::nullopt},
        // 2 of 3 rounds 66.67 to 67; one significant type at exactly half is not "mostly".
        {counts(0, 0, 2, 0, 0, 1), "mostly images (67% of files)"},
        {counts(0, 0, 2, 0, 0, 0), "mostly images (100% of files)"},
        {FileTypeCounts(1, 1, 1, 1, 1, 1, 1, 1, 1, 0), "code (11% of files), documents (11%), images (11%)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderDescriber::typeWords(c.counts), c.words) << c.words.value_or("none");
    }
}

// A tie goes to the earlier slot: code beats audio at 3 each, and app beats other at 5 each. Other
// files can still win outright, as with 2 against 1.
TEST(FolderDescriber, MainFileType) {
    EXPECT_EQ(FolderDescriber::mainFileType(noFiles()), std::nullopt);
    const auto tied = FolderDescriber::mainFileType(counts(3, 0, 0, 0, 3, 0));
    // Ends the test here if there is no value, since the next lines dereference it.
    ASSERT_TRUE(tied);
    EXPECT_EQ(tied->key, "code");
    EXPECT_EQ(tied->words, "code");
    EXPECT_EQ(FolderDescriber::mainFileType(counts(0, 0, 4, 4, 0, 0))->key, "media_image");
    const auto other = FolderDescriber::mainFileType(counts(1, 0, 0, 0, 0, 2));
    EXPECT_EQ(other->key, "other");
    EXPECT_EQ(other->words, "other files");
    EXPECT_EQ(FolderDescriber::mainFileType(FileTypeCounts(0, 0, 0, 0, 0, 0, 0, 0, 5, 5))->key, "app");
}

// overviewNow lies in June 2025. A newest date within the year before it shows its month, an older
// one only its year. The oldest date shows its month just when it shares the year of such a newest
// date. When both ends read the same, as for May 2 and May 28, the text is given once.
TEST(FolderDescriber, ContentDateWords) {
    struct Case {
        std::optional<Date> oldest;
        std::optional<Date> newest;
        std::optional<std::string> words;
    };
    // The dates are midnight UTC, so they also fix the time zone: read in a zone west of UTC, 1
    // January 2025 would come out as December 2024.
    const Case cases[] = {
        {utc(2022, 6, 1), utc(2025, 5, 10), "files from 2022 to May 2025"},
        {utc(2025, 5, 2), utc(2025, 5, 28), "files from May 2025"},
        {std::nullopt, utc(2025, 3, 3), "files from March 2025"},
        {utc(2019, 3, 3), std::nullopt, "files from 2019"},
        {std::nullopt, std::nullopt, std::nullopt},
        // Both older than a year: years alone, and one year once.
        {utc(2020, 3, 1), utc(2020, 9, 1), "files from 2020"},
        // The oldest shows its month when it shares the recent newest's year.
        {utc(2024, 1, 10), utc(2024, 12, 1), "files from January 2024 to December 2024"},
        {utc(2023, 1, 10), utc(2024, 12, 1), "files from 2023 to December 2024"},
        // A date after overviewNow counts as within the year.
        {utc(2025, 1, 1), utc(2026, 2, 1), "files from January 2025 to February 2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderDescriber::contentDateWords(c.oldest, c.newest, overviewNow), c.words)
            << c.words.value_or("none");
    }
    EXPECT_EQ(FolderDescriber::monthYearWords(utc(1999, 12, 31), true), "December 1999");
    // An infinite date has no calendar form and gives an empty string.
    EXPECT_EQ(FolderDescriber::monthYearWords(Date(std::numeric_limits<double>::infinity()), true), "");
}

TEST(FolderDescriber, ArchetypeWordsMatchWholeKeysOnly) {
    EXPECT_EQ(FolderDescriber::archetypeWords(std::string_view("cleanup_churn")),
              "files that come and go, like caches and temporary files");
    EXPECT_EQ(FolderDescriber::archetypeWords(std::string_view("dormant_store")), "stored files that rarely change");
    // Another letter case or a trailing space is no match, so an unexpected key yields no words
    // instead of a near guess.
    EXPECT_EQ(FolderDescriber::archetypeWords(std::string_view("Cleanup_churn")), std::nullopt);
    EXPECT_EQ(FolderDescriber::archetypeWords(std::string_view("cleanup_churn ")), std::nullopt);
    EXPECT_EQ(FolderDescriber::archetypeWords(std::optional<std::string>()), std::nullopt);
}

TEST(FolderDescriber, QuietClaim) {
    struct Case {
        std::optional<double> observedDays;
        std::optional<double> coldnessDays;
        QuietClaim claim;
    };
    const Case cases[] = {
        {std::nullopt, 40, QuietClaim::tooEarly()},
        {10, 40, QuietClaim::expected("about 10 days")},
        {31, 40, QuietClaim::expected("about 6 weeks")},
        {30, 40, QuietClaim::expected("about 4 weeks")},
        {6.9, 40, QuietClaim::tooEarly()},
        {7, std::nullopt, QuietClaim::unknown()},
        {7, 40, QuietClaim::expected("about 7 days")},
        {20, 5, QuietClaim::expected("about 5 days")},
        {-3, 40, QuietClaim::tooEarly()},
    };
    for (auto c : cases) {
        // hasPrediction keeps its default of false, so these claims rest on the observation time
        // and the coldness alone.
        Facts facts;
        if (c.observedDays) {
            facts.observedSince = daysAgo(*c.observedDays);
        }
        if (c.coldnessDays) {
            facts.coldness = *c.coldnessDays * day;
        }
        EXPECT_EQ(FolderDescriber::describe(facts.build(), overviewNow).quiet(), c.claim)
            << c.observedDays.value_or(-1);
    }
}

// Without a prediction the result is unsure. To be sure, the prediction must be fresh and have an
// archetype, observation must exceed 30 days, and a predicted owner must reach its limit: 0.95 for
// an app, 0.9 for the system or a removed app. Having no predicted owner doesn't stand in the way,
// but an unknown one does.
TEST(FolderDescriber, ConfidenceAndOwner) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Facts facts;
        Confidence confidence;
        std::optional<Owner> owner;
    };
    // Each variant takes facts that would rate as sure and breaks one condition, so a changed
    // result can be put down to that condition.
    Facts unpredicted = predicted(60);
    unpredicted.hasPrediction = false;
    Facts stale = predicted(60);
    stale.stale = true;
    Facts noArchetype = predicted(60);
    noArchetype.archetype.reset();
    Facts unobserved = predicted(60);
    unobserved.observedSince.reset();
    // An owner is named even when its probability is below the limit, as with 0.949; an unknown
    // owner is left out. NaN does not reach the limit, so it can't raise the confidence.
    const Case cases[] = {
        {"no prediction", unpredicted, Confidence::unsure, std::nullopt},
        {"stale", stale, Confidence::fairlySure, std::nullopt},
        {"no archetype", noArchetype, Confidence::fairlySure, std::nullopt},
        {"never observed", unobserved, Confidence::fairlySure, std::nullopt},
        {"31 days", predicted(31), Confidence::sure, std::nullopt},
        {"30 days", predicted(30), Confidence::fairlySure, std::nullopt},
        {"app 0.949", predicted(60, Predicted::app("com.example.a", 0.949)), Confidence::fairlySure,
         Owner::app("com.example.a")},
        {"app 0.95", predicted(60, Predicted::app("com.example.a", 0.95)), Confidence::sure,
         Owner::app("com.example.a")},
        {"app NaN", predicted(60, Predicted::app("com.example.a", nan)), Confidence::fairlySure,
         Owner::app("com.example.a")},
        {"system 0.9", predicted(60, Predicted::system(0.9)), Confidence::sure, Owner::macOS()},
        {"removed 0.89", predicted(60, Predicted::removedApp("k", 0.89)), Confidence::fairlySure, Owner::removedApp()},
        {"removed 0.9", predicted(60, Predicted::removedApp("k", 0.9)), Confidence::sure, Owner::removedApp()},
        {"unknown", predicted(60, Predicted::unknown()), Confidence::fairlySure, std::nullopt},
        {"app at 20 days", predicted(20, Predicted::app("com.example.a", 1)), Confidence::fairlySure,
         Owner::app("com.example.a")},
    };
    for (const auto& c : cases) {
        const auto description = FolderDescriber::describe(c.facts.build(), overviewNow);
        EXPECT_EQ(description.confidence(), c.confidence) << c.name;
        EXPECT_EQ(description.owner(), c.owner) << c.name;
    }
}

TEST(FolderDescriber, DescribesEveryField) {
    // With 45 days of observation the coldness isn't capped, so 100 / 30 = 3.3 gives "about 3
    // months". The owner's 0.95 is above the 0.9 limit, which together with the fresh archetype
    // makes the description sure.
    Facts facts = predicted(45, Predicted::removedApp("com.gone.app", 0.95));
    facts.id = "id-7";
    facts.name = "Caches";
    facts.size = 2'000'000'000;
    facts.archetype = "cleanup_churn";
    facts.coldness = 100 * day;
    facts.types = counts(0, 1, 19, 0, 0, 0);
    facts.oldest = utc(2025, 6, 1);
    facts.newest = overviewNow.addingTimeInterval(3600); // after overviewNow: clamped
    const auto built = facts.build();

    // The removed owner, the churn archetype and the size of 2,000,000,000 bytes each bring in one
    // tool, in rule order. Oldest and clamped newest both fall in June 2025, so the date words
    // name one month.
    const FolderDescription expected(
        "id-7", "Caches", "files that come and go, like caches and temporary files", 2'000'000'000, 10, 0, {},
        QuietClaim::expected("about 3 months"), Confidence::sure, Owner::removedApp(),
        {RelatedTool(RelatedTool::Target::tool("scan_app_leftovers"), "may be left by a removed app"),
         RelatedTool(RelatedTool::Target::tool("scan_junk"), "holds files that come and go, like caches"),
         RelatedTool(RelatedTool::Target::module("Span View"), "see what inside takes the space")},
        counts(0, 1, 19, 0, 0, 0), std::nullopt, "mostly images (95% of files)", utc(2025, 6, 1), overviewNow,
        "files from June 2025", 0, {}, std::nullopt);
    EXPECT_EQ(FolderDescriber::describe(built, overviewNow), expected);
    // The description must carry the rule table's result unchanged, order included.
    EXPECT_EQ(FolderDescriber::describe(built, overviewNow).relatedTools(), FolderRule::relatedTools(built));
}

// The two spellings are the precomposed and decomposed forms of the same character, so comparing
// bytes would call them different.
TEST(FolderDescriber, RecordsCompareTextsCanonically) {
    EXPECT_EQ(Owner::app("caf\u00e9"), Owner::app("cafe\u0301"));
    EXPECT_NE(Owner::app("a"), Owner::app("b"));
    EXPECT_NE(Owner::removedApp(), Owner::macOS());
    EXPECT_EQ(QuietClaim::expected("caf\u00e9"), QuietClaim::expected("cafe\u0301"));
    // The kind of target is part of equality: a tool and a module with the same name are not the
    // same suggestion.
    EXPECT_NE(RelatedTool(RelatedTool::Target::tool("Span View"), "r"),
              RelatedTool(RelatedTool::Target::module("Span View"), "r"));
}

TEST(FolderDescriber, ConfidenceRawValues) {
    for (const auto confidence : {Confidence::sure, Confidence::fairlySure, Confidence::unsure}) {
        EXPECT_EQ(confidenceFromRawValue(rawValue(confidence)), confidence);
    }
    EXPECT_EQ(rawValue(Confidence::fairlySure), "fairly_sure");
    // The raw value is "fairly_sure"; the enumerator's own spelling is not accepted in its place.
    EXPECT_EQ(confidenceFromRawValue("fairlySure"), std::nullopt);
    // The lower confidence wins whichever side it is passed on.
    EXPECT_EQ(leastSure(Confidence::sure, Confidence::unsure), Confidence::unsure);
    EXPECT_EQ(leastSure(Confidence::fairlySure, Confidence::sure), Confidence::fairlySure);
}

// Size rules apply from exactly 1,000,000,000 bytes and the duplicates rule from 1,000 files.
// Matches keep table order and stop at three, so "Span View" drops out when four rules match. A
// removed owner counts even at probability 0.1, while app and system owners suggest nothing.
TEST(FolderRule, RelatedTools) {
    struct Case {
        const char* name;
        std::optional<std::string> archetype;
        std::int64_t size;
        std::ptrdiff_t files;
        std::optional<Predicted> owner;
        std::vector<std::string> targets;
    };
    const Case cases[] = {
        {"nothing", std::nullopt, 999'999'999, 10, std::nullopt, {}},
        {"exactly a gigabyte", std::nullopt, 1'000'000'000, 10, std::nullopt, {"Span View"}},
        {"churn", "cleanup_churn", 2'000'000'000, 10, std::nullopt, {"scan_junk", "Span View"}},
        {"large store",
         "large_store",
         1'500'000'000,
         1'000,
         std::nullopt,
         {"Heap View", "scan_duplicates", "Span View"}},
        {"four match, three kept",
         "dormant_store",
         5'000'000'000,
         20'000,
         Predicted::removedApp("k", 0.1),
         {"scan_app_leftovers", "Heap View", "scan_duplicates"}},
        {"warm, 999 files", "warm_regular", 500'000'000, 999, std::nullopt, {}},
        {"warm, 1000 files", "warm_regular", 500'000'000, 1'000, std::nullopt, {"scan_duplicates"}},
        {"warm and large", "warm_regular", 3'000'000'000, 10, std::nullopt, {"Span View"}},
        {"letter case", "Cleanup_Churn", 10, 10, std::nullopt, {}},
        {"app owner", std::nullopt, 10, 10, Predicted::app("a.b", 1), {}},
        {"system owner", std::nullopt, 10, 10, Predicted::system(1), {}},
        {"dormant under a gigabyte", "dormant_store", 999'999'999, 5, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // hasPrediction stays false here too: the rules match on archetype, size, file count and
        // owner without asking for it.
        Facts facts;
        facts.archetype = c.archetype;
        facts.size = c.size;
        facts.files = c.files;
        facts.owner = c.owner;
        std::vector<std::string> targets;
        for (const auto& tool : FolderRule::relatedTools(facts.build())) {
            // Both kinds of target have a name, and visiting drops the kind, so this table
            // compares names and order only.
            std::visit([&](const auto& target) { targets.push_back(target.name); }, tool.target().value());
        }
        EXPECT_EQ(targets, c.targets) << c.name;
    }
}

TEST(FolderRule, TableTargetsAndReasons) {
    const auto& rules = FolderRule::rules();
    // The index is part of the check, because a rule's position decides which suggestions survive
    // the limit of three. Kind and reason text are compared here as well.
    EXPECT_EQ(rules[2].tool(), RelatedTool(RelatedTool::Target::module("Heap View"),
                                           "large and rarely changed; see its Large & Old Files"));
    EXPECT_EQ(rules[3].tool(), RelatedTool(RelatedTool::Target::tool("scan_duplicates"),
                                           "many files; copies are common in folders like this"));
}

} // namespace
