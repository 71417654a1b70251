/*
 * Answers folder-index questions from scripted values instead of a real index, and keeps a log of
 * what was asked. The four-step path is the same wherever arguments are logged: store them under
 * the mutex, release it, go through `count`, then answer from the scripted value. The other
 * operations start at `count`, which adds one to the shared total and throws when failure is
 * switched on. The scripted values are read without the mutex, so a test sets them before other
 * threads start calling.
 */
#include <CapabilityFront/Testing/FakeFolderIndexReader.hpp>

#include <algorithm>

namespace CapabilityFront {

// Counts first and throws second, so a failed operation still shows up in `callCount`. Callers
// must not hold `mutex_` here, because it is not recursive and is taken again.
void FakeFolderIndexReader::count() const {
    {
        std::lock_guard lock(mutex_);
        ++callCount_;
    }
    if (failing) {
        throw ReadFailure();
    }
}

std::vector<FolderInsightServiceAPI::FolderAnswer>
FakeFolderIndexReader::answers(const std::vector<std::string>& requests, bool includeChildren,
                               Platform::Foundation::Date now) const {
    {
        // The inner scope releases the mutex before `count` locks it. Logging first also means the
        // arguments are kept when `count` throws.
        std::lock_guard lock(mutex_);
        answersCalls_.push_back({requests, includeChildren, now});
    }
    count();
    return answersValue;
}

FolderInsightServiceAPI::IndexOverview FakeFolderIndexReader::overview(std::ptrdiff_t activityDays,
                                                                       Platform::Foundation::Date now) const {
    {
        std::lock_guard lock(mutex_);
        overviewCalls_.push_back({activityDays, now});
    }
    count();
    // With no scripted overview the answer is a blank one with zero numbers and empty lists, so a
    // test that does not care about it needs no setup.
    if (!overviewValue) {
        return FolderInsightServiceAPI::IndexOverview(std::nullopt, 0, 0, 0, false, {}, {});
    }
    return *overviewValue;
}

std::vector<std::string> FakeFolderIndexReader::folders(const std::vector<std::string>& /*names*/,
                                                        const PathPredicate& accept, std::ptrdiff_t limit) const {
    count();
    std::vector<std::string> kept;
    for (const auto& path : foldersValue) {
        // The limit is tested before `accept`, so a limit of zero or less returns nothing and
        // never runs the predicate. With limit 2 and three acceptable paths, the third is never
        // offered to it.
        if (static_cast<std::ptrdiff_t>(kept.size()) >= limit) {
            break;
        }
        if (accept(path)) {
            kept.push_back(path);
        }
    }
    return kept;
}

// Works as `folders` does, but over `folderNamesValue`: script order is kept, the asked names are
// ignored, and only `accept` and `limit` narrow the result.
std::vector<std::string> FakeFolderIndexReader::folderNames(const std::vector<std::string>& /*names*/,
                                                            const PathPredicate& accept, std::ptrdiff_t limit) const {
    count();
    std::vector<std::string> kept;
    for (const auto& name : folderNamesValue) {
        if (static_cast<std::ptrdiff_t>(kept.size()) >= limit) {
            break;
        }
        if (accept(name)) {
            kept.push_back(name);
        }
    }
    return kept;
}

std::unordered_map<std::string, FolderInsightServiceAPI::FolderTotals>
FakeFolderIndexReader::totals(const std::vector<std::string>& names) const {
    count();
    std::unordered_map<std::string, FolderInsightServiceAPI::FolderTotals> found;
    for (const auto& name : names) {
        if (const auto entry = totalsValue.find(name); entry != totalsValue.end()) {
            // Names without a scripted total are left out rather than given zeros. A name asked
            // twice yields one entry, since `emplace` leaves an existing key alone.
            found.emplace(name, entry->second);
        }
    }
    return found;
}

std::vector<FakeFolderIndexReader::AnswersCall> FakeFolderIndexReader::answersCalls() const {
    std::lock_guard lock(mutex_);
    return answersCalls_;
}

std::vector<FakeFolderIndexReader::OverviewCall> FakeFolderIndexReader::overviewCalls() const {
    std::lock_guard lock(mutex_);
    return overviewCalls_;
}

std::size_t FakeFolderIndexReader::callCount() const {
    std::lock_guard lock(mutex_);
    return callCount_;
}

} // namespace CapabilityFront
