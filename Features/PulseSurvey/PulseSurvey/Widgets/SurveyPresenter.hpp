#pragma once

#include <PulseSurvey/SurveyPresentationStyle.hpp>
#include <PulseSurvey/SurveyUserInterface.hpp>
#include <PulseSurvey/Widgets/SurveyWindow.hpp>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace PulseSurvey {

class SurveyViewController;
class SurveyWindowContentViewController;

/// The host's window behind a `HostWindow`.
[[nodiscard]] HostWindow hostWindow(QWidget* window);
[[nodiscard]] QWidget* resolve(const HostWindow& window);

/// Shows a survey in a window of its own: a titled, closable window, or a window-modal sheet over the host's window
/// (no title controls, the dark look, the glass backdrop). The window lives as long as the presenter and is not
/// deleted when it closes. The close is reported once, from the window closing, the sheet ending or the window
/// being deleted by someone else.
class SurveyPresenter final : public QObject, public SurveyPresenterType {
public:
    SurveyPresenter(std::unique_ptr<SurveyViewController> viewController, SurveyPresentationStyle style,
                    const std::string& windowTitle);
    ~SurveyPresenter() override;

    void setOnDidClose(std::function<void()> onDidClose) override { onDidClose_ = std::move(onDidClose); }
    /// A window is centred on its screen and brought to the front; a sheet is shown over its parent.
    void present() override;
    /// Ends the sheet or closes the window.
    void dismiss() override;
    /// Calls `onDidClose` the first time only.
    void reportClose();

    [[nodiscard]] const SurveyPresentationStyle& style() const { return style_; }
    [[nodiscard]] SurveyWindow* window() const { return window_.data(); }
    [[nodiscard]] SurveyWindowContentViewController& content() const { return *content_; }
    [[nodiscard]] bool hasReportedClose() const { return hasReportedClose_; }

private:
    std::function<void()> onDidClose_;
    SurveyPresentationStyle style_;
    // A sheet's window is also its parent's child, which may delete it first.
    QPointer<SurveyWindow> window_;
    SurveyWindowContentViewController* content_;
    bool hasReportedClose_ = false;
};

} // namespace PulseSurvey
