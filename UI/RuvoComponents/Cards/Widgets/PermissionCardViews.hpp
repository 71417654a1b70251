#pragma once

#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>
#include <RuvoComponents/Cards/Widgets/RebuiltCardView.hpp>

#include <QWidget>

#include <memory>

class QAbstractButton;

namespace RuvoComponents {

/// The foot of the Full Disk Access card, by the view model's footer: the decline and allow buttons of the
/// layout (disabled together when the footer is not enabled), or the outcome line (a check mark before the
/// granted text); nothing for the footers this card does not produce.
class PermissionCardFooter final : public QWidget {
public:
    PermissionCardFooter(const std::shared_ptr<ConfirmationCardViewModel>& viewModel, bool isClassic,
                         QWidget* parent = nullptr);

    /// "Ruvo.Permission.skip" and "Ruvo.Permission.allowAccess"; none outside the buttons footer.
    [[nodiscard]] QAbstractButton* declineButton() const { return decline_; }
    [[nodiscard]] QAbstractButton* allowButton() const { return allow_; }
    /// The outcome line's check mark; none unless the footer is `cleaned`.
    [[nodiscard]] QWidget* checkmark() const { return checkmark_; }
    /// The outcome text; none outside the outcome footers.
    [[nodiscard]] QWidget* outcomeText() const { return outcome_; }

private:
    QAbstractButton* decline_ = nullptr;
    QAbstractButton* allow_ = nullptr;
    QWidget* checkmark_ = nullptr;
    QWidget* outcome_ = nullptr;
};

/// The card that asks for Full Disk Access: the disk illustration, the title and explanation, and the footer.
/// The classic form draws it 480 wide on the card veil; the companion form 380 wide on the card and window
/// materials, both in the dark scheme. Redrawn when the title or the footer change.
class FullDiskAccessCardView final : public RebuiltCardView {
public:
    explicit FullDiskAccessCardView(std::shared_ptr<ConfirmationCardViewModel> viewModel, QWidget* parent = nullptr);
    ~FullDiskAccessCardView() override;

    [[nodiscard]] PermissionCardFooter* footer() const { return footer_; }
    [[nodiscard]] bool isClassic() const { return isClassic_; }

private:
    void rebuild() override;

    std::shared_ptr<ConfirmationCardViewModel> viewModel_;
    bool isClassic_ = false;
    QWidget* card_ = nullptr;
    PermissionCardFooter* footer_ = nullptr;
};

} // namespace RuvoComponents
