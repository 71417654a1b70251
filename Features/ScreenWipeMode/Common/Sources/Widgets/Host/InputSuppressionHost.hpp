#pragma once

#include <ScreenWipeMode/Common/Sources/Input/InputSuppressionHostType.hpp>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace ScreenWipeMode {

/// The application side on Linux. The presentation options are only kept: nothing here hides a dock or stops
/// process switching, which the input grabs stand in for. `activate()` raises and activates the primary cover
/// window when one is given, else the application's active window (none once the application lost the focus); the
/// cursor is hidden over the whole screen through XFixes while input is suppressed. Main thread only.
class InputSuppressionHost final : public InputSuppressionHostType {
public:
    InputSuppressionHost();
    ~InputSuppressionHost() override;
    InputSuppressionHost(const InputSuppressionHost&) = delete;
    InputSuppressionHost& operator=(const InputSuppressionHost&) = delete;

    /// The window `activate()` brings to the front; held weakly.
    void setPrimaryWindow(QWidget* window) { primaryWindow_ = window; }
    /// The window of an `OverlayCover`; any other cover leaves no primary window.
    void setPrimaryCover(CoverWindow* cover) override;

    [[nodiscard]] PresentationOptions presentationOptions() const override { return presentationOptions_; }
    void setPresentationOptions(PresentationOptions options) override { presentationOptions_ = options; }
    void activate() override;
    void hideCursor() override;
    void unhideCursor() override;

private:
    PresentationOptions presentationOptions_ = 0;
    QPointer<QWidget> primaryWindow_;
    /// Posts the resign-active notification when the application stops being the active one.
    std::unique_ptr<QObject> stateWatcher_;
};

/// Posts `applicationDidResignActiveNotification` on the default notification centre whenever the application's
/// state leaves `Qt::ApplicationActive`, for as long as the returned object lives.
[[nodiscard]] std::unique_ptr<QObject> watchApplicationResigningActive();

} // namespace ScreenWipeMode
