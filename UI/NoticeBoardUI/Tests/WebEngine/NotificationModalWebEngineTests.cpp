#include <NoticeBoardUI/Common/Sources/ModalPresentation/NotificationModalViewModel.hpp>
#include <NoticeBoardUI/Common/Sources/ModalPresentation/Widgets/NotificationModalViewController.hpp>
#include <NoticeBoardUI/Common/Sources/ModalPresentation/Widgets/NotificationsModalPresenter.hpp>

#include <NoticeBoardUI/Testing/RecordingNotificationsAnalyticsTracker.hpp>

#include <Platform/HTMLSurface/Tests/WebEngine/WebEngineTestSupport.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>
#include <httplib.h>

#include <QTest>

#include <QWebEngineView>
#include <QWidget>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace NoticeBoardUI;
using Platform::Foundation::JSONValue;
using Platform::Foundation::URL;
using Platform::HTMLSurface::Testing::waitUntil;
using Tracker = NoticeBoardUI::Testing::RecordingNotificationsAnalyticsTracker;

class RecordingOpener final : public NotificationLinkOpenerType {
public:
    mutable std::vector<std::string> opened;
    [[nodiscard]] bool canOpen(const URL&) const override { return true; }
    bool open(const URL& url) const override {
        opened.push_back(url.absoluteString());
        return true;
    }
};

/// A package folder of its own with the given page.
struct PackageFolder {
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("modal-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::path folder = root / "package";

    explicit PackageFolder(const std::string& page) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "index.html") << page;
        std::ofstream(root / "outside.txt") << "outside";
        std::ofstream(folder / "inside.txt") << "inside";
    }
    ~PackageFolder() { std::filesystem::remove_all(root); }
    static int& counter() {
        static int value = 0;
        return value;
    }
};

/// A modal controller shown in a 1000 × 800 window, on a scheduler the test moves.
struct ModalFixture {
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    QWidget window;
    std::shared_ptr<NotificationModalViewModel> viewModel;
    std::unique_ptr<NotificationModalViewController> controller;

    explicit ModalFixture(const NotificationModalContentType& type) {
        const NotificationModalContent content{"Tour",
                                               std::nullopt,
                                               std::nullopt,
                                               type,
                                               URL::fileURL("/store/icon.png", false),
                                               Platform::ModalVideo::ModalVideoFormat::none()};
        viewModel = std::make_shared<NotificationModalViewModel>(content, "n1", NotificationsAnalyticsModalTrigger::cta,
                                                                 tracker, NotificationModalEvents{}, opener, false);
        controller = std::make_unique<NotificationModalViewController>(viewModel, scheduler);
        window.resize(1000, 800);
        controller->view().setParent(&window);
        window.show();
    }
    ~ModalFixture() {
        // The view goes with the controller's surface, before the window.
        controller.reset();
    }

    [[nodiscard]] bool wait(const std::function<bool()>& condition) {
        return waitUntil([&] {
            scheduler->advance();
            return condition();
        });
    }
    [[nodiscard]] std::optional<JSONValue> evaluate(const std::string& script) {
        std::optional<JSONValue> value;
        bool done = false;
        controller->contentWebView().evaluate(script, [&](const auto& result) {
            if (result) {
                value = *result;
            }
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return value;
    }
    [[nodiscard]] bool shownReported() const {
        return std::ranges::any_of(
            tracker->calls, [](const auto& call) { return call.operation == Tracker::Operation::trackShowModal; });
    }
};

NotificationModalContentType localPackage(const PackageFolder& package) {
    return NotificationModalContentType::local(URL::fileURL(package.folder / "index.html", false), {600, 900});
}

TEST(NotificationModalWebEngine, ALocalPackageShrinksToItsMeasuredHeightAndCountsAsShown) {
    PackageFolder package(
        R"(<!DOCTYPE html><html><body style="margin:0"><div style="height:240px">Tour</div></body></html>)");
    ModalFixture fixture(localPackage(package));
    EXPECT_EQ(fixture.controller->view().size(), QSize(600, 752));
    ASSERT_TRUE(fixture.wait([&] { return fixture.controller->driver().measuredContentHeight().has_value(); }));
    EXPECT_EQ(*fixture.controller->driver().measuredContentHeight(), 240);
    ASSERT_TRUE(fixture.wait([&] { return fixture.controller->view().height() == 240; }));
    EXPECT_EQ(fixture.controller->view().width(), 600);
    EXPECT_TRUE(fixture.shownReported());
    EXPECT_EQ(fixture.controller->contentWebView().widget().objectName(), "NotificationCenter.modalWebView");
}

TEST(NotificationModalWebEngine, APagesVideoMessageReachesTheViewModel) {
    PackageFolder package(R"(<!DOCTYPE html><html><body><script>
        window.addEventListener('load', function() {
            window.ruvoMessageHandlers.modalVideo.postMessage({event: 'play'});
        });
    </script></body></html>)");
    ModalFixture fixture(localPackage(package));
    ASSERT_TRUE(fixture.wait([&] {
        return std::ranges::any_of(fixture.tracker->calls, [](const auto& call) {
            return call.operation == Tracker::Operation::trackClickVideo && call.action == "play";
        });
    }));
}

TEST(NotificationModalWebEngine, ALinkInALocalPackageIsCancelledAndHandedToTheViewModel) {
    PackageFolder package(
        R"(<html><body style="margin:0"><a href="https://example.com/offer" style="display:block;height:300px">Offer</a></body></html>)");
    ModalFixture fixture(localPackage(package));
    ASSERT_TRUE(fixture.wait([&] { return fixture.shownReported(); }));
    auto& view = fixture.controller->contentWebView().widget();
    ASSERT_TRUE(waitUntil([&] { return view.focusProxy() != nullptr; }));
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(fixture.wait([&] { return !fixture.opener->opened.empty(); }));
    EXPECT_EQ(fixture.opener->opened, std::vector<std::string>{"https://example.com/offer"});
    const auto address = fixture.evaluate("location.protocol");
    ASSERT_TRUE(address && address->stringValue());
    EXPECT_EQ(*address->stringValue(), "file:");
}

TEST(NotificationModalWebEngine, ALocalPackageReadsOnlyInsideItsFolder) {
    PackageFolder package(R"(<html><body><script>
        function probe(name, done) {
            var request = new XMLHttpRequest();
            request.onload = function() { done(request.responseText); };
            request.onerror = function() { done('blocked'); };
            request.open('GET', name);
            request.send();
        }
        probe('inside.txt', function(inside) {
            probe('../outside.txt', function(outside) { document.title = inside + ' ' + outside; });
        });
    </script></body></html>)");
    ModalFixture fixture(localPackage(package));
    ASSERT_TRUE(fixture.wait([&] {
        const auto title = fixture.evaluate("document.title");
        return title && title->stringValue() && !title->stringValue()->empty();
    }));
    const auto title = fixture.evaluate("document.title");
    EXPECT_EQ(*title->stringValue(), "inside blocked");
}

TEST(NotificationModalWebEngine, ARemotePageTakesFourEightyByThreeSixtyAndItsLinksLeaveTheModal) {
    httplib::Server server;
    server.Get("/tour", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(
            R"(<html><body style="margin:0"><a href="/buy" style="display:block;height:300px">Buy</a></body></html>)",
            "text/html");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    const auto page = *URL::parse("http://127.0.0.1:" + std::to_string(port) + "/tour");
    {
        ModalFixture fixture(NotificationModalContentType::remote(page));
        ASSERT_TRUE(fixture.wait([&] { return fixture.shownReported(); }));
        EXPECT_EQ(fixture.controller->view().size(), QSize(480, 360));
        EXPECT_FALSE(fixture.controller->driver().measuredContentHeight().has_value());
        auto& view = fixture.controller->contentWebView().widget();
        ASSERT_TRUE(waitUntil([&] { return view.focusProxy() != nullptr; }));
        QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
        ASSERT_TRUE(fixture.wait([&] { return !fixture.opener->opened.empty(); }));
        EXPECT_EQ(fixture.opener->opened,
                  std::vector<std::string>{"http://127.0.0.1:" + std::to_string(port) + "/buy"});
    }
    server.stop();
    serving.join();
}

TEST(NotificationModalWebEngine, AFailedLoadIsNeverReportedAsShown) {
    // A loopback port bound and closed again: connections are refused.
    int port = 0;
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
        ::close(fd);
    }
    ModalFixture fixture(
        NotificationModalContentType::remote(*URL::parse("http://127.0.0.1:" + std::to_string(port) + "/")));
    ASSERT_TRUE(fixture.wait([&] { return fixture.controller->driver().shownRule().didFailToLoadContent(); }));
    fixture.scheduler->advance(Platform::Concurrency::Duration::seconds(std::int64_t{5}));
    EXPECT_FALSE(fixture.shownReported());
}

TEST(NotificationModalWebEngine, AControllerDroppedWhileItsTakenViewStaysLeavesTheViewInert) {
    PackageFolder package(R"(<html><body><p>tour</p></body></html>)");
    ModalFixture fixture(localPackage(package));
    ASSERT_TRUE(fixture.wait([&] { return fixture.shownReported(); }));
    // As a modal's cover does: the view is the window's now.
    auto view = fixture.controller->takeView();
    fixture.controller.reset();

    view->hide();
    view->show();
    fixture.window.resize(900, 700);
    EXPECT_TRUE(view->isVisible());
}

/// The host's window presenter and the centre's modal presenter over it, as the program puts them together; links
/// need the modal closed when `requiresClosed` says so.
struct PresentedModals {
    QWidget window;
    std::shared_ptr<Platform::ViewKit::ModalPresenter> host;
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    bool requiresClosed = true;
    std::unique_ptr<NotificationsModalPresenter> presenter;

    PresentedModals() {
        window.resize(1000, 800);
        window.show();
        host = std::make_shared<Platform::ViewKit::ModalPresenter>(window);
        presenter = std::make_unique<NotificationsModalPresenter>(
            [this] { return host; }, [this] { return tracker; }, opener,
            PresentationBehavior{[this](const URL&) { return requiresClosed; }}, [] { return false; }, nullptr);
    }
    ~PresentedModals() {
        presenter.reset();
        host.reset();
    }
    PresentedModals(const PresentedModals&) = delete;
    PresentedModals& operator=(const PresentedModals&) = delete;

    /// Shows `package` and waits until it counts as shown; the controller, held weakly.
    std::weak_ptr<NotificationModalControllerType> show(const PackageFolder& package) {
        const auto before = shownReports();
        presenter->present({"Tour", std::nullopt, std::nullopt, localPackage(package),
                            URL::fileURL("/store/icon.png", false), Platform::ModalVideo::ModalVideoFormat::none()},
                           "n1");
        EXPECT_TRUE(waitUntil([&] { return shownReports() > before; })) << "the modal never counted as shown";
        return presenter->presentation().presentedController();
    }
    [[nodiscard]] NotificationModalViewController& shown() const {
        return dynamic_cast<NotificationModalViewController&>(*host->presented());
    }
    [[nodiscard]] std::size_t shownReports() const {
        return static_cast<std::size_t>(std::ranges::count_if(
            tracker->calls, [](const auto& call) { return call.operation == Tracker::Operation::trackShowModal; }));
    }
};

constexpr const char* linkPage =
    R"(<html><body style="margin:0"><a id=link href="https://example.com/offer" style="display:block;height:300px">Offer</a></body></html>)";

TEST(NotificationModalWebEngine, ALoadedModalClosedThroughTheWindowPresenterGoesAndTheNextOneShows) {
    PackageFolder first(linkPage);
    PackageFolder second(R"(<html><body><p>second</p></body></html>)");
    PresentedModals modals;
    const auto controller = modals.show(first);
    ASSERT_FALSE(controller.expired());

    modals.host->dismiss(modals.shown());
    EXPECT_EQ(modals.host->presented(), nullptr);
    // The close reads the page's video state first; then the controller, its surface and its page go.
    ASSERT_TRUE(waitUntil([&] { return controller.expired(); }));

    const auto next = modals.show(second);
    EXPECT_EQ(modals.shownReports(), 2U);
    modals.host->dismiss(modals.shown());
    EXPECT_TRUE(waitUntil([&] { return next.expired(); }));
}

TEST(NotificationModalWebEngine, ALinkThatNeedsTheModalClosedOpensOnceAfterItWent) {
    const struct Case {
        const char* name;
        std::function<void(NotificationModalViewController&)> follow;
    } cases[] = {
        {"a click",
         [](NotificationModalViewController& controller) {
             auto& view = controller.contentWebView().widget();
             ASSERT_TRUE(waitUntil([&] { return view.focusProxy() != nullptr; }));
             QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
         }},
        {"a script navigation",
         [](NotificationModalViewController& controller) {
             controller.contentWebView().evaluate("location.href = document.getElementById('link').href", nullptr);
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        PackageFolder package(linkPage);
        PresentedModals modals;
        const auto controller = modals.show(package);
        row.follow(modals.shown());
        ASSERT_TRUE(waitUntil([&] { return !modals.opener->opened.empty(); }));

        EXPECT_EQ(modals.host->presented(), nullptr);
        EXPECT_TRUE(waitUntil([&] { return controller.expired(); }));
        EXPECT_EQ(modals.opener->opened, std::vector<std::string>{"https://example.com/offer"});
        // Closed to open a link: no close is reported.
        EXPECT_FALSE(std::ranges::any_of(modals.tracker->calls, [](const auto& call) {
            return call.operation == Tracker::Operation::trackClickClose;
        }));
    }
}

} // namespace
