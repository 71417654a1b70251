#pragma once

#include <Platform/HTMLSurface/HTMLSurface.hpp>
#include <Platform/HTMLSurface/SurfaceSettings.hpp>

#include <functional>
#include <memory>

class QWheelEvent;
class QWidget;

namespace Platform::HTMLSurface {

/// `HTMLSurface` over a Qt WebEngine view on an off-the-record profile of its own: cookies, caches and local
/// storage live in memory and die with the surface. Documents are served from memory under a scheme of our own,
/// so their size is not bounded as a data: address's is. Main thread only.
class WebEngineHTMLSurface final : public HTMLSurface {
public:
    /// Wheel events over the page; true when the handler took the event, so that the page does not scroll.
    using WheelHandler = std::function<bool(QWheelEvent&)>;

    /// Registers the surface's document scheme with WebEngine and makes the other settings WebEngine reads only
    /// before the application object exists (shared OpenGL contexts; no Chromium sandbox when the process runs as
    /// root, which it refuses there, as in CI). Every program and test main that makes surfaces calls it first.
    static void registerSchemes();

    explicit WebEngineHTMLSurface(SurfaceSettings settings);
    ~WebEngineHTMLSurface() override;
    WebEngineHTMLSurface(const WebEngineHTMLSurface&) = delete;
    WebEngineHTMLSurface& operator=(const WebEngineHTMLSurface&) = delete;

    void loadURL(const Foundation::URL& url, double timeoutSeconds) override;
    void loadFile(const Foundation::URL& fileURL, const Foundation::URL& readAccessFolder) override;
    void loadHTML(const std::string& html) override;
    void setNavigationDecider(NavigationDecider decider) override;
    void addUserScript(const std::string& source, bool atDocumentEnd, bool mainFrameOnly) override;
    void evaluate(const std::string& source, EvaluationCompletion completion) override;
    void addMessageHandler(const std::string& name, MessageHandler handler) override;

    /// The web view, for the owner's layout. The surface owns it: when the surface goes, the view leaves the owner's
    /// tree and is deleted on a later turn of the event loop (the engine may be inside one of its hooks).
    [[nodiscard]] QWidget& widget() const;
    void setWheelHandler(WheelHandler handler);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace Platform::HTMLSurface
