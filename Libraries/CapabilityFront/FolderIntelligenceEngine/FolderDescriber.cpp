/*
 * Turns the facts known about a folder into plain words, a quiet claim and a confidence level,
 * bundled in a FolderDescription. describe leads the way: it works out how long the folder has
 * been observed, limits file dates to now, chooses the quiet claim and calls the helpers for the
 * rest. typeWords and mainFileType both read the rows of fileTypeTable, and durationWords also
 * words the spans in the dormant space results. The equality operators and conversions of the
 * small value types come first. Nothing is stored between calls, and the current time is passed
 * in.
 */
#include <CapabilityFront/FolderIntelligenceEngine/FolderDescriber.hpp>

#include <CapabilityFront/FolderIntelligenceEngine/FolderRule.hpp>
#include <Platform/Foundation/ValueEquality.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace CapabilityFront {

using Platform::Foundation::Date;
using Platform::Foundation::valuesEqual;
namespace API = FolderInsightServiceAPI;

// unsure is returned after the switch, so each path returns a text, even for a value outside the
// enumerators.
std::string_view rawValue(Confidence confidence) {
    switch (confidence) {
    case Confidence::sure:
        return "sure";
    case Confidence::fairlySure:
        return "fairly_sure";
    case Confidence::unsure:
        break;
    }
    return "unsure";
}

// Searches through rawValue, so the spellings live in one place. The match is exact: "Sure" gives
// none.
std::optional<Confidence> confidenceFromRawValue(std::string_view raw) {
    for (const auto confidence : {Confidence::sure, Confidence::fairlySure, Confidence::unsure}) {
        if (rawValue(confidence) == raw) {
            return confidence;
        }
    }
    return std::nullopt;
}

// Relies on the enumerators being declared from surest to least sure, so the larger value is the
// less sure one. Reordering the enum would break this without a compile error.
Confidence leastSure(Confidence a, Confidence b) {
    return std::max(a, b);
}

// Claims of different kinds are unequal. Of two claims of the same kind, only Expected has content
// to compare; a null left means the kind alone decides. The index check also ensures that std::get
// cannot throw.
bool operator==(const QuietClaim& a, const QuietClaim& b) {
    if (a.value_.index() != b.value_.index()) {
        return false;
    }
    const auto* left = std::get_if<QuietClaim::Expected>(&a.value_);
    return left == nullptr || valuesEqual(left->span, std::get<QuietClaim::Expected>(b.value_).span);
}

// Keeps only who the owner is and drops the scores, which confidence() judges separately. A
// missing prediction and an Unknown owner both end as none, so callers can't tell them apart.
std::optional<Owner> Owner::fromPrediction(const std::optional<API::FolderPrediction::Owner>& prediction) {
    if (!prediction) {
        return std::nullopt;
    }
    using Predicted = API::FolderPrediction::Owner;
    // std::visit needs the same return type for each alternative, hence the explicit
    // std::optional<Owner>; deduced types would differ between the branches.
    return std::visit(
        [](const auto& value) -> std::optional<Owner> {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, Predicted::App>) {
                return Owner::app(value.bundleID);
            } else if constexpr (std::is_same_v<Case, Predicted::RemovedApp>) {
                return Owner::removedApp();
            } else if constexpr (std::is_same_v<Case, Predicted::System>) {
                return Owner::macOS();
            } else {
                return std::nullopt;
            }
        },
        prediction->value());
}

// Only App carries data, the bundle ID. Two owners of the same other kind are equal.
bool operator==(const Owner& a, const Owner& b) {
    if (a.value_.index() != b.value_.index()) {
        return false;
    }
    const auto* left = std::get_if<Owner::App>(&a.value_);
    return left == nullptr || valuesEqual(left->bundleID, std::get<Owner::App>(b.value_).bundleID);
}

// A tool and a module with the same name are different targets, because the kind is compared
// before the name.
bool operator==(const RelatedTool::Target& a, const RelatedTool::Target& b) {
    if (a.value_.index() != b.value_.index()) {
        return false;
    }
    if (const auto* left = std::get_if<RelatedTool::Target::Tool>(&a.value_)) {
        return valuesEqual(left->name, std::get<RelatedTool::Target::Tool>(b.value_).name);
    }
    return valuesEqual(std::get<RelatedTool::Target::Module>(a.value_).name,
                       std::get<RelatedTool::Target::Module>(b.value_).name);
}

// The reason counts too. When a collapsed parent's tools are intersected, a tool found in two
// folders for different reasons is therefore dropped.
bool operator==(const RelatedTool& a, const RelatedTool& b) {
    return a.target_ == b.target_ && valuesEqual(a.reason_, b.reason_);
}

FolderDescription::FolderDescription(std::string folderID, std::string name, std::optional<std::string> kind,
                                     std::int64_t sizeBytes, std::ptrdiff_t fileCount,
                                     std::int64_t largestFileSizeBytes, std::vector<API::ActivityWindow> activity,
                                     QuietClaim quiet, Confidence confidence, std::optional<Owner> owner,
                                     std::vector<RelatedTool> relatedTools, API::FileTypeCounts fileTypes,
                                     std::optional<API::FileTypeBytes> fileTypeBytes,
                                     std::optional<std::string> typeWords, std::optional<Date> oldestFileModifiedAt,
                                     std::optional<Date> newestFileModifiedAt,
                                     std::optional<std::string> contentDateWords, std::ptrdiff_t subfolderCount,
                                     std::vector<API::FolderPart> largestParts,
                                     std::optional<API::FolderChildren> children)
    : folderID_(std::move(folderID)), name_(std::move(name)), kind_(std::move(kind)), sizeBytes_(sizeBytes),
      fileCount_(fileCount), largestFileSizeBytes_(largestFileSizeBytes), activity_(std::move(activity)),
      quiet_(std::move(quiet)), confidence_(confidence), owner_(std::move(owner)),
      relatedTools_(std::move(relatedTools)), fileTypes_(std::move(fileTypes)),
      fileTypeBytes_(std::move(fileTypeBytes)), typeWords_(std::move(typeWords)),
      oldestFileModifiedAt_(oldestFileModifiedAt), newestFileModifiedAt_(newestFileModifiedAt),
      contentDateWords_(std::move(contentDateWords)), subfolderCount_(subfolderCount),
      largestParts_(std::move(largestParts)), children_(std::move(children)) {}

// Covers all twenty fields. A new field must be added here as well as to the constructor, or a
// change in it would go unnoticed by comparisons.
bool operator==(const FolderDescription& a, const FolderDescription& b) {
    return valuesEqual(a.folderID_, b.folderID_) && valuesEqual(a.name_, b.name_) && valuesEqual(a.kind_, b.kind_) &&
           a.sizeBytes_ == b.sizeBytes_ && a.fileCount_ == b.fileCount_ &&
           a.largestFileSizeBytes_ == b.largestFileSizeBytes_ && valuesEqual(a.activity_, b.activity_) &&
           a.quiet_ == b.quiet_ && a.confidence_ == b.confidence_ && valuesEqual(a.owner_, b.owner_) &&
           valuesEqual(a.relatedTools_, b.relatedTools_) && a.fileTypes_ == b.fileTypes_ &&
           valuesEqual(a.fileTypeBytes_, b.fileTypeBytes_) && valuesEqual(a.typeWords_, b.typeWords_) &&
           valuesEqual(a.oldestFileModifiedAt_, b.oldestFileModifiedAt_) &&
           valuesEqual(a.newestFileModifiedAt_, b.newestFileModifiedAt_) &&
           valuesEqual(a.contentDateWords_, b.contentDateWords_) && a.subfolderCount_ == b.subfolderCount_ &&
           valuesEqual(a.largestParts_, b.largestParts_) && valuesEqual(a.children_, b.children_);
}

namespace FolderDescriber {
namespace {

constexpr double secondsPerDay = 86'400;
constexpr double longestSpanSeconds = 3'153'600'000; // 100 × 365 days
constexpr double yearSeconds = 31'536'000;           // 365 days

// Keys are matched exactly by archetypeWords; a name that is not listed yields no words instead of
// being shown raw.
constexpr std::pair<std::string_view, std::string_view> archetypes[] = {
    {"cleanup_churn", "files that come and go, like caches and temporary files"},
    {"config_store", "app settings and data"},
    {"dormant_store", "stored files that rarely change"},
    {"hot_workspace", "an active working folder"},
    {"large_store", "a large store of files"},
    {"warm_regular", "a regularly used folder"},
};

constexpr std::string_view monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};

// Kept out of fileTypeTable because files of no known type are weighed by separate rules in
// typeWords and mainFileType.
constexpr FileType otherType{"other", "other files"};

/// Nearest whole number, halves away from zero, in plain digits.
std::string rounded(double value) {
    // The value must be finite and fit a long long, or the cast is undefined. durationWords rules
    // out such spans first, and typeWords divides only by a positive total.
    return std::to_string(static_cast<long long>(std::round(value)));
}

} // namespace

// The returned view points to a string literal, so it stays valid for the whole run.
std::optional<std::string_view> archetypeWords(std::string_view archetypeName) {
    for (const auto& [key, words] : archetypes) {
        if (key == archetypeName) {
            return words;
        }
    }
    return std::nullopt;
}

std::optional<std::string> archetypeWords(const std::optional<std::string>& archetypeName) {
    if (!archetypeName) {
        return std::nullopt;
    }
    // The explicit std::string_view picks the other overload; a plain std::string converts equally
    // well to both parameter types, which makes the call ambiguous.
    if (const auto words = archetypeWords(std::string_view(*archetypeName))) {
        return std::string(*words);
    }
    return std::nullopt;
}

// Row order matters: on equal counts the earlier row comes first in typeWords and wins in
// mainFileType. other() is left out, so callers add it themselves.
std::array<FileTypeRow, 9> fileTypeTable(const API::FileTypeCounts& c) {
    return {{{"code", "code", c.code()},
             {"document", "documents", c.document()},
             {"media_image", "images", c.image()},
             {"media_video", "videos", c.video()},
             {"media_audio", "audio", c.audio()},
             {"text", "text", c.text()},
             {"compressed", "archives", c.compressed()},
             {"system", "system files", c.system()},
             {"app", "apps", c.app()}}};
}

// Each unit starts where it amounts to 2, so the plural is always right: 14 days are 2 weeks, 60
// days 2 months, 730 days 2 years. Just below a limit the smaller unit stays: 59 days give "about
// 8 weeks" and 729 days "about 24 months". Zero and negative spans read "about a day".
std::string durationWords(double seconds) {
    if (!std::isfinite(seconds) || seconds > longestSpanSeconds) {
        return "for a long time";
    }
    const double days = seconds / secondsPerDay;
    if (days < 2) {
        return "about a day";
    }
    if (days < 14) {
        return "about " + rounded(days) + " days";
    }
    if (days < 60) {
        return "about " + rounded(days / 7) + " weeks";
    }
    if (days < 730) {
        return "about " + rounded(days / 30) + " months";
    }
    return "about " + rounded(days / 365) + " years";
}

std::optional<std::string> typeWords(const API::FileTypeCounts& counts) {
    const auto rows = fileTypeTable(counts);
    const std::ptrdiff_t other = counts.other();
    std::ptrdiff_t total = other;
    for (const auto& row : rows) {
        total += row.count;
    }
    // Says nothing when there are no files or when at least half are of no known type. It also
    // keeps the percentages from dividing by zero.
    if (total <= 0 || 2 * other >= total) {
        return std::nullopt;
    }
    std::vector<FileTypeRow> entries;
    for (const auto& row : rows) {
        // A type needs a tenth of all files, tested without division: out of 200 files, 20 qualify
        // (200 >= 200) and 19 do not.
        if (row.count > 0 && row.count * 10 >= total) {
            entries.push_back(row);
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FileTypeRow& a, const FileTypeRow& b) { return a.count > b.count; });
    // Reached when the known types are spread too thinly. With nine types of 8 files each and 28
    // others, no type reaches 10 of 100, so the text becomes "other files (28% of files)".
    if (entries.empty()) {
        if (other < 1 || other * 10 < total) {
            return std::nullopt;
        }
        entries.push_back({otherType.key, otherType.words, other});
    }
    const auto percent = [total](std::ptrdiff_t count) {
        return rounded(static_cast<double>(count) * 100 / static_cast<double>(total));
    };
    // "mostly" needs a lone entry with more than half of the files. 80 code, 5 text and 15 other
    // files give "mostly code (80% of files)", but 80 code and 20 text files give "code (80% of
    // files), text (20%)".
    if (entries.size() == 1 && total < 2 * entries.front().count) {
        return "mostly " + std::string(entries.front().words) + " (" + percent(entries.front().count) + "% of files)";
    }
    std::string words;
    // Names at most three types. Each percentage is rounded by itself, so the figures need not add
    // up to 100.
    for (std::size_t index = 0; index < std::min<std::size_t>(entries.size(), 3); ++index) {
        if (index > 0) {
            words += ", ";
        }
        words += std::string(entries[index].words) + " (" + percent(entries[index].count) +
                 (index == 0 ? "% of files)" : "%)");
    }
    return words;
}

// The strict comparison starts at 0, so a type without files never wins and no files at all gives
// none. Other files must outnumber the best type: with 5 code, 5 document and 5 other files the
// answer is code.
std::optional<FileType> mainFileType(const API::FileTypeCounts& counts) {
    std::optional<FileType> best;
    std::ptrdiff_t bestCount = 0;
    for (const auto& row : fileTypeTable(counts)) {
        if (row.count > bestCount) {
            best = FileType{row.key, row.words};
            bestCount = row.count;
        }
    }
    if (counts.other() > bestCount) {
        best = otherType;
    }
    return best;
}

std::string monthYearWords(Date date, bool withMonth) {
    const double since1970 = date.timeIntervalSince1970();
    // Beyond what the calendar can hold there is no year to tell.
    if (!std::isfinite(since1970) || std::abs(since1970) > 1e12) {
        return "";
    }
    using namespace std::chrono;
    // Flooring instead of truncating keeps moments before 1970 on the right day: half a second
    // before it becomes -1 and falls in 1969, where truncation would give 0 and 1970. The day is
    // counted in UTC, not in local time.
    const auto day = floor<days>(sys_seconds(seconds(static_cast<long long>(std::floor(since1970)))));
    const year_month_day ymd{day};
    const std::string year = std::to_string(static_cast<int>(ymd.year()));
    const unsigned month = static_cast<unsigned>(ymd.month());
    if (!withMonth || month < 1 || month > 12) {
        return year;
    }
    return std::string(monthNames[month - 1]) + " " + year;
}

std::optional<std::string> contentDateWords(std::optional<Date> oldest, std::optional<Date> newest, Date now) {
    if (!oldest && !newest) {
        return std::nullopt;
    }
    // When only one date is known it stands for both ends, so the text names a single time.
    const Date a = oldest ? *oldest : *newest;
    const Date b = newest ? *newest : *oldest;
    const auto sameYear = [](Date x, Date y) { return monthYearWords(x, false) == monthYearWords(y, false); };
    const bool bRecent = now.timeIntervalSince(b) <= yearSeconds;
    // The older date also gets its month when the newer one is recent and in the same calendar
    // year; otherwise the range would run from a bare year to a month of that very year.
    const bool aWithMonth = now.timeIntervalSince(a) <= yearSeconds || (bRecent && sameYear(a, b));
    const std::string from = monthYearWords(a, aWithMonth);
    const std::string to = monthYearWords(b, bRecent);
    // Compares the words, not the dates, so two different days of the same month, or of the same
    // older year, are told once.
    if (from == to) {
        return "files from " + from;
    }
    return "files from " + from + " to " + to;
}

// Starts from sure and can only go down. A stale prediction or a missing archetype settles on
// fairlySure without looking at the owner, and a prediction that names no owner keeps sure.
Confidence confidence(const API::FolderFacts& facts, double observedSeconds) {
    using Predicted = API::FolderPrediction::Owner;
    if (!facts.hasPrediction()) {
        return Confidence::unsure;
    }
    Confidence result = Confidence::sure;
    if (facts.isPredictionStale() || !facts.archetypeName()) {
        result = Confidence::fairlySure;
    } else if (facts.owner()) {
        // Comparisons with NaN are false, so a score that is not a number is never trusted.
        const bool trusted = std::visit(
            [](const auto& value) {
                using Case = std::decay_t<decltype(value)>;
                // Unknown has its own branch ahead of the last one, which reads priorScore. An
                // alternative added later needs that member or a branch of its own to compile.
                if constexpr (std::is_same_v<Case, Predicted::App>) {
                    return value.probability >= 0.95;
                } else if constexpr (std::is_same_v<Case, Predicted::Unknown>) {
                    return false;
                } else {
                    return value.priorScore >= 0.9;
                }
            },
            facts.owner()->value());
        result = trusted ? Confidence::sure : Confidence::fairlySure;
    }
    // The same 30-day limit as in quietConfidence. An app owner with probability 0.96 gives sure
    // after 45 observed days but fairlySure after 20.
    if (observedSeconds / secondsPerDay <= 30 && result == Confidence::sure) {
        result = Confidence::fairlySure;
    }
    return result;
}

FolderDescription describe(const API::FolderFacts& facts, Date now) {
    const double observed = facts.observedSince() ? now.timeIntervalSince(*facts.observedSince()) : 0;
    const double observedDays = observed / secondsPerDay;
    // A file dated after now is treated as changed now. The clamped dates go into both the
    // description and contentDateWords, so the two agree.
    const auto clamp = [now](const std::optional<Date>& date) -> std::optional<Date> {
        if (!date) {
            return std::nullopt;
        }
        return std::min(*date, now);
    };
    const auto oldest = clamp(facts.oldestFileModifiedAt());
    const auto newest = clamp(facts.newestFileModifiedAt());

    auto quiet = QuietClaim::unknown();
    // Written as a negation so that NaN also counts as too early, as does an unknown start of
    // observation, which gives 0 days. From day 7 on, a missing coldness leaves the claim unknown.
    if (!(observedDays >= 7)) {
        quiet = QuietClaim::tooEarly();
    } else if (const auto coldness = facts.coldness()) {
        // During the first month the claim never reaches beyond what was actually observed.
        const double span = (observed < *coldness && observedDays <= 30) ? observed : *coldness;
        // With a coldness of 60 days, 20 observed days give "about 3 weeks", while 31 observed
        // days give "about 2 months".
        quiet = QuietClaim::expected(durationWords(span));
    }

    return FolderDescription(facts.folderID(), facts.displayName(), archetypeWords(facts.archetypeName()),
                             facts.totalSizeBytes(), facts.fileCount(), facts.largestFileSizeBytes(), facts.activity(),
                             std::move(quiet), confidence(facts, observed), Owner::fromPrediction(facts.owner()),
                             FolderRule::relatedTools(facts), facts.fileTypes(), facts.fileTypeBytes(),
                             typeWords(facts.fileTypes()), oldest, newest, contentDateWords(oldest, newest, now),
                             facts.subfolderCount(), facts.largestParts(), facts.children());
}

} // namespace FolderDescriber
} // namespace CapabilityFront
