#pragma once

#include <RuvoModule/Agreements/AgreementsScreenActions.hpp>
#include <RuvoModule/Agreements/AgreementsScreenAnalytics.hpp>
#include <RuvoModule/Agreements/RuvoTermsContent.hpp>

#include <RuvoModuleInterface/RuvoAgreementsNavigation.hpp>

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace RuvoModule {

class RuvoTermsView;

/// The agreements screen: a terms view, made anew for every change of the agreements controller's `access`,
/// filling this widget. It turns the view's events into acceptance, navigation and analytics, and tells the
/// analytics object when it comes on screen and leaves it. Main thread only.
class RuvoAgreementsViewController final : public QWidget {
public:
    RuvoAgreementsViewController(std::shared_ptr<AgreementsAccess> platformController,
                                 RuvoModuleInterface::RuvoAgreementsNavigation agreementsNavigation,
                                 std::shared_ptr<AgreementsScreenAnalytics> analytics,
                                 AgreementsScreenActions::BackgroundRunner runner = {}, QWidget* parent = nullptr);
    ~RuvoAgreementsViewController() override;

    /// The view showing now.
    [[nodiscard]] RuvoTermsView* termsView() const { return termsView_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Anchor;

    /// Reads `access` under change tracking, shows it in a new terms view and tells the analytics object; runs again
    /// on the main thread after the next change, while this widget exists.
    void observe();

    AgreementsScreenActions actions_;
    std::shared_ptr<RuvoAgreementsFormState> formState_ = std::make_shared<RuvoAgreementsFormState>();
    std::shared_ptr<Anchor> anchor_;
    QVBoxLayout* layout_ = nullptr;
    RuvoTermsView* termsView_ = nullptr;
};

} // namespace RuvoModule
