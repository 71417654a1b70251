/*
 * Drives the debug console's view model with a real temporary folder, an in-memory preference
 * store and a fake notification centre. A test arranges stored values, files or centre state on a
 * Console, calls make(), acts on the model and then looks at its published values, the store, the
 * file and the calls the fakes recorded. The order matters, because the model reads preferences
 * and file when it is made, and make() also runs the main queue so that the centre's current list
 * has arrived. Gated preferences are tested with the debug menu flag on and off.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/DebugConsole/NotificationsDebugViewModel.hpp>

#include <NoticeBoardUI/Testing/FakeNotificationsDebugCore.hpp>
#include <NoticeBoardUI/Testing/RecordingDebugFolderPicker.hpp>
#include <NoticeBoardUI/Testing/ScopedLocale.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Links/Testing/RecordingWorkspace.hpp>
#include <Platform/Preferences/CommonSettingsKeys.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Preferences/SettingsStorageProvider.hpp>

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::drainMainQueue;
using NoticeBoardUI::TestSupport::ids;
using NoticeBoardUI::TestSupport::Keys;
using NoticeBoardUI::TestSupport::Malformation;
using NoticeBoardUI::TestSupport::Verdict;
namespace fs = std::filesystem;
using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Platform::Preferences::CommonSettingsKeys;
using Platform::Preferences::PreferenceProperty;

// A file that cannot be opened comes back as an empty string, the same as an empty file, so a
// comparison with non-empty text also proves that the file is there.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary that is closed at the end of the statement, so the bytes can be read
// as soon as this returns. An existing file is replaced, and missing parent folders are created,
// which lets a package be written file by file.
void writeFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Expiry is a fixed answer in a closure and not worked out from a date, so a test decides it
// whatever the clock says. The identifier and timestamp are repeated in the nested DXNotification
// to keep the two halves in agreement.
Notification timedNotification(std::string id, double timestamp, bool autoModal = false, bool expired = false) {
    const auto image = NotificationImageReference{
        NotificationImageReference::ImageKind::predefined(NotificationImageInternalReference::generic)};
    return Notification{
        .id = id,
        .title = "Title",
        .message = "Message",
        .timestamp = Date::fromTimeIntervalSince1970(timestamp),
        .image = image,
        .presentations = {},
        .autoModal = autoModal,
        .isExpired = [expired] { return expired; },
        .dxNotification = DXNotification{.id = id,
                                         .title = {},
                                         .message = {},
                                         .timestamp = Date::fromTimeIntervalSince1970(timestamp),
                                         .image = image,
                                         .presentations = {}},
    };
}

/// One stored record; `targeting` is spliced into the notification object (e.g. `"includedApps":["a"]`).
std::string storedRecord(const std::string& id, const std::string& targeting = "") {
    // Both arguments are pasted in without escaping, so they must already be valid inside JSON.
    // The targeting text lands after the presentations list and before the brace that closes the
    // notification, while isRead follows outside it; an empty text adds no comma.
    return R"({"notification":{"id":")" + id +
           R"(","title":{"localizations":{"en":"Hi"}},"message":{"localizations":{"en":"Yo"}},)"
           R"("timestamp":1700000000,"image":"generic","presentations":["teaser"])" +
           (targeting.empty() ? "" : "," + targeting) + R"(},"isRead":false})";
}

std::string storedFile(const std::vector<std::string>& records) {
    std::string text = "[";
    for (std::size_t index = 0; index < records.size(); ++index) {
        // The comma goes before every record but the first, so no records give [] and two give
        // [r0,r1].
        text += (index ? "," : "") + records[index];
    }
    return text + "]";
}

/// The kernel checks file permissions against the file-system user; for root every folder is writable, so a test of
/// a read-only folder runs its writes as nobody.
class ScopedUnprivilegedFileAccess {
public:
    // setfsuid returns the previous file-system user, which is kept for the destructor. It applies
    // to the calling thread alone, so the writes under test have to happen on this thread. Leaving
    // user 0 also drops the right to bypass file permissions, which is the point when the tests
    // run as root. For other users nothing changes, and previous_ stays negative.
    ScopedUnprivilegedFileAccess() {
        if (::geteuid() == 0) {
            previous_ = ::setfsuid(65534);
        }
    }
    // Zero is a valid previous user, root itself, so the condition is "not negative". The old
    // identity has to return before the Console removes its folder.
    ~ScopedUnprivilegedFileAccess() {
        if (previous_ >= 0) {
            ::setfsuid(static_cast<uid_t>(previous_));
        }
    }
    ScopedUnprivilegedFileAccess(const ScopedUnprivilegedFileAccess&) = delete;
    ScopedUnprivilegedFileAccess& operator=(const ScopedUnprivilegedFileAccess&) = delete;

private:
    int previous_ = -1;
};

/// A console over the fake centre: a fresh in-memory preference store (the debug gate as asked), a fresh folder for
/// "notifications.json", the recording picker and workspace. Verdicts count an app as installed when the gated
/// override says so, else when it is in `installedApps`.
struct Console {
    // The provider is process-wide and now points at this Console's store, so one Console should
    // be alive at a time. The gate is written as asked, and the readiness window starts at 10
    // seconds, the number that later expectations fall back to.
    explicit Console(bool gateOpen = true) {
        Platform::Preferences::SettingsStorageProvider::shared().configure(preferences);
        PreferenceProperty(preferences, CommonSettingsKeys::showDebugMenu).setValue(gateOpen);
        PreferenceProperty(preferences, Keys::autoModalReadinessTimeout).setValue(10.0);
        // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
        // array.
        char pattern[] = "/tmp/ruvo-debug-console-XXXXXX";
        folder = ::mkdtemp(pattern);
        // The path is just named here; no file exists until a test writes one or the model saves.
        storageFile = folder / "notifications.json";
    }
    ~Console() {
        // The model's context holds closures that use this Console, so the model goes first.
        model.reset();
        // A test may have taken write permission from the folder, and its entries cannot be
        // deleted until it is back.
        fs::permissions(folder, fs::perms::owner_all);
        std::error_code error;
        fs::remove_all(folder, error);
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Everything the model should find at its start has to be in place before this call. The drain
    // delivers the list the centre already holds; without it the first publication would arrive
    // during a later step and overwrite the editor text there. The reference is valid as long as
    // the model member is not reset or replaced.
    NotificationsDebugViewModel& make() {
        model = NotificationsDebugViewModel::make(
            NotificationsDebugConsoleContext{
                .notificationsCore = core,
                .debugSupport = core,
                .storageFileURL = URL::fileURL(storageFile),
                .appTargetingVerdict =
                    [this](const NotificationAppTargeting& targeting) {
                        // Preferences and the installed set are read when a verdict is asked for,
                        // so an override added later counts without making a new model.
                        const NotificationAppEligibility eligibility{[this](const std::string& identifier) {
                            const auto overrides =
                                PreferenceProperty(preferences, CommonSettingsKeys::showDebugMenu).value()
                                    ? PreferenceProperty(preferences, Keys::appInstallOverrides).value()
                                    : std::map<std::string, bool>();
                            // An entry wins whichever way it points: false for com.x makes the app
                            // missing even when installedApps holds it. An app without an entry
                            // falls through to the set.
                            if (const auto found = overrides.find(identifier); found != overrides.end()) {
                                return found->second;
                            }
                            return installedApps.contains(identifier);
                        }};
                        return eligibility.verdict(targeting);
                    },
                .showExpiredChanged = [this](bool shown) { showExpiredChanges.push_back(shown); },
            },
            picker, workspace);
        drainMainQueue();
        return *model;
    }

    /// The stored JSON of a key as compact text, "absent" when nothing is stored.
    [[nodiscard]] std::string stored(const std::string& key) const {
        // Reads the store directly and so past the gate, which is how a test sees that a gated
        // write left nothing. Whole numbers come out without a fraction, hence 10 for a stored
        // 10.0, and slashes are escaped.
        const auto value = preferences->storedValue(key);
        return value ? Platform::Foundation::JSONWriter::write(*value) : "absent";
    }

    std::shared_ptr<Platform::Preferences::InMemoryPreferenceStorage> preferences =
        std::make_shared<Platform::Preferences::InMemoryPreferenceStorage>();
    std::shared_ptr<Testing::FakeNotificationsDebugCore> core = std::make_shared<Testing::FakeNotificationsDebugCore>();
    std::shared_ptr<Testing::RecordingDebugFolderPicker> picker =
        std::make_shared<Testing::RecordingDebugFolderPicker>();
    std::shared_ptr<Platform::Links::Testing::RecordingWorkspace> workspace =
        std::make_shared<Platform::Links::Testing::RecordingWorkspace>();
    std::set<std::string> installedApps;
    std::vector<bool> showExpiredChanges;
    fs::path folder;
    fs::path storageFile;
    std::shared_ptr<NotificationsDebugViewModel> model;
};

// Both texts must match the model's character for character. The first stands for a missing, empty
// or unreadable file; the second goes to the error line while the editor still shows what it can
// of the content.
const std::string placeholder = "// No storage file yet.\n// Trigger Force Refresh to populate it.";
const std::string corrupt = "File exists but could not be pretty-printed — it may be corrupt.";

TEST(NotificationsDebugViewModel, ConstructionMirrorsThePreferencesGatedOrNot) {
    struct Case {
        bool gateOpen;
        std::map<std::string, bool> overrides;
        bool paused;
        bool inspector;
    };
    // Both rounds store the same values; with the gate shut the overrides, the pause and the
    // inspector flag must still read as empty or off.
    for (const Case& c : {Case{true, {{"com.a", true}}, true, true}, Case{false, {}, false, false}}) {
        SCOPED_TRACE(c.gateOpen ? "gate open" : "gate shut");
        Console console(c.gateOpen);
        const auto& preferences = console.preferences;
        PreferenceProperty(preferences, Keys::appInstallOverrides).setValue({{"com.a", true}});
        PreferenceProperty(preferences, Keys::remoteFetchPaused).setValue(true);
        PreferenceProperty(preferences, Keys::modalWebInspectorEnabled).setValue(true);
        PreferenceProperty(preferences, Keys::modalDebugOverrideEnabled).setValue(true);
        PreferenceProperty(preferences, Keys::modalDebugOverrideFolderPath).setValue("/tmp/modal package");
        // Below the range of 1 to 60, and shown as stored: limiting happens when the window is
        // used, not when it is read.
        PreferenceProperty(preferences, Keys::autoModalReadinessTimeout).setValue(0.2);

        const auto& model = console.make();
        EXPECT_EQ(model.appInstallOverrides().get(), c.overrides);
        EXPECT_EQ(model.isRemoteFetchPaused().get(), c.paused);
        EXPECT_EQ(model.isModalWebInspectorEnabled().get(), c.inspector);
        // Read without the gate.
        EXPECT_EQ(model.modalOverrideFolderURL().get(), URL::fileURL("/tmp/modal package"));
        EXPECT_TRUE(model.modalOverrideEnabled().get());
        EXPECT_EQ(model.readinessTimeoutText().get(), "0.2");

        EXPECT_EQ(model.jsonText().get(), placeholder);
        EXPECT_EQ(model.jsonSaveError().get(), std::nullopt);
        EXPECT_EQ(model.statusMessage().get(), std::nullopt);
        EXPECT_FALSE(model.showExpiredNotifications().get());
        EXPECT_EQ(model.storageFileURL(), URL::fileURL(console.storageFile));
        EXPECT_EQ(model.notificationsCore(), console.core);
    }

    Console console;
    EXPECT_EQ(console.make().readinessTimeoutText().get(), "10.0");
    EXPECT_EQ(console.model->modalOverrideFolderURL().get(), std::nullopt) << "no stored path";
}

TEST(NotificationsDebugViewModel, EveryPublicationSplitsTheListRanksTheAutoModalsAndReloadsTheFile) {
    Console console;
    // The ranking comes from the centre; old has no entry here and is expected as superseded.
    console.core->eligibilities = {{"new", AutoModalEligibility::eligible}, {"gone", AutoModalEligibility::expired}};
    console.core->candidateID = "new";
    auto& model = console.make();
    EXPECT_TRUE(model.liveNotifications().get().empty()) << "the centre's current (empty) list arrived";

    // The closure counts its calls, so a further pass over the list that asks for expiry would
    // show as a third read.
    int expiryReads = 0;
    Notification counted = timedNotification("plain", 50);
    counted.isExpired = [&expiryReads] {
        ++expiryReads;
        return false;
    };
    // Published with the timestamps 50, 100, 300, 200. The live list keeps that order, while the
    // auto-modal rows are sorted by timestamp, so 300 comes before 200 and 100.
    console.core->publish({counted, timedNotification("old", 100, true), timedNotification("gone", 300, true, true),
                           timedNotification("new", 200, true)});
    EXPECT_TRUE(model.liveNotifications().get().empty()) << "delivered on the main queue, not in the call";
    // Typed between publishing and delivery, so that the reload done by the delivery has an edit
    // to replace.
    model.setJsonText("unsaved edit");
    drainMainQueue();

    EXPECT_EQ(ids(model.liveNotifications().get()), (std::vector<std::string>{"plain", "old", "new"}));
    EXPECT_EQ(ids(model.expiredNotifications().get()), (std::vector<std::string>{"gone"}));
    EXPECT_EQ(expiryReads, 2) << "once for each list";
    EXPECT_EQ(model.autoModalRows().get(),
              (std::vector<AutoModalRowState>{{"gone", AutoModalEligibility::expired},
                                              {"new", AutoModalEligibility::eligible},
                                              {"old", AutoModalEligibility::supersededByNewer}}))
        << "newest first, the expired one included, the plain one left out";
    EXPECT_EQ(model.autoModalCandidateID().get(), "new");
    EXPECT_EQ(model.jsonText().get(), placeholder) << "the unsaved edit is replaced";

    // The second round takes everything away again: the lists, the rows and the candidate have to
    // be emptied and not left from the first publication, while the file, present now, fills the
    // editor.
    console.core->candidateID.reset();
    writeFile(console.storageFile, "[]");
    model.setJsonText("another edit");
    console.core->publish({});
    drainMainQueue();
    EXPECT_TRUE(model.liveNotifications().get().empty());
    EXPECT_TRUE(model.expiredNotifications().get().empty());
    EXPECT_TRUE(model.autoModalRows().get().empty());
    EXPECT_EQ(model.autoModalCandidateID().get(), std::nullopt);
    EXPECT_EQ(model.jsonText().get(), *NotificationsDebugViewModel::prettyPrintedJSON("[]"));
}

TEST(NotificationsDebugViewModel, ObserversHearOfEveryChangeBeforeItLands) {
    Console console;
    auto& model = console.make();
    std::vector<std::string> seenBefore;
    // The observer reads the model inside the notification and so records the value from before
    // the change. For two calls with "a" it sees the placeholder and then "a"; a notice sent after
    // the change would record "a" twice, and one that skipped equal values would leave a single
    // entry.
    auto token = model.objectWillChange().sink([&](std::monostate) { seenBefore.push_back(model.jsonText().get()); });
    model.setJsonText("a");
    model.setJsonText("a");
    EXPECT_EQ(seenBefore, (std::vector<std::string>{placeholder, "a"})) << "sent first, equal values too";

    model.setShowExpiredNotifications(true);
    model.setShowExpiredNotifications(false);
    EXPECT_EQ(console.showExpiredChanges, (std::vector<bool>{true, false})) << "the centre is told at once";
    EXPECT_TRUE(console.core->refreshes().empty()) << "the switch refreshes nothing";
}

TEST(NotificationsDebugViewModel, TheEditorShowsTheFilePrettyPrintedOrAsItIs) {
    const std::string prettyObject = "{\n  \"b\" : 1,\n  \"a\" : [\n    true,\n    null\n  ]\n}";
    struct Case {
        const char* name;
        std::optional<std::string> file; // none: no file
        std::string text;
        std::optional<std::string> error;
    };
    // An empty file counts as no file. A bare 5 is valid JSON, but the model accepts an array or
    // an object at the top, so it shows the text and the error. The bytes ff and fe cannot occur
    // in UTF-8, so there is no text to show and a fixed one takes its place.
    const Case cases[] = {
        {"no file", std::nullopt, placeholder, std::nullopt},
        {"empty file", "", placeholder, std::nullopt},
        {"members keep their order", R"({"b":1,"a":[true,null]})", prettyObject, std::nullopt},
        {"a bare number is not a document", "5", "5", corrupt},
        {"broken JSON", "[{\"id\":", "[{\"id\":", corrupt},
        {"not UTF-8", "[\"\xff\xfe\"]", "<binary data>", corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Console console;
        if (c.file) {
            writeFile(console.storageFile, *c.file);
        }
        auto& model = console.make();
        EXPECT_EQ(model.jsonText().get(), c.text);
        EXPECT_EQ(model.jsonSaveError().get(), c.error);
        EXPECT_TRUE(model.appTargetingRows().get().empty());
    }

    Console console;
    // Creates a folder at the very path of the storage file, so the path exists but reading it as
    // a file fails.
    fs::create_directories(console.storageFile);
    EXPECT_EQ(console.make().jsonText().get(), placeholder) << "a folder in its place cannot be read";
}

TEST(NotificationsDebugViewModel, TargetingRowsListTheStoredRulesByIdWithTheirVerdicts) {
    Console console;
    // The one installed app satisfies the included list of b-shown, whose excluded com.q is
    // absent, so nothing hides that record.
    console.installedApps = {"com.x"};
    writeFile(console.storageFile, storedFile({
                                       storedRecord("d-plain"),
                                       storedRecord("c-hidden", R"("includedApps":["com.z","com.y"])"),
                                       storedRecord("a-malformed", R"("includedApps":[])"),
                                       storedRecord("b-shown", R"("includedApps":["com.x"],"excludedApps":["com.q"])"),
                                   }));
    auto& model = console.make();
    // Stored as d, c, a, b and listed by identifier; d-plain has no rule and gets no row. The
    // included apps of c-hidden are sorted as well, com.y before com.z, and a malformed rule keeps
    // its row with an ignored verdict so that the mistake can be seen.
    const std::vector<AppTargetingRowState> expected{
        {"a-malformed", {}, {}, Verdict::ignored(Malformation::emptyList(NotificationAppTargeting::Key::includedApps))},
        {"b-shown", {"com.x"}, {"com.q"}, Verdict::eligible()},
        {"c-hidden",
         {"com.y", "com.z"},
         {},
         Verdict::hidden(NotificationAppEligibility::HiddenReason::noIncludedAppInstalled)},
    };
    EXPECT_EQ(model.appTargetingRows().get(), expected);
    EXPECT_EQ(std::hash<AppTargetingRowState>{}(expected[0]), std::hash<AppTargetingRowState>{}(expected[0]));

    // A file that holds a record the centre would refuse gives no rows at all, and one that is not a list neither.
    for (const std::string& file : {storedFile({storedRecord("e", R"("includedApps":["com.x"])"), R"({"x":1})"}),
                                    std::string(R"({"notification":{}})")}) {
        writeFile(console.storageFile, file);
        // The first reload has to remove the three rows shown before, so the empty list is a
        // change and not the initial state.
        model.reloadStorageFile();
        EXPECT_TRUE(model.appTargetingRows().get().empty()) << file;
        EXPECT_EQ(model.jsonSaveError().get(), std::nullopt) << "it is JSON, so it is shown pretty";
    }
}

/// One action with the state it needs, and what it reports and stores.
struct ActionCase {
    const char* name;
    std::function<void(Console&)> arrange; // before the model is made; may be empty
    std::function<void(NotificationsDebugViewModel&, Console&)> act;
    // Compared in every row: nullopt states that the action leaves the line empty, and does not
    // mean that the check is skipped.
    std::optional<std::string> status;
    std::optional<std::string> errorLine = std::nullopt;
    /// The preference key whose stored JSON is checked, and that JSON ("absent" when nothing is stored).
    std::string key = "";
    // Looked at when key is not empty. Rows without a key say nothing about storage.
    std::string stored = "";
    bool gateOpen = true;
};

TEST(NotificationsDebugViewModel, EveryActionReportsAndStoresAsItShould) {
    // Takes a member function pointer, so one helper serves several actions. The text is moved
    // into the closure, because the row runs after the helper has returned.
    const auto withText = [](std::string text, void (NotificationsDebugViewModel::*action)()) {
        return [text = std::move(text), action](NotificationsDebugViewModel& model, Console&) {
            model.setJsonText(text);
            (model.*action)();
        };
    };
    // Types into the readiness field first. Presenting limits 200 to 60.0 and 0.2 to 1.0, and uses
    // the stored 10.0 for a word or inf. Applying stores 200 as it is and keeps the old number
    // when the text cannot be used, which includes a 5 with a space on either side.
    const auto readiness = [](std::string text, void (NotificationsDebugViewModel::*action)()) {
        return [text = std::move(text), action](NotificationsDebugViewModel& model, Console&) {
            model.setReadinessTimeoutText(text);
            (model.*action)();
        };
    };
    // The centre publishes before the model exists, so the model learns of the candidate through
    // the delivery in make().
    const auto withCandidate = [](Console& console) {
        console.core->candidateID = "promo";
        console.core->publish({timedNotification("promo", 1, true)});
    };
    // Goes through the text field as the console does; the model trims it, so blanks, a tab and a
    // newline around com.a still give the key com.a.
    const auto override = [](std::string text, bool installed) {
        return [text = std::move(text), installed](NotificationsDebugViewModel& model, Console&) {
            model.setOverrideBundleIDText(text);
            model.addAppInstallOverride(installed);
        };
    };
    using VM = NotificationsDebugViewModel;
    const std::string pausedText = "Remote fetching paused — staged notifications now survive a relaunch.";
    const std::string inspectText = "Modals opened from now on can be inspected from their Inspect menu entry.";
    const std::string notANumber = "Not a number — keeping the previous window.";
    const std::string readinessKey = Keys::autoModalReadinessTimeout.name;
    const std::string overridesKey = Keys::appInstallOverrides.name;

    // A row runs on its own Console, so a stored 10 is the constructor's value left untouched, and
    // absent means that the action wrote nothing. With the gate shut, pause, inspection and
    // install overrides give their usual status but store nothing, while the modal override is
    // stored either way. The byte c3 opens a two-byte sequence that the following quote does not
    // complete, which makes that text invalid UTF-8.
    const ActionCase cases[] = {
        // Storage file.
        {"save a bare number",
         {},
         withText("5", &VM::saveStorageFile),
         std::nullopt,
         "Invalid JSON: dataCorrupted: The top-level value is neither an array nor an object."},
        {"save true",
         {},
         withText("true", &VM::saveStorageFile),
         std::nullopt,
         "Invalid JSON: dataCorrupted: The top-level value is neither an array nor an object."},
        {"save not UTF-8",
         {},
         withText("[\"\xc3\"]", &VM::saveStorageFile),
         std::nullopt,
         "Could not encode the text as UTF-8."},
        {"save a list", {}, withText("[ ]", &VM::saveStorageFile), "Saved ✓  (notifications.json)"},
        {"clear", {}, [](VM& model, Console&) { model.clearStorage(); }, "Storage cleared."},
        // Remote fetch pause and web inspection, behind the gate.
        {"pause",
         {},
         [](VM& model, Console&) { model.setRemoteFetchPaused(true); },
         pausedText,
         std::nullopt,
         Keys::remoteFetchPaused.name,
         "true"},
        {"resume",
         {},
         [](VM& model, Console&) { model.setRemoteFetchPaused(false); },
         "Remote fetching resumed.",
         std::nullopt,
         Keys::remoteFetchPaused.name,
         "false"},
        {"pause, gate shut",
         {},
         [](VM& model, Console&) { model.setRemoteFetchPaused(true); },
         pausedText,
         std::nullopt,
         Keys::remoteFetchPaused.name,
         "absent",
         false},
        {"inspect",
         {},
         [](VM& model, Console&) { model.setModalWebInspectorEnabled(true); },
         inspectText,
         std::nullopt,
         Keys::modalWebInspectorEnabled.name,
         "true"},
        {"stop inspecting",
         {},
         [](VM& model, Console&) { model.setModalWebInspectorEnabled(false); },
         "Modal web inspection disabled.",
         std::nullopt,
         Keys::modalWebInspectorEnabled.name,
         "false"},
        {"inspect, gate shut",
         {},
         [](VM& model, Console&) { model.setModalWebInspectorEnabled(true); },
         inspectText,
         std::nullopt,
         Keys::modalWebInspectorEnabled.name,
         "absent",
         false},
        // Modal override, written regardless of the gate.
        {"choose a folder, gate shut",
         [](Console& console) { console.picker->answer = URL::fileURL("/tmp/packages/spring sale", true); },
         [](VM& model, Console&) { model.chooseModalOverrideFolder(); }, "Modal override folder set to spring sale.",
         std::nullopt, Keys::modalDebugOverrideFolderPath.name, "\"\\/tmp\\/packages\\/spring sale\"", false},
        {"cancel the picker",
         {},
         [](VM& model, Console&) { model.chooseModalOverrideFolder(); },
         std::nullopt,
         std::nullopt,
         Keys::modalDebugOverrideFolderPath.name,
         "absent"},
        {"enable the override, gate shut",
         {},
         [](VM& model, Console&) { model.setModalOverrideEnabled(true); },
         "Modal override enabled.",
         std::nullopt,
         Keys::modalDebugOverrideEnabled.name,
         "true",
         false},
        {"disable the override",
         {},
         [](VM& model, Console&) { model.setModalOverrideEnabled(false); },
         "Modal override disabled.",
         std::nullopt,
         Keys::modalDebugOverrideEnabled.name,
         "false"},
        {"validate without a folder",
         {},
         [](VM& model, Console&) { model.validateModalOverrideFolder(); },
         "Pick a folder first."},
        {"validate an empty folder",
         [](Console& console) {
             // The Console's folder exists but holds no package files, so validation reports the
             // missing info file. Stored before make(), since the model reads the path when it is
             // made.
             PreferenceProperty(console.preferences, Keys::modalDebugOverrideFolderPath).setValue(console.folder);
         },
         [](VM& model, Console&) { model.validateModalOverrideFolder(); }, "Invalid modal package: infoNotFound"},
        // Auto-modal.
        {"present without a candidate",
         {},
         [](VM& model, Console&) { model.presentAutoModalNow(); },
         "No candidate — nothing would auto-present. Check the list below."},
        {"present after this launch's attempt",
         [&](Console& console) {
             // A candidate is needed here, or the row could end with the message about a missing
             // candidate instead.
             withCandidate(console);
             console.core->attemptHasRun = true;
         },
         [](VM& model, Console&) { model.presentAutoModalNow(); },
         "This launch's attempt was already made — press Reset State to arm it again."},
        {"present waiting 200 s", withCandidate, readiness("200", &VM::presentAutoModalNow),
         "Attempting 'promo' — waiting up to 60.0s for its content.", std::nullopt, readinessKey, "10"},
        {"present waiting 0.2 s", withCandidate, readiness("0.2", &VM::presentAutoModalNow),
         "Attempting 'promo' — waiting up to 1.0s for its content."},
        {"present waiting a word", withCandidate, readiness("soon", &VM::presentAutoModalNow),
         "Attempting 'promo' — waiting up to 10.0s for its content."},
        {"present waiting inf", withCandidate, readiness("inf", &VM::presentAutoModalNow),
         "Attempting 'promo' — waiting up to 10.0s for its content."},
        {"present waiting 5", withCandidate, readiness("5", &VM::presentAutoModalNow),
         "Attempting 'promo' — waiting up to 5.0s for its content."},
        {"reset the attempt",
         {},
         [](VM& model, Console&) { model.resetAutoModalAttempt(); },
         "Auto-modal state cleared — the attempt is armed again."},
        {"readiness 5",
         {},
         readiness("5", &VM::applyReadinessTimeout),
         "Readiness window set to 5.0s (clamped to 1…60 when used).",
         std::nullopt,
         readinessKey,
         "5"},
        {"readiness 200, stored unclamped",
         {},
         readiness("200", &VM::applyReadinessTimeout),
         "Readiness window set to 200.0s (clamped to 1…60 when used).",
         std::nullopt,
         readinessKey,
         "200"},
        {"readiness 0.25",
         {},
         readiness("0.25", &VM::applyReadinessTimeout),
         "Readiness window set to 0.25s (clamped to 1…60 when used).",
         std::nullopt,
         readinessKey,
         "0.25"},
        {"readiness in hexadecimal",
         {},
         readiness("0x1p3", &VM::applyReadinessTimeout),
         "Readiness window set to 8.0s (clamped to 1…60 when used).",
         std::nullopt,
         readinessKey,
         "8"},
        {"readiness with an exponent",
         {},
         readiness("1.5e1", &VM::applyReadinessTimeout),
         "Readiness window set to 15.0s (clamped to 1…60 when used).",
         std::nullopt,
         readinessKey,
         "15"},
        {"readiness with a leading space",
         {},
         readiness(" 5", &VM::applyReadinessTimeout),
         notANumber,
         std::nullopt,
         readinessKey,
         "10"},
        {"readiness with a trailing space",
         {},
         readiness("5 ", &VM::applyReadinessTimeout),
         notANumber,
         std::nullopt,
         readinessKey,
         "10"},
        {"readiness a word",
         {},
         readiness("abc", &VM::applyReadinessTimeout),
         notANumber,
         std::nullopt,
         readinessKey,
         "10"},
        {"readiness inf",
         {},
         readiness("inf", &VM::applyReadinessTimeout),
         notANumber,
         std::nullopt,
         readinessKey,
         "10"},
        {"readiness nan",
         {},
         readiness("nan", &VM::applyReadinessTimeout),
         notANumber,
         std::nullopt,
         readinessKey,
         "10"},
        {"readiness empty",
         {},
         readiness("", &VM::applyReadinessTimeout),
         notANumber,
         std::nullopt,
         readinessKey,
         "10"},
        // App-install overrides, behind the gate.
        {"count as installed",
         {},
         override("com.a", true),
         "'com.a' now counts as installed.",
         std::nullopt,
         overridesKey,
         R"({"com.a":true})"},
        {"count as missing, between blanks",
         {},
         override(" \tcom.a\n ", false),
         "'com.a' now counts as missing.",
         std::nullopt,
         overridesKey,
         R"({"com.a":false})"},
        {"a blank field does nothing",
         {},
         override(" \n\t ", true),
         std::nullopt,
         std::nullopt,
         overridesKey,
         "absent"},
        {"identifiers keep their case",
         [](Console& console) {
             PreferenceProperty(console.preferences, Keys::appInstallOverrides).setValue({{"com.a", true}});
         },
         override("Com.a", false), "'Com.a' now counts as missing.", std::nullopt, overridesKey,
         R"({"Com.a":false,"com.a":true})"},
        {"remove an override",
         [](Console& console) {
             // Two entries, so that removing one shows the other kept. Removing a name that is not
             // stored still writes the map, which is why the next row expects {} and not absent.
             PreferenceProperty(console.preferences, Keys::appInstallOverrides)
                 .setValue({{"com.a", true}, {"com.b", false}});
         },
         [](VM& model, Console&) { model.removeAppInstallOverride("com.a"); }, "'com.a' is checked on disk again.",
         std::nullopt, overridesKey, R"({"com.b":false})"},
        {"remove one that is not there",
         {},
         [](VM& model, Console&) { model.removeAppInstallOverride("com.z"); },
         "'com.z' is checked on disk again.",
         std::nullopt,
         overridesKey,
         "{}"},
        {"count as installed, gate shut",
         {},
         override("com.a", true),
         "'com.a' now counts as installed.",
         std::nullopt,
         overridesKey,
         "absent",
         false},
    };

    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Console console(c.gateOpen);
        if (c.arrange) {
            // Runs before make(), because the model takes its starting values from the store and
            // the centre then.
            c.arrange(console);
        }
        auto& model = console.make();
        c.act(model, console);
        EXPECT_EQ(model.statusMessage().get(), c.status);
        EXPECT_EQ(model.jsonSaveError().get(), c.errorLine);
        if (!c.key.empty()) {
            EXPECT_EQ(console.stored(c.key), c.stored);
        }
    }
}

TEST(NotificationsDebugViewModel, SavingWritesTheTypedBytesAndTouchesNothingElse) {
    Console console;
    const std::string original = storedFile({storedRecord("a", R"("includedApps":["com.x"])")});
    writeFile(console.storageFile, original);
    auto& model = console.make();
    const auto rows = model.appTargetingRows().get();
    ASSERT_EQ(rows.size(), 1U);

    // A number, a literal and a cut-off array: the text is judged before anything is written, so
    // the file keeps its old bytes.
    for (const std::string rejected : {"5", "true", "[1,"}) {
        model.setJsonText(rejected);
        model.saveStorageFile();
        EXPECT_EQ(readFile(console.storageFile), original) << rejected;
    }

    // The tab and the odd spacing would be lost in a pretty-printed copy, so equal bytes show that
    // the text was written as it stands.
    const std::string typed = "[\n\t{\"x\" : 1}   ]";
    model.setJsonText(typed);
    model.saveStorageFile();
    EXPECT_EQ(readFile(console.storageFile), typed) << "as typed, not re-serialised";
    EXPECT_EQ(model.jsonText().get(), typed) << "nothing reloaded";
    EXPECT_EQ(model.appTargetingRows().get(), rows) << "the rows wait for the next reload";
    EXPECT_TRUE(console.core->refreshes().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(console.folder), fs::directory_iterator()), 1)
        << "no temporary file is left";

    // The saved record has no notification object and cannot be decoded, so the reload empties the
    // rows that the save had left standing.
    model.reloadStorageFile();
    EXPECT_TRUE(model.appTargetingRows().get().empty());

    // Unlike saving, clearing does reload: the file holds the two bare characters and the editor
    // their pretty-printed form.
    model.clearStorage();
    EXPECT_EQ(readFile(console.storageFile), "[]");
    EXPECT_EQ(model.jsonText().get(), *NotificationsDebugViewModel::prettyPrintedJSON("[]"));
    EXPECT_TRUE(console.core->refreshes().empty()) << "clearing refreshes nothing either";
}

TEST(NotificationsDebugViewModel, AFailedWriteLeavesTheFileAsItWas) {
    Console console;
    const std::string original = storedFile({storedRecord("a")});
    writeFile(console.storageFile, original);
    auto& model = console.make();
    // mkdtemp gives the folder to its owner alone, so read and search rights are opened to others
    // as well, or the unprivileged user could not even reach the file. Write is left out for
    // everyone, which stops new entries in the folder. This must come before the user is switched,
    // since changing the mode needs the owner.
    fs::permissions(console.folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string denied = std::strerror(EACCES);
    {
        // The block ends the switch before the file is read back and the Console removes the
        // folder.
        ScopedUnprivilegedFileAccess unprivileged;
        // A known status shows that a failed save writes to the error line and leaves this one
        // alone, whereas the failed clear below replaces it and empties the error line.
        model.setStatusMessage("earlier");
        model.setJsonText("[]");
        model.saveStorageFile();
        EXPECT_EQ(model.jsonSaveError().get(), "Write failed: " + denied);
        EXPECT_EQ(model.statusMessage().get(), "earlier");

        model.clearStorage();
        EXPECT_EQ(model.statusMessage().get(), "Clear failed: " + denied);
        EXPECT_EQ(model.jsonSaveError().get(), std::nullopt) << "a clear failure goes to the status line";
        EXPECT_EQ(model.jsonText().get(), "[]") << "not reloaded";
    }
    EXPECT_EQ(readFile(console.storageFile), original);
}

TEST(NotificationsDebugViewModel, ThePickerTheFileViewerAndTheVerifierWorkOnTheChosenFolder) {
    Console console;
    auto& model = console.make();
    model.revealModalOverrideFolder();
    EXPECT_TRUE(console.workspace->revealedSelections().empty()) << "no folder, nothing to show";

    model.setStatusMessage("earlier");
    // The picker has no answer yet, which stands for cancelling: the prompt is recorded, but
    // folder and status stay as they were.
    model.chooseModalOverrideFolder();
    EXPECT_EQ(console.picker->prompts(), (std::vector<std::string>{"Choose"}));
    EXPECT_EQ(model.modalOverrideFolderURL().get(), std::nullopt) << "cancelled";
    EXPECT_EQ(model.statusMessage().get(), "earlier");

    const fs::path package = console.folder / "spring";
    writeFile(package / "info.json", R"({"title": {"en": "Clean faster"}, "actionTitle": {}, "description": {},
        "dimensions": {"width": 640, "height": 480}, "videoFormat": "landscape"})");
    writeFile(package / "content" / "en.html", "<p>hi</p>");
    writeFile(package / "icon.png", "png");
    const URL folder = URL::fileURL(package, true);
    console.picker->answer = folder;
    model.chooseModalOverrideFolder();
    EXPECT_EQ(model.modalOverrideFolderURL().get(), folder);
    EXPECT_FALSE(model.modalOverrideEnabled().get()) << "choosing does not switch the override on";

    model.revealModalOverrideFolder();
    EXPECT_EQ(console.workspace->revealedSelections(), (std::vector<std::vector<URL>>{{folder}}));
    EXPECT_EQ(model.statusMessage().get(), "Modal override folder set to spring.") << "revealing reports nothing";

    // The package has text and a page for English alone, so the locale is fixed to keep the
    // machine's settings out of the result.
    const Testing::ScopedLocale english("en_US.UTF-8");
    model.validateModalOverrideFolder();
    EXPECT_EQ(model.statusMessage().get(), "Valid modal package ✓ · video format: landscape");
    // Validation looks at the folder again, so taking away the icon changes the answer for the
    // same choice.
    fs::remove(package / "icon.png");
    model.validateModalOverrideFolder();
    EXPECT_EQ(model.statusMessage().get(), "Invalid modal package: missingIcon");
}

TEST(NotificationsDebugViewModel, TheAutoModalActionsDriveTheCentreAndTheReadinessFieldFollowsTheStore) {
    Console console;
    console.core->candidateID = "promo";
    console.core->publish({timedNotification("promo", 1, true)});
    auto& model = console.make();

    model.setReadinessTimeoutText("45");
    model.presentAutoModalNow();
    EXPECT_EQ(console.core->ignoringGateRequests(), 1);
    EXPECT_EQ(console.stored(Keys::autoModalReadinessTimeout.name), "10") << "the field is not stored by presenting";
    // Set by hand on the fake. The next call must be refused by the model, so the request count
    // stays at 1.
    console.core->attemptHasRun = true;
    model.presentAutoModalNow();
    EXPECT_EQ(console.core->ignoringGateRequests(), 1) << "refused once the attempt has run";

    // A value that can be used is stored and the field is left alone; the text with a leading
    // space is refused, and the field goes back to the stored 7.5.
    model.setReadinessTimeoutText("7.5");
    model.applyReadinessTimeout();
    EXPECT_EQ(model.readinessTimeoutText().get(), "7.5") << "the field keeps what was typed";
    model.setReadinessTimeoutText(" 3");
    model.applyReadinessTimeout();
    EXPECT_EQ(model.readinessTimeoutText().get(), "7.5") << "restored from the store";

    model.setJsonText("5");
    model.saveStorageFile();
    ASSERT_TRUE(model.jsonSaveError().get());
    model.resetAutoModalAttempt();
    EXPECT_EQ(console.core->resetRequests(), 1);
    EXPECT_EQ(model.jsonSaveError().get(), std::nullopt);
}

TEST(NotificationsDebugViewModel, AnOverrideRefreshesTheCentreAndRejudgesTheStoredRulesAtOnce) {
    Console console;
    writeFile(console.storageFile, storedFile({storedRecord("a", R"("includedApps":["com.x"])")}));
    auto& model = console.make();
    // At the start com.x is neither in the installed set nor among the overrides, so the rule that
    // asks for it hides the notification.
    const auto hidden = Verdict::hidden(NotificationAppEligibility::HiddenReason::noIncludedAppInstalled);
    ASSERT_EQ(model.appTargetingRows().get().at(0).verdict, hidden);

    model.setJsonText("unsaved");
    model.setOverrideBundleIDText("com.x");
    // One call does all of this without the main queue: the override is stored, the centre gets a
    // local refresh, the field is emptied and the file is read again, which judges the rule by the
    // new override.
    model.addAppInstallOverride(true);
    EXPECT_EQ(console.core->refreshes(), (std::vector<NotificationsRefreshMode>{NotificationsRefreshMode::local}));
    EXPECT_EQ(model.appTargetingRows().get().at(0).verdict, Verdict::eligible());
    EXPECT_EQ(model.appInstallOverrides().get(), (std::map<std::string, bool>{{"com.x", true}}));
    EXPECT_EQ(model.overrideBundleIDText().get(), "");
    EXPECT_NE(model.jsonText().get(), "unsaved") << "reloaded";

    model.removeAppInstallOverride("com.x");
    EXPECT_EQ(console.core->refreshes().size(), 2U);
    EXPECT_EQ(model.appTargetingRows().get().at(0).verdict, hidden);

    model.setOverrideBundleIDText("   ");
    model.addAppInstallOverride(true);
    EXPECT_EQ(console.core->refreshes().size(), 2U) << "a blank field refreshes nothing";
    EXPECT_EQ(model.overrideBundleIDText().get(), "   ") << "and keeps its text";
}

TEST(NotificationsDebugViewModel, ShutGateKeepsTheGatedMirrorsEmpty) {
    Console console(false);
    auto& model = console.make();
    // The setters run as usual, but nothing is stored and the mirrors read through the gate, so
    // they stay off and empty.
    model.setRemoteFetchPaused(true);
    model.setModalWebInspectorEnabled(true);
    model.setOverrideBundleIDText("com.a");
    model.addAppInstallOverride(true);
    EXPECT_FALSE(model.isRemoteFetchPaused().get());
    EXPECT_FALSE(model.isModalWebInspectorEnabled().get());
    EXPECT_TRUE(model.appInstallOverrides().get().empty());
    EXPECT_EQ(model.overrideBundleIDText().get(), "") << "the field is still cleared";
    EXPECT_EQ(console.core->refreshes().size(), 1U) << "and the centre still refreshed";
}

// The centre holds the console, which holds the model: a model holding the centre strongly would keep both alive.
TEST(NotificationsDebugViewModel, TheModelOutlivesNoneOfItsSubscriptionsAndHoldsTheCentreWeakly) {
    Console console;
    auto& model = console.make();
    // The Console's own pointer is the one strong reference left, though the context was given the
    // centre twice.
    EXPECT_EQ(console.core.use_count(), 1) << "held weakly";
    (void)model;
    console.model.reset();
    // make() has already emptied the queue, so a job counted after this publication would point to
    // a subscription that is still alive.
    console.core->publish({timedNotification("a", 1)});
    EXPECT_EQ(Platform::Concurrency::MainRunLoop::main().runUntilIdle(), 0U) << "the subscription ended with it";
}

TEST(NotificationsDebugViewModel, PresentNowSaysSoWhenTheCentreIsGone) {
    Console console;
    console.core->candidateID = "promo";
    console.core->publish({timedNotification("promo", 1, true)});
    auto& model = console.make();
    ASSERT_EQ(model.autoModalCandidateID().get(), "promo");
    // Watches the centre without keeping it alive, which proves that dropping the Console's
    // pointer destroyed it. The model still has promo as its candidate from before, so the answer
    // is about the missing centre and not about a missing candidate.
    const std::weak_ptr<Testing::FakeNotificationsDebugCore> centre = console.core;
    console.core.reset();
    ASSERT_TRUE(centre.expired());
    model.presentAutoModalNow();
    EXPECT_EQ(model.statusMessage().get(), "The notification centre is gone — nothing was presented.");
}

} // namespace
} // namespace NoticeBoardUI
