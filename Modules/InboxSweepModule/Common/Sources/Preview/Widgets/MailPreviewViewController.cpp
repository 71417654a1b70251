#include <InboxSweepModule/Common/Sources/Preview/Widgets/MailPreviewViewController.hpp>

#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayFormatters.hpp>
#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayTexts.hpp>
#include <InboxSweepModule/Common/Sources/Formatting/WebMailLink.hpp>
#include <InboxSweepModule/Common/Sources/Preview/Widgets/MailAttachmentsSectionView.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/Publishers/DispatchQueueScheduler.hpp>
#include <Platform/Publishers/UIScheduler.hpp>

#include <utility>

namespace InboxSweepModule {

namespace {

using Strings = InboxSweepModuleStrings;
using Case = MailPreviewViewModel::State::Case;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

MailPreviewViewController::MailPreviewViewController(std::unique_ptr<MailPreviewViewModel> viewModel)
    : MailPreviewViewController(std::move(viewModel), MailBodyWebView::webEngineSurfaces(),
                                Platform::Publishers::DispatchQueueScheduler::main()) {}

MailPreviewViewController::MailPreviewViewController(std::unique_ptr<MailPreviewViewModel> viewModel,
                                                     MailBodyWebView::SurfaceMaker makeSurface,
                                                     Platform::Publishers::AnyScheduler scheduler)
    : viewModel_(std::move(viewModel)), makeSurface_(std::move(makeSurface)), scheduler_(std::move(scheduler)),
      self_(std::make_shared<MailPreviewViewController*>(this)) {}

MailPreviewViewController::~MailPreviewViewController() {
    // The view may outlive its controller for a moment (the modal deletes it later): its callbacks go quiet now.
    self_.reset();
    cancellables_.removeAll();
}

std::unique_ptr<MailPreviewView> MailPreviewViewController::buildView() {
    return Platform::ViewKit::NiblessView::create<MailPreviewView>(makeSurface_, scheduler_);
}

void MailPreviewViewController::viewDidLoad() {
    auto& view = rootView();
    const auto& mail = viewModel_->mail();
    view.senderLabel->setStringValue(qt(previewSenderLine(mail.sender())));
    view.avatarLabel->setStringValue(qt(viewModel_->avatarInitial()));
    view.subjectLabel->setStringValue(
        qt(mail.identifiedSubject().value_or(Strings::text(Strings::emailCleanupManagerSubjectNone))));
    view.dateLabel->setStringValue(qt(mediumDateTimeFormatter().string(mail.date()).value_or("")));

    const auto attachments = viewModel_->displayedAttachments();
    view.attachmentsSection->configure(attachments);
    view.setHasAttachments(!attachments.empty());
    view.updateAttachmentsVisibility(false);

    std::weak_ptr<MailPreviewViewController*> weak = self_;
    view.onOpenInBrowser = [weak] {
        if (const auto self = weak.lock()) {
            (*self)->openInBrowser();
        }
    };
    view.onRetry = [weak] {
        if (const auto self = weak.lock()) {
            (*self)->viewModel_->load();
        }
    };
    view.bodyWebView->onExternalLink = [weak](const Platform::Foundation::URL& url) {
        if (const auto self = weak.lock()) {
            (*self)->open(url);
        }
    };
    cancellables_.insert(viewModel_->statePublisher()
                             .receive(Platform::Publishers::UIScheduler::shared())
                             .sink([weak](const MailPreviewViewModel::State& state) {
                                 if (const auto self = weak.lock()) {
                                     (*self)->apply(state);
                                 }
                             }));
    viewModel_->load();
}

void MailPreviewViewController::apply(const MailPreviewViewModel::State& state) {
    auto& view = rootView();
    const auto recipient = viewModel_->displayedRecipient();
    view.setRecipientLine(recipient
                              ? std::optional(Strings::text(Strings::emailCleanupPreviewRecipientFormat(*recipient)))
                              : std::nullopt);
    const auto attachments = viewModel_->displayedAttachments();
    view.attachmentsSection->configure(attachments);
    view.setHasAttachments(!attachments.empty());
    view.updateAttachmentsVisibility(false);
    switch (state.kind()) {
    case Case::loading:
        view.showStatus(false, true);
        break;
    case Case::failed:
        view.showStatus(true, false);
        break;
    case Case::loaded:
        if (const auto body = viewModel_->displayedBody()) {
            view.showBody(body->text, body->isPlainText);
        }
        break;
    }
}

void MailPreviewViewController::openInBrowser() {
    if (const auto url = webMailURL(viewModel_->mail().id().rawValue(), viewModel_->account())) {
        open(*url);
    }
}

void MailPreviewViewController::open(Platform::Foundation::URL url) {
    // The opener may close the preview, and with it this controller: it runs from copies, and nothing of this
    // controller is touched after it.
    if (const auto opener = onOpenInBrowser) {
        opener(url);
    }
}

} // namespace InboxSweepModule
