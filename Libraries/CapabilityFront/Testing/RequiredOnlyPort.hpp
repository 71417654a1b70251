#pragma once

#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// A port with only the seven required operations, for the tests of the port's defaults. Each call is logged with
/// its arguments and reports one progress of 0.5 to the sink it was given; scans answer an empty scan under the
/// given identifier, cleans an empty result.
class RequiredOnlyPort final : public CleanupTreePort {
public:
    using CleanupTreePort::clean;
    using CleanupTreePort::level;
    using CleanupTreePort::scan;

    struct Call {
        std::string operation;
        std::string scanID{};
        Categories categories{};
        std::optional<CleanupTreeItems> items{};
        std::optional<CleanupTreeFilters> filters{};
        std::optional<std::string> nodeID{};
        std::optional<std::string> expectedVersion{};
        friend bool operator==(const Call&, const Call&) = default;
    };

    [[nodiscard]] std::vector<Call> calls() const;

    Result<CleanupTreeScan> scan(const Categories& categories, CleanupTreeItems items,
                                 const CleanupTreeFilters& filters, const ProgressSink& progress) override;
    Result<CleanupTreeLevel> level(const std::string& scanID, const std::optional<std::string>& nodeID) override;
    Result<CleanupTreeScan> select(const std::string& scanID, const std::vector<std::string>& select,
                                   const std::vector<std::string>& deselect) override;
    Result<CleanupTreeScan> selectRecommended(const std::string& scanID) override;
    Result<CleanupTreeScan> scan(const std::string& scanID) override;
    Result<CleanupTreeSelection> selection(const std::string& scanID) override;
    Result<CleanupTreeCleanResult> clean(const std::string& scanID, const std::string& expectedVersion,
                                         const ProgressSink& progress) override;

private:
    void log(Call call);

    mutable std::mutex mutex_;
    std::vector<Call> calls_; // guarded by mutex_
};

} // namespace CapabilityFront
