#include <Platform/FileEvents/FileEventFlags.hpp>
#include <Platform/FileEvents/InotifyTranslation.hpp>

#include <gtest/gtest.h>

#include <sys/inotify.h>

namespace {

using namespace Platform::FileEvents;
namespace F = FileEventFlags;
using Kind = WatchChange::Kind;

const std::string root = "/home/u";
const std::string folder = "/home/u/docs";

struct Case {
    const char* name;
    RawInotifyEvent event;
    bool knownWatch;
    const std::string* watched;
    std::optional<PendingMove> pending;
    InotifyTranslation expected;
};

TEST(InotifyTranslation, TurnsEachEventIntoItsRecordsAndWatchChanges) {
    using Records = std::vector<std::pair<std::string, std::uint32_t>>;
    const std::string a = folder + "/a";
    const Case cases[] = {
        {"create file", {1, IN_CREATE, 0, "a"}, true, &folder, {}, {Records{{a, F::itemCreated}}, {}, {}}},
        {"delete file", {1, IN_DELETE, 0, "a"}, true, &folder, {}, {Records{{a, F::itemRemoved}}, {}, {}}},
        {"modify file", {1, IN_MODIFY, 0, "a"}, true, &folder, {}, {Records{{a, F::itemModified}}, {}, {}}},
        {"attributes", {1, IN_ATTRIB, 0, "a"}, true, &folder, {}, {Records{{a, F::itemInodeMetaMod}}, {}, {}}},
        {"attributes of the folder itself",
         {1, IN_ATTRIB | IN_ISDIR, 0, ""},
         true,
         &folder,
         {},
         {Records{{folder, F::itemInodeMetaMod | F::itemIsDir}}, {}, {}}},
        {"create folder",
         {1, IN_CREATE | IN_ISDIR, 0, "a"},
         true,
         &folder,
         {},
         {Records{{a, F::itemCreated | F::itemIsDir}}, WatchChange{Kind::watchTree, a, {}, -1}, {}}},
        {"delete folder",
         {1, IN_DELETE | IN_ISDIR, 0, "a"},
         true,
         &folder,
         {},
         {Records{{a, F::itemRemoved | F::itemIsDir}}, {}, {}}},
        {"move from, file",
         {1, IN_MOVED_FROM, 7, "a"},
         true,
         &folder,
         {},
         {Records{{a, F::itemRenamed}}, {}, PendingMove{7, a, false}}},
        {"move from, folder",
         {1, IN_MOVED_FROM | IN_ISDIR, 7, "a"},
         true,
         &folder,
         {},
         {Records{{a, F::itemRenamed | F::itemIsDir}}, {}, PendingMove{7, a, true}}},
        {"paired folder move",
         {1, IN_MOVED_TO | IN_ISDIR, 7, "b"},
         true,
         &folder,
         PendingMove{7, folder + "/x", true},
         {Records{{folder + "/b", F::itemRenamed | F::itemIsDir}},
          WatchChange{Kind::moveTree, folder + "/x", folder + "/b", -1},
          {}}},
        {"folder moved in from outside",
         {1, IN_MOVED_TO | IN_ISDIR, 9, "b"},
         true,
         &folder,
         PendingMove{7, folder + "/x", true},
         {Records{{folder + "/b", F::itemRenamed | F::itemIsDir}},
          WatchChange{Kind::watchTree, folder + "/b", {}, -1},
          {}}},
        {"file moved in",
         {1, IN_MOVED_TO, 9, "b"},
         true,
         &folder,
         {},
         {Records{{folder + "/b", F::itemRenamed}}, {}, {}}},
        {"queue overflow", {-1, IN_Q_OVERFLOW, 0, ""}, false, nullptr, {}, {Records{{root, F::kernelDropped}}, {}, {}}},
        {"ignored watch",
         {1, IN_IGNORED, 0, ""},
         true,
         &folder,
         {},
         {{}, WatchChange{Kind::forgetWatch, folder, {}, 1}, {}}},
        {"unknown watch", {5, IN_CREATE, 0, "a"}, false, nullptr, {}, {}},
        {"unmount", {1, IN_UNMOUNT, 0, ""}, true, &folder, {}, {Records{{folder, F::unmount}}, {}, {}}},
        {"root deleted", {1, IN_DELETE_SELF, 0, ""}, true, &root, {}, {Records{{root, F::rootChanged}}, {}, {}}},
        {"root moved", {1, IN_MOVE_SELF, 0, ""}, true, &root, {}, {Records{{root, F::rootChanged}}, {}, {}}},
        {"other folder deleted itself", {1, IN_DELETE_SELF, 0, ""}, true, &folder, {}, {}},
        {"nothing the history counts", {1, IN_OPEN, 0, "a"}, true, &folder, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translateInotifyEvent(c.event, c.knownWatch ? c.watched : nullptr, root, c.pending), c.expected)
            << c.name;
    }
}

TEST(InotifyTranslation, AnUnpairedMoveOfAFolderDropsItsWatches) {
    EXPECT_EQ(unpairedMoveChange(PendingMove{7, folder, true}), (WatchChange{Kind::unwatchTree, folder, {}, -1}));
    EXPECT_EQ(unpairedMoveChange(PendingMove{7, folder + "/a", false}), std::nullopt);
    EXPECT_TRUE(completesMove({1, IN_MOVED_TO, 7, "b"}, PendingMove{7, folder, true}));
    EXPECT_FALSE(completesMove({1, IN_MOVED_TO, 8, "b"}, PendingMove{7, folder, true}));
    EXPECT_FALSE(completesMove({1, IN_CREATE, 7, "b"}, PendingMove{7, folder, true}));
}

} // namespace
