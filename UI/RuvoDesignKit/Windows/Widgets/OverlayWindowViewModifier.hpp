#pragma once

#include <RuvoDesignKit/Windows/OverlayWindowPlacement.hpp>
#include <RuvoDesignKit/Windows/OverlayWindowViewModel.hpp>

#include <RuvoUIExtensions/Displays/Display.hpp>

#include <Platform/Views/Binding.hpp>

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace RuvoUIExtensions {
class CommandShortcutHostingView;
}

namespace RuvoDesignKit {

class OverlayWindow;

/// How an overlay panel is shown next to its presenter.
struct OverlayWindowOptions {
    OverlayWindowIdentifier identifier = OverlayWindowIdentifier::feedback();
    Platform::Views::Point offset;
    OverlayWindowAnchor anchor = OverlayWindowAnchor::bottomLeft;
    std::optional<OverlayWindowAnchor> secondaryAnchor;
    int level = 0;
    bool canBecomeKey = false;
    bool ignorePresenterClicksForOutsideClose = false;
    double minHeight = 0;
    std::optional<double> maxHeight;
    bool hasShadow = false;
};

/// Shows content in an `OverlayWindow` anchored to the presenter widget while the binding is true: placed next to
/// the presenter's global frame, following it (at once for origin moves over a point, else after 0.1 s of quiet),
/// closed by Escape, by the panel's own outside-click and deactivation rules and when the presenter hides. The
/// owner reports changes of the presenting value, the compact form and the refresh key. A child of the presenter.
class OverlayWindowViewModifier final : public QObject {
public:
    using ContentBuilder = std::function<QWidget*()>;

    OverlayWindowViewModifier(QWidget& presenter, Platform::Views::Binding<bool> isPresenting,
                              OverlayWindowOptions options, ContentBuilder content,
                              std::shared_ptr<const Platform::Concurrency::Clock> clock);
    ~OverlayWindowViewModifier() override;

    /// The presenting value changed: presents or dismisses.
    void presentingChanged();
    void compactFormChanged(bool isCompact);
    /// The host between the panel and the content, holding the presenter's window form, colour scheme and
    /// compact form and taking the panel's Ctrl shortcuts (select all, cut, copy, paste, hide, undo and redo);
    /// none while no panel or no content is shown.
    [[nodiscard]] RuvoUIExtensions::CommandShortcutHostingView* rootView() const;
    /// New content from the builder and a new placement, while presenting.
    void refreshKeyChanged();

    [[nodiscard]] OverlayWindow* window() const { return window_.get(); }
    [[nodiscard]] OverlayWindowViewModel& viewModel() { return viewModel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appear();
    void present();
    /// The panel closed by itself (Escape, its window's own rules, a compact form): tells the binding and follows.
    void endPresenting();
    void dismiss();
    void replaceContentView();
    void updateWindowPosition();
    bool updateWindowFrame(const RuvoUIExtensions::Display& screen);
    void parentFrameChanged(Platform::Views::Rect oldFrame, Platform::Views::Rect newFrame);
    void parentScreenChanged();
    void handleDebouncedFrameChange();

    QWidget& presenter_;
    Platform::Views::Binding<bool> isPresenting_;
    OverlayWindowOptions options_;
    ContentBuilder content_;
    OverlayWindowViewModel viewModel_;
    std::optional<RuvoUIExtensions::Display> parentScreen_;
    std::unique_ptr<OverlayWindow> window_;
    /// The change handlers act only once the presenter has been shown; until then they only keep the value.
    bool hasAppeared_ = false;
    bool lastPresenting_ = false;
};

} // namespace RuvoDesignKit
