#pragma once

#include <RuvoModule/Agreements/RuvoTermsContent.hpp>
#include <RuvoModule/Agreements/RuvoTermsEvent.hpp>

#include <RuvoApplication/Agreements/PlatformAccess.hpp>

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace RuvoModule {

/// The agreements screen for one access state: the hero, the title, then the skeleton, the agreements form, a
/// failure message and its button as the state calls for, and the conversations note; the powered-by line in the
/// top-left corner. It reports every user action through `onEvent`, on the main thread.
class RuvoTermsView final : public QWidget {
public:
    using Event = RuvoTermsEvent;

    /// `formState` carries the checkbox across the views made for one screen; a view of its own when none.
    RuvoTermsView(RuvoApplication::PlatformAccess access, std::function<void(const Event&)> onEvent,
                  std::shared_ptr<RuvoAgreementsFormState> formState = nullptr, QWidget* parent = nullptr);
    ~RuvoTermsView() override;

    [[nodiscard]] const RuvoApplication::PlatformAccess& access() const { return access_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addContent(QVBoxLayout& column);
    [[nodiscard]] QWidget* makeForm(const RuvoTermsContent& content);
    [[nodiscard]] QWidget* makeMainButton(const RuvoTermsContent& content);
    void agreementToggled(bool isOn);
    void openLink(const QString& url);

    RuvoApplication::PlatformAccess access_;
    std::function<void(const Event&)> onEvent_;
    std::shared_ptr<RuvoAgreementsFormState> formState_;
    QWidget* column_ = nullptr;
    QWidget* corner_ = nullptr;
    QAbstractButton* checkbox_ = nullptr;
    QAbstractButton* mainButton_ = nullptr;
};

} // namespace RuvoModule
