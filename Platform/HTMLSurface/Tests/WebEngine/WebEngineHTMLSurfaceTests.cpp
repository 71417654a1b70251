#include "WebEngineTestSupport.hpp"

#include <Platform/HTMLSurface/Widgets/WebEngineHTMLSurface.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Platform::HTMLSurface;
using Platform::Foundation::JSONValue;
using Testing::waitUntil;

/// A shown surface with scripts off, counting its finished loads and recording what its decider was asked.
struct SurfaceFixture {
    explicit SurfaceFixture(SurfaceSettings settings = {}) : surface(settings) {
        surface.onLoadFinished = [this] { ++loads; };
        surface.setNavigationDecider([this](const NavigationAction& action) {
            actions.push_back(action);
            return decision;
        });
        surface.widget().resize(480, 320);
        surface.widget().show();
    }

    void load(const std::string& html) {
        const int before = loads;
        surface.loadHTML(html);
        ASSERT_TRUE(waitUntil([&] { return loads > before; })) << "the document never finished loading";
    }

    JSONValue evaluate(const std::string& source) {
        std::optional<std::expected<JSONValue, EvaluationError>> result;
        surface.evaluate(source, [&](auto value) { result = std::move(value); });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        if (!result || !*result) {
            ADD_FAILURE() << "no value from " << source;
            return nullptr;
        }
        return **result;
    }

    WebEngineHTMLSurface surface;
    int loads = 0;
    std::vector<NavigationAction> actions;
    NavigationDecision decision = NavigationDecision::allow;
};

TEST(WebEngineHTMLSurface, PageScriptsStayOffWhileOurOwnScriptsRun) {
    SurfaceFixture fixture;
    fixture.surface.addUserScript("document.documentElement.setAttribute('data-ours', 'ran');", true, true);
    fixture.load("<!doctype html><html><body><p>original</p>"
                 "<script>document.body.innerHTML = '<p>rewritten</p>';</script></body></html>");

    EXPECT_EQ(fixture.evaluate("document.body.innerText.trim()"), JSONValue("original"));
    EXPECT_EQ(fixture.evaluate("document.documentElement.getAttribute('data-ours')"), JSONValue("ran"));
    EXPECT_EQ(fixture.evaluate("1 + 1"), JSONValue(2.0));
    ASSERT_FALSE(fixture.actions.empty());
    EXPECT_EQ(fixture.actions.front(),
              (NavigationAction{NavigationAction::Type::other, Platform::Foundation::URL::parse("about:blank"), true}));
}

TEST(WebEngineHTMLSurface, NoRemoteLoadLeavesThePageEvenWhenTheDeciderAllowsIt) {
    httplib::Server server;
    std::atomic<int> requests = 0;
    server.set_pre_routing_handler([&](const httplib::Request& request, httplib::Response& response) {
        if (request.path != "/probe") {
            ++requests;
        }
        response.set_content("body { background: red; }", "text/css");
        return httplib::Server::HandlerResponse::Handled;
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    // The server answers: what keeps the page from it is the surface, not a closed port.
    httplib::Client probe("127.0.0.1", port);
    ASSERT_TRUE(probe.Get("/probe"));

    SurfaceFixture fixture; // allows every navigation: only the network policy stands in the way
    const auto base = "http://127.0.0.1:" + std::to_string(port);
    fixture.load("<!doctype html><html><head><link rel=stylesheet href='" + base +
                 "/style.css'></head><body><img id=remote src='" + base + "/pixel.png'><iframe src='" + base +
                 "/frame.html'></iframe><img id=inline src='data:image/gif;base64,"
                 "R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7'></body></html>");

    EXPECT_EQ(fixture.evaluate("document.getElementById('remote').naturalWidth"), JSONValue(0.0));
    EXPECT_EQ(fixture.evaluate("document.getElementById('inline').naturalWidth"), JSONValue(1.0));
    server.stop();
    serving.join();
    EXPECT_EQ(requests.load(), 0);
}

TEST(WebEngineHTMLSurface, LoadsADocumentLargerThanADataAddressHolds) {
    SurfaceFixture fixture;
    const std::string paragraph = "<p>" + std::string(1000, 'x') + "</p>\n";
    std::string html = "<!doctype html><html><body>";
    while (html.size() < 3 * 1024 * 1024) {
        html += paragraph;
    }
    html += "<p id=last>end</p></body></html>";
    fixture.load(html);

    EXPECT_EQ(fixture.evaluate("document.getElementById('last').textContent"), JSONValue("end"));
}

TEST(WebEngineHTMLSurface, ACancelledNavigationKeepsTheDocument) {
    SurfaceFixture fixture;
    fixture.load("<!doctype html><html><body><p>first</p></body></html>");
    fixture.decision = NavigationDecision::cancel;
    fixture.surface.loadHTML("<!doctype html><html><body><p>second</p></body></html>");
    ASSERT_TRUE(waitUntil([&] { return fixture.actions.size() == 2; }));

    EXPECT_EQ(fixture.evaluate("document.body.innerText.trim()"), JSONValue("first"));
    EXPECT_EQ(fixture.loads, 1);
}

TEST(WebEngineHTMLSurface, ALinkForANewWindowIsHandedToTheDeciderAndThePageStays) {
    SurfaceFixture fixture;
    fixture.load("<!doctype html><html><body style='margin:0'><a href='https://example.com/offer' target='_blank' "
                 "style='display:block;width:300px;height:150px'>Offer</a><p id=kept>kept</p></body></html>");
    fixture.decision = NavigationDecision::cancel;
    auto& view = fixture.surface.widget();
    ASSERT_TRUE(waitUntil([&] { return view.focusProxy() != nullptr; }));
    const auto before = fixture.actions.size();

    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, QPoint(150, 75));
    ASSERT_TRUE(waitUntil([&] { return fixture.actions.size() > before; }));

    EXPECT_EQ(fixture.actions.back(),
              (NavigationAction{NavigationAction::Type::linkActivated,
                                Platform::Foundation::URL::parse("https://example.com/offer"), true}));
    EXPECT_EQ(fixture.evaluate("document.getElementById('kept').textContent"), JSONValue("kept"));
    EXPECT_EQ(fixture.loads, 1);
}

/// A surface whose view sits in its owner's widget, as a layout puts it, and whose owner may drop it from any of
/// its callbacks.
struct OwnedSurface {
    explicit OwnedSurface(SurfaceSettings settings) : surface(std::make_unique<WebEngineHTMLSurface>(settings)) {
        owner.resize(480, 320);
        auto* layout = new QVBoxLayout(&owner);
        layout->setContentsMargins(0, 0, 0, 0);
        view = &surface->widget();
        layout->addWidget(view);
        owner.show();
    }

    /// What a host does from inside the callback: drops the surface, and notes that the call came.
    void drop() {
        ++calls;
        surface.reset();
    }

    QWidget owner;
    std::unique_ptr<WebEngineHTMLSurface> surface;
    QPointer<QWidget> view;
    int calls = 0;
};

/// A loopback port whose connections are taken and never answered.
struct SilentServer {
    SilentServer() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(fd, 8), 0);
        EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
};

TEST(WebEngineHTMLSurface, AnOwnerMayDropTheSurfaceFromInsideEveryOneOfItsCallbacks) {
    const std::string link = "<!doctype html><html><body style='margin:0'><a id=link href='https://example.com/x' "
                             "style='display:block;width:300px;height:150px'>x</a></body></html>";
    SurfaceSettings scripts;
    scripts.pageScriptsEnabled = true;
    SurfaceSettings network;
    network.networkPolicy = NetworkPolicy::allowAll;
    const SilentServer silent;
    const struct Case {
        const char* name;
        SurfaceSettings settings;
        /// Installs the callback that drops the surface and starts what calls it.
        std::function<void(OwnedSurface&)> run;
    } cases[] = {
        {"the decider of a clicked link",
         {},
         [&](OwnedSurface& owned) {
             bool loaded = false;
             owned.surface->onLoadFinished = [&] { loaded = true; };
             owned.surface->setNavigationDecider([&owned](const NavigationAction& action) {
                 if (action.type != NavigationAction::Type::linkActivated) {
                     return NavigationDecision::allow;
                 }
                 owned.drop();
                 return NavigationDecision::cancel;
             });
             owned.surface->loadHTML(link);
             ASSERT_TRUE(waitUntil([&] { return loaded; }));
             owned.surface->evaluate("document.getElementById('link').click()", nullptr);
         }},
        {"the decider of a link for a new window",
         {},
         [&](OwnedSurface& owned) {
             bool loaded = false;
             owned.surface->onLoadFinished = [&] { loaded = true; };
             owned.surface->setNavigationDecider([&owned](const NavigationAction& action) {
                 if (action.type != NavigationAction::Type::linkActivated) {
                     return NavigationDecision::allow;
                 }
                 owned.drop();
                 return NavigationDecision::cancel;
             });
             auto html = link;
             html.replace(html.find("id=link"), 7, "target=_blank");
             owned.surface->loadHTML(html);
             ASSERT_TRUE(waitUntil([&] { return loaded && owned.view->focusProxy() != nullptr; }));
             QTest::mouseClick(owned.view->focusProxy(), Qt::LeftButton, {}, QPoint(150, 75));
         }},
        {"a finished load",
         {},
         [&](OwnedSurface& owned) {
             owned.surface->onLoadFinished = [&owned] { owned.drop(); };
             owned.surface->setNavigationDecider([](const auto&) { return NavigationDecision::allow; });
             owned.surface->loadHTML(link);
         }},
        {"a failed load",
         {},
         [&](OwnedSurface& owned) {
             // The network policy blocks the address: the load fails at once, with no server involved.
             owned.surface->onLoadFailed = [&owned](const LoadError&) { owned.drop(); };
             owned.surface->setNavigationDecider([](const auto&) { return NavigationDecision::allow; });
             owned.surface->loadURL(*Platform::Foundation::URL::parse("http://127.0.0.1:9/page"), 60);
         }},
        {"a load that timed out", network,
         [&](OwnedSurface& owned) {
             // A server that takes the connection and never answers: only the time-out ends the load.
             owned.surface->onLoadFailed = [&owned](const LoadError&) { owned.drop(); };
             owned.surface->setNavigationDecider([](const auto&) { return NavigationDecision::allow; });
             owned.surface->loadURL(
                 *Platform::Foundation::URL::parse("http://127.0.0.1:" + std::to_string(silent.port) + "/"), 0.05);
         }},
        {"an evaluation's completion",
         {},
         [&](OwnedSurface& owned) { owned.surface->evaluate("6 * 7", [&owned](const auto&) { owned.drop(); }); }},
        {"a message the page posts", scripts,
         [&](OwnedSurface& owned) {
             owned.surface->addMessageHandler("probe", [&owned](const JSONValue&) { owned.drop(); });
             owned.surface->setNavigationDecider([](const auto&) { return NavigationDecision::allow; });
             owned.surface->loadHTML("<!doctype html><html><body><script>"
                                     "window.ruvoMessageHandlers.probe.postMessage('up');</script></body></html>");
         }},
        {"a wheel event over the page",
         {},
         [&](OwnedSurface& owned) {
             bool loaded = false;
             owned.surface->onLoadFinished = [&] { loaded = true; };
             owned.surface->setWheelHandler([&owned](QWheelEvent&) {
                 owned.drop();
                 return true;
             });
             owned.surface->loadHTML(link);
             ASSERT_TRUE(waitUntil([&] { return loaded && owned.view->focusProxy() != nullptr; }));
             auto* proxy = owned.view->focusProxy();
             QWheelEvent wheel(QPointF(50, 50), proxy->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(proxy, &wheel);
         }},
        {"nothing: the owner closes it while it loads",
         {},
         [&](OwnedSurface& owned) {
             owned.surface->onLoadFinished = [&owned] { ++owned.calls; };
             owned.surface->setNavigationDecider([](const auto&) { return NavigationDecision::allow; });
             owned.surface->loadHTML(link);
             owned.drop();
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        OwnedSurface owned(row.settings);
        row.run(owned);
        ASSERT_TRUE(waitUntil([&] { return owned.surface == nullptr; }));
        // The view leaves the owner's tree at once, and goes on a later turn.
        EXPECT_TRUE(owned.owner.findChildren<QWidget*>().isEmpty());
        EXPECT_TRUE(waitUntil([&] { return owned.view.isNull(); }));
        // Nothing is called once the surface is gone.
        EXPECT_EQ(owned.calls, 1);
    }
}

TEST(WebEngineHTMLSurface, AViewDeletedWithItsParentsTreeMayTakeTheLastOwnerOfItsSurfaceWithIt) {
    // As a modal's cover does: the view goes with the tree it was put in, and the page's pending completion holds
    // the surface's last owner.
    auto parent = std::make_unique<QWidget>();
    auto surface = std::make_shared<WebEngineHTMLSurface>(SurfaceSettings{});
    std::weak_ptr<WebEngineHTMLSurface> watched = surface;
    surface->widget().setParent(parent.get());
    parent->show();
    bool loaded = false;
    surface->onLoadFinished = [&] { loaded = true; };
    surface->setNavigationDecider([](const auto&) { return NavigationDecision::allow; });
    surface->loadHTML("<!doctype html><html><body><p>shown</p></body></html>");
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    surface->evaluate("1", [keep = surface](const auto&) {});
    surface.reset();

    parent.reset();
    EXPECT_TRUE(waitUntil([&] { return watched.expired(); }));
}

} // namespace
