#pragma once

#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/ModalVideo/ModalVideoState.hpp>

#include <functional>
#include <optional>
#include <string>

namespace Platform::ViewKit {

/// A web view that can run a script in its page and hand back the script's result.
class WebScriptEvaluating {
public:
    virtual ~WebScriptEvaluating() = default;

    /// Calls `completion` once, with the result, or none when the script failed or gave nothing.
    virtual void evaluateJavaScript(const std::string& script,
                                    std::function<void(std::optional<Foundation::JSONValue>)> completion) = 0;
};

/// Reads the state of a modal page's video player through the page's player object.
class ModalVideoWebBridge {
public:
    /// The script that answers the player's state: {"hasStarted", "hasEnded", "watchedSeconds"}.
    [[nodiscard]] static const std::string& stateScript();

    /// Asks the page for the state; `completion` gets none when the page has no player or answers something else.
    /// Watched seconds below 0 count as 0.
    void readState(WebScriptEvaluating& webView,
                   std::function<void(std::optional<ModalVideo::ModalVideoState>)> completion) const;

    /// The state in a script result, when it is one.
    [[nodiscard]] static std::optional<ModalVideo::ModalVideoState> state(const Foundation::JSONValue& result);
};

/// A modal's content that may ask the presenter to suspend the modal session (while a page opens a native
/// panel). The presenter sets the closure; the content calls it with true to suspend and false to resume.
class ModalSessionSuspending {
public:
    virtual ~ModalSessionSuspending() = default;

    std::function<void(bool)> requestModalSessionSuspension;
};

} // namespace Platform::ViewKit
