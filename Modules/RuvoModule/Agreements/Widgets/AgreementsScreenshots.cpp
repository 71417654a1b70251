#include <RuvoModule/Agreements/Widgets/AgreementsScreenshots.hpp>

#include <RuvoModule/Agreements/Widgets/RuvoTermsView.hpp>

#include <QPainter>
#include <QVBoxLayout>

namespace RuvoModule {

namespace {

using RuvoApplication::AgreementsFailure;
using RuvoApplication::PlatformAccess;

/// The dark window the screen is shown in.
class Backdrop final : public QWidget {
protected:
    void paintEvent(QPaintEvent* /*event*/) override { QPainter(this).fillRect(rect(), QColor(22, 20, 28)); }
};

PlatformAccess::Agreements demoAgreements() {
    using Kind = DravixPlatformService::Agreement::Kind;
    return {{"terms-2026", Kind::termsOfUse, "Terms of Use", "", {}},
            {"privacy-2026", Kind::privacyPolicy, "Privacy Policy", "", {}}};
}

Platform::Views::ScreenshotEntry entry(const char* name, PlatformAccess access, bool isAgreed) {
    return {name, QSize(720, 760), [access = std::move(access), isAgreed] {
                auto backdrop = std::make_unique<Backdrop>();
                auto state = std::make_shared<RuvoAgreementsFormState>();
                state->show(access);
                state->setAgreed(isAgreed);
                auto* layout = new QVBoxLayout(backdrop.get());
                layout->setContentsMargins(0, 0, 0, 0);
                layout->addWidget(new RuvoTermsView(
                    access, [](const RuvoTermsEvent&) {}, state));
                return std::unique_ptr<QWidget>(std::move(backdrop));
            }};
}

} // namespace

std::vector<Platform::Views::ScreenshotEntry> agreementsScreenshots() {
    const auto agreements = demoAgreements();
    return {
        entry("terms-loading", PlatformAccess::loading(), false),
        entry("terms-pending", PlatformAccess::pending(agreements), false),
        entry("terms-accepting", PlatformAccess::accepting(agreements), true),
        entry("terms-accept-failed", PlatformAccess::acceptFailed(agreements, AgreementsFailure::noConnection), true),
        entry("terms-email-in-use", PlatformAccess::acceptFailed(agreements, AgreementsFailure::emailInUse), false),
        entry("terms-failed", PlatformAccess::failed(AgreementsFailure::noConnection), false),
        entry("terms-accepted", PlatformAccess::accepted(), false),
    };
}

} // namespace RuvoModule
