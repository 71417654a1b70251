/*
 * Exercises the mail body view and the mail preview on a real WebEngine page. The fixture puts the
 * view in a scroll area and collects links, heights and successful loads through callbacks. The
 * engine answers asynchronously, so a test starts a load or a click, waits until the expected
 * record appears, and then probes the page with a script. Deleting the view in the middle of this
 * is a tested case, so the fixture tracks the view with a pointer that clears itself. The last
 * test runs the whole preview instead of the fixture.
 */
#include <InboxSweepModule/Common/Sources/Preview/Widgets/MailBodyWebView.hpp>
#include <InboxSweepModule/Common/Sources/Preview/Widgets/MailPreviewView.hpp>

#include <Platform/HTMLSurface/Tests/WebEngine/WebEngineTestSupport.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using InboxSweepModule::MailBodyWebView;
using Platform::Foundation::JSONValue;
using Platform::HTMLSurface::EvaluationError;
using Platform::HTMLSurface::Testing::waitUntil;

/// A mail body view shown inside a scroll area whose page is taller than the area, recording what it hands out.
struct BodyFixture {
    /// Remeasures on the main queue, or on `scheduler` when one is given.
    explicit BodyFixture(std::shared_ptr<Platform::Publishers::TestScheduler> scheduler = nullptr) {
        // The area is 400 high and its page needs at least 300 for the view plus 1500 of spacing,
        // so the vertical bar has room to move in the wheel test.
        scrollArea.resize(600, 400);
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        view = scheduler ? new MailBodyWebView(MailBodyWebView::webEngineSurfaces(), scheduler) : new MailBodyWebView;
        view->setFixedHeight(300);
        layout->addWidget(view);
        layout->addSpacing(1500);
        scrollArea.setWidget(page);
        scrollArea.setWidgetResizable(true);
        // These recorders are only defaults: a test may assign its own callback before it loads,
        // as the closing cases do.
        view->onContentHeightChanged = [this](double height) { heights.push_back(height); };
        view->onExternalLink = [this](const Platform::Foundation::URL& url) { links.push_back(url.absoluteString()); };
        scrollArea.show();
        // A failed load does not count, so load() cannot mistake an error page for the document.
        loadFinishedConnection =
            QObject::connect(webView().page(), &QWebEnginePage::loadFinished, [this](bool ok) { loads += ok ? 1 : 0; });
    }
    // The page is destroyed with the scroll area, which is declared first and so goes after the
    // load counter. Without the disconnect, a late signal could write to a member that is already
    // gone.
    ~BodyFixture() { QObject::disconnect(loadFinishedConnection); }

    // Needs a live view: neither the view nor the child lookup is checked for null.
    [[nodiscard]] QWebEngineView& webView() const { return *view->findChild<QWebEngineView*>(); }

    // An assertion that fails in here leaves only this function, not the calling test. The count
    // is taken before the load starts, so a second load on the same fixture is waited for as well.
    void load(const std::string& html) {
        const int before = loads;
        view->loadHTML(html);
        ASSERT_TRUE(waitUntil([&] { return loads > before; })) << "the document never finished loading";
    }

    /// Evaluated after every measurement asked for so far: evaluations complete in order.
    JSONValue evaluate(const std::string& source) {
        // The outer optional says whether an answer came, the inner expected whether the script
        // succeeded. Without a good answer the caller gets JSON null, which fails its comparison
        // instead of crashing.
        std::optional<std::expected<JSONValue, EvaluationError>> result;
        view->surface().evaluate(source, [&](auto value) { result = std::move(value); });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result && *result ? **result : JSONValue(nullptr);
    }

    /// What a host does from inside one of the view's callbacks: deletes it, noting the reports so far.
    void close() {
        // Counted before the deletion, so a report made during or after it makes reports() differ
        // from this number.
        reportsWhenClosed = links.size() + heights.size();
        delete view.data();
    }
    [[nodiscard]] std::size_t reports() const { return links.size() + heights.size(); }

    QScrollArea scrollArea;
    // Becomes null by itself when the view is deleted, which is how the closing test notices it.
    QPointer<MailBodyWebView> view;
    std::size_t reportsWhenClosed = 0;
    QMetaObject::Connection loadFinishedConnection;
    int loads = 0;
    std::vector<double> heights;
    std::vector<std::string> links;
};

// The link covers 300 by 150 from the top left corner, so a click at (150, 75) hits its middle
// whatever the font.
TEST(MailBodyWebView, AClickedLinkIsHandedOutAndThePageStays) {
    BodyFixture fixture;
    fixture.load("<!doctype html><html><body style='margin:0'><a id=link href='HTTPS://example.com/offer' "
                 "style='position:absolute;left:0;top:0;width:300px;height:150px;display:block'>Offer</a>"
                 "</body></html>");
    // Mouse input has to go to the focus proxy, the inner widget that receives the page's events,
    // and that may not exist yet when the load ends.
    ASSERT_TRUE(waitUntil([&] { return fixture.webView().focusProxy() != nullptr; }));

    QTest::mouseClick(fixture.webView().focusProxy(), Qt::LeftButton, {}, QPoint(150, 75));
    ASSERT_TRUE(waitUntil([&] { return !fixture.links.empty(); }));

    // The engine hands the address over in its canonical form.
    EXPECT_EQ(fixture.links, std::vector<std::string>{"https://example.com/offer"});
    // If the click had navigated, the link element would be gone and a further load might have
    // been counted.
    EXPECT_EQ(fixture.evaluate("document.getElementById('link') !== null"), JSONValue(true));
    EXPECT_EQ(fixture.loads, 1);
}

// A '_blank' target makes the engine ask for a new window instead of navigating the page, a
// different path that has to end in the same callback.
TEST(MailBodyWebView, ALinkForANewWindowIsHandedOutAndThePageStays) {
    BodyFixture fixture;
    fixture.load("<!doctype html><html><body style='margin:0'><a id=link href='https://example.com/offer' "
                 "target='_blank' style='position:absolute;left:0;top:0;width:300px;height:150px;display:block'>"
                 "Offer</a></body></html>");
    ASSERT_TRUE(waitUntil([&] { return fixture.webView().focusProxy() != nullptr; }));

    QTest::mouseClick(fixture.webView().focusProxy(), Qt::LeftButton, {}, QPoint(150, 75));
    ASSERT_TRUE(waitUntil([&] { return !fixture.links.empty(); }));

    EXPECT_EQ(fixture.links, std::vector<std::string>{"https://example.com/offer"});
    EXPECT_EQ(fixture.evaluate("document.getElementById('link') !== null"), JSONValue(true));
    EXPECT_EQ(fixture.loads, 1);
}

// Each case closes the view at another moment: inside the link callback, inside the height
// callback, or right after a load began. The shared loop then checks that the view and its page go
// away without another report. The last part does the same with remeasurements held back by a test
// scheduler.
TEST(MailBodyWebView, ItsHostMayCloseItFromItsOwnCallbacksOrWhileItsWorkIsDue) {
    const std::string link = "<!doctype html><html><body style='margin:0'><a href='https://example.com/offer' "
                             "style='position:absolute;left:0;top:0;width:300px;height:150px;display:block'>"
                             "Offer</a></body></html>";
    const struct Case {
        const char* name;
        std::function<void(BodyFixture&)> run;
    } cases[] = {
        {"its link handed out",
         [&](BodyFixture& fixture) {
             // The link is recorded before close(), so it is among the reports counted there. The
             // callback belongs to the view it deletes, so nothing may use the view after that
             // call.
             fixture.view->onExternalLink = [&](const auto& url) {
                 fixture.links.push_back(url.absoluteString());
                 fixture.close();
             };
             fixture.load(link);
             ASSERT_TRUE(waitUntil([&] { return fixture.webView().focusProxy() != nullptr; }));
             QTest::mouseClick(fixture.webView().focusProxy(), Qt::LeftButton, {}, QPoint(150, 75));
         }},
        {"its content height reported",
         [&](BodyFixture& fixture) {
             fixture.view->onContentHeightChanged = [&](double height) {
                 fixture.heights.push_back(height);
                 fixture.close();
             };
             // load() would wait for a finished signal that may never come once the callback has
             // deleted the view, so the load is started directly.
             fixture.view->loadHTML(link);
         }},
        {"while it loads",
         [&](BodyFixture& fixture) {
             fixture.view->loadHTML(link);
             // No event loop turn lies between the start of the load and the deletion.
             fixture.close();
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        BodyFixture fixture;
        row.run(fixture);
        // Also fails when the case never closed the view, for example because an assertion inside
        // its lambda returned early.
        ASSERT_TRUE(waitUntil([&] { return fixture.view.isNull(); }));
        // Its page goes on a later turn; nothing is reported from it on the way.
        EXPECT_TRUE(waitUntil([&] { return fixture.scrollArea.findChildren<QWebEngineView*>().isEmpty(); }));
        EXPECT_EQ(fixture.reports(), fixture.reportsWhenClosed);
    }

    // Closed with its remeasurements due: they never run.
    const auto scheduler = std::make_shared<Platform::Publishers::TestScheduler>();
    // Time on this scheduler moves only through advance(), so remeasurements stay due while the
    // first height still arrives.
    BodyFixture fixture(scheduler);
    fixture.load(link);
    ASSERT_TRUE(waitUntil([&] { return !fixture.heights.empty(); }));
    fixture.close();
    // Runs what falls due within ten seconds, after the view is gone. A remeasurement that still
    // reported would raise the count of heights above one.
    scheduler->advance(Platform::Concurrency::Duration::seconds(std::int64_t{10}));
    EXPECT_TRUE(waitUntil([&] { return fixture.scrollArea.findChildren<QWebEngineView*>().isEmpty(); }));
    EXPECT_EQ(fixture.heights.size(), 1U);
}

// Base64 turns three bytes into four characters, so the 3 MB picture makes a document of over 4
// MB. That is beyond the 2 MB that QWebEnginePage::setHtml can show.
TEST(MailBodyWebView, AThreeMegabyteDocumentLoadsAndReportsItsHeight) {
    BodyFixture fixture;
    // A mail with an inline image: an SVG padded to 3 MB inside its data: address.
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='900'><!--" +
                            std::string(3 * 1024 * 1024, 'x') + "--><rect width='400' height='900' fill='teal'/></svg>";
    const auto encoded = QByteArray::fromStdString(svg).toBase64().toStdString();
    fixture.load("<!doctype html><html><body style='margin:8px'><p>Before the picture</p><img width=400 height=900 "
                 "src='data:image/svg+xml;base64," +
                 encoded + "'><p>After the picture</p></body></html>");
    ASSERT_TRUE(waitUntil([&] { return !fixture.heights.empty(); }));

    // The picture alone is 900 high. The paragraphs and margins come on top, so the first report
    // must already include all of them.
    EXPECT_GT(fixture.heights.front(), 900.0);
    // Gives false while the picture is still loading and 0 when it is broken, so only a decoded
    // picture yields 400.
    EXPECT_EQ(fixture.evaluate("document.images[0].complete && document.images[0].naturalWidth"), JSONValue(400.0));
}

TEST(MailBodyWebView, APageWithoutBodyReportsNoHeight) {
    BodyFixture fixture;
    fixture.view->surface().addUserScript("document.documentElement.removeChild(document.body);", true, true);
    fixture.load("<!doctype html><html><body><p>gone before it is measured</p></body></html>");

    // Does two jobs: it confirms that the script removed the body, and it completes after the
    // measurements already asked for. An empty list afterwards means that no height was reported,
    // not that one is still on its way.
    EXPECT_EQ(fixture.evaluate("document.body === null"), JSONValue(true));
    EXPECT_TRUE(fixture.heights.empty());
}

TEST(MailBodyWebView, VerticalWheelEventsScrollTheEnclosingScrollArea) {
    BodyFixture fixture;
    fixture.load(MailBodyWebView::htmlDocument(std::string(200, 'w') + "\nshort"));
    ASSERT_TRUE(waitUntil([&] { return fixture.webView().focusProxy() != nullptr; }));
    auto* proxy = fixture.webView().focusProxy();
    auto* bar = fixture.scrollArea.verticalScrollBar();
    // Without a range the bar would stay at 0 in every case and the test could not tell scrolling
    // from standing still.
    ASSERT_GT(bar->maximum(), 0);

    const auto wheel = [&](QPoint angleDelta) {
        const QPointF position(100, 100);
        // The pixel delta is left null, so the angle delta alone decides the direction. sendEvent
        // delivers before it returns, so the results can be read straight away.
        QWheelEvent event(position, proxy->mapToGlobal(position), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(proxy, &event);
    };
    // The area gets the event when the vertical part is at least as large as the horizontal one:
    // 60 against 60 goes to the area, 30 against 120 stays with the page.
    const struct {
        QPoint angleDelta;
        bool scrollsTheArea;
    } cases[] = {
        {{0, -120}, true},
        {{-60, -60}, true},
        {{0, 0}, true}, // no delta counts as vertical: the area takes it, and does not move
        {{-120, -30}, false},
    };
    for (const auto& row : cases) {
        // Every case starts at the top, so any value above 0 comes from its own event.
        bar->setValue(0);
        int areaWheels = 0;
        struct Counter : QObject {
            explicit Counter(int& count) : count(count) {}
            bool eventFilter(QObject*, QEvent* event) override {
                count += event->type() == QEvent::Wheel ? 1 : 0;
                // False lets the event continue to the viewport, so counting it does not stop the
                // area from scrolling.
                return false;
            }
            int& count;
        } counter(areaWheels);
        fixture.scrollArea.viewport()->installEventFilter(&counter);
        wheel(row.angleDelta);
        fixture.scrollArea.viewport()->removeEventFilter(&counter);

        EXPECT_EQ(areaWheels, row.scrollsTheArea ? 1 : 0) << row.angleDelta.x() << "," << row.angleDelta.y();
        if (row.scrollsTheArea && row.angleDelta.y() != 0) {
            EXPECT_GT(bar->value(), 0);
        } else {
            EXPECT_EQ(bar->value(), 0);
        }
    }
}

} // namespace

namespace {

// Follows one body from hidden to shown: the container must take the measured height of 1516,
// which is 1500 for the block plus 8 above and 8 below.
TEST(MailPreviewViewOnWebEngine, ARealBodyIsRevealedAtItsMeasuredHeightAndThePageScrolls) {
    auto view = Platform::ViewKit::NiblessView::create<InboxSweepModule::MailPreviewView>();
    view->show();
    // A child counts as visible only when its ancestors are, so the hidden and shown checks below
    // mean nothing until the window is up.
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    view->showBody("<!doctype html><html><body style='margin:8px'><div style='height:1500px;background:teal'>Tall"
                   "</div></body></html>",
                   false);
    // Read before the event loop turns again, so the load cannot have finished yet.
    EXPECT_FALSE(view->bodyWebView->isVisible()) << "the body loads hidden";
    ASSERT_TRUE(waitUntil([&] { return view->bodyContainer->height() >= 1516; }))
        << "the body container never took the measured height; it is " << view->bodyContainer->height();

    EXPECT_TRUE(view->bodyWebView->isVisible());
    EXPECT_FALSE(view->loadingView->isVisible());
    // The wait above accepts anything from 1516 up; this check rules out a container that is too
    // tall.
    EXPECT_EQ(view->bodyContainer->height(), 1516) << "1500 and both margins";
    auto* bar = view->contentScrollView->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 1000);
    bar->setValue(bar->maximum());
    // A scroll area scrolls by moving its widget up, so the widget's y is the negative of the
    // bar's value.
    EXPECT_EQ(view->contentScrollView->widget()->y(), -bar->maximum()) << "the page scrolls";
}

} // namespace
