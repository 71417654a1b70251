/*
 * Drives the modal provider through its life: verify the cached folder, otherwise download, unpack
 * below .staging, verify, replace the package and publish. Scripted download and unpack fakes let
 * a test fail, hold or release a step, while files are really written under a per-process temp
 * root. Tests pump the main run loop with drive() until a condition holds. The fixture records
 * what is published and keeps a weak pointer to the provider, whose expiry shows that a run has
 * ended and its files may be inspected or deleted. An end-to-end test uses a loopback server and
 * the real services instead.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/NotificationModalProvider.hpp>

#include <NoticeBoardUI/Testing/ScopedLocale.hpp>

#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <Platform/Archive/UnarchiverImplementation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/FileKeeper/LinuxFileKeeperService.hpp>
#include <Platform/HTTP/URLError.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/NetLink/NetLinkService.hpp>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::write;
namespace fs = std::filesystem;
using Platform::Archive::UnarchiveProcessError;
using Platform::Archive::UnarchiveProcessResult;
using Platform::Foundation::URL;
using Platform::LogKit::LogLevel;
using Platform::LogKit::Testing::RecordingLogKit;
using Platform::Publishers::AnyPublisher;
using Platform::Publishers::Completion;

/// A one-way gate a scripted fake waits at; the bounded wait only turns a hang into a failure.
class Gate {
public:
    // The flag changes under the mutex so that a waiter cannot check it, miss the change and then
    // sleep through the notification. Opening twice changes nothing, which TearDown relies on for
    // gates a test has already opened.
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        // The predicate covers spurious wakeups and a gate opened before the wait began. After 20
        // seconds the call returns with the gate still shut and the caller carries on.
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

std::string infoJSON(const std::string& title) {
    return R"({"title": {"en": ")" + title +
           R"("}, "actionTitle": {"en": "Try it"}, "description": {}, "dimensions": {"width": 640, "height": 480}})";
}

/// A package folder with an English page; `withIcon` false makes it fail verification.
void writePackage(const fs::path& folder, const std::string& title, bool withIcon = true) {
    write(folder / "info.json", infoJSON(title));
    write(folder / "content" / "en.html", "<p>" + title + "</p>");
    if (withIcon) {
        write(folder / "icon.png", "png");
    }
}

// Counts direct children only. The missing-folder check is needed because constructing a
// directory_iterator on an absent path throws.
std::size_t entryCount(const fs::path& folder) {
    if (!fs::exists(folder)) {
        return 0;
    }
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

/// Answers each download with a new file in its folder, or with a scripted error; a gated answer waits until its
/// gate opens.
class ScriptedRequestService final : public Platform::NetLink::NetLinkServiceType {
public:
    // With both fields null the download succeeds at once, which is also what an empty queue
    // gives. With both set, the gate is waited for first and the error is thrown afterwards.
    struct Answer {
        std::exception_ptr error;
        std::shared_ptr<Gate> gate;
    };

    explicit ScriptedRequestService(fs::path folder) : folder_(std::move(folder)) { fs::create_directories(folder_); }

    void enqueue(Answer answer) {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
    }
    [[nodiscard]] int calls() const { return calls_; }
    [[nodiscard]] const fs::path& folder() const { return folder_; }

    using NetLinkServiceType::data;
    Platform::NetLink::NetLinkResponse data(const Platform::NetLink::NetLinkRequest&,
                                            const Platform::NetLink::RequestConfigurator&,
                                            const Platform::NetLink::DataReceiver&) override {
        throw std::logic_error("only downloads are scripted");
    }
    // Takes the next answer in the order queued, counts the call, waits, and then throws or writes
    // a file. The lock covers the queue and URL only; holding it during the gate wait would block
    // lastURL() and enqueue() for as long.
    URL download(const Platform::NetLink::NetLinkRequest& request,
                 const Platform::NetLink::RequestConfigurator&) override {
        Answer answer;
        {
            std::lock_guard lock(mutex_);
            lastURL_ = request.url;
            if (!answers_.empty()) {
                answer = std::move(answers_.front());
                answers_.pop_front();
            }
        }
        // Counted before the gate, so calls() == 1 tells a test that the download has started
        // while it is still held. The number also names the file, archive-1.zip for the first
        // call, which keeps downloads apart.
        const int number = ++calls_;
        if (answer.gate) {
            answer.gate->wait();
        }
        if (answer.error) {
            std::rethrow_exception(answer.error);
        }
        const fs::path file = folder_ / ("archive-" + std::to_string(number) + ".zip");
        write(file, "zip");
        return URL::fileURL(file);
    }
    [[nodiscard]] std::string lastURL() const {
        std::lock_guard lock(mutex_);
        return lastURL_;
    }

private:
    fs::path folder_;
    mutable std::mutex mutex_;
    std::deque<Answer> answers_; // guarded by mutex_
    std::string lastURL_;        // guarded by mutex_
    std::atomic<int> calls_ = 0;
};

/// Unpacks by writing a package folder named "unpacked" into the destination, at once or when released; or fails,
/// or finishes without a value.
class ScriptedUnarchiver final : public Platform::Archive::UnarchiverType {
public:
    enum class Mode { unpack, fail, finishEmpty, wait };

    Mode mode = Mode::unpack;
    std::string title = "Fresh";
    bool validPackage = true;

    AnyPublisher<UnarchiveProcessResult, UnarchiveProcessError> unpack(const URL& archive,
                                                                       const URL& destination) override {
        (void)archive;
        const fs::path folder = destination.filePath() / "unpacked";
        {
            std::lock_guard lock(mutex_);
            destinations_.push_back(destination.filePath());
        }
        // The folder is written before its URL is sent, since a subscriber may verify it as soon
        // as the value arrives. title and validPackage are read at delivery, not when unpack was
        // called.
        const auto deliver = [this, folder](const auto& subscriber) {
            writePackage(folder, title, validPackage);
            subscriber.send(UnarchiveProcessResult{URL::fileURL(folder, true)});
            subscriber.send(Completion<UnarchiveProcessError>::finished());
        };
        using Publisher = AnyPublisher<UnarchiveProcessResult, UnarchiveProcessError>;
        return Publisher::create([this, deliver](Publisher::CreateSubscriber subscriber) {
            switch (mode) {
            case Mode::unpack:
                deliver(subscriber);
                break;
            case Mode::fail:
                subscriber.send(Completion<UnarchiveProcessError>::failure(
                    UnarchiveProcessError(UnarchiveProcessError::Kind::unreadableArchive, "not a zip")));
                break;
            case Mode::finishEmpty:
                subscriber.send(Completion<UnarchiveProcessError>::finished());
                break;
            // Keeps a copy of the subscriber inside the closure, so nothing reaches it until
            // release() runs. isWaiting() turning true is the test's proof that the run sits in
            // the unpack step.
            case Mode::wait: {
                std::lock_guard lock(mutex_);
                release_ = [deliver, subscriber] { deliver(subscriber); };
                break;
            }
            }
            // Only records the cancellation; a stored delivery stays in place and still writes its
            // folder if released later.
            return Platform::Publishers::AnyCancellable([this] { cancelled_ = true; });
        });
    }

    [[nodiscard]] bool isWaiting() const {
        std::lock_guard lock(mutex_);
        return static_cast<bool>(release_);
    }
    void release() {
        std::function<void()> release;
        {
            std::lock_guard lock(mutex_);
            // Takes the closure out under the lock so it can run outside, because delivery calls
            // into subscriber code that may use this object again. The exchange leaves release_
            // empty, so a second release does nothing.
            release = std::exchange(release_, nullptr);
        }
        if (release) {
            release();
        }
    }
    [[nodiscard]] bool wasCancelled() const { return cancelled_; }
    [[nodiscard]] std::vector<fs::path> destinations() const {
        std::lock_guard lock(mutex_);
        return destinations_;
    }

private:
    mutable std::mutex mutex_;
    std::function<void()> release_;      // guarded by mutex_
    std::vector<fs::path> destinations_; // guarded by mutex_
    std::atomic<bool> cancelled_ = false;
};

using Testing::ScopedLocale;

/// Runs the main run loop until `done` holds; false when it does not within a generous bound.
bool drive(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto& loop = Platform::Concurrency::MainRunLoop::main();
    while (true) {
        // Pending main-thread work runs before the condition is tested, so done() sees its
        // effects, and it is tested at least once before the deadline counts.
        loop.runUntilIdle();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Fakes and log are members so a test can replace them before make(), which hands the current ones
// to the provider. A loop over rows must therefore put new fakes in place before it calls make().
class NotificationModalProviderTests : public ::testing::Test {
protected:
    // Also called by tests that loop over rows, to start a row from an empty storage folder. It
    // deletes root as a whole, including the downloads folder made when requests was constructed.
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(storage);
    }
    void TearDown() override {
        // Gates and any held unpack are released first; a run still blocked there would keep the
        // provider alive and the wait below would run into its limit.
        for (auto& gate : gates) {
            gate->open();
        }
        unarchiver->release();
        // Every run ends and lets its provider go.
        provider.reset();
        // Must come before root is deleted, as a live run could still write there. If no provider
        // was made, the weak pointer is already expired and the first check passes.
        EXPECT_TRUE(drive([&] { return watched.expired(); }));
        fs::remove_all(root);
    }

    // Starts a provider with id promo, using the fixture's fakes unless others are passed.
    // Payloads are appended to published, which is not cleared here; a looping test clears it
    // itself. The subscription delivers the current idle status at once, so a first entry is
    // present when make() returns.
    std::shared_ptr<NotificationModalProvider> make(bool ignoresCachedContent = false,
                                                    std::shared_ptr<Platform::NetLink::NetLinkServiceType> net = {},
                                                    std::shared_ptr<Platform::Archive::UnarchiverType> unpacker = {}) {
        provider = NotificationModalProvider::make(
            *URL::parse("https://cdn.example.com/promo.zip"), "promo", ignoresCachedContent,
            net ? std::move(net) : requests, unpacker ? std::move(unpacker) : unarchiver, files, storageURL(), log);
        watched = provider;
        subscription = provider->modalStatusPublisher().sink(
            [this](const ModalPayload& payload) { published.push_back(payload); });
        return provider;
    }

    // Queue the answer before the run reaches its download, or the run takes an ungated default.
    // The gate is also kept in gates so that TearDown can open it if the test stops early.
    std::shared_ptr<Gate> gatedDownload(std::exception_ptr error = nullptr) {
        gates.push_back(std::make_shared<Gate>());
        requests->enqueue({std::move(error), gates.back()});
        return gates.back();
    }

    /// Drops the provider and waits for its run to end.
    void finish() {
        provider.reset();
        ASSERT_TRUE(drive([&] { return watched.expired(); }));
    }

    [[nodiscard]] URL storageURL() const { return URL::fileURL(storage, true); }
    [[nodiscard]] std::vector<NotificationModalStatus> statuses() const {
        std::vector<NotificationModalStatus> result;
        for (const auto& payload : published) {
            result.push_back(payload.status);
        }
        return result;
    }
    [[nodiscard]] std::string publishedTitle() const {
        const auto* content = published.empty() ? nullptr : published.back().status.asReady();
        return content ? content->title : "";
    }
    [[nodiscard]] bool publishedReady() const { return !publishedTitle().empty(); }
    [[nodiscard]] bool publishedFailed() const { return !published.empty() && published.back().status.isFailed(); }
    [[nodiscard]] bool runFilesGone() const { return entryCount(staging) == 0 && entryCount(requests->folder()) == 0; }

    // Declared first, so the locale is in force before the other members are built and outlasts
    // them. The test packages carry English texts only.
    ScopedLocale locale{"en_US.UTF-8"};
    // The paths below and requests are initialised from root in declaration order, so it has to
    // stay above them.
    const fs::path root = fs::temp_directory_path() / ("ruvo-modal-provider-" + std::to_string(::getpid()));
    const fs::path storage = root / "storage";
    const fs::path package = storage / "promo";
    const fs::path staging = storage / ".staging";
    std::shared_ptr<ScriptedRequestService> requests = std::make_shared<ScriptedRequestService>(root / "downloads");
    std::shared_ptr<ScriptedUnarchiver> unarchiver = std::make_shared<ScriptedUnarchiver>();
    std::shared_ptr<Platform::FileKeeper::LinuxFileKeeperService> files =
        std::make_shared<Platform::FileKeeper::LinuxFileKeeperService>();
    std::shared_ptr<RecordingLogKit> log = std::make_shared<RecordingLogKit>();
    std::vector<std::shared_ptr<Gate>> gates;
    std::vector<ModalPayload> published;
    std::shared_ptr<NotificationModalProvider> provider;
    std::weak_ptr<NotificationModalProvider> watched;
    // Declared last and so destroyed first, before published, which the sink writes to through
    // this.
    Platform::Publishers::AnyCancellable subscription;
};

// Two channels are compared: status() is loading straight after make() while subscribers have only
// heard idle. A handler set during loading waits for the settled status; one set afterwards is
// called immediately.
TEST_F(NotificationModalProviderTests, AVerifyingCachedFolderIsReadyWithoutDownloadAndHandlersHearOnlySettledStatus) {
    writePackage(package, "Cached");
    make();
    EXPECT_EQ(provider->status(), NotificationModalStatus::loading());
    ASSERT_EQ(statuses(), std::vector{NotificationModalStatus::idle()}); // loading is never published

    std::vector<NotificationModalStatus> early;
    provider->setOnStatusChange([&](const NotificationModalStatus& status) { early.push_back(status); });
    EXPECT_TRUE(early.empty()); // not called while loading

    ASSERT_TRUE(drive([&] { return publishedReady(); }));
    EXPECT_EQ(publishedTitle(), "Cached");
    EXPECT_EQ(published.size(), 2U);
    ASSERT_EQ(early.size(), 1U);
    EXPECT_EQ(early[0], published.back().status);
    EXPECT_EQ(requests->calls(), 0);
    EXPECT_FALSE(fs::exists(staging));

    std::vector<NotificationModalStatus> late;
    provider->setOnStatusChange([&](const NotificationModalStatus& status) { late.push_back(status); });
    ASSERT_EQ(late.size(), 1U); // called at once with ready
    EXPECT_EQ(late[0], provider->status());

    // An intact folder needs no reload, by call or through the published closure.
    provider->reloadIfNeeded();
    published.back().reloadIfNeeded();
    // The published closure posts to the main loop, so any effect appears only after this; without
    // it the checks below would pass too early.
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(requests->calls(), 0);
    EXPECT_EQ(late.size(), 1U);
}

TEST_F(NotificationModalProviderTests, IgnoringCachedContentDownloadsAndReplacesAValidFolder) {
    writePackage(package, "Cached");
    make(true);
    ASSERT_TRUE(drive([&] { return publishedReady() && runFilesGone(); }));
    EXPECT_EQ(publishedTitle(), "Fresh");
    EXPECT_EQ(requests->calls(), 1);
    EXPECT_EQ(requests->lastURL(), "https://cdn.example.com/promo.zip");
    std::ifstream info(package / "info.json");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(info), {}).find("Fresh"), std::string::npos);
    EXPECT_TRUE(fs::exists(staging)); // the staging root stays, empty
    EXPECT_TRUE(log->lines().empty());
}

TEST_F(NotificationModalProviderTests, AFailedRunLogsAppliesFailedKeepsTheBrokenFolderAndRemovesItsFiles) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
        const char* logged; // after "Notification modal pipeline failed for 'promo': "
        bool pastDownload;
    };
    const std::vector<Row> rows{
        {"download fails",
         [this] {
             requests->enqueue({std::make_exception_ptr(
                                    Platform::HTTP::URLError(Platform::HTTP::URLError::Code::cannotConnectToHost)),
                                nullptr});
         },
         "", false},
        {"unpack fails", [this] { unarchiver->mode = ScriptedUnarchiver::Mode::fail; }, "unarchive failed: not a zip",
         true},
        {"unpack finishes without a folder", [this] { unarchiver->mode = ScriptedUnarchiver::Mode::finishEmpty; },
         "unarchive failed: the unpacker finished without a folder", true},
        {"unpacked folder does not verify", [this] { unarchiver->validPackage = false; }, "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Resets the disk for the row; finish() at the end of the previous row ensures that no run
        // is still writing there.
        SetUp();
        published.clear();
        unarchiver = std::make_shared<ScriptedUnarchiver>();
        // The cached package has no icon, so it fails verification and forces a run. After that
        // run fails, info.json must still be there and icon.png still absent, which shows the old
        // folder was neither replaced nor deleted.
        writePackage(package, "Broken", false);
        row.arrange();
        make();
        std::vector<NotificationModalStatus> heard;
        provider->setOnStatusChange([&](const NotificationModalStatus& status) { heard.push_back(status); });
        ASSERT_TRUE(drive([&] { return publishedFailed(); }));
        finish();
        EXPECT_EQ(statuses(), (std::vector{NotificationModalStatus::idle(), NotificationModalStatus::failed()}));
        EXPECT_EQ(heard, std::vector{NotificationModalStatus::failed()});
        EXPECT_TRUE(fs::exists(package / "info.json"));
        EXPECT_FALSE(fs::exists(package / "icon.png"));
        EXPECT_EQ(fs::exists(staging), row.pastDownload);
        EXPECT_TRUE(runFilesGone());

        const auto lines = log->lines();
        ASSERT_EQ(lines.size(), 1U);
        const std::string prefix = "Notification modal pipeline failed for 'promo': ";
        EXPECT_EQ(lines[0].message.rfind(prefix, 0), 0U) << lines[0].message;
        EXPECT_NE(lines[0].message.find(row.logged), std::string::npos) << lines[0].message;
        EXPECT_GT(lines[0].message.size(), prefix.size());
        EXPECT_EQ(lines[0].level, LogLevel::error);
        EXPECT_EQ(lines[0].category, "NotificationCenter");
        EXPECT_EQ(lines[0].context, 0);
        EXPECT_TRUE(lines[0].asynchronous);
        EXPECT_EQ(lines[0].file, "Notifications/NotificationModalProvider");
        log = std::make_shared<RecordingLogKit>();
    }
}

TEST_F(NotificationModalProviderTests, ACancelledDownloadEndsSilently) {
    requests->enqueue(
        {std::make_exception_ptr(Platform::HTTP::URLError(Platform::HTTP::URLError::Code::cancelled)), nullptr});
    make();
    ASSERT_TRUE(drive([&] { return requests->calls() == 1; }));
    finish();
    EXPECT_EQ(statuses(), std::vector{NotificationModalStatus::idle()});
    EXPECT_TRUE(log->lines().empty());
}

TEST_F(NotificationModalProviderTests, ReloadDoesNothingWhileLoadingOrFailed) {
    const auto gate = gatedDownload(std::make_exception_ptr(std::runtime_error("offline")));
    make();
    std::vector<NotificationModalStatus> heard;
    provider->setOnStatusChange([&](const NotificationModalStatus& status) { heard.push_back(status); });
    // The gate holds the run in its download, so the reload on the next line is certain to meet
    // the loading state.
    ASSERT_TRUE(drive([&] { return requests->calls() == 1; }));
    provider->reloadIfNeeded(); // loading
    gate->open();
    ASSERT_TRUE(drive([&] { return publishedFailed(); }));
    provider->reloadIfNeeded(); // failed
    published.back().reloadIfNeeded();
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(requests->calls(), 1);
    EXPECT_EQ(heard, std::vector{NotificationModalStatus::failed()});
}

TEST_F(NotificationModalProviderTests, ADamagedReadyFolderReportsLoadingToTheHandlerOnlyAndRunsAgain) {
    writePackage(package, "Cached");
    make();
    ASSERT_TRUE(drive([&] { return publishedReady(); }));
    std::vector<NotificationModalStatus> heard;
    provider->setOnStatusChange([&](const NotificationModalStatus& status) { heard.push_back(status); });
    fs::remove(package / "icon.png");
    // Queued before the reload, so the new run stops in its download and the loading state can be
    // observed.
    const auto gate = gatedDownload();

    published.back().reloadIfNeeded(); // the published closure hops to the main thread
    ASSERT_TRUE(drive([&] { return provider->status() == NotificationModalStatus::loading(); }));
    ASSERT_EQ(heard.size(), 2U);
    EXPECT_EQ(heard[1], NotificationModalStatus::loading());
    EXPECT_EQ(published.size(), 2U); // nothing sent for loading
    EXPECT_EQ(publishedTitle(), "Cached");

    gate->open();
    ASSERT_TRUE(drive([&] { return publishedTitle() == "Fresh" && runFilesGone(); }));
    EXPECT_EQ(heard.back(), provider->status());
    // Idle, Cached and Fresh make three; the loading in between reached the handler only.
    EXPECT_EQ(published.size(), 3U);

    // A second reload runs in a folder of its own, named after the id and the run's generation.
    fs::remove(package / "icon.png");
    unarchiver->title = "Again";
    provider->reloadIfNeeded();
    ASSERT_TRUE(drive([&] { return publishedTitle() == "Again" && runFilesGone(); }));
    const auto destinations = unarchiver->destinations();
    ASSERT_EQ(destinations.size(), 2U);
    EXPECT_NE(destinations[0], destinations[1]);
    // Matches the id followed by an uppercase UUID: groups of 8, 4, 4, 4 and 12 hex digits joined
    // by hyphens.
    const std::regex runFolder("promo-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    for (const auto& destination : destinations) {
        EXPECT_EQ(destination.parent_path().filename(), ".staging");
        EXPECT_TRUE(std::regex_match(destination.filename().string(), runFolder)) << destination;
    }
}

TEST_F(NotificationModalProviderTests, ADiscardedProviderStopsAtItsNextCheckpointAndPublishesNothingMore) {
    // In the first case discard() comes ahead of any run loop turn, so no download is made; in the
    // other two the run is first held at a known step.
    enum class When { beforeTheRunStarts, duringTheDownload, duringTheUnpack };
    for (const When when : {When::beforeTheRunStarts, When::duringTheDownload, When::duringTheUnpack}) {
        SCOPED_TRACE(static_cast<int>(when));
        SetUp();
        published.clear();
        unarchiver = std::make_shared<ScriptedUnarchiver>();
        std::shared_ptr<Gate> gate;
        if (when == When::duringTheDownload) {
            gate = gatedDownload();
        }
        if (when == When::duringTheUnpack) {
            unarchiver->mode = ScriptedUnarchiver::Mode::wait;
        }
        make();
        if (when == When::duringTheDownload) {
            ASSERT_TRUE(drive([&] { return requests->calls() == 1; }));
        }
        if (when == When::duringTheUnpack) {
            ASSERT_TRUE(drive([&] { return unarchiver->isWaiting(); }));
        }
        provider->discard();
        if (gate) {
            // Opened only after discard(), so the download completes for a provider that is
            // already discarded, and its file must still be cleaned up.
            gate->open();
        }
        if (when == When::duringTheUnpack) {
            EXPECT_TRUE(drive([&] { return unarchiver->wasCancelled(); }));
        }
        finish();
        EXPECT_EQ(statuses(), std::vector{NotificationModalStatus::idle()});
        EXPECT_EQ(requests->calls(), when == When::beforeTheRunStarts ? 0 : 1);
        EXPECT_TRUE(runFilesGone());
        EXPECT_FALSE(fs::exists(package));
        EXPECT_TRUE(log->lines().empty());
        // Brings the call count back to 0 for the next pass; the old service belongs to a run that
        // has ended.
        requests = std::make_shared<ScriptedRequestService>(root / "downloads");
    }
}

TEST_F(NotificationModalProviderTests, ADiscardedProviderWhoseFolderBrokeStaysLoading) {
    writePackage(package, "Cached");
    make();
    ASSERT_TRUE(drive([&] { return publishedReady(); }));
    std::vector<NotificationModalStatus> heard;
    provider->setOnStatusChange([&](const NotificationModalStatus& status) { heard.push_back(status); });
    // After discard() the reload still notices the missing icon and reports loading, but no run
    // follows: no download is made and nothing is published beyond idle and ready.
    provider->discard();
    fs::remove(package / "icon.png");
    provider->reloadIfNeeded();
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(provider->status(), NotificationModalStatus::loading());
    EXPECT_EQ(heard.back(), NotificationModalStatus::loading());
    EXPECT_EQ(requests->calls(), 0);
    EXPECT_EQ(published.size(), 2U);
}

TEST_F(NotificationModalProviderTests, ThePublishedReloadDoesNothingOnceTheProviderIsGone) {
    writePackage(package, "Cached");
    make();
    ASSERT_TRUE(drive([&] { return publishedReady(); }));
    // The copied payload outlives the provider. Its closure must not own the provider, or finish()
    // would never see the weak pointer expire.
    const ModalPayload payload = published.back();
    subscription.cancel();
    finish();
    fs::remove(package / "icon.png");
    payload.reloadIfNeeded();
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(requests->calls(), 0);
}

TEST_F(NotificationModalProviderTests, DiscardingFromAnotherThreadWhileRunsPassTheirCheckpointsIsSafe) {
    // Twenty rounds let the discard land at varying points of the run. Passing true makes a round
    // start a run even if an earlier one installed a package.
    for (int round = 0; round < 20; ++round) {
        make(true);
        // The thread holds its own shared pointer, so the provider cannot be destroyed during
        // discard(); finish() therefore waits for this copy as well.
        std::thread discarder([target = provider] { target->discard(); });
        finish();
        discarder.join();
        // Nothing is asserted about the final status, as the run may either finish or stop; its
        // files have to be gone in both cases.
        EXPECT_TRUE(drive([&] { return runFilesGone(); }));
    }
}

// End to end: a zip served over loopback, the real request service and the real unarchiver.
void writeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& files) {
    // libarchive needs this order: format, open, then a header followed by its data per entry,
    // then close and free. The function returns void because the ASSERT macros return from it.
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK);
    for (const auto& [name, data] : files) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
        ASSERT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << archive_error_string(writer);
        ASSERT_EQ(archive_write_data(writer, data.data(), data.size()), static_cast<la_ssize_t>(data.size()));
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory; the file is not a complete zip before that.
    ASSERT_EQ(archive_write_close(writer), ARCHIVE_OK);
    archive_write_free(writer);
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(NotificationModalProviderTests, ALoopbackPackageEndsReadyAndAnEscapingEntryEndsFailedWithinStaging) {
    const std::vector<std::pair<std::string, std::string>> package{
        {"info.json", infoJSON("Served")}, {"content/en.html", "<p>Served</p>"}, {"icon.png", "png"}};
    auto hostile = package;
    // Unpacked in a run folder below .staging, ../x would land in .staging itself, and taken
    // relative to .staging it would land in storage; both spots are checked at the end.
    hostile.emplace_back("../x", "escaped");
    writeZip(root / "good.zip", package);
    writeZip(root / "hostile.zip", hostile);
    const std::string good = contents(root / "good.zip");
    const std::string bad = contents(root / "hostile.zip");

    Platform::HTTP::Testing::LoopbackServer loopback;
    // The handlers capture good and bad by reference. Both are declared before the server, so they
    // are destroyed after it.
    loopback.server().Get("/good.zip", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(good, "application/zip");
    });
    loopback.server().Get("/hostile.zip", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(bad, "application/zip");
    });
    loopback.start();
    const fs::path downloads = root / "http-downloads";
    auto net = std::make_shared<Platform::NetLink::URLSessionNetLinkService>(
        Platform::HTTP::URLSessionConfiguration(), Platform::NetLink::URLSessionNetLinkService::defaultValidator,
        downloads);
    auto unpacker = std::make_shared<Platform::Archive::UnarchiverImplementation>();

    // The name serves as URL path, provider id and package folder name, so good ends up in
    // storage/good.
    for (const std::string name : {"good", "hostile"}) {
        SCOPED_TRACE(name);
        published.clear();
        // make() is bypassed because it fixes the URL and id; watched and subscription are
        // therefore set by hand so that finish() and the status helpers keep working.
        provider = NotificationModalProvider::make(*URL::parse(loopback.url("/" + name + ".zip")), name, false, net,
                                                   unpacker, files, storageURL(), log);
        watched = provider;
        subscription = provider->modalStatusPublisher().sink(
            [this](const ModalPayload& payload) { published.push_back(payload); });
        ASSERT_TRUE(drive([&] { return publishedReady() || publishedFailed(); }));
        EXPECT_EQ(publishedReady(), name == "good");
        finish();
        EXPECT_EQ(entryCount(staging), 0U);
        EXPECT_EQ(entryCount(downloads), 0U);
    }
    EXPECT_EQ(contents(storage / "good" / "content" / "en.html"), "<p>Served</p>");
    EXPECT_FALSE(fs::exists(storage / "hostile"));
    EXPECT_FALSE(fs::exists(storage / "x"));
    EXPECT_FALSE(fs::exists(staging / "x"));
    ASSERT_EQ(log->lines().size(), 1U);
    EXPECT_NE(log->lines()[0].message.find("'hostile'"), std::string::npos);
}

} // namespace
} // namespace NoticeBoardUI
