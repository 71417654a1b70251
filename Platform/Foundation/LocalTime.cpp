#include <Platform/Foundation/LocalTime.hpp>

#include <Platform/Foundation/ICUTimeZone.hpp>

#include <fmt/format.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::Foundation {
namespace {

// The years 1 to 9999, which the wall-clock arithmetic below covers.
constexpr std::int64_t earliestSeconds = -62135596800;
constexpr std::int64_t latestSeconds = 253402300799;

std::int64_t wholeSeconds(Date instant) {
    const double seconds = std::floor(instant.timeIntervalSince1970());
    if (!(seconds >= static_cast<double>(earliestSeconds))) {
        return earliestSeconds;
    }
    return seconds > static_cast<double>(latestSeconds) ? latestSeconds : static_cast<std::int64_t>(seconds);
}

LocalTime wallClock(std::int64_t seconds, std::int32_t secondsFromGMT) {
    using namespace std::chrono;
    const sys_seconds local{std::chrono::seconds{seconds + secondsFromGMT}};
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss time{local - day};
    LocalTime result;
    result.year = static_cast<int>(date.year());
    result.month = static_cast<int>(static_cast<unsigned>(date.month()));
    result.day = static_cast<int>(static_cast<unsigned>(date.day()));
    result.hour = static_cast<int>(time.hours().count());
    result.minute = static_cast<int>(time.minutes().count());
    result.second = static_cast<int>(time.seconds().count());
    result.weekday = static_cast<int>(weekday(day).c_encoding());
    result.secondsFromGMT = secondsFromGMT;
    return result;
}

std::optional<std::int32_t> offsetIn(const icu::TimeZone& zone, std::int64_t seconds) {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t raw = 0;
    std::int32_t daylight = 0;
    zone.getOffset(static_cast<double>(seconds) * 1000.0, false, raw, daylight, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return (raw + daylight) / 1000;
}

/// Whether ICU knows `name` as a zone that is `secondsFromGMT` off at the instant: a name is reported only where it
/// tells the model the same time as the C library's reading.
bool namesZoneAt(std::string_view name, std::int64_t seconds, std::int32_t secondsFromGMT) {
    if (name.empty()) {
        return false;
    }
    const auto zone = icuTimeZone(name);
    return zone && *zone != icu::TimeZone::getUnknown() && offsetIn(*zone, seconds) == secondsFromGMT;
}

/// "GMT+05:45", with seconds when the offset has them; "GMT" for none.
std::string offsetIdentifier(std::int32_t secondsFromGMT) {
    if (secondsFromGMT == 0) {
        return "GMT";
    }
    const std::int32_t magnitude = secondsFromGMT < 0 ? -secondsFromGMT : secondsFromGMT;
    const char sign = secondsFromGMT < 0 ? '-' : '+';
    std::string text = fmt::format("GMT{}{:02}:{:02}", sign, magnitude / 3600, magnitude / 60 % 60);
    if (magnitude % 60 != 0) {
        text += fmt::format(":{:02}", magnitude % 60);
    }
    return text;
}

/// The folder the C library looks relative zone names up in.
std::string zoneFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo";
}

/// A zone's name without the folder's variants ("posix/Asia/Tokyo", "right/Asia/Tokyo" are Asia/Tokyo).
std::string_view withoutVariant(std::string_view name) {
    for (const std::string_view variant : {"posix/", "right/"}) {
        if (name.starts_with(variant)) {
            name.remove_prefix(variant.size());
            break;
        }
    }
    return name;
}

/// The zone name of a file inside a zone folder ("/usr/share/zoneinfo/Asia/Tokyo" is Asia/Tokyo); empty elsewhere.
std::string zoneNameOfPath(const std::string& path, const std::string& folder) {
    std::string_view rest(path);
    if (rest.starts_with(folder + "/")) {
        rest.remove_prefix(folder.size() + 1);
    } else if (const auto at = rest.rfind("/zoneinfo/"); at != std::string_view::npos) {
        rest.remove_prefix(at + std::string_view("/zoneinfo/").size());
    } else {
        return {};
    }
    return std::string(withoutVariant(rest));
}

/// The names a zone file goes by, best first: its own path's, that of the file its link names (/etc/localtime names
/// the zone that was chosen, US/Eastern, not only the file that is), and that of the file all its links lead to.
void addNamesOfFile(std::vector<std::string>& names, const std::filesystem::path& path) {
    const std::string folder = zoneFolder();
    names.push_back(zoneNameOfPath(path.string(), folder));
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (!error) {
            if (target.is_relative()) {
                target = path.parent_path() / target;
            }
            names.push_back(zoneNameOfPath(target.lexically_normal().string(), folder));
        }
    }
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (!error) {
        names.push_back(zoneNameOfPath(resolved.string(), folder));
    }
}

std::string firstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

/// The identifier of the zone the C library read for the instant, given the offset it found. TZ is read the way
/// the C library reads it: empty is UTC; a leading colon is dropped; a path is a zone file; any other text is a
/// file's name in the zone folder or, when there is no such file, a rule. Only a name that gives the same offset is
/// taken, so a rule that happens to read as a name ("GMT+5", five hours west, where ICU reads five hours east) is
/// never reported as that name.
std::string hostIdentifier(std::int64_t seconds, std::int32_t secondsFromGMT) {
    std::vector<std::string> names;
    const char* variable = std::getenv("TZ");
    if (variable == nullptr) {
        addNamesOfFile(names, "/etc/localtime");
        names.push_back(firstLine("/etc/timezone"));
    } else {
        std::string_view value(variable);
        if (value.starts_with(':')) {
            value.remove_prefix(1);
        }
        if (value.empty()) {
            names.emplace_back("UTC");
        } else if (value.starts_with('/')) {
            addNamesOfFile(names, std::filesystem::path(std::string(value)));
        } else {
            names.emplace_back(withoutVariant(value));
            addNamesOfFile(names, std::filesystem::path(zoneFolder()) / std::string(value));
        }
    }
    const auto found = std::ranges::find_if(
        names, [&](const std::string& name) { return namesZoneAt(name, seconds, secondsFromGMT); });
    if (found != names.end()) {
        return *found;
    }
    if (variable == nullptr) {
        // A copied /etc/localtime: ICU matches its contents against the zone folder's files.
        const std::unique_ptr<icu::TimeZone> detected(icu::TimeZone::detectHostTimeZone());
        if (detected && *detected != icu::TimeZone::getUnknown() && offsetIn(*detected, seconds) == secondsFromGMT) {
            return identifierOf(*detected);
        }
    }
    return offsetIdentifier(secondsFromGMT);
}

} // namespace

LocalTime LocalTime::host(Date instant) {
    const std::int64_t seconds = wholeSeconds(instant);
    const auto time = static_cast<std::time_t>(seconds);
    std::tm fields{};
    // localtime_r need not look at TZ again by itself.
    ::tzset();
    if (::localtime_r(&time, &fields) == nullptr) {
        return inZone(instant, "UTC");
    }
    LocalTime local;
    local.year = std::int64_t{fields.tm_year} + 1900;
    local.month = fields.tm_mon + 1;
    local.day = fields.tm_mday;
    local.hour = fields.tm_hour;
    local.minute = fields.tm_min;
    local.second = fields.tm_sec;
    local.weekday = fields.tm_wday;
    local.secondsFromGMT = static_cast<std::int32_t>(fields.tm_gmtoff);
    local.timeZoneIdentifier = hostIdentifier(seconds, local.secondsFromGMT);
    return local;
}

LocalTime LocalTime::inZone(Date instant, std::string_view identifier) {
    const std::int64_t seconds = wholeSeconds(instant);
    const auto zone = icuTimeZone(identifier);
    LocalTime local = wallClock(seconds, offsetIn(*zone, seconds).value_or(0));
    local.timeZoneIdentifier = identifierOf(*zone);
    return local;
}

} // namespace Platform::Foundation
