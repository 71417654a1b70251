#include <Platform/ViewKit/ModalVideoWebBridge.hpp>

#include <algorithm>
#include <cmath>

namespace Platform::ViewKit {

const std::string& ModalVideoWebBridge::stateScript() {
    static const std::string script =
        "(function(){var p=window.modalVideoPlayer;if(!p||typeof p.state!=='function'){return null;}"
        "var s=p.state();return {hasStarted:!!s.hasStarted,hasEnded:!!s.hasEnded,"
        "watchedSeconds:Math.floor(Number(s.watchedSeconds)||0)};})()";
    return script;
}

void ModalVideoWebBridge::readState(WebScriptEvaluating& webView,
                                    std::function<void(std::optional<ModalVideo::ModalVideoState>)> completion) const {
    webView.evaluateJavaScript(stateScript(),
                               [completion = std::move(completion)](std::optional<Foundation::JSONValue> result) {
                                   completion(result ? state(*result) : std::nullopt);
                               });
}

std::optional<ModalVideo::ModalVideoState> ModalVideoWebBridge::state(const Foundation::JSONValue& result) {
    const auto* object = result.objectValue();
    if (object == nullptr) {
        return std::nullopt;
    }
    const auto* started = object->find("hasStarted");
    const auto* ended = object->find("hasEnded");
    const auto* watched = object->find("watchedSeconds");
    if (started == nullptr || ended == nullptr || watched == nullptr || !started->boolValue() || !ended->boolValue()) {
        return std::nullopt;
    }
    std::int64_t seconds = 0;
    if (const auto whole = watched->intValue()) {
        seconds = *whole;
    } else if (const auto real = watched->doubleValue(); real && std::isfinite(*real)) {
        seconds = static_cast<std::int64_t>(std::clamp(*real, 0.0, 1e15));
    } else {
        return std::nullopt;
    }
    return ModalVideo::ModalVideoState{*started->boolValue(), *ended->boolValue(), std::max<std::int64_t>(seconds, 0)};
}

} // namespace Platform::ViewKit
