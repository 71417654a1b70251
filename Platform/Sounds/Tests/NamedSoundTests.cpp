/*
 * Checks the sound table, the queueing player and the recorder. The player tests, except one that
 * goes through libcanberra itself, use a fake backend whose gate can hold a call, which makes a
 * hanging sound server repeatable without timing, and a sink that keeps log entries for
 * comparison. Sounds are played on another thread, so the tests synchronize with the worker, for
 * example through `waitForCalls` or `waitUntilIdle`, before they look at results.
 */
#include <Platform/OSLog/LogSink.hpp>
#include <Platform/Sounds/CanberraBackend.hpp>
#include <Platform/Sounds/EventSounds.hpp>
#include <Platform/Sounds/NamedSound.hpp>
#include <Platform/Sounds/Testing/RecordingNamedSoundPlayer.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Sounds {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Accepts entries of every type, so a debug line cannot be filtered out before the tests count it.
// Entries are written on the worker and read on the test thread, hence the mutex.
class KeepingSink final : public OSLog::LogSink {
public:
    struct Entry {
        OSLog::LogType type;
        std::string message;
    };

    bool isEnabled(std::string_view, std::string_view, OSLog::LogType) const override { return true; }
    void write(const OSLog::LogEntry& entry) override {
        std::lock_guard lock(mutex_);
        entries_.push_back({entry.type, std::string(entry.message)});
    }
    std::vector<Entry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

/// Records the ids it is asked for; fails while `failing` is set, and holds each call while the gate is closed.
class FakeBackend final : public EventSoundBackend {
public:
    std::expected<void, std::string> play(std::string_view eventID) override {
        std::unique_lock lock(mutex_);
        // Recorded before the gate and the failure check, so a held or failed call counts too;
        // `waitForCalls(1)` can return while the call still hangs.
        ids_.emplace_back(eventID);
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        if (failing_) {
            return std::unexpected(std::string("no sound server"));
        }
        return {};
    }

    void closeGate() { set(open_, false); }
    void openGate() { set(open_, true); }
    void setFailing(bool failing) { set(failing_, failing); }
    void waitForCalls(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ids_.size() >= count; });
    }
    std::vector<std::string> ids() const {
        std::lock_guard lock(mutex_);
        return ids_;
    }

private:
    // The flag is passed by reference and written here under the lock; the notification releases a
    // call held at the gate.
    void set(bool& flag, bool value) {
        std::lock_guard lock(mutex_);
        flag = value;
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> ids_; // guarded by mutex_
    bool open_ = true;             // guarded by mutex_
    bool failing_ = false;         // guarded by mutex_
};

/// Sets or clears an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, because the pointer from getenv may not stay valid once setenv changes the
            // variable.
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was not set before is unset again rather than left empty.
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Members are destroyed in reverse order, so the player goes first and the variable is restored
// last. `RUVO_SOUNDS` is cleared so that a setting in the developer's shell cannot silence the
// tests. The player is optional to let a test destroy it early while keeping the backend.
struct Player {
    ScopedVariable sounds{"RUVO_SOUNDS", nullptr};
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    std::shared_ptr<KeepingSink> sink = std::make_shared<KeepingSink>();
    std::optional<NamedSound> player{std::in_place, backend, sink};
};

TEST(EventSounds, EachInterfaceSoundHasAnEventSoundTheThemeShips) {
    struct Case {
        std::string_view name;
        std::string_view eventID;
    };
    const Case cases[] = {
        {"MessageSent", "message"},
        {"VoiceInputStart", "service-login"},
        {"VoiceInputEnd", "service-logout"},
        {"ReloadTips", "audio-volume-change"},
        {"Like", "bell"},
        {"Dislike", "dialog-warning"},
        {"PushNotification", "message-new-instant"},
        {"Error", "dialog-error"},
        {"Confirmation", "dialog-information"},
        {"Success", "complete"},
        {"CompactFormShow", "power-plug"},
        {"CompactFormHide", "power-unplug"},
        {"Close", "device-removed"},
        {"Open", "device-added"},
    };
    // With equal sizes and each name looked up below, an entry added to the table but not listed
    // here fails the test.
    ASSERT_THAT(eventSoundTable(), SizeIs(std::size(cases)));
    const std::filesystem::path theme = "/usr/share/sounds/freedesktop/stereo";
    for (const auto& [name, eventID] : cases) {
        EXPECT_EQ(eventSoundID(name), eventID) << name;
        // Needs the freedesktop sound theme installed on the machine that runs the tests.
        EXPECT_TRUE(std::filesystem::exists(theme / (std::string(eventID) + ".oga"))) << eventID;
    }
    // The match is exact: another case, the empty name and a trailing space all miss.
    for (std::string_view unknown : {"open", "voiceInputStart", "", "Error "}) {
        EXPECT_EQ(eventSoundID(unknown), std::nullopt) << unknown;
    }
}

TEST(NamedSound, PlayReturnsWhileTheBackendHangsAndSoundsFollowInOrder) {
    Player fixture;
    fixture.backend->closeGate();
    fixture.player->play("VoiceInputStart");
    // Once the backend has the first id, the worker is held at the gate, so the next two names
    // have to queue.
    fixture.backend->waitForCalls(1);
    fixture.player->play("VoiceInputEnd");
    fixture.player->play("Error");

    fixture.backend->openGate();
    fixture.player->waitUntilIdle();
    EXPECT_THAT(fixture.backend->ids(), ElementsAre("service-login", "service-logout", "dialog-error"));
    EXPECT_THAT(fixture.sink->entries(), IsEmpty());
}

TEST(NamedSound, AnUnknownNameOrAFailedSoundLogsOneDebugLineAndTheNextSoundStillPlays) {
    Player fixture;
    // Not in the table, so it is logged without a backend call.
    fixture.player->play("Open?");
    fixture.player->waitUntilIdle();
    EXPECT_THAT(fixture.backend->ids(), IsEmpty());

    fixture.backend->setFailing(true);
    fixture.player->play("Success");
    fixture.player->waitUntilIdle();
    fixture.backend->setFailing(false);
    fixture.player->play("Success");
    fixture.player->waitUntilIdle();

    // The first id belongs to the failed call and the second to the one that worked.
    EXPECT_THAT(fixture.backend->ids(), ElementsAre("complete", "complete"));
    const auto entries = fixture.sink->entries();
    ASSERT_THAT(entries, SizeIs(2));
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.type, OSLog::LogType::debug);
    }
    EXPECT_THAT(entries[0].message, HasSubstr("\"Open?\""));
    EXPECT_THAT(entries[1].message, HasSubstr("\"Success\""));
    EXPECT_THAT(entries[1].message, HasSubstr("no sound server"));
}

TEST(NamedSound, SwitchedOffItPlaysAndLogsNothing) {
    Player fixture;
    // Declared after the fixture, so it overrides the cleared value and is undone before the
    // fixture's own restore.
    ScopedVariable off("RUVO_SOUNDS", "off");
    fixture.player->play("Success");
    // With sounds on, this name would log a line.
    fixture.player->play("Unknown");
    fixture.player->waitUntilIdle();
    EXPECT_THAT(fixture.backend->ids(), IsEmpty());
    EXPECT_THAT(fixture.sink->entries(), IsEmpty());
}

TEST(NamedSound, DestroyingThePlayerWaitsForNoHangingSoundAndDropsTheQueuedOnes) {
    Player fixture;
    fixture.backend->closeGate();
    fixture.player->play("Close");
    fixture.backend->waitForCalls(1);
    fixture.player->play("Open");
    // Has to return with the gate still closed; a destructor that joined the worker would hang
    // here.
    fixture.player.reset();

    fixture.backend->openGate();
    // The worker lets go of the backend once it has seen the stop.
    while (fixture.backend.use_count() > 1) {
        std::this_thread::yield();
    }
    // "Open" was still queued when the player went, so its id "device-added" must not appear.
    EXPECT_THAT(fixture.backend->ids(), ElementsAre("device-removed"));
}

TEST(NamedSound, OverLibcanberraWithoutASoundServerEachPlayLogsOneDebugLine) {
    // A driver that does not exist stands for a machine with no sound server; no audio can come out.
    ScopedVariable driver("CANBERRA_DRIVER", "ruvo-absent");
    ScopedVariable sounds("RUVO_SOUNDS", nullptr);
    auto sink = std::make_shared<KeepingSink>();
    NamedSound player(std::make_shared<CanberraBackend>(), sink);

    player.play("VoiceInputStart");
    player.waitUntilIdle();
    auto entries = sink->entries();
    ASSERT_THAT(entries, SizeIs(1));
    EXPECT_EQ(entries[0].type, OSLog::LogType::debug);
    EXPECT_THAT(entries[0].message, HasSubstr("\"VoiceInputStart\""));

    // Fails at the table lookup, so libcanberra is not reached; it still logs one line.
    player.play("NoSuchSound");
    player.waitUntilIdle();
    entries = sink->entries();
    ASSERT_THAT(entries, SizeIs(2));
    EXPECT_EQ(entries[1].type, OSLog::LogType::debug);
    EXPECT_THAT(entries[1].message, HasSubstr("\"NoSuchSound\""));
}

TEST(RecordingNamedSoundPlayer, KeepsTheNamesInOrder) {
    Testing::RecordingNamedSoundPlayer recorder;
    NamedSoundPlayer& player = recorder;
    player.play("VoiceInputStart");
    player.play("VoiceInputEnd");
    EXPECT_THAT(recorder.playedNames(), ElementsAre("VoiceInputStart", "VoiceInputEnd"));
}

} // namespace
} // namespace Platform::Sounds
