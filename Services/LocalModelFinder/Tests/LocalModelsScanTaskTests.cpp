#include "FixtureHome.hpp"

#include <LocalModelFinder/LocalModelScanIdentifier.hpp>
#include <LocalModelFinder/LocalModelScanTasksFactory.hpp>
#include <LocalModelFinder/LocalModelsScanTask.hpp>
#include <LocalModelFinder/OllamaStoreError.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Core/Error.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace LocalModelFinder {

/// Makes tasks around fake stores, as only the factory may otherwise.
struct LocalModelsScanTaskAccess {
    static std::unique_ptr<LocalModelsScanTask>
    make(std::vector<std::shared_ptr<const LocalModelStoreScanning>> scanners,
         LocalModelsScanTask::OnStoreError onStoreError = nullptr,
         std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr) {
        return std::unique_ptr<LocalModelsScanTask>(new LocalModelsScanTask(
            std::move(scanners), [](const std::string&) { return false; }, std::move(onStoreError), std::move(clock)));
    }
};

namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Foundation::URL;
using Testing::FixtureHome;
using Testing::ggufBytes;

/// A store whose scan runs `body`, counting its scans.
class FakeStore final : public LocalModelStoreScanning {
public:
    using Body = std::function<LocalModelStoreScanResult(const Checkpoint&)>;
    FakeStore(std::string root, Body body) : root_(std::move(root)), body_(std::move(body)) {}

    [[nodiscard]] std::string rootPath() const override { return root_; }
    [[nodiscard]] LocalModelStoreScanResult scan(const Checkpoint& checkpoint) const override {
        ++scans;
        return body_(checkpoint);
    }

    mutable std::atomic<int> scans = 0;

private:
    std::string root_;
    Body body_;
};

LocalModel scannedModel(LocalModelStore store, const std::string& path, std::vector<URL> blobs = {}) {
    return LocalModel{.id = modelID(store, path),
                      .store = store,
                      .format = LocalModelFormat::gguf,
                      .displayName = path,
                      .sizeBytes = 10,
                      .url = blobs.empty() ? URL::fileURL(path) : blobs.front(),
                      .downloadDate = std::nullopt,
                      .companionBytes = 0,
                      .ollama = store == LocalModelStore::ollama
                                    ? std::optional(LocalModel::OllamaDetails{URL::fileURL(path), blobs})
                                    : std::nullopt,
                      .shardURLs = {}};
}

const URL weights = URL::fileURL("/h/.ollama/models/blobs/sha256-w");
const URL layer = URL::fileURL("/h/.ollama/models/blobs/sha256-l");

struct Stores {
    std::shared_ptr<FakeStore> ollama;
    std::shared_ptr<FakeStore> lmStudio;

    explicit Stores(FakeStore::Body ollamaBody = nullptr, FakeStore::Body lmStudioBody = nullptr) {
        if (!ollamaBody) {
            ollamaBody = [](const Checkpoint& checkpoint) {
                checkpoint();
                return LocalModelStoreScanResult{
                    {scannedModel(LocalModelStore::ollama, "/h/.ollama/models/manifests/m", {weights, layer})},
                    {{weights, 1}, {layer, 1}}};
            };
        }
        if (!lmStudioBody) {
            // The layer blob is counted by a manifest of this store too, so the two tables are added up.
            lmStudioBody = [](const Checkpoint& checkpoint) {
                checkpoint();
                return LocalModelStoreScanResult{
                    {scannedModel(LocalModelStore::lmStudio, "/h/.lmstudio/models/p/m/a.gguf")}, {{layer, 1}}};
            };
        }
        ollama = std::make_shared<FakeStore>("/h/.ollama", std::move(ollamaBody));
        lmStudio = std::make_shared<FakeStore>("/h/.lmstudio", std::move(lmStudioBody));
    }
    [[nodiscard]] std::vector<std::shared_ptr<const LocalModelStoreScanning>> scanners() const {
        return {ollama, lmStudio};
    }
};

void expectCompleteProgress(const LocalModelsScanTask& task) {
    EXPECT_EQ(task.progressable().completedUnitsCount(), 2);
    EXPECT_EQ(task.progressable().estimatedUnitsCount(), 2);
    EXPECT_EQ(task.progressValue(), 1.0);
}

TEST(LocalModelsScanTask, AFullRunScansOllamaThenLMStudio) {
    Stores stores;
    auto task = LocalModelsScanTaskAccess::make(stores.scanners());
    EXPECT_EQ(task->name(), "LocalModelsScanTask");
    EXPECT_EQ(task->taskProgressValue().activePath, std::nullopt);
    std::vector<std::optional<std::string>> paths;
    auto subscription = task->taskProgressValuePublisher().sink(
        [&](const LocalModelsScanTaskProgress& progress) { paths.push_back(progress.activePath); });

    const LocalModelInventory inventory = task->execute();
    const std::vector models{scannedModel(LocalModelStore::ollama, "/h/.ollama/models/manifests/m", {weights, layer}),
                             scannedModel(LocalModelStore::lmStudio, "/h/.lmstudio/models/p/m/a.gguf")};
    EXPECT_EQ(inventory.models, models);
    // The layer blob, named twice in the added tables, stays out of the Ollama row.
    EXPECT_EQ(inventory.removalRows,
              LocalModelRemoval::rows(models, LocalModelRemoval::BlobReferences{{weights, 1}, {layer, 2}},
                                      [](const std::string&) { return false; }));
    ASSERT_EQ(inventory.removalRows.size(), 2U);
    EXPECT_EQ(inventory.removalRows[0].urls, (std::vector{URL::fileURL("/h/.ollama/models/manifests/m"), weights}));
    expectCompleteProgress(*task);
    EXPECT_EQ(paths, (std::vector<std::optional<std::string>>{std::nullopt, "/h/.ollama", "/h/.lmstudio"}));
}

TEST(LocalModelsScanTask, ACancelledRunAnswersNothingAndCompletesItsProgress) {
    {
        Stores stores;
        auto task = LocalModelsScanTaskAccess::make(stores.scanners());
        task->cancel();
        EXPECT_EQ(task->execute(), LocalModelInventory{});
        EXPECT_EQ(stores.ollama->scans, 0);
        EXPECT_EQ(task->taskProgressValue().activePath, std::nullopt);
        expectCompleteProgress(*task);
    }
    {
        LocalModelsScanTask* running = nullptr;
        Stores stores([&](const Checkpoint& checkpoint) {
            running->cancel();
            checkpoint();
            ADD_FAILURE() << "the checkpoint went on after the cancel";
            return LocalModelStoreScanResult{};
        });
        int errors = 0;
        auto task = LocalModelsScanTaskAccess::make(stores.scanners(),
                                                    [&](const std::string&, std::exception_ptr) { ++errors; });
        running = task.get();
        EXPECT_EQ(task->execute(), LocalModelInventory{});
        EXPECT_EQ(stores.ollama->scans, 1);
        EXPECT_EQ(stores.lmStudio->scans, 0);
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(task->taskProgressValue().activePath, "/h/.ollama");
        expectCompleteProgress(*task);
    }
}

TEST(LocalModelsScanTask, ACancelWhilePausedIsSeenOnceThePauseClears) {
    Stores stores;
    const auto clock = std::make_shared<ManualClock>();
    auto task = LocalModelsScanTaskAccess::make(stores.scanners(), nullptr, clock);
    // A cancel ends a pause, so the pause comes after it: the run must wait for the resume to see the cancel.
    task->cancel();
    task->pause();
    std::atomic<bool> finished = false;
    LocalModelInventory inventory{.models = {scannedModel(LocalModelStore::lmStudio, "/placeholder")},
                                  .removalRows = {}};
    std::thread run([&] {
        inventory = task->execute();
        finished = true;
    });
    for (int step = 0; step < 5; ++step) {
        clock->waitForSleepers(1);
        EXPECT_FALSE(finished);
        clock->advance(Duration::milliseconds(10));
    }
    clock->waitForSleepers(1);
    std::thread([&] { task->resume(); }).join();
    clock->advance(Duration::milliseconds(10));
    run.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(inventory, LocalModelInventory{});
    EXPECT_EQ(stores.ollama->scans, 0);
    expectCompleteProgress(*task);
}

TEST(LocalModelsScanTask, APausedRunGoesOnAfterTheResume) {
    const auto clock = std::make_shared<ManualClock>();
    LocalModelsScanTask* running = nullptr;
    Stores stores([&](const Checkpoint& checkpoint) {
        running->pause();
        checkpoint();
        return LocalModelStoreScanResult{};
    });
    auto task = LocalModelsScanTaskAccess::make(stores.scanners(), nullptr, clock);
    running = task.get();
    std::thread run([&] { (void)task->execute(); });
    clock->waitForSleepers(1);
    EXPECT_EQ(stores.lmStudio->scans, 0);
    task->resume();
    clock->advance(Duration::milliseconds(10));
    run.join();
    EXPECT_EQ(stores.lmStudio->scans, 1);
    expectCompleteProgress(*task);
}

TEST(LocalModelsScanTask, AFailingStoreIsReportedOnceAndSkipped) {
    Stores stores([](const Checkpoint&) -> LocalModelStoreScanResult {
        throw OllamaStoreError::unreadableStore(URL::fileURL("/h/.ollama/models/manifests", true));
    });
    std::vector<std::pair<std::string, std::string>> reports;
    auto task = LocalModelsScanTaskAccess::make(stores.scanners(), [&](const std::string& root, std::exception_ptr e) {
        reports.emplace_back(root, Platform::Core::describe(e));
    });
    const LocalModelInventory inventory = task->execute();
    EXPECT_EQ(
        reports,
        (std::vector<std::pair<std::string, std::string>>{
            {"/h/.ollama",
             OllamaStoreError::unreadableStore(URL::fileURL("/h/.ollama/models/manifests", true)).description()}}));
    ASSERT_EQ(inventory.models.size(), 1U);
    EXPECT_EQ(inventory.models[0].store, LocalModelStore::lmStudio);
    EXPECT_EQ(inventory.removalRows.size(), 1U);
    expectCompleteProgress(*task);

    // Without a callback the failure is dropped.
    Stores silent([](const Checkpoint&) -> LocalModelStoreScanResult { throw std::runtime_error("unreadable"); });
    EXPECT_EQ(LocalModelsScanTaskAccess::make(silent.scanners())->execute().models.size(), 1U);
}

TEST(LocalModelsScanTask, TheIdentifierHasOneRawValue) {
    EXPECT_EQ(rawValue(LocalModelScanIdentifier::localModels), "aiLocalModels");
    EXPECT_EQ(localModelScanIdentifier("aiLocalModels"), LocalModelScanIdentifier::localModels);
    for (const char* other : {"ailocalmodels", "AILocalModels", "", "localModels", "aiLocalModels "}) {
        EXPECT_EQ(localModelScanIdentifier(other), std::nullopt) << other;
    }
}

std::shared_ptr<Platform::FileKeeper::LinuxFileKeeperService> homeAt(const FixtureHome& home) {
    return std::make_shared<Platform::FileKeeper::LinuxFileKeeperService>(
        [path = home.path().string()](uid_t) { return std::optional(path); });
}

/// The fixture home's file manager, with one more protected folder.
class ProtectingFileManager final : public Platform::FileKeeper::FileKeeperServiceType,
                                    public Platform::FileKeeper::DirectoryURLProvider {
public:
    ProtectingFileManager(std::shared_ptr<Platform::FileKeeper::LinuxFileKeeperService> files, std::string folder)
        : files_(std::move(files)), folder_(std::move(folder)) {}

    bool isProtectedFolderAtPath(const std::string& path) const override {
        asked.push_back(path);
        return path == folder_ || files_->isProtectedFolderAtPath(path);
    }

    std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path,
                                                                      std::exception_ptr* error) const override {
        return files_->contentsOfDirectoryAtPath(path, error);
    }
    bool fileExistsAtPath(const std::string& path) const override { return files_->fileExistsAtPath(path); }
    bool fileExistsAtPath(const std::string& path, bool* isDirectory) const override {
        return files_->fileExistsAtPath(path, isDirectory);
    }
    bool isFileDirectoryAtPath(const std::string& path) const override { return files_->isFileDirectoryAtPath(path); }
    std::optional<Platform::Foundation::Date> modificationDateAtPath(const std::string& path) const override {
        return files_->modificationDateAtPath(path);
    }
    std::optional<Platform::FileKeeper::FileAttributes>
    attributesOfItemAtPath(const std::string& path, std::exception_ptr* error) const override {
        return files_->attributesOfItemAtPath(path, error);
    }
    bool createDirectoryAt(const URL& url, bool intermediate, std::exception_ptr* error) override {
        return files_->createDirectoryAt(url, intermediate, error);
    }
    std::optional<Platform::Foundation::Data> dataAt(const URL& url, std::exception_ptr* error) const override {
        return files_->dataAt(url, error);
    }
    bool removeItemAt(const URL& url, std::exception_ptr* error) override { return files_->removeItemAt(url, error); }
    bool moveItemAt(const URL& source, const URL& destination, std::exception_ptr* error) override {
        return files_->moveItemAt(source, destination, error);
    }
    std::optional<URL> realHomeDirectory(std::exception_ptr* error) const override {
        return files_->realHomeDirectory(error);
    }

    mutable std::vector<std::string> asked;

private:
    std::shared_ptr<Platform::FileKeeper::LinuxFileKeeperService> files_;
    std::string folder_;
};

TEST(LocalModelScanTasksFactory, TheFileManagerDecidesWhichFoldersAreProtected) {
    FixtureHome home;
    home.write(".lmstudio/models/p/kept/a.gguf", ggufBytes(3), 64);
    home.write(".lmstudio/models/p/guarded/b.gguf", ggufBytes(3), 64);
    const auto files = std::make_shared<ProtectingFileManager>(homeAt(home), home.at(".lmstudio/models/p/guarded"));
    const auto inventory = LocalModelScanTasksFactory(files).makeLocalModelsScanTask()->execute();
    EXPECT_EQ(inventory.models.size(), 2U);
    ASSERT_EQ(inventory.removalRows.size(), 1U);
    EXPECT_EQ(inventory.removalRows[0].anchorURL, URL::fileURL(home.at(".lmstudio/models/p/kept"), true));
    EXPECT_EQ(files->asked, (std::vector{home.at(".lmstudio/models/p/guarded"), home.at(".lmstudio/models/p/kept")}));
}

TEST(LocalModelScanTasksFactory, WithoutAHomeFolderThereIsNothingToScan) {
    const auto files = std::make_shared<Platform::FileKeeper::LinuxFileKeeperService>(
        [](uid_t) { return std::optional<std::string>(); });
    auto task = LocalModelScanTasksFactory(files).makeLocalModelsScanTask();
    EXPECT_EQ(task->execute(), LocalModelInventory{});
    EXPECT_EQ(task->progressValue(), 1.0);
    EXPECT_EQ(task->taskProgressValue().activePath, std::nullopt);
}

TEST(LocalModelScanTasksFactory, AHomeWithoutAnOllamaStoreGivesTheLMStudioModels) {
    FixtureHome home;
    home.write(".lmstudio/models/p/m/a.gguf", ggufBytes(3), 64);
    int errors = 0;
    auto task = LocalModelScanTasksFactory(homeAt(home)).makeLocalModelsScanTask([&](auto&, auto) { ++errors; });
    const auto inventory = task->execute();
    ASSERT_EQ(inventory.models.size(), 1U);
    EXPECT_EQ(inventory.models[0].store, LocalModelStore::lmStudio);
    EXPECT_EQ(inventory.removalRows.size(), 1U);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(task->taskProgressValue().activePath, home.at(".lmstudio"));
    expectCompleteProgress(*task);
}

TEST(LocalModelScanTasksFactory, AHomeWithBothStoresGivesItsInventory) {
    FixtureHome home;
    const auto files = Testing::linuxFileManager();
    const std::string model = "application/vnd.ollama.image.model";
    // Two tags of one blob set, a model that shares their config blob, and a manifest without a model that names
    // the second model's license blob.
    home.manifest("r/library/llama/latest", {{model, "sha256:aa"}}, "sha256:cc");
    home.manifest("r/library/llama/8b", {{model, "sha256:aa"}}, "sha256:cc");
    home.manifest("r/library/phi/latest", {{model, "sha256:bb"}, {"license", "sha256:11"}}, "sha256:cc");
    home.manifest("r/library/empty/latest", {{"license", "sha256:11"}}, "sha256:dd");
    home.blob("aa", ggufBytes(3), 4000);
    home.blob("bb", ggufBytes(3), 3000);
    // LM Studio: a single file with a read-me, a folder of two models, an MLX folder.
    home.write(".lmstudio/models/p/one/a.gguf", ggufBytes(3), 500);
    home.write(".lmstudio/models/p/one/README.md", std::string(20, 'r'));
    home.write(".lmstudio/models/p/two/big.gguf", ggufBytes(3), 900);
    home.write(".lmstudio/models/p/two/small.gguf", ggufBytes(2), 100);
    home.write(".lmstudio/models/p/two/notes.txt", std::string(7, 'n'));
    const std::string config = R"({"model_type":"mistral"})";
    home.write(".lmstudio/models/q/mlx/config.json", config);
    home.write(".lmstudio/models/q/mlx/model.safetensors", "", 800);

    const auto manifestAt = [&](const std::string& tag) {
        return home.fileURL(std::string(FixtureHome::manifests) + "r/library/" + tag);
    };
    const auto dateOf = [&](const URL& url) { return files->modificationDateAtPath(url.path()); };
    const auto ollamaModel = [&](const std::string& tag, const std::string& name, const std::string& weights,
                                 std::uint64_t size, std::vector<URL> blobs) {
        return LocalModel{.id = "ollama:" + manifestAt(tag).path(),
                          .store = LocalModelStore::ollama,
                          .format = LocalModelFormat::gguf,
                          .displayName = name,
                          .sizeBytes = size,
                          .url = home.blobURL(weights),
                          .downloadDate = dateOf(manifestAt(tag)),
                          .companionBytes = 0,
                          .ollama = LocalModel::OllamaDetails{manifestAt(tag), std::move(blobs)},
                          .shardURLs = {}};
    };
    const auto lmStudioFile = [&](const std::string& path, const std::string& name, std::uint64_t size,
                                  std::uint64_t companions) {
        const URL url = home.fileURL(".lmstudio/models/" + path);
        return LocalModel{.id = "lmStudio:" + url.path(),
                          .store = LocalModelStore::lmStudio,
                          .format = LocalModelFormat::gguf,
                          .displayName = name,
                          .sizeBytes = size,
                          .url = url,
                          .downloadDate = dateOf(url),
                          .companionBytes = companions,
                          .ollama = std::nullopt,
                          .shardURLs = {}};
    };
    const URL mlxFolder = home.fileURL(".lmstudio/models/q/mlx/", true);
    const LocalModel llama8b =
        ollamaModel("llama/8b", "llama:8b", "aa", 4000, {home.blobURL("aa"), home.blobURL("cc")});
    const LocalModel llamaLatest =
        ollamaModel("llama/latest", "llama:latest", "aa", 4000, {home.blobURL("aa"), home.blobURL("cc")});
    const LocalModel phi = ollamaModel("phi/latest", "phi:latest", "bb", 3000,
                                       {home.blobURL("bb"), home.blobURL("11"), home.blobURL("cc")});
    const LocalModel one = lmStudioFile("p/one/a.gguf", "p/one", 500, 20);
    const LocalModel big = lmStudioFile("p/two/big.gguf", "p/two (big)", 900, 7);
    const LocalModel small = lmStudioFile("p/two/small.gguf", "p/two (small)", 100, 0);
    const LocalModel mlx{.id = "lmStudio:" + mlxFolder.path(),
                         .store = LocalModelStore::lmStudio,
                         .format = LocalModelFormat::mlx,
                         .displayName = "q/mlx",
                         .sizeBytes = 800,
                         .url = mlxFolder,
                         .downloadDate = dateOf(mlxFolder),
                         .companionBytes = config.size(),
                         .ollama = std::nullopt,
                         .shardURLs = {}};

    LocalModel llamaRow = llama8b;
    llamaRow.displayName = "llama:8b, llama:latest";
    llamaRow.downloadDate = std::max(*dateOf(manifestAt("llama/8b")), *dateOf(manifestAt("llama/latest")));
    const URL oneFolder = home.fileURL(".lmstudio/models/p/one/", true);
    const LocalModelInventory expected{
        .models = {llama8b, llamaLatest, phi, one, big, small, mlx},
        .removalRows = {
            {llamaRow,
             {manifestAt("llama/8b"), manifestAt("llama/latest"), home.blobURL("aa")},
             4000,
             manifestAt("llama/8b")},
            {phi, {manifestAt("phi/latest"), home.blobURL("bb")}, 3000, manifestAt("phi/latest")},
            {one, {oneFolder}, 520, oneFolder},
            {big, {big.url}, 900, big.url},
            {small, {small.url}, 100, small.url},
            {mlx, {mlxFolder}, 800 + config.size(), mlxFolder},
        }};
    auto task = LocalModelScanTasksFactory(homeAt(home)).makeLocalModelsScanTask();
    EXPECT_EQ(task->execute(), expected);
    EXPECT_EQ(task->taskProgressValue().activePath, home.at(".lmstudio"));
    expectCompleteProgress(*task);
}

} // namespace
} // namespace LocalModelFinder
