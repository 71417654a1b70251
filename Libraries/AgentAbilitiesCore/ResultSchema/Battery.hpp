/*
 * Models the battery report as one tree of plain values: the battery's state, energy consumers for
 * the asked period and for the last stretch on battery, the holds that prevent sleep, and notes.
 * Contained types are declared before their containers, so App precedes Consumers and Consumers
 * precedes SinceLastCharge. Each struct has a table of keys and member pointers behind its
 * equality and hash, and each enum a table of raw strings. The types do not check that the parts
 * agree or that lists are in order; that is up to the code that fills them.
 */
#pragma once

#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/Vocabularies.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// The battery state, the apps that used the most energy, the last stretch on battery and what keeps the Mac awake
/// (kind "battery"). Every key is written, null for an optional without a value; each status is a plain string.
struct Battery {
    // Part of the document even for a Mac without a battery: the status then says so, and the
    // optional figures can stay null.
    struct State {
        // Tells a Mac that has no battery from one whose battery state could not be read. The
        // notes `noBattery` and `batteryStateUnavailable` draw the same line.
        enum class Status { present, noBattery, unavailable };
        // A friend defined inside the class is found only through its argument's type, so this
        // overload does not clash with the one for Charging or for the other Status in
        // SinceLastCharge. The argument's value is unused.
        friend constexpr auto rawValues(Status) {
            return std::to_array<std::pair<Status, std::string_view>>({{Status::present, "present"},
                                                                       {Status::noBattery, "no_battery"},
                                                                       {Status::unavailable, "unavailable"}});
        }
        enum class Charging { charging, charged, onBattery, pluggedIn, unknown };
        friend constexpr auto rawValues(Charging) {
            return std::to_array<std::pair<Charging, std::string_view>>({
                {Charging::charging, "charging"},
                {Charging::charged, "charged"},
                {Charging::onBattery, "on_battery"},
                {Charging::pluggedIn, "plugged_in"},
                {Charging::unknown, "unknown"},
            });
        }

        // A default State claims no reading: unavailable, charging unknown and `checkBattery`
        // false. That false is then no verdict on the battery, so the status has to be read first.
        Status status = Status::unavailable;
        // 0 is a possible charge, so a missing reading has to be null and not 0.
        std::optional<std::int64_t> chargePercent{};
        // Decides how `minutesRemaining` is read: 45 means 45 minutes until full with "charging",
        // but 45 minutes of use left with "on_battery".
        Charging charging = Charging::unknown;
        /// To full while charging, of use left while on battery.
        std::optional<std::int64_t> minutesRemaining{};
        std::optional<std::int64_t> healthPercent{};
        /// macOS reports that the battery needs service.
        bool checkBattery = false;
        std::optional<std::int64_t> cycles{};
        std::optional<std::int64_t> designCycles{};
        /// Compares numerically; a non-finite value cannot be written.
        std::optional<double> temperatureCelsius{};
        // Gives three answers: on, off and, as null, not known.
        std::optional<bool> lowPowerMode{};
        std::optional<std::int64_t> adapterWatts{};

        // The lambda is called at once and keeps the using-directive out of the class. It has to
        // follow the data members, because the class is incomplete here and only names declared
        // above can be used. A member without a field in this table takes no part in equality.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            // An absent value keeps its key and is written as null, so a default State still has
            // eleven keys, eight of them null; `status`, `charging` and `check_battery` always
            // have a value.
            return fieldTable<TextEquality::exact>(
                field("status", &State::status), field("charge_percent", &State::chargePercent).nullWhenAbsent(),
                field("charging", &State::charging),
                field("minutes_remaining", &State::minutesRemaining).nullWhenAbsent(),
                field("health_percent", &State::healthPercent).nullWhenAbsent(),
                field("check_battery", &State::checkBattery), field("cycles", &State::cycles).nullWhenAbsent(),
                field("design_cycles", &State::designCycles).nullWhenAbsent(),
                field("temperature_celsius", &State::temperatureCelsius).nullWhenAbsent(),
                field("low_power_mode", &State::lowPowerMode).nullWhenAbsent(),
                field("adapter_watts", &State::adapterWatts).nullWhenAbsent());
        }();
        // Constrained to exactly this type, so an operand that would first need a conversion to
        // State is not accepted.
        template <std::same_as<State> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// One app that used energy.
    struct App {
        // `none` is a value of its own and not a missing one: "suggested_action" holds a string
        // for every app.
        enum class Action { none, quit, uninstall };
        friend constexpr auto rawValues(Action) {
            return std::to_array<std::pair<Action, std::string_view>>(
                {{Action::none, "none"}, {Action::quit, "quit"}, {Action::uninstall, "uninstall"}});
        }
        // Goes with each app, including one whose suggested action is `none`. The types do not tie
        // a reason to an action, so the code that sets one must set the other to match.
        enum class Reason { notTheUsers, inUse, minor, unknownUse, unused, keepsMacAwake, worksInBackground, noSignal };
        friend constexpr auto rawValues(Reason) {
            return std::to_array<std::pair<Reason, std::string_view>>({
                {Reason::notTheUsers, "not_the_users"},
                {Reason::inUse, "in_use"},
                {Reason::minor, "minor"},
                {Reason::unknownUse, "unknown_use"},
                {Reason::unused, "unused"},
                {Reason::keepsMacAwake, "keeps_mac_awake"},
                {Reason::worksInBackground, "works_in_background"},
                {Reason::noSignal, "no_signal"},
            });
        }

        std::string name{};
        // Not optional, so it is written as text even when empty; `WakeHold::bundleID` can be null
        // instead.
        std::string bundleID{};
        /// Of the energy the apps used, in whole percent.
        std::int64_t sharePercent = 0;
        bool running = false;
        // 0 and null are different answers: no minutes, and no figure.
        std::optional<std::int64_t> foregroundMinutes{};
        /// The app's Login Items.
        std::optional<std::int64_t> startupItems{};
        // An app left at its defaults suggests nothing, with "none" as the action and "no_signal"
        // as the reason.
        Action suggestedAction = Action::none;
        Reason reason = Reason::noSignal;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("name", &App::name), field("bundle_id", &App::bundleID),
                field("share_percent", &App::sharePercent), field("running", &App::running),
                field("foreground_minutes", &App::foregroundMinutes).nullWhenAbsent(),
                field("startup_items", &App::startupItems).nullWhenAbsent(),
                field("suggested_action", &App::suggestedAction), field("reason", &App::reason));
        }();
        template <std::same_as<App> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// The apps that used energy over a period or a stretch on battery.
    struct Consumers {
        // Says what the shares are based on, and with it whether `windowHours` applies: for
        // `current` and `none` that stays null.
        enum class Source { history, current, none };
        friend constexpr auto rawValues(Source) {
            return std::to_array<std::pair<Source, std::string_view>>(
                {{Source::history, "history"}, {Source::current, "current"}, {Source::none, "none"}});
        }

        // A default Consumers is a complete empty answer: source "none", null hours, no apps and
        // an other share of 0.
        Source source = Source::none;
        /// Hours of history the shares cover; only for `history`.
        std::optional<std::int64_t> windowHours{};
        /// Largest share first.
        std::vector<App> apps{};
        // Do not add the system share below to the app shares, because the two have different
        // bases. If the system took 50 percent of all energy, the apps took the other 50, and an
        // app with a share of 40 used 40 percent of that half, or 20 percent of everything.
        std::int64_t otherSharePercent = 0;
        /// Of all energy, by processes that belong to no app.
        std::optional<std::int64_t> systemSharePercent{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("source", &Consumers::source), field("window_hours", &Consumers::windowHours).nullWhenAbsent(),
                field("apps", &Consumers::apps), field("other_share_percent", &Consumers::otherSharePercent),
                field("system_share_percent", &Consumers::systemSharePercent).nullWhenAbsent());
        }();
        template <std::same_as<Consumers> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// The most recent stretch on battery.
    struct SinceLastCharge {
        // Separates a stretch that is still going on from one that has ended, and both from having
        // no stretch to report.
        enum class Status { onBatteryNow, lastTimeOnBattery, notFound, unavailable };
        friend constexpr auto rawValues(Status) {
            return std::to_array<std::pair<Status, std::string_view>>({
                {Status::onBatteryNow, "on_battery_now"},
                {Status::lastTimeOnBattery, "last_time_on_battery"},
                {Status::notFound, "not_found"},
                {Status::unavailable, "unavailable"},
            });
        }

        // Starts as `notFound`, while State starts as `unavailable`; code that could not look for
        // a stretch has to set `unavailable` itself.
        Status status = Status::notFound;
        std::optional<std::int64_t> startedMinutesAgo{};
        std::optional<std::int64_t> minutesOnBattery{};
        // The drop is not stored: from 80 to 55 is 25 points used. Either end may be null by
        // itself, so check both before subtracting.
        std::optional<std::int64_t> chargeFromPercent{};
        std::optional<std::int64_t> chargeToPercent{};
        /// The stretch had begun where the history starts, so it was longer than the figures say.
        bool beganBeforeHistory = false;
        // Has its own source and shares, apart from those for the asked period in
        // `Battery::consumers`. It is not optional, so without a stretch it is written as an empty
        // Consumers and not as null. A change to Consumers alters both places in the document.
        Consumers consumers{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("status", &SinceLastCharge::status),
                field("started_minutes_ago", &SinceLastCharge::startedMinutesAgo).nullWhenAbsent(),
                field("minutes_on_battery", &SinceLastCharge::minutesOnBattery).nullWhenAbsent(),
                field("charge_from_percent", &SinceLastCharge::chargeFromPercent).nullWhenAbsent(),
                field("charge_to_percent", &SinceLastCharge::chargeToPercent).nullWhenAbsent(),
                field("began_before_history", &SinceLastCharge::beganBeforeHistory),
                field("consumers", &SinceLastCharge::consumers));
        }();
        template <std::same_as<SinceLastCharge> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// A process that keeps the Mac or its display awake.
    struct WakeHold {
        // A hold carries one of these, so a process that prevents both kinds of sleep needs two
        // entries to show it.
        enum class Prevents { systemSleep, displaySleep };
        friend constexpr auto rawValues(Prevents) {
            return std::to_array<std::pair<Prevents, std::string_view>>(
                {{Prevents::systemSleep, "system_sleep"}, {Prevents::displaySleep, "display_sleep"}});
        }

        std::string name{};
        // Null when there is no identifier to give; `name` is then what is left to tell the
        // process by.
        std::optional<std::string> bundleID{};
        Prevents prevents = Prevents::systemSleep;
        /// How long the hold has lasted, when known.
        std::optional<std::int64_t> minutes{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("name", &WakeHold::name), field("bundle_id", &WakeHold::bundleID).nullWhenAbsent(),
                field("prevents", &WakeHold::prevents), field("minutes", &WakeHold::minutes).nullWhenAbsent());
        }();
        template <std::same_as<WakeHold> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// What could not be known; "notes" lists each that applies once, in this order.
    enum class Note { noBattery, batteryStateUnavailable, noHistory, currentReading, windowShortened, noConsumers };
    // The rows follow the order of the enumerators, which is also the order "notes" has to keep;
    // put a new note in the same place in both.
    friend constexpr auto rawValues(Note) {
        return std::to_array<std::pair<Note, std::string_view>>({
            {Note::noBattery, "no_battery"},
            {Note::batteryStateUnavailable, "battery_state_unavailable"},
            {Note::noHistory, "no_history"},
            {Note::currentReading, "current_reading"},
            {Note::windowShortened, "window_shortened"},
            {Note::noConsumers, "no_consumers"},
        });
    }

    // Belongs to the type, so the document's kind is known without an object. A static member has
    // no pointer to member, which is why `kind` repeats the value for the field table.
    static constexpr Kind staticKind = Kind::battery;

    // `version` is no member of Battery; the name is looked up in the enclosing namespace.
    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    State battery{};
    /// Over the asked period.
    Consumers consumers{};
    SinceLastCharge sinceLastCharge{};
    /// In the order of the reading.
    std::vector<WakeHold> keepingAwake{};
    // A vector neither sorts nor drops repeats, so the code that fills it has to add each note
    // once and in enumerator order.
    std::vector<Note> notes{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        // All seven keys have a value even in a default document: the lists are then empty, not
        // null, and the nested objects hold their own defaults.
        return fieldTable<TextEquality::exact>(
            field("schema_version", &Battery::schemaVersion), field("kind", &Battery::kind),
            field("battery", &Battery::battery), field("consumers", &Battery::consumers),
            field("since_last_charge", &Battery::sinceLastCharge), field("keeping_awake", &Battery::keepingAwake),
            field("notes", &Battery::notes));
    }();
    template <std::same_as<Battery> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

// The standard library can hash enums by itself, so leaving out one of these eight specialisations
// would not fail to compile but would quietly choose the library's hash.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::State::Status>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::State::Charging>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::App::Action>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::App::Reason>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::Consumers::Source>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::SinceLastCharge::Status>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::WakeHold::Prevents>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::Note> : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {
};
// An explicit specialisation has to be declared before anything instantiates the hash for that
// type, so the hashes of the parts stand ahead of the one for the whole document.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::State>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Battery::State> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::App>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Battery::App> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::Consumers>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Battery::Consumers> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::SinceLastCharge>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Battery::SinceLastCharge> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery::WakeHold>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Battery::WakeHold> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Battery>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Battery> {};
