#include "PersistenceTestSupport.hpp"
#include "StorageFaultSchedule.hpp"

#include <gmock/gmock.h>

namespace RuvoPersistence {
namespace {

using namespace Testing;

class StorageFaultScheduleTests : public LoggingTest {};

TEST_F(StorageFaultScheduleTests, EveryRecordOfASessionUnderRandomFaultsIsInTheFileOnceTheyStop) {
    // A few thousand records over the seeds, in two chats, with restarts; 58013 and 58036 close a session whose file
    // was damaged before any try could find it; 71140 takes a history kept by a close into another database at the
    // path while crash images are taken; in 71227 a tool's result kept by a close meets another database there.
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 58013u, 58036u, 71140u, 71227u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        recordAfresh();
        TemporaryFolder scratch;
        EXPECT_THAT(runStorageFaultSchedule(scratch.path(), seededSchedule(seed, 1200)), ::testing::IsEmpty());
        EXPECT_THAT(recorder->messages(), ::testing::Not(::testing::Contains(::testing::HasSubstr("Lost"))));
    }
}

TEST_F(StorageFaultScheduleTests, ASessionClosedOnADamagedFileLeavesTheNextOneWhatItHeld) {
    // The file read whole, then damaged (its schema overwritten) before a fault that keeps it from being written, and
    // the session closed under the fault.
    using enum ScheduleStep;
    const std::vector<ScheduleStep> written = {
        askInFirstChat, askInFirstChat, askInFirstChat, askInFirstChat, askInFirstChat, askInFirstChat, read};
    const std::vector<ScheduleStep> after = {reopenUnderTheFault, noFault, askInFirstChat, askInFirstChat,
                                             askInFirstChat};
    const struct {
        const char* what;
        std::vector<ScheduleStep> between;
    } cases[] = {
        // No try meets the damage: the close keeps the write no try could take, and the records only the damaged
        // file held are gone with it.
        {"unreachable before the damage is found", {damage, cannotOpen, askInFirstChat}},
        // The close's try sets the damaged file aside and cannot write the fresh one: it keeps the history, though
        // the log holds no write.
        {"read-only once it is set aside", {readOnly, damage}},
    };
    for (const auto& [what, between] : cases) {
        SCOPED_TRACE(what);
        recordAfresh();
        std::vector<ScheduleStep> steps = written;
        steps.insert(steps.end(), between.begin(), between.end());
        steps.insert(steps.end(), after.begin(), after.end());
        TemporaryFolder scratch;
        EXPECT_THAT(runStorageFaultSchedule(scratch.path(), steps), ::testing::IsEmpty());
    }
}

TEST_F(StorageFaultScheduleTests, AToolResultKeptByACloseIsNotLostToAnotherDatabaseAtThePath) {
    // The result written as its COMMIT is lost, and kept by a close under that fault; the next start shows it before
    // it can read the file, which is then replaced by another database: the call it answers lay only in the file
    // that went.
    using enum ScheduleStep;
    TemporaryFolder scratch;
    EXPECT_THAT(
        runStorageFaultSchedule(scratch.path(), {cardInFirstChat, cardInFirstChat, askInFirstChat, answerInFirstChat,
                                                 answerInSecondChat, answerInSecondChat, askInFirstChat,
                                                 answerInFirstChat, toolCallInSecondChat, commitLost,
                                                 reopenUnderTheFault, read, replaceByAnotherDatabase, read}),
        ::testing::IsEmpty());
    EXPECT_THAT(recorder->messages(), ::testing::Not(::testing::Contains(::testing::HasSubstr("Dropped"))));
}

} // namespace
} // namespace RuvoPersistence
