#include <CapabilityFront/FolderIntelligenceService/FolderIndexReadConnection.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

namespace CapabilityFront {

namespace {

using Platform::Foundation::Date;

class DatabaseReadConnection final : public FolderIndexReadConnection {
public:
    explicit DatabaseReadConnection(std::shared_ptr<FolderIndexDatabase> database) : database_(std::move(database)) {}
    ~DatabaseReadConnection() override { close(); }

    void close() noexcept override { database_->close(); }

    std::optional<Date> trackingOrigin() override { return database_->trackingOrigin(); }
    IndexOverviewRecord indexOverview(Date now, std::ptrdiff_t activityDays,
                                      const std::string& presenceOfModel) override {
        return database_->indexOverview(now, activityDays, presenceOfModel);
    }
    std::optional<FolderRecord> folderWithID(std::int64_t id) override { return database_->folderWithID(id); }
    std::optional<FolderRecord> folder(const std::string& path) override { return database_->folder(path); }
    std::optional<FolderRecord> folderIgnoringCase(const std::string& path) override {
        return database_->folderIgnoringCase(path);
    }
    bool hasFolder(const std::string& atOrUnder) override { return database_->hasFolder(atOrUnder); }
    std::optional<AnchorSummary> anchorSummary(const std::string& anchorPath,
                                               const std::optional<std::string>& rootPath,
                                               bool includeChildren) override {
        return database_->anchorSummary(anchorPath, rootPath, includeChildren);
    }
    std::vector<FolderPredictionRecord> predictions(const std::string& path) override {
        return database_->predictions(path);
    }
    std::vector<ActivityTotals> activity(const std::string& subtreeRoot, Date now) override {
        return database_->activity(subtreeRoot, now);
    }
    std::vector<std::string> folderPaths(const std::string& base, const std::vector<std::string>& ownNames,
                                         const std::vector<std::string>& excludingSubtrees, std::ptrdiff_t limit,
                                         const NamePredicate& accept) override {
        return database_->folderPaths(base, ownNames, excludingSubtrees, limit, accept);
    }
    std::vector<std::string> folderOwnNames(const std::string& base, const std::vector<std::string>& words,
                                            const std::vector<std::string>& excludingSubtrees, std::ptrdiff_t limit,
                                            const NamePredicate& accept) override {
        return database_->folderOwnNames(base, words, excludingSubtrees, limit, accept);
    }
    std::optional<FolderSubtreeTotals> subtreeTotals(const std::string& path) override {
        return database_->subtreeTotals(path);
    }

private:
    std::shared_ptr<FolderIndexDatabase> database_;
};

} // namespace

std::unique_ptr<FolderIndexReadConnection> FolderIndexReadConnection::open(const Platform::Foundation::URL& url,
                                                                           const Platform::Foundation::Data& key) {
    return over(FolderIndexDatabase::openReadOnly(url, key));
}

std::unique_ptr<FolderIndexReadConnection>
FolderIndexReadConnection::over(std::shared_ptr<FolderIndexDatabase> database) {
    return std::make_unique<DatabaseReadConnection>(std::move(database));
}

} // namespace CapabilityFront
