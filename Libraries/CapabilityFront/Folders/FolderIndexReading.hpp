#pragma once

#include <FolderInsightServiceAPI/FolderAnswer.hpp>
#include <FolderInsightServiceAPI/FolderTotals.hpp>
#include <FolderInsightServiceAPI/IndexOverview.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace CapabilityFront {

/// What the folder tools read of the folder index. Every operation blocks and may take long; each may throw the
/// index's errors. Implementations are safe on any thread.
class FolderIndexReading {
public:
    using PathPredicate = std::function<bool(const std::string&)>;

    virtual ~FolderIndexReading() = default;

    /// One answer per request, in order.
    [[nodiscard]] virtual std::vector<FolderInsightServiceAPI::FolderAnswer>
    answers(const std::vector<std::string>& requests, bool includeChildren, Platform::Foundation::Date now) const = 0;
    /// The indexed home folder with the activity of the last `activityDays` days.
    [[nodiscard]] virtual FolderInsightServiceAPI::IndexOverview overview(std::ptrdiff_t activityDays,
                                                                          Platform::Foundation::Date now) const = 0;
    /// Home-relative paths of folders whose own name is one of `names`, accepted by `accept`, at most `limit`.
    [[nodiscard]] virtual std::vector<std::string> folders(const std::vector<std::string>& names,
                                                           const PathPredicate& accept, std::ptrdiff_t limit) const = 0;
    /// Own names of home folders close to one of `names`, accepted by `accept`, at most `limit`.
    [[nodiscard]] virtual std::vector<std::string>
    folderNames(const std::vector<std::string>& names, const PathPredicate& accept, std::ptrdiff_t limit) const = 0;
    /// The subtree totals of home folders by name or home-relative path.
    [[nodiscard]] virtual std::unordered_map<std::string, FolderInsightServiceAPI::FolderTotals>
    totals(const std::vector<std::string>& names) const = 0;
};

} // namespace CapabilityFront
