#pragma once

#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>

class QWidget;

namespace RuvoComponents {

/// The modal warning alert of a card: the alert's title as text, its message as informative text (unset when
/// empty), then the cancel button and the destructive confirm button. Only the confirm button answers true;
/// Escape and closing count as cancel. Main thread only.
class QtModalAlertPresenter final : public ModalAlertPresenting {
public:
    /// Alerts open over `parent`'s window when given.
    explicit QtModalAlertPresenter(QWidget* parent = nullptr) : parent_(parent) {}

    [[nodiscard]] bool present(const RuvoDomain::ConfirmationCard::Alert& alert) override;

private:
    QWidget* parent_;
};

} // namespace RuvoComponents
