/*
 * Turns one host reading into a structured battery document and the text a model reads. The
 * handler asks the port, reads the clock, builds the document and then words the text from that
 * document, so both tell the same facts. Period and last-stretch consumers share one path: shares
 * are computed first, then each listed app is classified by its rounded share. Gaps in the reading
 * become notes, empty fields or plain sentences rather than errors. The handler's members are set
 * at construction, and a call keeps its working data in locals.
 */
#include <CapabilityFront/System/BatteryStatusHandler.hpp>

#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/System/BatteryOfferRule.hpp>
#include <CapabilityFront/System/BatteryShares.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/GetBatteryStatusTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
using Platform::Foundation::Date;
using Battery = ResultSchemaV2::Battery;
using Reading = BatteryStatusReading;
using Source = Battery::Consumers::Source;

namespace {

/// A stretch shorter than this with no named app says nothing about the apps.
constexpr std::int64_t shortestStretchMinutes = 30;
// Applied before escaping, so the quoted result can be longer than this.
constexpr std::size_t nameLength = 80;

/// Whole minutes in `seconds`, truncated toward zero. A difference that is not finite gives 0 and one beyond the
/// integer range saturates: converting either would be undefined.
std::int64_t wholeMinutes(double seconds) {
    // Catches NaN and both infinities before the range checks, since NaN would pass every
    // comparison below.
    if (!std::isfinite(seconds)) {
        return 0;
    }
    // 119 seconds give 1 and -90 seconds give -1, because the fraction is dropped and not floored.
    const double minutes = std::trunc(seconds / 60);
    constexpr double limit = 9'223'372'036'854'775'808.0; // 2^63
    // The largest 64-bit integer has no exact double and would round up to 2^63, so reaching the
    // limit already means out of range.
    if (minutes >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // Strictly below, because -2^63 itself is a valid 64-bit integer and converts exactly.
    if (minutes < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(minutes);
}

/// The notes that apply, written once each in the document's fixed order.
class Notes {
public:
    // Adding a note twice changes nothing, so callers need not check whether it is already
    // present.
    void add(Battery::Note note) { present_[static_cast<std::size_t>(note)] = true; }
    [[nodiscard]] std::vector<Battery::Note> inOrder() const {
        std::vector<Battery::Note> notes;
        // The order comes from rawValues, not from the order of the add calls.
        for (const auto& [note, raw] : rawValues(Battery::Note{})) {
            if (present_[static_cast<std::size_t>(note)]) {
                notes.push_back(note);
            }
        }
        return notes;
    }

private:
    // Indexed by the enumerator's value, so each note's value must be below the number of entries
    // in rawValues.
    std::array<bool, rawValues(Battery::Note{}).size()> present_{};
};

/// The shares of `apps`, each listed app classified over a window of `windowMinutes`.
Battery::Consumers sharedConsumers(Source source, std::optional<std::int64_t> windowHours,
                                   const std::vector<EnergyConsumerSignals>& apps, std::optional<double> systemEnergy,
                                   Date now, std::optional<std::int64_t> windowMinutes) {
    // Computed over the whole list before any app is classified, because an app's share depends on
    // the total of all the apps.
    const auto shares = BatteryShares::compute(apps, systemEnergy);
    Battery::Consumers consumers{.source = source,
                                 .windowHours = windowHours,
                                 .otherSharePercent = shares.otherPercent,
                                 .systemSharePercent = shares.systemPercent};
    consumers.apps.reserve(shares.listed.size());
    for (const auto& [app, percent] : shares.listed) {
        // The rule sees the rounded share: 4.6 % arrives as 5 and is not minor, while 4.4 %
        // arrives as 4 and is. The foreground minutes are copied below as read, even when a short
        // window makes the rule disregard them.
        const auto offer = BatteryOfferRule::classify(app, percent, now, windowMinutes);
        consumers.apps.push_back({.name = app.name,
                                  .bundleID = app.bundleID,
                                  .sharePercent = percent,
                                  .running = app.isRunning,
                                  .foregroundMinutes = app.foregroundMinutes,
                                  .startupItems = app.startupItems,
                                  .suggestedAction = offer.action,
                                  .reason = offer.reason});
    }
    return consumers;
}

// Besides returning the section, this records in `notes` why the figures are limited, so it must
// run before the notes are collected.
Battery::Consumers periodConsumers(const Reading::Consumers& consumers, Date now, Notes& notes) {
    if (const auto* history = std::get_if<Reading::History>(&consumers)) {
        if (history->isShortened) {
            notes.add(Battery::Note::windowShortened);
        }
        // Without a window length the rule takes the foreground minutes at face value.
        return sharedConsumers(Source::history, history->windowHours, history->apps, history->systemEnergy, now,
                               std::nullopt);
    }
    // Reached for a current reading and for no consumers alike, so either one carries noHistory
    // beside its own note.
    notes.add(Battery::Note::noHistory);
    if (const auto* current = std::get_if<Reading::Current>(&consumers)) {
        notes.add(Battery::Note::currentReading);
        // Passing no system energy leaves the system share empty, which differs from a share of 0.
        return sharedConsumers(Source::current, std::nullopt, current->apps, std::nullopt, now, std::nullopt);
    }
    notes.add(Battery::Note::noConsumers);
    return Battery::Consumers{.source = Source::none};
}

Battery::SinceLastCharge sinceLastChargeSection(const Reading::SinceLastCharge& since, const Battery::State& battery,
                                                Date now) {
    using Status = Battery::SinceLastCharge::Status;
    if (std::holds_alternative<Reading::NotFound>(since)) {
        return {.status = Status::notFound};
    }
    if (std::holds_alternative<Reading::Unavailable>(since)) {
        return {.status = Status::unavailable};
    }
    // The two returns above leave ChargeStretch as the only alternative, so this get finds its
    // type. A stretch without an end is measured up to `now`.
    const auto& stretch = std::get<Reading::ChargeStretch>(since);
    // The classification takes the length as it is, also when the end comes before the start.
    const auto length = wholeMinutes(stretch.end.value_or(now).timeIntervalSince(stretch.start));
    Battery::Consumers consumers{.source = Source::none};
    if (stretch.energy) {
        consumers = sharedConsumers(Source::history, stretch.energy->windowHours, stretch.energy->apps,
                                    stretch.energy->systemEnergy, now, length);
    }
    // After 12 minutes with no app listed, the source is reset to none. The text then says the
    // apps are not known instead of claiming that none used much energy. A listed app keeps the
    // section even in a short stretch.
    if (length < shortestStretchMinutes && consumers.apps.empty()) {
        consumers = Battery::Consumers{.source = Source::none};
    }
    using Charging = Battery::State::Charging;
    // The battery's own state can show power before the history records the end of the stretch;
    // such a stretch is then reported as the last one, not as still running.
    const bool onPower = battery.status == Battery::State::Status::present &&
                         (battery.charging == Charging::charging || battery.charging == Charging::charged ||
                          battery.charging == Charging::pluggedIn);
    // A stretch that started 50 minutes ago and ended 20 minutes ago gives 50 here and 30 as its
    // length. Both are raised to at least 0, so dates in the wrong order never show a negative
    // time.
    return {.status = stretch.end || onPower ? Status::lastTimeOnBattery : Status::onBatteryNow,
            .startedMinutesAgo = std::max<std::int64_t>(0, wholeMinutes(now.timeIntervalSince(stretch.start))),
            .minutesOnBattery = std::max<std::int64_t>(0, length),
            .chargeFromPercent = stretch.chargeAtStart,
            .chargeToPercent = stretch.chargeAtEnd,
            .beganBeforeHistory = stretch.beganBeforeHistory,
            .consumers = std::move(consumers)};
}

Battery makeDocument(const Reading& reading, Date now) {
    Notes notes;
    Battery document;
    document.battery = reading.battery;
    // JSON cannot hold a temperature that is not finite.
    if (document.battery.temperatureCelsius && !std::isfinite(*document.battery.temperatureCelsius)) {
        document.battery.temperatureCelsius.reset();
    }
    // A present battery adds no note; only the two states without usable figures do.
    if (document.battery.status == Battery::State::Status::noBattery) {
        notes.add(Battery::Note::noBattery);
    } else if (document.battery.status == Battery::State::Status::unavailable) {
        notes.add(Battery::Note::batteryStateUnavailable);
    }
    document.consumers = periodConsumers(reading.consumers, now, notes);
    document.sinceLastCharge = sinceLastChargeSection(reading.sinceLastCharge, reading.battery, now);
    document.keepingAwake = reading.keepingAwake;
    // Collected last, since the battery check and periodConsumers both add to the notes.
    document.notes = notes.inOrder();
    return document;
}

// 45 gives "45 min", 120 gives "2 h" and 125 gives "2 h 5 min"; 0 still gives "0 min", so the text
// is never empty.
std::string durationText(std::int64_t minutes) {
    const auto hours = minutes / 60;
    const auto rest = minutes % 60;
    if (hours == 0) {
        return fmt::format("{} min", rest);
    }
    if (rest == 0) {
        return fmt::format("{} h", hours);
    }
    return fmt::format("{} h {} min", hours, rest);
}

/// The name cut to 80 characters, Markdown-escaped, its quotation marks escaped too, in quotation marks.
std::string quotedBatteryName(std::string_view name) {
    // Cutting comes before escaping, so the cut cannot separate a backslash from the character it
    // escapes.
    const auto escaped = markdownEscaped(Platform::Foundation::Unicode::graphemePrefix(name, nameLength));
    std::string quoted;
    quoted.reserve(escaped.size() + 2);
    quoted.push_back('"');
    for (const char c : escaped) {
        // A bare quotation mark inside the name would look like the end of the name to the reader
        // of the text.
        if (c == '"') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

// Drops the number for 1, because the callers write "the last " in front: "the last hour", but
// "the last 6 hours".
std::string hoursWord(std::int64_t hours) {
    return hours == 1 ? std::string("hour") : fmt::format("{} hours", hours);
}

// Gives no value when no app is listed, even if the other apps' share is above 0, so that each
// caller can choose its own sentence for that case.
std::optional<std::string> appShareList(const Battery::Consumers& consumers) {
    if (consumers.apps.empty()) {
        return std::nullopt;
    }
    std::string list;
    for (const auto& app : consumers.apps) {
        if (!list.empty()) {
            list += ", ";
        }
        list += quotedBatteryName(app.name) + fmt::format(" {}%", app.sharePercent);
    }
    // A rest that rounds to 0 is left out. A full list reads like "A" 12%, "B" 4%; other apps 84%.
    if (consumers.otherSharePercent >= 1) {
        list += fmt::format("; other apps {}%", consumers.otherSharePercent);
    }
    return list;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const auto& part : parts) {
        // Tests the text so far and not the position, so empty parts at the front bring no
        // separator.
        if (!text.empty()) {
            text += separator;
        }
        text += part;
    }
    return text;
}

// Appends one to four lines. Without a battery or a readable state it stops after a single
// sentence, so everything below can assume the battery is present.
void appendBatteryLines(std::vector<std::string>& lines, const Battery::State& battery) {
    using Status = Battery::State::Status;
    using Charging = Battery::State::Charging;
    if (battery.status == Status::noBattery) {
        lines.emplace_back("This Mac has no battery.");
        return;
    }
    if (battery.status == Status::unavailable) {
        lines.emplace_back("The battery's state could not be read now.");
        return;
    }
    std::vector<std::string> parts;
    if (battery.chargePercent) {
        parts.push_back(fmt::format("{}%", *battery.chargePercent));
    }
    // Remaining minutes mean time to full while charging and time to empty on battery; in the
    // other states they are not shown. With 80 % and 125 minutes left the line reads "Battery:
    // 80%, on battery, about 2 h 5 min left."
    switch (battery.charging) {
    case Charging::charging:
        parts.push_back(battery.minutesRemaining ? "charging, full in about " + durationText(*battery.minutesRemaining)
                                                 : std::string("charging"));
        break;
    case Charging::charged:
        parts.emplace_back("charged");
        break;
    case Charging::onBattery:
        parts.push_back(battery.minutesRemaining
                            ? "on battery, about " + durationText(*battery.minutesRemaining) + " left"
                            : std::string("on battery"));
        break;
    case Charging::pluggedIn:
        parts.emplace_back("plugged in, not charging");
        break;
    // An unknown state adds no words of its own, but a known adapter wattage is still told below.
    case Charging::unknown:
        break;
    }
    if (battery.charging != Charging::onBattery && battery.adapterWatts) {
        parts.push_back(fmt::format("on a {} W adapter", *battery.adapterWatts));
    }
    lines.push_back("Battery: " + joined(parts, ", ") + ".");

    std::vector<std::string> details;
    if (battery.healthPercent) {
        details.push_back(fmt::format("Health {}%", *battery.healthPercent));
    }
    // The rated count appears only beside an actual count, never alone.
    if (battery.cycles) {
        details.push_back(battery.designCycles
                              ? fmt::format("{} cycles (rated for {})", *battery.cycles, *battery.designCycles)
                              : fmt::format("{} cycles", *battery.cycles));
    }
    if (battery.temperatureCelsius && std::isfinite(*battery.temperatureCelsius)) {
        // Rounded as a double, so that no temperature overflows an integer; adding 0 writes -0 as 0.
        details.push_back(fmt::format("{:.0f} \u00B0C", std::round(*battery.temperatureCelsius) + 0.0));
    }
    if (!details.empty()) {
        lines.push_back(joined(details, ", ") + ".");
    }
    // An unknown mode is treated like one that is off: nothing is said.
    if (battery.lowPowerMode.value_or(false)) {
        lines.emplace_back("Low Power Mode is on.");
    }
    // At most one of these two sentences appears, and the service one wins. A health of exactly 80
    // brings neither.
    if (battery.checkBattery) {
        lines.emplace_back(GetBatteryStatusTool::Texts::serviceNeeded);
    } else if (battery.healthPercent && *battery.healthPercent < 80) {
        lines.emplace_back(GetBatteryStatusTool::Texts::healthBelow80);
    }
}

std::string consumersLine(const Battery::Consumers& consumers, std::int64_t periodHours) {
    const auto list = appShareList(consumers);
    // The none and current sources return inside the switch; only history goes on, because only
    // its sentences name a period.
    switch (consumers.source) {
    case Source::none:
        return "Sparrowick cannot see which apps use energy now.";
    case Source::current:
        return list ? "Energy apps are using right now \u2014 a current reading, not history: " + *list + "."
                    : "No app is using much energy right now (a current reading, not history).";
    case Source::history:
        break;
    }
    // Prefers the hours the figures cover to the hours asked for: a request for 24 with 9 recorded
    // says "the last 9 hours".
    const auto hours = hoursWord(consumers.windowHours.value_or(periodHours));
    if (!list) {
        return "macOS recorded no app using much energy over the last " + hours + ".";
    }
    auto line = "Energy used by apps over the last " + hours + ", from macOS's history: " + *list + ".";
    // This share is of all energy while the listed ones are of the apps' energy, so the sentence
    // names its own base; the figures are not meant to add up to 100.
    if (consumers.systemSharePercent) {
        line += fmt::format(" Processes of no app used {}% of all energy.", *consumers.systemSharePercent);
    }
    return line;
}

void appendSinceLastChargeLines(std::vector<std::string>& lines, const Battery::SinceLastCharge& since,
                                const Battery::State& battery) {
    using Status = Battery::SinceLastCharge::Status;
    // The range needs both ends; a single known charge is left out.
    const auto range = since.chargeFromPercent && since.chargeToPercent
                           ? fmt::format(", from {}% to {}%", *since.chargeFromPercent, *since.chargeToPercent)
                           : std::string();
    const auto length = since.minutesOnBattery ? durationText(*since.minutesOnBattery) : std::string("an unknown time");
    const std::string_view longer =
        since.beganBeforeHistory ? " (it began before macOS's history, so it was longer)" : "";
    std::string_view subject;
    switch (since.status) {
    case Status::onBatteryNow:
        lines.push_back("On battery now for " + length + std::string(longer) + range + ".");
        subject = "since it was unplugged";
        break;
    case Status::lastTimeOnBattery: {
        std::string until;
        // Started 50 minutes ago with 30 on battery gives a gap of 20, so ", until 20 min ago".
        if (since.minutesOnBattery && since.startedMinutesAgo) {
            std::int64_t gap = 0;
            // The builtin returns true when the difference does not fit, and the gap then takes
            // the largest value instead of a wrapped one.
            if (__builtin_sub_overflow(*since.startedMinutesAgo, *since.minutesOnBattery, &gap)) {
                gap = std::numeric_limits<std::int64_t>::max();
            }
            // Both figures were truncated separately, so a gap under a minute can come out as 0;
            // that reads "just now" instead of "0 min ago".
            until = gap < 1 ? std::string(", until just now") : ", until " + durationText(gap) + " ago";
        }
        std::string_view heading = "Last time on battery";
        // The battery reports running on battery while the stretch has already ended, so a newer
        // stretch exists that the history lacks. The heading changes so that the old stretch is
        // not taken for the present one.
        if (battery.status == Battery::State::Status::present &&
            battery.charging == Battery::State::Charging::onBattery) {
            lines.emplace_back("The Mac was unplugged a moment ago: macOS's history does not show that yet.");
            heading = "The time on battery before that";
        }
        lines.push_back(std::string(heading) + ": " + length + std::string(longer) + until + range + ".");
        subject = "then";
        break;
    }
    // Staying on power is claimed only for a battery that was read as present; otherwise the
    // section is silent.
    case Status::notFound:
        if (battery.status == Battery::State::Status::present) {
            lines.emplace_back("macOS's history shows no time on battery recently: the Mac stayed on power.");
        }
        return;
    case Status::unavailable:
        return;
    }
    // Only the two cases that set `subject` get here, since the others return.
    const auto list = appShareList(since.consumers);
    if (since.consumers.source == Source::none) {
        lines.push_back("Which apps used energy " + std::string(subject) + " is not known.");
    } else if (list) {
        lines.push_back("Energy used by apps " + std::string(subject) + ": " + *list + ".");
    } else {
        lines.push_back("No app used much energy " + std::string(subject) + ".");
    }
}

// Gives, for example, "A" (the Mac, 45 min). Without known minutes only what is kept awake stands
// in the brackets.
std::string wakeHoldItem(const Battery::WakeHold& hold) {
    auto item = quotedBatteryName(hold.name) + " (" +
                (hold.prevents == Battery::WakeHold::Prevents::displaySleep ? "the display" : "the Mac");
    if (hold.minutes) {
        item += ", " + durationText(*hold.minutes);
    }
    return item + ")";
}

// Expects an app with a suggested action, as firstOffered finds it; one without would fall through
// to the background offer.
std::string offerLine(const Battery::App& app, const CleanupToolNames& toolNames) {
    using Action = Battery::App::Action;
    const auto name = quotedBatteryName(app.name);
    const auto inFront =
        app.foregroundMinutes ? " (in front " + durationText(*app.foregroundMinutes) + ")" : std::string();
    if (app.suggestedAction == Action::uninstall) {
        return GetBatteryStatusTool::Texts::uninstallOffer(name, inFront, toolNames);
    }
    // Tested by reason and not by action, because quit offers come with two different reasons and
    // each has its own text.
    if (app.reason == Battery::App::Reason::keepsMacAwake) {
        return GetBatteryStatusTool::Texts::keepsAwakeOffer(name, toolNames);
    }
    auto line = GetBatteryStatusTool::Texts::backgroundOffer(name, inFront, toolNames);
    if (app.startupItems && *app.startupItems >= 1) {
        line += " It starts on its own: Performance \u203A Login Items lists it.";
    }
    return line;
}

// Apps are listed by falling energy, so this is the largest consumer with an offer. The pointer
// refers into `consumers` and is valid only as long as its app list is unchanged.
const Battery::App* firstOffered(const Battery::Consumers& consumers) {
    const auto found = std::ranges::find_if(
        consumers.apps, [](const Battery::App& app) { return app.suggestedAction != Battery::App::Action::none; });
    return found == consumers.apps.end() ? nullptr : &*found;
}

std::string modelText(const Battery& document, std::int64_t periodHours, const CleanupToolNames& toolNames) {
    std::vector<std::string> lines;
    appendBatteryLines(lines, document.battery);
    lines.push_back(consumersLine(document.consumers, periodHours));
    // The note alone is not enough, since the sentence needs the number of hours that were kept.
    if (std::ranges::find(document.notes, Battery::Note::windowShortened) != document.notes.end() &&
        document.consumers.windowHours) {
        lines.push_back("macOS kept only the last " + hoursWord(*document.consumers.windowHours) + " of history.");
    }
    appendSinceLastChargeLines(lines, document.sinceLastCharge, document.battery);
    if (!document.keepingAwake.empty()) {
        std::vector<std::string> holds;
        holds.reserve(document.keepingAwake.size());
        for (const auto& hold : document.keepingAwake) {
            holds.push_back(wakeHoldItem(hold));
        }
        lines.push_back("Keeping it awake now: " + joined(holds, ", ") + ".");
    }
    const auto& stretchConsumers = document.sinceLastCharge.consumers;
    // With no per-app figures from either source, neither an offer nor the advice on wording is
    // added.
    if (document.consumers.source != Source::none || stretchConsumers.source != Source::none) {
        // One text carries at most one offer. The asked period comes first, and the stretch is
        // consulted only when the period offers nothing; its offer then names where it comes from.
        if (const auto* app = firstOffered(document.consumers)) {
            lines.push_back(offerLine(*app, toolNames));
        } else if (const auto* stretchApp = firstOffered(stretchConsumers)) {
            const std::string_view from =
                document.sinceLastCharge.status == Battery::SinceLastCharge::Status::onBatteryNow
                    ? "the time since the Mac was unplugged"
                    : "the last time on battery";
            lines.push_back(offerLine(*stretchApp, toolNames) + " This comes from " + std::string(from) +
                            ", not from the period above.");
        } else {
            lines.emplace_back(GetBatteryStatusTool::Texts::noOfferLine);
        }
        lines.emplace_back(GetBatteryStatusTool::Texts::howToSay);
    }
    return joined(lines, "\n");
}

} // namespace

// The port and the clock are called in `handle` without a check, so both must be set here.
BatteryStatusHandler::BatteryStatusHandler(std::shared_ptr<BatteryStatusPort> port, CleanupToolNames toolNames,
                                           Clock now)
    : id_(CapabilityID::getBatteryStatus), port_(std::move(port)), toolNames_(std::move(toolNames)),
      now_(std::move(now)) {}

CapabilityResult BatteryStatusHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                              const Progress&) const {
    // The input schema bounds the period before the call; the handler passes it on as given.
    const auto periodHours = arguments.integer(SparrowickCapabilityCatalog::parameterPeriodHours)
                                 .value_or(SparrowickCapabilityCatalog::defaultPeriodHours);
    // Comes before the clock is read because the port may block; the ages in the document then
    // count up to the moment after its answer.
    const auto reading = port_->batteryStatus(periodHours);
    const auto now = now_();
    auto document = makeDocument(reading, now);
    // Must be finished before the next statement moves the document away.
    auto text = modelText(document, periodHours, toolNames_);
    return CapabilityResult::success(CapabilityPayload(BatteryToolOutput{std::move(text), std::move(document)}));
}

} // namespace CapabilityFront
