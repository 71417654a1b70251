#include <InboxSweepModule/Common/Sources/UI/Widgets/EmailCleanerCardViewController.hpp>

#include <Platform/Localization/LocalizationOverrideType.hpp>
#include <Platform/Publishers/DispatchQueueScheduler.hpp>
#include <Platform/Publishers/NotificationCenter.hpp>
#include <Platform/Publishers/UIScheduler.hpp>

#include <utility>

namespace InboxSweepModule {

EmailCleanerCardViewController::EmailCleanerCardViewController(std::shared_ptr<EmailCleanerCardViewModel> viewModel)
    : viewModel_(std::move(viewModel)) {}

void EmailCleanerCardViewController::viewDidLoad() {
    auto& view = rootView();
    std::weak_ptr<EmailCleanerCardViewModel> weak = viewModel_;
    // Each reads the model's callback at the tap, so callbacks set later count, and runs a copy of it: the host
    // may re-set the callback or drop the card from inside it.
    auto forward = [weak](auto member) {
        return [weak, member](auto&&... arguments) {
            const auto model = weak.lock();
            if (const auto callback = model ? (*model).*member : nullptr) {
                callback(std::forward<decltype(arguments)>(arguments)...);
            }
        };
    };
    view.onConnect = forward(&EmailCleanerCardViewModel::onConnect);
    view.onDropdownConnect = forward(&EmailCleanerCardViewModel::onDropdownConnect);
    view.onManage = forward(&EmailCleanerCardViewModel::onManage);
    view.onScan = forward(&EmailCleanerCardViewModel::onScan);
    view.onSelectAccount = forward(&EmailCleanerCardViewModel::onSelectAccount);

    // The view lives as long as the controller or whoever took it; the guard follows the view itself.
    QPointer<EmailCleanerCardView> guarded(&view);
    const auto main = Platform::Publishers::DispatchQueueScheduler::main();
    cancellables_.insert(viewModel_->state()
                             .publisher()
                             .combineLatest(viewModel_->isBadgeVisible().publisher())
                             .receive(main)
                             .sink([guarded](const auto& pair) {
                                 if (guarded) {
                                     guarded->render(std::get<0>(pair), std::get<1>(pair));
                                 }
                             }));
    cancellables_.insert(viewModel_->wasScannedToday().publisher().receive(main).sink([guarded](bool scannedToday) {
        if (guarded) {
            guarded->setScannedToday(scannedToday);
        }
    }));
    cancellables_.insert(Platform::Publishers::NotificationCenter::defaultCenter()
                             .publisher(Platform::Localization::localizationOverrideDidChange)
                             .receive(Platform::Publishers::UIScheduler::shared())
                             .sink([guarded, weak](const Platform::Publishers::Notification&) {
                                 const auto model = weak.lock();
                                 if (!guarded || !model) {
                                     return;
                                 }
                                 guarded->applyLocalizedText();
                                 guarded->render(model->state().get(), model->isBadgeVisible().get());
                             }));
}

} // namespace InboxSweepModule
