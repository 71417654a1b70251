/*
 * Checks the questions asked before login or background items are removed and before maintenance
 * tasks run. Removal questions take their names from a listing recorded earlier, so record has to
 * come first, and ids that cannot be put into one question give a special result instead. The
 * maintenance question is a free function that works from the arguments alone.
 */
#include "RSkillFixtures.hpp"

#include <SparrowickRSkill/PerformanceConfirmation.hpp>

#include <gtest/gtest.h>

namespace SparrowickRSkill {
namespace {

using namespace SparrowickRSkillTesting;
using Question = PerformanceConfirmation::Question;

TEST(PerformanceConfirmation, RemovalQuestions) {
    PerformanceConfirmation confirmation;
    // Before any listing is recorded, no id is known, so even a well-formed request gives no
    // question.
    EXPECT_EQ(confirmation.removalQuestion(json(R"({"items":["login.a"]})"), "items"),
              PerformanceConfirmation::RemovalQuestion(PerformanceConfirmation::UnlistedIDs{}));

    // The third value of the first item, when present, is shown in place of its name. A name made
    // of white space is treated as missing, and the id is shown instead.
    confirmation.record(structured(
        performance({item("login.a", "Alpha", "com.example.alpha"), item("login.b", "Beta"), item("login.c", "C"),
                     item("login.d", "D"), item("login.e", "E"), item("login.f", "F"), item("login.blank", " \n ")},
                    {item("background.x", "Xylo"), item("background.y", "Yak")})));
    // A document that is not a listing must leave the recorded items as they are, which the cases
    // below rely on.
    confirmation.record(json(R"({"code":"x","message":"not a document"})"));

    using Result = PerformanceConfirmation::RemovalQuestion;
    const std::string login = "Allow Ruvo to change login items?";
    // Six items give three names and 6 - 3 = 3 more. The number 3 among the ids is skipped, so two
    // names remain there, and the last sentence turns plural. Login and background items together
    // are mixed kinds, and so is a list that is empty, missing or not an array. One unlisted id is
    // enough to refuse the question, even beside a listed one.
    for (const auto& [arguments, expected] : std::vector<std::pair<std::string, Result>>{
             {R"({"items":["login.a"]})",
              Question{login, "com.example.alpha will no longer open when you log in. The app stays on your Mac."}},
             {R"({"items":["login.b",3,"login.blank"]})",
              Question{login, "Beta and login.blank will no longer open when you log in. The apps stay on your Mac."}},
             {R"({"items":["login.a","login.b","login.c","login.d","login.e","login.f"]})",
              Question{login, "com.example.alpha, Beta, C and 3 more will no longer open when you log in. The apps "
                              "stay on your Mac."}},
             {R"({"items":["background.x","background.y"]})",
              Question{"Allow Ruvo to remove background items?",
                       "Xylo and Yak will no longer run in the background. Some apps need their background items "
                       "to work."}},
             {R"({"items":["login.a","background.x"]})", PerformanceConfirmation::MixedKinds{}},
             {R"({"items":[]})", PerformanceConfirmation::MixedKinds{}},
             {R"({"items":"login.a"})", PerformanceConfirmation::MixedKinds{}},
             {R"({})", PerformanceConfirmation::MixedKinds{}},
             {R"({"items":["login.a","login.zz"]})", PerformanceConfirmation::UnlistedIDs{}},
         }) {
        EXPECT_EQ(confirmation.removalQuestion(json(arguments), "items"), expected) << arguments;
    }
}

// Items are kept by id, so the newer listing decides the name shown for "login.a".
TEST(PerformanceConfirmation, LaterListingReplacesAName) {
    PerformanceConfirmation confirmation;
    confirmation.record(structured(performance({item("login.a", "Alpha")}, {})));
    confirmation.record(structured(performance({item("login.a", "Alpha Two")}, {})));
    EXPECT_EQ(confirmation.removalQuestion(json(R"({"items":["login.a"]})"), "items"),
              PerformanceConfirmation::RemovalQuestion(
                  Question{"Allow Ruvo to change login items?",
                           "Alpha Two will no longer open when you log in. The app stays on your Mac."}));
}

TEST(MaintenanceQuestionMessage, TasksAndNotes) {
    // Unknown names and non-text entries are skipped, while a repeated task is repeated in the
    // sentence. If no known task remains, a general sentence is used. The closing note depends on
    // the combination: freeing RAM has one alone but not with the DNS task, and reindexing says
    // "will be slower" alone but "may be slower" beside another task.
    for (const auto& [arguments, message] : std::vector<std::pair<std::string, std::string>>{
             {R"({"tasks":["free_up_ram"]})", "Sparrowick will free up RAM. Apps you have open stay open."},
             {R"({"tasks":["free_up_ram","flush_dns_cache"]})", "Sparrowick will free up RAM and flush the DNS cache."},
             {R"({"tasks":["reindex_spotlight","thin_local_snapshots"]})",
              "Sparrowick will reindex Spotlight and thin Time Machine snapshots. Search may be slower while "
              "Spotlight reindexes."},
             {R"({"tasks":["reindex_spotlight"]})",
              "Sparrowick will reindex Spotlight. Search will be slower until it finishes."},
             {R"({"tasks":["speed_up_mail"]})", "Sparrowick will speed up Mail."},
             {R"({"tasks":["speed_up_mail",1,"nope","speed_up_mail"]})",
              "Sparrowick will speed up Mail and speed up Mail."},
             {R"({"tasks":["nope","other"]})", "Sparrowick will run maintenance tasks."},
             {R"({"tasks":"free_up_ram"})", "Sparrowick will run maintenance tasks."},
             {R"({})", "Sparrowick will run maintenance tasks."},
         }) {
        EXPECT_EQ(maintenanceQuestionMessage(json(arguments)), message) << arguments;
    }
}

} // namespace
} // namespace SparrowickRSkill
