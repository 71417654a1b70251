#include <PowerUseService/Assertions/IOKitPowerAssertionsSource.hpp>

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>

namespace PowerUseService {

namespace {

using Value = PropertyListValue;

/// A number as a signed 32-bit integer (reals cut toward zero); none outside that range.
std::optional<std::int32_t> int32Value(const Value& value) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    if (const auto* integer = value.integerValue()) {
        if (*integer >= lowest && *integer <= highest) {
            return static_cast<std::int32_t>(*integer);
        }
    } else if (const auto* real = value.realValue()) {
        const double truncated = std::trunc(*real);
        if (std::isfinite(truncated) && truncated >= lowest && truncated <= highest) {
            return static_cast<std::int32_t>(truncated);
        }
    }
    return std::nullopt;
}

/// Whether a number's integer value is 0.
bool isZero(const Value& value) {
    if (const auto* integer = value.integerValue()) {
        return *integer == 0;
    }
    return std::trunc(*value.realValue()) == 0;
}

bool hasTextKeys(const Value& value) {
    const auto* entries = value.dictionaryValue();
    return entries != nullptr && std::all_of(entries->begin(), entries->end(), [](const Value::Entry& entry) {
               return entry.key.stringValue() != nullptr;
           });
}

std::optional<RawPowerAssertion> record(const Value& assertion, std::int32_t processID) {
    if (assertion.dictionaryValue()->empty()) {
        return std::nullopt;
    }
    const Value* type = assertion.find("AssertType");
    if (type == nullptr || type->stringValue() == nullptr) {
        return std::nullopt;
    }
    RawPowerAssertion result;
    result.processID = processID;
    result.type = *type->stringValue();
    if (const Value* name = assertion.find("Process Name"); name != nullptr && name->stringValue() != nullptr) {
        result.processName = *name->stringValue();
    }
    const Value* level = assertion.find("AssertLevel");
    result.isOn = level == nullptr || !level->isNumber() || !isZero(*level);
    if (const Value* name = assertion.find("AssertName"); name != nullptr && name->stringValue() != nullptr) {
        result.name = *name->stringValue();
    }
    if (const Value* start = assertion.find("AssertStartWhen"); start != nullptr && start->dateValue() != nullptr) {
        result.start = *start->dateValue();
    }
    if (const Value* onBehalf = assertion.find("AssertionOnBehalfOfPID")) {
        result.onBehalfOfProcessID = int32Value(*onBehalf);
    }
    return result;
}

struct BusCloser {
    void operator()(sd_bus* bus) const noexcept { sd_bus_flush_close_unref(bus); }
};
struct MessageReleaser {
    void operator()(sd_bus_message* message) const noexcept { sd_bus_message_unref(message); }
};

std::unique_ptr<sd_bus, BusCloser> connect(const std::optional<std::string>& address) {
    sd_bus* raw = nullptr;
    if (!address) {
        return std::unique_ptr<sd_bus, BusCloser>(sd_bus_open_system(&raw) >= 0 ? raw : nullptr);
    }
    if (sd_bus_new(&raw) < 0) {
        return nullptr;
    }
    std::unique_ptr<sd_bus, BusCloser> bus(raw);
    if (sd_bus_set_address(bus.get(), address->c_str()) < 0 || sd_bus_set_bus_client(bus.get(), 1) < 0 ||
        sd_bus_start(bus.get()) < 0) {
        return nullptr;
    }
    return bus;
}

/// The kernel's name of the process, without its line feed; none when it cannot be read.
std::optional<std::string> commandName(std::int32_t processID) {
    std::ifstream file("/proc/" + std::to_string(processID) + "/comm", std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return std::nullopt;
    }
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

/// The inhibitor locks of logind's answer as assertion dictionaries by process; none when the answer cannot be read.
std::optional<Value> assertionsByProcess(sd_bus_message* reply) {
    if (sd_bus_message_has_signature(reply, "a(ssssuu)") <= 0 ||
        sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "(ssssuu)") < 0) {
        return std::nullopt;
    }
    std::map<std::int32_t, Value::Array> byProcess;
    for (;;) {
        const char* what = nullptr;
        const char* who = nullptr;
        const char* why = nullptr;
        const char* mode = nullptr;
        std::uint32_t user = 0;
        std::uint32_t process = 0;
        const int read = sd_bus_message_read(reply, "(ssssuu)", &what, &who, &why, &mode, &user, &process);
        if (read < 0) {
            return std::nullopt;
        }
        if (read == 0) {
            break;
        }
        if (process > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
            continue;
        }
        const auto processID = static_cast<std::int32_t>(process);
        // `who` names the holder's program for people, not its process, so it is not a process name.
        Value::Dictionary assertion{
            {Value::string("AssertType"), Value::string(IOKitPowerAssertionsSource::assertionType(what, mode))},
            {Value::string("AssertName"), Value::string(why)},
        };
        if (auto name = commandName(processID)) {
            assertion.push_back({Value::string("Process Name"), Value::string(std::move(*name))});
        }
        byProcess[processID].push_back(Value::dictionary(std::move(assertion)));
    }
    Value::Dictionary processes;
    for (auto& [processID, assertions] : byProcess) {
        processes.push_back({Value::integer(processID), Value::array(std::move(assertions))});
    }
    return Value::dictionary(std::move(processes));
}

} // namespace

std::vector<RawPowerAssertion> IOKitPowerAssertionsSource::records(const PropertyListValue& assertionsByProcess) {
    const auto* processes = assertionsByProcess.dictionaryValue();
    if (processes == nullptr) {
        return {};
    }
    struct Process {
        std::int32_t processID;
        const Value::Array* assertions;
    };
    std::vector<Process> ordered;
    for (const Value::Entry& entry : *processes) {
        const auto* assertions = entry.value.arrayValue();
        if (!entry.key.isNumber() || assertions == nullptr ||
            !std::all_of(assertions->begin(), assertions->end(), hasTextKeys)) {
            return {};
        }
        if (const auto processID = int32Value(entry.key)) {
            ordered.push_back({*processID, assertions});
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Process& a, const Process& b) { return a.processID < b.processID; });
    std::vector<RawPowerAssertion> result;
    for (const Process& process : ordered) {
        for (const Value& assertion : *process.assertions) {
            if (auto built = record(assertion, process.processID)) {
                result.push_back(std::move(*built));
            }
        }
    }
    return result;
}

std::string IOKitPowerAssertionsSource::assertionType(std::string_view what, std::string_view mode) {
    bool sleep = false;
    bool idle = false;
    for (std::size_t start = 0; start <= what.size();) {
        const std::size_t colon = std::min(what.find(':', start), what.size());
        const std::string_view item = what.substr(start, colon - start);
        sleep = sleep || item == "sleep";
        idle = idle || item == "idle";
        start = colon + 1;
    }
    if (mode == "block" && sleep) {
        return "PreventSystemSleep";
    }
    if (mode == "block" && idle) {
        return "PreventUserIdleSystemSleep";
    }
    return std::string(what);
}

std::vector<RawPowerAssertion> IOKitPowerAssertionsSource::assertions() const {
    const auto bus = connect(busAddress_);
    if (!bus) {
        return {};
    }
    sd_bus_error error{};
    sd_bus_message* rawReply = nullptr;
    const int called = sd_bus_call_method(bus.get(), "org.freedesktop.login1", "/org/freedesktop/login1",
                                          "org.freedesktop.login1.Manager", "ListInhibitors", &error, &rawReply, "");
    sd_bus_error_free(&error);
    const std::unique_ptr<sd_bus_message, MessageReleaser> reply(rawReply);
    if (called < 0 || !reply) {
        return {};
    }
    const auto byProcess = assertionsByProcess(reply.get());
    return byProcess ? records(*byProcess) : std::vector<RawPowerAssertion>{};
}

} // namespace PowerUseService
