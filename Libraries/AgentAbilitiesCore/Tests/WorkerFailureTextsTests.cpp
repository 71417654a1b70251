/*
 * Checks the failure texts first as a whole and then rule by rule. The golden test renders all
 * cases into one string, using the name and label helpers for stable headings. The other tests pin
 * what that file does not explain: the order of the cases, how code, facts and instruction
 * combine, which texts change on a repeated failure, and where one retry is allowed. The retry
 * test also ties the rule to the wording, so the two cannot drift apart.
 */
#include "GoldenFiles.hpp"

#include <AgentAbilitiesCore/Definitions/WorkerFailureTexts.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <variant>

using namespace AgentAbilitiesCore;
using Failure = WorkerFailureTexts::Failure;
using Interruption = WorkerFailureTexts::Interruption;
using InterruptClass = InterruptionClass;

namespace {

using GoldenFiles::golden;
// The enumerator's integer value is the index into the table, so the names must stand in
// declaration order, and a new enumerator needs its name at the same position.
std::string_view name(InterruptClass interruptionClass) {
    constexpr std::string_view names[] = {"cleans", "moves", "performs", "readsStoredScan", "sumsUpRun", "reads"};
    return names[static_cast<int>(interruptionClass)];
}

// Indexed in the same way; the words also appear in the golden file, so renaming one here means
// changing the file too.
std::string_view name(Interruption interruption) {
    constexpr std::string_view names[] = {"lost", "internalError", "timedOut"};
    return names[static_cast<int>(interruption)];
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

/// The failure as the golden file names it.
std::string label(const Failure& failure) {
    // The branches are chosen at compile time because the alternatives have different members:
    // reading value.repeated compiles only for those that carry it.
    return std::visit(
        [](const auto& value) -> std::string {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, Failure::Starting>) {
                return "starting(repeated: " + flag(value.repeated) + ")";
            } else if constexpr (std::is_same_v<Case, Failure::StartFailed>) {
                return "startFailed";
            } else if constexpr (std::is_same_v<Case, Failure::NoHostApp>) {
                return "noHostApp";
            } else if constexpr (std::is_same_v<Case, Failure::VersionMismatch>) {
                return "versionMismatch";
            } else if constexpr (std::is_same_v<Case, Failure::Disabled>) {
                return "disabled";
            } else if constexpr (std::is_same_v<Case, Failure::Interrupted>) {
                // For example, a lost connection during a cleaning call that happened for the
                // first time reads "interrupted(lost, cleans, repeated: false)".
                return "interrupted(" + std::string(name(value.interruption)) + ", " +
                       std::string(name(value.interruptionClass)) + ", repeated: " + flag(value.repeated) + ")";
            } else {
                // The remaining alternative lands here without being named. A new alternative
                // would land here too, and would either fail to compile for lack of an
                // interruptionClass or be mislabelled, so give it a branch above.
                return "cancelledByHost(" + std::string(name(value.interruptionClass)) + ")";
            }
        },
        failure.value());
}

TEST(WorkerFailureTexts, EveryFailureAndBothRulesMatchTheGoldenFile) {
    // Everything goes into one string, so a missing, added or reordered case fails the comparison
    // just as a changed word does.
    std::string rendered;
    for (const auto& failure : Failure::allCases()) {
        const auto text = WorkerFailureTexts::text(failure);
        rendered += label(failure) + "\n";
        rendered += "text: " + text.text() + "\n";
        rendered += "textWithoutInstruction: " + text.textWithoutInstruction() + "\n";
        rendered += "message: " + text.message() + "\n\n";
    }
    rendered += "invalidArgumentsRule: " + std::string(WorkerFailureTexts::invalidArgumentsRule) + "\n";
    rendered += "shellInternalErrorRule: " + std::string(WorkerFailureTexts::shellInternalErrorRule) + "\n";
    EXPECT_EQ(rendered, golden("WorkerFailureTexts.txt"));
}

TEST(WorkerFailureTexts, AllCasesAreTheFortyEightDistinctValuesInOrder) {
    const auto& all = Failure::allCases();
    // The 48 are 2 starting cases, 4 without parameters, 3 interruptions times 6 classes times 2
    // for repeated (36), and 6 cancellations, one per class.
    ASSERT_EQ(all.size(), 48U);
    EXPECT_EQ(all[0], Failure::starting(false));
    EXPECT_EQ(all[5], Failure::disabled());
    // Interruptions fill indexes 6 to 41, with the repeated flag changing fastest, then the class,
    // then the interruption. The last one is 6 + 2 * 12 + 5 * 2 + 1 = 41, which is timedOut,
    // reads, repeated.
    EXPECT_EQ(all[6], Failure::interrupted(Interruption::lost, InterruptClass::cleans, false));
    EXPECT_EQ(all[7], Failure::interrupted(Interruption::lost, InterruptClass::cleans, true));
    EXPECT_EQ(all[41], Failure::interrupted(Interruption::timedOut, InterruptClass::reads, true));
    EXPECT_EQ(all[42], Failure::cancelledByHost(InterruptClass::cleans));
    EXPECT_EQ(all[47], Failure::cancelledByHost(InterruptClass::reads));
    // The set drops equal values, so an equal size proves that no case is listed twice. This needs
    // the hash and the equality of Failure to agree.
    std::unordered_set<Failure> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), all.size());
}

TEST(WorkerFailureTexts, TheFormsOfOneText) {
    const auto timedOut =
        WorkerFailureTexts::text(Failure::interrupted(Interruption::timedOut, InterruptClass::reads, false));
    // The full text is the code in brackets, the facts joined by spaces, and the instruction. The
    // message below is just the first fact, without code or instruction.
    EXPECT_EQ(timedOut.text(), "[timed_out] Sparrowick did not answer in time. Nothing was removed. Call the same tool "
                               "again once with the same arguments.");
    EXPECT_EQ(timedOut.message(), "Sparrowick did not answer in time.");

    // With no facts the message is empty, and the bracketed code keeps its trailing space. The
    // full text still has a single space before the instruction.
    const WorkerFailureText bare{"code", {}, "Do it."};
    EXPECT_EQ(bare.message(), "");
    EXPECT_EQ(bare.textWithoutInstruction(), "[code] ");
    EXPECT_EQ(bare.text(), "[code] Do it.");

    // The repeated form replaces the offer to call again with an order to stop, which keeps a
    // model from retrying without end.
    const auto lostAgain =
        WorkerFailureTexts::text(Failure::interrupted(Interruption::lost, InterruptClass::reads, true));
    EXPECT_EQ(lostAgain.facts,
              (std::vector<std::string>{"Sparrowick quit again before the request finished.", "Nothing was removed."}));
    EXPECT_EQ(lostAgain.instruction,
              "Do not call the tool again in this reply: tell the user that Sparrowick quit, and offer to try again "
              "later.");

    // The code is not always the name of the case: noHostApp answers "unavailable", and a
    // cancellation by the host answers "cancelled" without naming the class.
    EXPECT_EQ(WorkerFailureTexts::text(Failure::noHostApp()).code, "unavailable");
    EXPECT_EQ(WorkerFailureTexts::text(Failure::cancelledByHost(InterruptClass::sumsUpRun)).code, "cancelled");
}

TEST(WorkerFailureTexts, RepeatingChangesOnlyTheReadRows) {
    for (const auto interruption : WorkerFailureTexts::allInterruptions) {
        for (const auto interruptionClass : allInterruptionClasses) {
            // Repetition matters for 7 of the 18 pairs: reads under all 3 interruptions, and
            // readsStoredScan and sumsUpRun under 2 each, since being lost already rules out a
            // retry for those two.
            const bool readRow =
                interruptionClass == InterruptClass::reads || ((interruptionClass == InterruptClass::readsStoredScan ||
                                                                interruptionClass == InterruptClass::sumsUpRun) &&
                                                               interruption != Interruption::lost);
            const auto once = WorkerFailureTexts::text(Failure::interrupted(interruption, interruptionClass, false));
            const auto again = WorkerFailureTexts::text(Failure::interrupted(interruption, interruptionClass, true));
            // Comparing against readRow checks both directions: the 7 rows must differ, and the
            // other 11 must be identical.
            EXPECT_EQ(once != again, readRow) << name(interruption) << " " << name(interruptionClass);
        }
    }
}

TEST(WorkerFailureTexts, OneRetryExactlyWhereTheTextOffersIt) {
    struct Case {
        InterruptClass interruptionClass;
        bool lost;
        bool internalError;
        bool timedOut;
    };
    // The table is written out by hand, so the expected values do not come from the code under
    // test.
    const Case cases[] = {
        {InterruptClass::cleans, false, false, false},   {InterruptClass::moves, false, false, false},
        {InterruptClass::performs, false, false, false}, {InterruptClass::readsStoredScan, false, true, true},
        {InterruptClass::sumsUpRun, false, true, true},  {InterruptClass::reads, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkerFailureTexts::allowsOneRetry(Interruption::lost, c.interruptionClass), c.lost);
        EXPECT_EQ(WorkerFailureTexts::allowsOneRetry(Interruption::internalError, c.interruptionClass),
                  c.internalError);
        EXPECT_EQ(WorkerFailureTexts::allowsOneRetry(Interruption::timedOut, c.interruptionClass), c.timedOut);
    }
    // The second pass derives the expectation from the text of a first failure. The instruction is
    // compared as a whole sentence, so rewording the offer means changing it here as well as in
    // the golden file.
    for (const auto interruption : WorkerFailureTexts::allInterruptions) {
        for (const auto interruptionClass : allInterruptionClasses) {
            const auto text = WorkerFailureTexts::text(Failure::interrupted(interruption, interruptionClass, false));
            EXPECT_EQ(WorkerFailureTexts::allowsOneRetry(interruption, interruptionClass),
                      text.instruction == "Call the same tool again once with the same arguments.")
                << name(interruption) << " " << name(interruptionClass);
        }
    }
}

} // namespace
