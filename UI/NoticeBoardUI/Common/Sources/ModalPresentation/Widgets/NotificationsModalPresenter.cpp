#include <NoticeBoardUI/Common/Sources/ModalPresentation/Widgets/NotificationsModalPresenter.hpp>

#include <NoticeBoardUI/Common/Sources/ModalPresentation/Widgets/NotificationModalViewController.hpp>

namespace NoticeBoardUI {

/// The host's modal presenter seen through the notification modals' needs. It holds the host's presenter weakly:
/// the modal's link closure keeps this adapter, and the host's presenter keeps the modal while it is up.
class NotificationsModalPresenter::HostPresenter final : public NotificationModalHostPresenter {
public:
    explicit HostPresenter(const std::shared_ptr<Platform::ViewKit::ModalPresenterType>& presenter)
        : presenter_(presenter) {}

    void enqueue(const Controller& controller, std::function<void()> dismissHandler) override {
        const auto presenter = presenter_.lock();
        auto shown = std::dynamic_pointer_cast<Platform::ViewKit::NiblessViewControllerBase>(controller);
        if (presenter && shown) {
            presenter->enqueue(std::move(shown), priority, std::move(dismissHandler));
        }
    }
    void dismiss(const Controller& controller) override {
        const auto presenter = presenter_.lock();
        const auto* shown = dynamic_cast<const Platform::ViewKit::NiblessViewControllerBase*>(controller.get());
        if (presenter && shown) {
            presenter->dismiss(*shown);
        }
    }

private:
    std::weak_ptr<Platform::ViewKit::ModalPresenterType> presenter_;
};

NotificationsModalPresenter::NotificationsModalPresenter(ModalPresenterProvider modalPresenter,
                                                         AnalyticsTrackerProvider analyticsTracker,
                                                         std::shared_ptr<const NotificationLinkOpenerType> linkOpener,
                                                         PresentationBehavior presentationBehavior,
                                                         std::function<bool()> isWebContentInspectable,
                                                         MakeController makeController,
                                                         std::shared_ptr<Platform::LogKit::LogKitType> log)
    : presentation_(NotificationModalPresentation::create({
          .modalPresenter = [provider =
                                 std::move(modalPresenter)]() -> std::shared_ptr<NotificationModalHostPresenter> {
              auto presenter = provider ? provider() : nullptr;
              return presenter ? std::make_shared<HostPresenter>(presenter) : nullptr;
          },
          .analyticsTracker = std::move(analyticsTracker),
          .linkOpener = std::move(linkOpener),
          .presentationBehavior = std::move(presentationBehavior),
          .isWebContentInspectable = std::move(isWebContentInspectable),
          .makeController =
              makeController ? std::move(makeController) : [log](std::shared_ptr<NotificationModalViewModel> model)
              -> NotificationModalPresentation::Controller {
              return std::make_shared<NotificationModalViewController>(
                  std::move(model), Platform::Publishers::DispatchQueueScheduler::main(), log);
          },
          .log = log,
      })) {}

void NotificationsModalPresenter::present(const NotificationModalContent& content, const std::string& notificationID,
                                          NotificationsAnalyticsModalTrigger trigger, NotificationModalEvents events) {
    presentation_->present(content, notificationID, trigger, std::move(events));
}

} // namespace NoticeBoardUI
