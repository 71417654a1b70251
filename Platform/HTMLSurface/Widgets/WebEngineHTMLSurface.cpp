#include <Platform/HTMLSurface/Widgets/WebEngineHTMLSurface.hpp>

#include <Platform/HTMLSurface/Widgets/MessageRelay.hpp>

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWheelEvent>

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace Platform::HTMLSurface {

namespace {

/// The scheme the surface serves its own documents under.
constexpr const char* documentScheme = "ruvo-surface";

Foundation::JSONValue jsonValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String:
        return value.toString().toStdString();
    case QJsonValue::Array: {
        Foundation::JSONArray array;
        for (const auto& element : value.toArray()) {
            array.push_back(jsonValue(element));
        }
        return array;
    }
    case QJsonValue::Object: {
        Foundation::JSONObject object;
        const auto members = value.toObject();
        for (auto member = members.begin(); member != members.end(); ++member) {
            object.insertOrAssign(member.key().toStdString(), jsonValue(member.value()));
        }
        return object;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return nullptr;
}

NavigationAction::Type actionType(QWebEnginePage::NavigationType type) {
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NavigationAction::Type::linkActivated;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return NavigationAction::Type::formSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return NavigationAction::Type::backForward;
    case QWebEnginePage::NavigationTypeReload:
        return NavigationAction::Type::reload;
    case QWebEnginePage::NavigationTypeTyped:
    case QWebEnginePage::NavigationTypeRedirect:
    case QWebEnginePage::NavigationTypeOther:
        break;
    }
    return NavigationAction::Type::other;
}

/// Serves the one document the surface shows now; every other address of the scheme is not found.
class DocumentHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void setDocument(QUrl url, QByteArray bytes) {
        url_ = std::move(url);
        bytes_ = std::move(bytes);
    }

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        if (job->requestUrl() != url_) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* buffer = new QBuffer(job); // the job owns it
        buffer->setData(bytes_);
        job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
    }

private:
    QUrl url_;
    QByteArray bytes_;
};

/// Lets through only the surface's own document and data: addresses: no page reaches the network or the disk.
class BlockingInterceptor final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const auto scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String(documentScheme) && scheme != QLatin1String("data")) {
            info.block(true);
        }
    }
};

/// A local package's policy: file addresses inside the folder (after symbolic links are resolved) and data:
/// addresses load; nothing else does.
class FileTreeInterceptor final : public QWebEngineUrlRequestInterceptor {
public:
    explicit FileTreeInterceptor(const std::string& folder)
        : folder_(QFileInfo(QString::fromStdString(folder)).canonicalFilePath()) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const auto& url = info.requestUrl();
        if (url.scheme() == QLatin1String("data")) {
            return;
        }
        const QString path = url.isLocalFile() ? QFileInfo(url.toLocalFile()).canonicalFilePath() : QString();
        const bool inside =
            !folder_.isEmpty() && !path.isEmpty() && (path == folder_ || path.startsWith(folder_ + QLatin1Char('/')));
        if (!inside) {
            info.block(true);
        }
    }

private:
    QString folder_;
};

/// The page side of the relay: Qt's channel client, then `window.ruvoPostMessage`, which queues messages until the
/// channel is up.
QString relayScript() {
    QFile client(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    (void)client.open(QIODevice::ReadOnly);
    return QString::fromUtf8(client.readAll()) + QStringLiteral(R"(
(function() {
    var relay = null, pending = [];
    window.ruvoMessageHandlers = window.ruvoMessageHandlers || {};
    window.ruvoPostMessage = function(name, value) {
        if (relay) { relay.post(name, value); } else { pending.push([name, value]); }
    };
    new QWebChannel(qt.webChannelTransport, function(channel) {
        relay = channel.objects.ruvoRelay;
        pending.forEach(function(message) { relay.post(message[0], message[1]); });
        pending = [];
    });
})();
)");
}

/// The engine's error domain by name.
std::string domainName(QWebEngineLoadingInfo::ErrorDomain domain) {
    switch (domain) {
    case QWebEngineLoadingInfo::NoErrorDomain:
        return "None";
    case QWebEngineLoadingInfo::InternalErrorDomain:
        return "Internal";
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
        return "Connection";
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        return "Certificate";
    case QWebEngineLoadingInfo::HttpErrorDomain:
        return "Http";
    case QWebEngineLoadingInfo::FtpErrorDomain:
        return "Ftp";
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return "Dns";
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        return "HttpStatusCode";
    }
    return "Unknown";
}

/// Chromium's "aborted": what a navigation the decider cancelled ends with.
constexpr int abortedErrorCode = -3;
/// Chromium's "timed out".
constexpr int timedOutErrorCode = -7;

} // namespace

// The engine calls the surface from inside its page (a navigation to decide, a load report, a posted message), and
// the surface's owner may drop the surface from there. So the state outlives the surface: the page keeps it until
// the page itself is gone, every hook holds it for its call and calls a copy of the owner's callback, and the
// surface's destructor hands the view and its page to a later turn of the event loop.
struct WebEngineHTMLSurface::State : std::enable_shared_from_this<State> {
    class Page;
    class View;
    class WheelFilter;

    bool acceptNavigation(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame);
    void handOutNewWindow(const QUrl& url);
    void installWheelFilter();
    void viewDestructionBegan();
    void pageDestroyed();

    /// The surface, until its destructor; the owner's callbacks are read through it.
    WebEngineHTMLSurface* surface = nullptr;
    std::unique_ptr<DocumentHandler> handler;
    std::unique_ptr<QWebEngineUrlRequestInterceptor> interceptor;
    // Destroyed with the state, after the page: the page keeps the state until it is gone.
    std::unique_ptr<QWebEngineProfile> profile;
    std::unique_ptr<QObject> wheelFilter;
    /// The web view until its destruction begins, by the surface or by a parent's tree it was put in.
    QWebEngineView* view = nullptr;
    /// The view's page, until it is destroyed.
    QWebEnginePage* page = nullptr;
    NavigationDecider decider;
    WheelHandler wheelHandler;
    QPointer<QWidget> filteredProxy;
    /// The address of the document `loadHTML` asked for, until its navigation has been decided.
    std::optional<QUrl> ownPendingLoad;
    unsigned documentNumber = 0;
    /// The last address the decider cancelled: its abort is no failure.
    std::optional<QUrl> lastCancelled;
    /// Gives up on a `loadURL` that has no answer in time.
    std::unique_ptr<QTimer> loadTimeout;
    QPointer<QWebEngineView> devToolsView;
    std::unique_ptr<detail::MessageRelay> relay;
    std::map<std::string, MessageHandler> messageHandlers;
    std::unique_ptr<QWebChannel> channel;
};

class WebEngineHTMLSurface::State::Page final : public QWebEnginePage {
public:
    Page(State& state, QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent), state_(state) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return state_.acceptNavigation(url, type, isMainFrame);
    }

    /// No page opens a window of its own: a new-window request is handed out as a clicked link
    /// (`newWindowRequested`) and this page stays.
    QWebEnginePage* createWindow(WebWindowType type) override {
        (void)type;
        return nullptr;
    }

private:
    State& state_;
};

/// The surface's web view. It tells the state when its destruction begins, whoever deletes it, so that nothing
/// treats it as a web view from then on.
class WebEngineHTMLSurface::State::View final : public QWebEngineView {
public:
    explicit View(std::weak_ptr<State> state) : state_(std::move(state)) {}
    ~View() override {
        if (const auto state = state_.lock()) {
            state->viewDestructionBegan();
        }
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;

private:
    std::weak_ptr<State> state_;
};

// A web view's wheel events arrive at its focus proxy, the render widget WebEngine makes (and may replace) once
// content shows; the filter follows it.
class WebEngineHTMLSurface::State::WheelFilter final : public QObject {
public:
    explicit WheelFilter(State& state) : state_(state) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (state_.view == nullptr) {
            return false;
        }
        // The proxy is set after the render widget is added: by the time its polish arrives, it is in place.
        if (watched == static_cast<QObject*>(state_.view) &&
            (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)) {
            state_.installWheelFilter();
        } else if (watched == state_.filteredProxy.data() && event->type() == QEvent::Wheel && state_.wheelHandler) {
            const auto keep = state_.shared_from_this();
            const auto handle = state_.wheelHandler;
            return handle(*static_cast<QWheelEvent*>(event));
        }
        return false;
    }

private:
    State& state_;
};

bool WebEngineHTMLSurface::State::acceptNavigation(const QUrl& url, QWebEnginePage::NavigationType type,
                                                   bool isMainFrame) {
    NavigationAction action;
    const bool own = isMainFrame && ownPendingLoad && url == *ownPendingLoad;
    if (own) {
        ownPendingLoad.reset();
        action = {NavigationAction::Type::other, Foundation::URL::parse("about:blank"), true};
    } else {
        action = {actionType(type), Foundation::URL::parse(url.toString(QUrl::FullyEncoded).toStdString()),
                  isMainFrame};
    }
    if (!decider) {
        return own;
    }
    const auto keep = shared_from_this();
    const auto decide = decider;
    const bool allowed = decide(action) == NavigationDecision::allow;
    if (!allowed) {
        lastCancelled = url;
    }
    return allowed;
}

void WebEngineHTMLSurface::State::handOutNewWindow(const QUrl& url) {
    if (!decider) {
        return;
    }
    const auto keep = shared_from_this();
    const auto decide = decider;
    // Whatever the answer, the link leaves no window and this page stays.
    (void)decide({NavigationAction::Type::linkActivated,
                  Foundation::URL::parse(url.toString(QUrl::FullyEncoded).toStdString()), true});
}

void WebEngineHTMLSurface::State::installWheelFilter() {
    auto* proxy = view ? view->focusProxy() : nullptr;
    if (proxy == filteredProxy) {
        return;
    }
    if (filteredProxy) {
        filteredProxy->removeEventFilter(wheelFilter.get());
    }
    filteredProxy = proxy;
    if (proxy) {
        proxy->installEventFilter(wheelFilter.get());
    }
}

void WebEngineHTMLSurface::State::viewDestructionBegan() {
    if (filteredProxy) {
        filteredProxy->removeEventFilter(wheelFilter.get());
        filteredProxy.clear();
    }
    if (view) {
        view->removeEventFilter(wheelFilter.get());
        view = nullptr;
    }
}

void WebEngineHTMLSurface::State::pageDestroyed() {
    page = nullptr;
    if (loadTimeout) {
        loadTimeout->stop();
    }
}

void WebEngineHTMLSurface::registerSchemes() {
    static const bool registered = [] {
        if (geteuid() == 0) {
            setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        }
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QWebEngineUrlScheme scheme(documentScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
        return true;
    }();
    (void)registered;
}

WebEngineHTMLSurface::WebEngineHTMLSurface(SurfaceSettings settings) : state_(std::make_shared<State>()) {
    // Only the off-the-record profile is offered: nothing a page stores may outlive it.
    (void)settings.persistentStorage;
    auto& state = *state_;
    state.surface = this;
    state.profile = std::make_unique<QWebEngineProfile>(); // no storage name: off the record
    state.handler = std::make_unique<DocumentHandler>();
    state.profile->installUrlSchemeHandler(documentScheme, state.handler.get());
    switch (settings.networkPolicy) {
    case NetworkPolicy::blockAll:
        state.interceptor = std::make_unique<BlockingInterceptor>();
        break;
    case NetworkPolicy::fileTree:
        state.interceptor = std::make_unique<FileTreeInterceptor>(settings.fileTreeFolder);
        break;
    case NetworkPolicy::allowAll:
        break;
    }
    if (state.interceptor) {
        state.profile->setUrlRequestInterceptor(state.interceptor.get());
    }
    auto* view = new State::View(state_);
    state.view = view;
    state.page = new State::Page(state, state.profile.get(), view);
    // The page keeps the state, and with it the profile the page runs on, until the page is gone.
    QObject::connect(state.page, &QObject::destroyed, [keep = state_] { keep->pageDestroyed(); });
    state.page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, settings.pageScriptsEnabled);
    view->setPage(state.page);
    if (settings.transparentBackground) {
        state.page->setBackgroundColor(Qt::transparent);
    }
    const std::weak_ptr<State> weak = state_;
    if (settings.inspectable) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(view, &QWidget::customContextMenuRequested, view, [weak](const QPoint& at) {
            const auto current = weak.lock();
            if (!current || current->view == nullptr) {
                return;
            }
            QMenu menu;
            menu.addAction(QStringLiteral("Inspect"), [weak] {
                const auto state = weak.lock();
                if (!state || state->page == nullptr) {
                    return;
                }
                if (!state->devToolsView) {
                    state->devToolsView = new QWebEngineView();
                    state->devToolsView->setAttribute(Qt::WA_DeleteOnClose);
                    state->devToolsView->resize(900, 600);
                    state->devToolsView->page()->setInspectedPage(state->page);
                }
                state->devToolsView->show();
                state->devToolsView->raise();
            });
            menu.exec(current->view->mapToGlobal(at));
        });
    }
    // The page is alive in each of its signals, and so is the state it keeps.
    auto& page = *state.page;
    QObject::connect(&page, &QWebEnginePage::loadingChanged, &page, [&state](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
            info.status() == QWebEngineLoadingInfo::LoadFailedStatus ||
            info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) {
            if (state.loadTimeout) {
                state.loadTimeout->stop();
            }
        }
        if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || state.surface == nullptr) {
            return;
        }
        const bool ownCancel = info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain &&
                               info.errorCode() == abortedErrorCode && state.lastCancelled &&
                               *state.lastCancelled == info.url();
        if (const auto failed = state.surface->onLoadFailed; !ownCancel && failed) {
            const auto keep = state.shared_from_this();
            failed({domainName(info.errorDomain()), info.errorCode(), info.errorString().toStdString()});
        }
    });
    QObject::connect(&page, &QWebEnginePage::loadFinished, &page, [&state](bool ok) {
        state.installWheelFilter();
        if (state.loadTimeout) {
            state.loadTimeout->stop();
        }
        if (state.surface == nullptr) {
            return;
        }
        if (const auto finished = state.surface->onLoadFinished; ok && finished) {
            const auto keep = state.shared_from_this();
            finished();
        }
    });
    QObject::connect(&page, &QWebEnginePage::newWindowRequested, &page,
                     [&state](QWebEngineNewWindowRequest& request) { state.handOutNewWindow(request.requestedUrl()); });
    state.wheelFilter = std::make_unique<State::WheelFilter>(state);
    view->installEventFilter(state.wheelFilter.get());
    state.installWheelFilter();
}

WebEngineHTMLSurface::~WebEngineHTMLSurface() {
    auto& state = *state_;
    state.surface = nullptr;
    // A hook running now calls its own copy: these go, and with them whatever the owner captured.
    state.decider = nullptr;
    state.wheelHandler = nullptr;
    state.messageHandlers.clear();
    if (state.loadTimeout) {
        state.loadTimeout->stop();
    }
    // The engine may be inside one of the page's hooks right now: the view and its page go on a later turn, out of
    // whatever tree the owner put the view in (so that only the surface deletes it). A view whose destruction began
    // already, in a parent's tree, is left to it.
    if (state.view != nullptr) {
        auto* view = state.view;
        state.viewDestructionBegan();
        view->hide();
        if (view->parentWidget() != nullptr) {
            view->setParent(nullptr);
        }
        view->deleteLater();
    }
}

void WebEngineHTMLSurface::loadURL(const Foundation::URL& url, double timeoutSeconds) {
    auto& state = *state_;
    if (state.page == nullptr) {
        return;
    }
    if (!state.loadTimeout) {
        state.loadTimeout = std::make_unique<QTimer>();
        state.loadTimeout->setSingleShot(true);
        QObject::connect(state.loadTimeout.get(), &QTimer::timeout, state.page, [&state] {
            // Stopped by us: the stop itself is not reported, the time-out is.
            state.page->triggerAction(QWebEnginePage::Stop);
            if (state.surface == nullptr) {
                return;
            }
            if (const auto failed = state.surface->onLoadFailed) {
                const auto keep = state.shared_from_this();
                failed({domainName(QWebEngineLoadingInfo::ConnectionErrorDomain), timedOutErrorCode,
                        "The page did not answer in time"});
            }
        });
    }
    state.loadTimeout->start(static_cast<int>(timeoutSeconds * 1000));
    state.page->load(QUrl(QString::fromStdString(url.absoluteString())));
}

void WebEngineHTMLSurface::loadFile(const Foundation::URL& fileURL, const Foundation::URL& readAccessFolder) {
    // What the page may read beyond its file is the network policy's business (a `fileTree` over the folder).
    (void)readAccessFolder;
    if (state_->page != nullptr) {
        state_->page->load(QUrl::fromLocalFile(QString::fromStdString(fileURL.path())));
    }
}

void WebEngineHTMLSurface::loadHTML(const std::string& html) {
    auto& state = *state_;
    if (state.page == nullptr) {
        return;
    }
    const QUrl url(QStringLiteral("%1:document-%2").arg(QLatin1String(documentScheme)).arg(++state.documentNumber));
    state.handler->setDocument(url, QByteArray::fromStdString(html));
    state.ownPendingLoad = url;
    state.page->load(url);
}

void WebEngineHTMLSurface::setNavigationDecider(NavigationDecider decider) {
    state_->decider = std::move(decider);
}

void WebEngineHTMLSurface::addUserScript(const std::string& source, bool atDocumentEnd, bool mainFrameOnly) {
    QWebEngineScript script;
    script.setSourceCode(QString::fromStdString(source));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(atDocumentEnd ? QWebEngineScript::DocumentReady : QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(!mainFrameOnly);
    if (state_->page != nullptr) {
        state_->page->scripts().insert(script);
    }
}

void WebEngineHTMLSurface::evaluate(const std::string& source, EvaluationCompletion completion) {
    if (state_->page == nullptr) {
        if (completion) {
            completion(std::unexpected(EvaluationError{"the page is gone"}));
        }
        return;
    }
    // The callback holds only the completion: it may run after the surface is gone.
    state_->page->runJavaScript(QString::fromStdString(source), QWebEngineScript::ApplicationWorld,
                                [completion = std::move(completion)](const QVariant& result) {
                                    if (!completion) {
                                        return;
                                    }
                                    if (!result.isValid()) {
                                        completion(std::unexpected(EvaluationError{"the script gave no value"}));
                                        return;
                                    }
                                    completion(jsonValue(QJsonValue::fromVariant(result)));
                                });
}

void WebEngineHTMLSurface::addMessageHandler(const std::string& name, MessageHandler handler) {
    auto& state = *state_;
    if (state.page == nullptr) {
        return;
    }
    if (!state.channel) {
        state.relay = std::make_unique<detail::MessageRelay>();
        state.relay->onPost = [&state](const QString& relayed, const QJsonValue& value) {
            const auto found = state.messageHandlers.find(relayed.toStdString());
            if (found != state.messageHandlers.end() && found->second) {
                const auto keep = state.shared_from_this();
                const auto handle = found->second;
                handle(jsonValue(value));
            }
        };
        state.channel = std::make_unique<QWebChannel>();
        state.channel->registerObject(QStringLiteral("ruvoRelay"), state.relay.get());
        // The page's own scripts post, so the channel lives in their world.
        state.page->setWebChannel(state.channel.get(), QWebEngineScript::MainWorld);
        QWebEngineScript relay;
        relay.setSourceCode(relayScript());
        relay.setWorldId(QWebEngineScript::MainWorld);
        relay.setInjectionPoint(QWebEngineScript::DocumentCreation);
        relay.setRunsOnSubFrames(false);
        state.page->scripts().insert(relay);
    }
    state.messageHandlers[name] = std::move(handler);
    const QString quoted =
        QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromStdString(name)}).toJson(QJsonDocument::Compact));
    QWebEngineScript entry;
    entry.setSourceCode(QStringLiteral("(function(name) { window.ruvoMessageHandlers[name] = { postMessage: "
                                       "function(value) { window.ruvoPostMessage(name, value); } }; })(%1[0]);")
                            .arg(quoted));
    entry.setWorldId(QWebEngineScript::MainWorld);
    entry.setInjectionPoint(QWebEngineScript::DocumentCreation);
    entry.setRunsOnSubFrames(false);
    state.page->scripts().insert(entry);
}

QWidget& WebEngineHTMLSurface::widget() const {
    // Alive until the surface goes, unless a parent the owner gave it deleted it first.
    return *state_->view;
}

void WebEngineHTMLSurface::setWheelHandler(WheelHandler handler) {
    state_->wheelHandler = std::move(handler);
}

} // namespace Platform::HTMLSurface
