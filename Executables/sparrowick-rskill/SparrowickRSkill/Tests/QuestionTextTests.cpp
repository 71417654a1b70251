/*
 * Pins down the exact wording of name lists and of the quit question, and the rule by which a call
 * history reports an event as repeated. The quit question's title, message and confirm label all
 * carry one phrase of the same form as listPhrase gives. The history test stands apart from both:
 * it feeds ordered events to one object and checks the answer after each.
 */
#include <SparrowickRSkill/ListPhrase.hpp>
#include <SparrowickRSkill/WorkerCallHistory.hpp>
#include <SparrowickRSkill/WorkerQuestionPrompt.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SparrowickRSkill {
namespace {

using Names = std::vector<std::string>;

TEST(ListPhrase, JoinsWithCommasAndAndBeforeTheLast) {
    EXPECT_EQ(listPhrase(Names{}), "");
    EXPECT_EQ(listPhrase(Names{"A"}), "A");
    EXPECT_EQ(listPhrase(Names{"A", "B"}), "A and B");
    EXPECT_EQ(listPhrase(Names{"A", "B", "C"}), "A, B and C");
    // Four names are still all spelled out. From five on only the first three stay and the rest
    // are counted, 5 - 3 = 2, so the text never reads "and 1 more".
    EXPECT_EQ(shortList(Names{"A", "B", "C", "D"}), "A, B, C and D");
    EXPECT_EQ(shortList(Names{"A", "B", "C", "D", "E"}), "A, B, C and 2 more");
    EXPECT_EQ(shortList(Names{"A", "B", "C", "D", "E", "F"}), "A, B, C and 3 more");
}

TEST(WorkerQuestionPrompt, QuitAppsTexts) {
    struct Case {
        Names apps;
        std::string phrase;
    };
    for (const auto& [apps, phrase] : std::vector<Case>{
             {{"Mail", "Safari", "Notes"}, "Mail, Safari and Notes"},
             {{"Mail", "Safari"}, "Mail and Safari"},
             {{"Mail"}, "Mail"},
             {{}, ""},
         }) {
        const WorkerQuestionPrompt prompt(CleanupLinkCore::BridgeQuestion::quitApps(apps));
        EXPECT_EQ(prompt.title, "Quit " + phrase + "?");
        EXPECT_EQ(prompt.message, "Some applications should be quit. Please quit the following applications to "
                                  "clean all of their related items: " +
                                      phrase + ".");
        EXPECT_EQ(prompt.confirmLabel, "Quit " + phrase);
        EXPECT_EQ(prompt.declineLabel, "Cancel");
    }
}

// The answers fit a single remembered failure, tool and code together. A new failure replaces it,
// even one of another tool: a, b, a with "timed_out" gives no repeat. A served call clears it only
// when it is of the same tool. Missed hellos are counted across tools instead, until a call is
// served.
TEST(WorkerCallHistory, RepeatsFollowTheRules) {
    using History = WorkerCallHistory;
    const History::Event missed = History::MissedFirstHello{};
    const History::Event served = History::Other{};
    const auto failed = [](std::string code) { return History::Event{History::RetryableFailure{std::move(code)}}; };
    struct Step {
        std::string tool;
        History::Event event;
        bool repeated;
    };
    const std::vector<std::vector<Step>> sequences{
        {{"a", served, false}},
        {{"a", missed, false}, {"b", missed, true}, {"a", missed, true}},
        {{"a", missed, false}, {"a", served, false}, {"a", missed, false}},
        {{"a", failed("app_terminated"), false}, {"a", failed("app_terminated"), true}},
        {{"a", failed("app_terminated"), false}, {"b", served, false}, {"a", failed("app_terminated"), true}},
        {{"a", failed("app_terminated"), false}, {"a", served, false}, {"a", failed("app_terminated"), false}},
        {{"a", failed("timed_out"), false},
         {"a", failed("internal_error"), false},
         {"a", failed("internal_error"), true}},
        {{"a", failed("timed_out"), false}, {"b", failed("timed_out"), false}, {"a", failed("timed_out"), false}},
        // A missed hello of the same tool clears its failure; one of another tool does not.
        {{"a", failed("timed_out"), false}, {"b", missed, false}, {"a", failed("timed_out"), true}},
        {{"a", failed("timed_out"), false}, {"a", missed, false}, {"a", failed("timed_out"), false}},
    };
    for (std::size_t index = 0; index < sequences.size(); ++index) {
        // Each sequence needs its own history, since what one leaves remembered would change the
        // first answers of the next.
        History history;
        for (std::size_t step = 0; step < sequences[index].size(); ++step) {
            const auto& [tool, event, repeated] = sequences[index][step];
            // note both records the event and answers for it, so it is called exactly once a step
            // and in order.
            EXPECT_EQ(history.note(tool, event), repeated) << "sequence " << index << ", step " << step;
        }
    }
}

} // namespace
} // namespace SparrowickRSkill
