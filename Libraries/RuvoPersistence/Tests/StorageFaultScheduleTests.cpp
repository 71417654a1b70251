#include "PersistenceTestSupport.hpp"
#include "StorageFaultSchedule.hpp"

#include <gmock/gmock.h>

namespace RuvoPersistence {
namespace {

using namespace Testing;

class StorageFaultScheduleTests : public LoggingTest {};

TEST_F(StorageFaultScheduleTests, EveryRecordOfASessionUnderRandomFaultsIsInTheFileOnceTheyStop) {
    // A few thousand records over the seeds, in two chats, with restarts; the last two close a session whose file was
    // damaged before any try could find it.
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 58013u, 58036u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        recordAfresh();
        TemporaryFolder scratch;
        EXPECT_THAT(runStorageFaultSchedule(scratch.path(), seededSchedule(seed, 1200)), ::testing::IsEmpty());
        EXPECT_THAT(recorder->messages(), ::testing::Not(::testing::Contains(::testing::HasSubstr("Lost"))));
    }
}

TEST_F(StorageFaultScheduleTests, ASessionClosedBeforeItsFileIsFoundDamagedLeavesTheNextOneWhatItsLogKept) {
    // The file read whole, then damaged while it cannot be reached, and a write no try can take: the close keeps that
    // write, and the next session, which finds the damage, holds it and its own, though not the records only the
    // damaged file held.
    using enum ScheduleStep;
    const std::vector<ScheduleStep> steps = {
        askInFirstChat,      askInFirstChat, askInFirstChat, askInFirstChat, askInFirstChat,
        askInFirstChat,      read,           damage,         cannotOpen,     askInFirstChat,
        reopenUnderTheFault, noFault,        askInFirstChat, askInFirstChat, askInFirstChat};
    TemporaryFolder scratch;
    EXPECT_THAT(runStorageFaultSchedule(scratch.path(), steps), ::testing::IsEmpty());
    EXPECT_THAT(recorder->messages(), ::testing::Contains(::testing::HasSubstr("Took the 1 writes kept")));
}

} // namespace
} // namespace RuvoPersistence
