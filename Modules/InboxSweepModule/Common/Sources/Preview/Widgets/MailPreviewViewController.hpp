#pragma once

#include <InboxSweepModule/Common/Sources/Preview/MailPreviewViewModel.hpp>
#include <InboxSweepModule/Common/Sources/Preview/Widgets/MailPreviewView.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Publishers/CancellableSet.hpp>
#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>

#include <functional>
#include <memory>

namespace InboxSweepModule {

/// The mail preview modal's controller: fills the view from the mail, shows each state of its model, and starts
/// the load when the view has loaded. Made by the preview coordinator; main thread only.
class MailPreviewViewController final : public Platform::ViewKit::NiblessViewController<MailPreviewView> {
public:
    /// The view's body on a WebEngine page, its fallback on the main queue.
    explicit MailPreviewViewController(std::unique_ptr<MailPreviewViewModel> viewModel);
    /// The view's body on the pages `makeSurface` gives, its fallback and measurements on `scheduler`.
    MailPreviewViewController(std::unique_ptr<MailPreviewViewModel> viewModel,
                              MailBodyWebView::SurfaceMaker makeSurface, Platform::Publishers::AnyScheduler scheduler);
    ~MailPreviewViewController() override;

    /// Asked to open an address in the browser: the button's web mail address and every clicked body link.
    std::function<void(const Platform::Foundation::URL&)> onOpenInBrowser;

    [[nodiscard]] MailPreviewViewModel& viewModel() const { return *viewModel_; }

    /// Shows `state` in the view.
    void apply(const MailPreviewViewModel::State& state);
    /// Hands the mail's web mail address to `onOpenInBrowser`; nothing when no address can be made.
    void openInBrowser();

protected:
    [[nodiscard]] std::unique_ptr<MailPreviewView> buildView() override;
    void viewDidLoad() override;

private:
    void open(Platform::Foundation::URL url);

    const std::unique_ptr<MailPreviewViewModel> viewModel_;
    MailBodyWebView::SurfaceMaker makeSurface_;
    Platform::Publishers::AnyScheduler scheduler_;
    Platform::Publishers::CancellableSet cancellables_;
    std::shared_ptr<MailPreviewViewController*> self_;
};

} // namespace InboxSweepModule
