/*
 * Checks the static readers of NotificationsDebugOverrides against stored switches. store() writes
 * the four preferences into an in-memory store, readAll() gathers what the four readers make of
 * them, and expected and actual readings are compared as whole values. The readers find the store
 * through the process-wide provider, so the store must be configured there before a stored value
 * can count.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsDebugOverrides.hpp>

#include <Platform/Preferences/CommonSettingsKeys.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Preferences/SettingsStorageProvider.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::Keys;
using Platform::Foundation::URL;
using Platform::Preferences::CommonSettingsKeys;
using Platform::Preferences::PreferenceProperty;

// A nullopt overridePath is written too, so a row without a path removes the one an earlier row
// left.
struct Switches {
    bool debugMenu = false;
    bool webInspector = false;
    bool overrideEnabled = false;
    std::optional<std::string> overridePath;
};

void store(const std::shared_ptr<Platform::Preferences::PreferenceStorageType>& storage, const Switches& switches) {
    PreferenceProperty(storage, CommonSettingsKeys::showDebugMenu).setValue(switches.debugMenu);
    PreferenceProperty(storage, Keys::modalWebInspectorEnabled).setValue(switches.webInspector);
    PreferenceProperty(storage, Keys::modalDebugOverrideEnabled).setValue(switches.overrideEnabled);
    PreferenceProperty(storage, Keys::modalDebugOverrideFolderPath).setValue(switches.overridePath);
}

// Built by position in readAll() and in the rows, so the order of the fields matters to both;
// swapping two flags would still compile.
struct Reading {
    bool debugMenu;
    bool webInspector;
    std::optional<URL> folder;
    bool hasOverride;
    friend bool operator==(const Reading&, const Reading&) = default;
};

Reading readAll() {
    return Reading{
        NotificationsDebugOverrides::isDebugMenuEnabled(), NotificationsDebugOverrides::isModalWebInspectorEnabled(),
        NotificationsDebugOverrides::modalOverrideFolderURL(), NotificationsDebugOverrides::hasModalOverride()};
}

// gtest picks this up when an EXPECT_EQ fails, so a mismatch shows the four values by name. Flags
// print as 1 or 0.
std::ostream& operator<<(std::ostream& out, const Reading& reading) {
    return out << "{menu " << reading.debugMenu << ", inspector " << reading.webInspector << ", folder "
               << (reading.folder ? reading.folder->absoluteString() : "none") << ", override " << reading.hasOverride
               << "}";
}

// One test, since the shared provider is process-wide and, once configured, stays so: the rows run in order on one
// in-memory store, each writing every switch and reading all four properties.
TEST(NotificationsDebugOverrides, EverySwitchCountsOnlyBehindTheGateAndIsReadAfresh) {
    const std::string path = "/tmp/modal override";
    const Switches allOn{true, true, true, path};
    const Reading allOff{false, false, std::nullopt, false};
    const Reading overriding{true, true, URL::fileURL(path), true};

    auto storage = std::make_shared<Platform::Preferences::InMemoryPreferenceStorage>();
    // Filled before the provider is configured, so that the all-off reading below comes from the
    // missing provider and not from an empty store.
    store(storage, allOn);
    auto& provider = Platform::Preferences::SettingsStorageProvider::shared();
    ASSERT_FALSE(provider.isConfigured()) << "another test configured the process-wide preferences first";
    EXPECT_EQ(readAll(), allOff) << "provider not configured";
    provider.configure(storage);

    struct Row {
        const char* name;
        Switches switches;
        Reading reading;
    };
    // Between the first two rows the menu flag alone changes, and all four readings turn off; the
    // third row turns it back on and gets the first reading again, so nothing is remembered
    // between reads.
    const std::vector<Row> rows{
        {"everything on", allOn, overriding},
        {"debug menu off", {false, true, true, path}, allOff},
        {"debug menu on again", allOn, overriding},
        {"switch on without a path", {true, true, true, std::nullopt}, {true, true, std::nullopt, false}},
        {"path with the switch off", {true, false, false, path}, {true, false, std::nullopt, false}},
        {"nothing stored but the gate", {true, false, false, std::nullopt}, {true, false, std::nullopt, false}},
    };
    for (const Row& row : rows) {
        store(storage, row.switches);
        EXPECT_EQ(readAll(), row.reading) << row.name;
    }

    // The last row left no path, and the URL is dereferenced below, so everything is stored again
    // first. The space in the path would show up as an escape if path() returned the encoded form.
    store(storage, allOn);
    EXPECT_EQ(NotificationsDebugOverrides::modalOverrideFolderURL()->path(), path) << "the path is kept unchanged";
}

} // namespace
} // namespace NoticeBoardUI
