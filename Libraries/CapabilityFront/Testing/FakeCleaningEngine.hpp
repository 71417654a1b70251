#pragma once

#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>
#include <AgentAbilitiesCore/ResultSchema/AppFacts.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace CapabilityFront {

/// A cleaning engine over in-memory trees, for the tests of the cleanup handlers. Trees are category nodes with
/// rows below and leaves below the rows; marks, sizes and counts roll up from the ticked leaves. Tests script the
/// next answer of any operation (a failure, or a wait until a test releases it), and every call is logged. One
/// mutex guards the state; it is never held while a progress sink runs or a scripted wait lasts.
class FakeCleaningEngine final : public CleanupTreePort {
public:
    using CleanupTreePort::clean;
    using CleanupTreePort::level;
    using CleanupTreePort::scan;

    /// The port's operations, in declaration order.
    enum class Operation {
        scan,
        scanWithSettings,
        level,
        select,
        selectRecommended,
        storedScan,
        selection,
        openApps,
        hasExpired,
        wasLetGo,
        clean,
        cleanAcceptingGroups,
        move,
        scanReport,
        storedScans,
        changeSelection,
        levelReading,
        moduleTitle,
    };

    struct Leaf {
        std::string id;
        std::int64_t size = 0;
        /// The engine's recommendation ticks it.
        bool recommended = false;
    };
    struct RowFacts {
        /// On junk rows, names the row's group.
        std::optional<std::string> iconKey = std::nullopt;
        std::optional<std::string> bundleID = std::nullopt;
        std::optional<AgentAbilitiesCore::ResultSchemaV2::AppFacts> app = std::nullopt;
    };
    struct Row {
        std::string id;
        std::string title;
        RowFacts facts;
        std::vector<Leaf> leaves;
    };
    struct Category {
        AgentAbilitiesCore::CleanupTreeCategory category;
        std::string title;
        std::vector<Row> rows;
    };
    struct Tree {
        AgentAbilitiesCore::CleanupTreeKind kind = AgentAbilitiesCore::CleanupTreeKind::junk;
        std::vector<Category> categories;
        std::optional<CleanupTreeScan::Apps> apps;
        std::optional<CleanupRemoval> removal;
    };

    /// Builds a tree category by category: a row goes into the last category, a leaf into the last row.
    class TreeBuilder {
    public:
        explicit TreeBuilder(AgentAbilitiesCore::CleanupTreeKind kind) { tree_.kind = kind; }
        TreeBuilder& category(AgentAbilitiesCore::CleanupTreeCategory category, std::string title);
        TreeBuilder& row(std::string id, std::string title);
        TreeBuilder& row(std::string id, std::string title, RowFacts facts);
        TreeBuilder& leaf(std::string id, std::int64_t size, bool recommended = false);
        TreeBuilder& apps(CleanupTreeScan::Apps apps);
        TreeBuilder& removal(CleanupRemoval removal);
        [[nodiscard]] Tree build() const { return tree_; }

    private:
        Tree tree_;
    };

    /// The next answer of one operation: its failure, after waiting for `release` when given.
    struct Script {
        std::optional<AgentAbilitiesCore::CapabilityFailure> failure = std::nullopt;
        std::optional<std::shared_future<void>> release = std::nullopt;
    };

    struct Call {
        Operation operation;
        /// Empty for `storedScans` and `moduleTitle`; the first requested category's raw value for a new scan.
        std::string subject;
        friend bool operator==(const Call&, const Call&) = default;
    };

    struct Configuration {
        /// Stamps scans.
        std::function<Platform::Foundation::Date()> now = Platform::Foundation::Date::now;
        /// How long a scan can be cleaned.
        double cleanableSeconds = 3600;
        /// Cleans and moves also take their leaves and rows out of the added trees, so later scans no longer find
        /// them.
        bool remembersRemovals = false;
        /// A scan narrowed to apps keeps, in the groups that take apps, only the leaves titled by a named app, and
        /// answers its own app facts (names that matched nothing are not found) in place of the tree's.
        bool narrowsToApps = false;
    };

    FakeCleaningEngine() = default;
    explicit FakeCleaningEngine(Configuration configuration) : configuration_(std::move(configuration)) {}

    /// A tree the next scans of its categories find.
    void addTree(Tree tree);
    /// Keeps a scan of the whole tree, recommended leaves ticked, and answers its identifier.
    std::string storeScan(Tree tree);
    /// The scan is no longer kept: lookups answer scan-not-found and `wasLetGo` true.
    void letGo(const std::string& scanID);
    /// The scan can no longer be cleaned.
    void expire(const std::string& scanID);
    void setOpenApps(std::vector<std::string> apps);
    /// Outcome titles the chat shows instead.
    void setOutcomeTitles(std::map<std::string, std::string> titles);
    /// Titles of apps already at the move destination.
    void setExistingApps(std::set<std::string> titles);
    void scriptNext(Operation operation, Script script);

    [[nodiscard]] std::vector<Call> calls() const;
    [[nodiscard]] std::set<std::string> tickedLeaves(const std::string& scanID) const;

    Result<CleanupTreeScan> scan(const Categories& categories, CleanupTreeItems items,
                                 const CleanupTreeFilters& filters, const ProgressSink& progress) override;
    Result<CleanupTreeScan> scan(const Categories& categories, CleanupTreeItems items,
                                 const CleanupTreeFilters& filters, const CleanupScanSettings& settings,
                                 const ProgressSink& progress) override;
    Result<CleanupTreeLevel> level(const std::string& scanID, const std::optional<std::string>& nodeID) override;
    Result<CleanupTreeScan> select(const std::string& scanID, const std::vector<std::string>& select,
                                   const std::vector<std::string>& deselect) override;
    Result<CleanupTreeScan> selectRecommended(const std::string& scanID) override;
    Result<CleanupTreeScan> scan(const std::string& scanID) override;
    Result<CleanupTreeSelection> selection(const std::string& scanID) override;
    std::vector<std::string> openApps(const std::string& scanID) override;
    bool hasExpired(const std::string& scanID) override;
    bool wasLetGo(const std::string& scanID) override;
    Result<CleanupTreeCleanResult> clean(const std::string& scanID, const std::string& expectedVersion,
                                         const ProgressSink& progress) override;
    Result<CleanupTreeCleanResult> clean(const std::string& scanID, const std::string& expectedVersion,
                                         bool acceptsUserConfirmedGroups, const ProgressSink& progress) override;
    Result<CleanupTreeMoveResult> move(const std::string& scanID, const std::vector<std::string>& nodeIDs,
                                       CleanupTreeMoveDestination destination) override;
    Result<CleanupScanReport> scanReport(const std::string& scanID, const std::optional<CleanupTreeFilter>& filter,
                                         AgentAbilitiesCore::CleanupTreeView view) override;
    std::vector<CleanupStoredScan> storedScans() override;
    Result<CleanupSelectionReport> changeSelection(const std::string& scanID,
                                                   const CleanupSelectionChange& change) override;
    Result<CleanupLevelReport> level(const std::string& scanID, const std::optional<std::string>& nodeID,
                                     const CleanupLevelReading& reading) override;
    std::string moduleTitle(const std::string& outcomeTitle) override;

private:
    struct Stored {
        std::string scanID;
        Tree tree;
        CleanupTreeFilters filters;
        Platform::Foundation::Date scannedAt;
        std::set<std::string> ticked;
        bool letGo = false;
        bool expired = false;
    };

    /// Logs the call, then runs its script outside the lock: the scripted failure, if any.
    std::optional<AgentAbilitiesCore::CapabilityFailure> enter(Operation operation, std::string subject);
    Result<CleanupTreeScan> runScan(Operation operation, const Categories& categories,
                                    const CleanupTreeFilters& filters, bool startsWithNothingTicked,
                                    const ProgressSink& progress);
    /// Takes the leaves `removed` names by row out of every added tree, and rows left without leaves.
    void forget(const std::map<std::string, std::set<std::string>>& removed);
    Result<CleanupTreeCleanResult> runClean(Operation operation, const std::string& scanID,
                                            const std::string& expectedVersion, const ProgressSink& progress);
    // The members below are called with `mutex_` held.
    Result<Stored*> find(const std::string& scanID);
    std::string keep(Tree tree, CleanupTreeFilters filters, bool startsWithNothingTicked);
    CleanupTreeScan snapshot(const Stored& stored) const;
    CleanupScanReport report(const Stored& stored, const std::optional<CleanupTreeFilter>& filter,
                             AgentAbilitiesCore::CleanupTreeView view) const;
    std::optional<std::string> version(const Stored& stored) const;
    Result<CleanupLevelReport> read(const Stored& stored, const std::optional<std::string>& nodeID,
                                    const CleanupLevelReading& reading) const;

    const Configuration configuration_{};
    mutable std::mutex mutex_;
    std::vector<Tree> trees_;                          // guarded by mutex_
    std::map<std::string, Stored> scans_;              // guarded by mutex_
    std::size_t nextScan_ = 1;                         // guarded by mutex_
    std::vector<std::string> openApps_;                // guarded by mutex_
    std::map<std::string, std::string> outcomeTitles_; // guarded by mutex_
    std::set<std::string> existingApps_;               // guarded by mutex_
    std::map<Operation, std::deque<Script>> scripts_;  // guarded by mutex_
    std::vector<Call> calls_;                          // guarded by mutex_
};

} // namespace CapabilityFront
