#pragma once

#include <RuvoComponents/Cards/CleanupCaseCardLayout.hpp>
#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>

#include <RuvoComponents/Cards/Widgets/ScreenFrameKeeper.hpp>

#include <Platform/Views/Rect.hpp>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QProgressBar;

namespace RuvoComponents {

class CardCheckbox;
class ElidedLabel;

/// One row of the plain card: its checkbox (acting only for a toggleable row), the title cut in the middle and
/// the size, inset 20 points per indent level.
class ConfirmationCardRowView final : public QWidget {
public:
    ConfirmationCardRowView(const ConfirmationCardViewModel::Row& row, std::function<void()> onToggle,
                            QWidget* parent = nullptr);

    [[nodiscard]] CardCheckbox* checkbox() const { return checkbox_; }
    [[nodiscard]] ElidedLabel* titleLabel() const { return title_; }

private:
    CardCheckbox* checkbox_;
    ElidedLabel* title_;
};

/// The view of a confirmation-card message: the Full Disk Access card, the options card or the cleanup-case card
/// by the card's kind and case card, else the plain card drawn here: a titled card with its text or its rows and
/// a footer that follows the view model's footer. While the card waits it keeps its global screen frame, which
/// the review button passes on.
class ConfirmationCardView final : public QWidget {
public:
    explicit ConfirmationCardView(std::shared_ptr<ConfirmationCardViewModel> viewModel, QWidget* parent = nullptr);
    ~ConfirmationCardView() override;

    [[nodiscard]] ConfirmationCardRoute route() const { return route_; }
    /// The drawn card: one of the three card views or the plain card's chrome.
    [[nodiscard]] QWidget* card() const { return card_; }
    [[nodiscard]] const std::vector<ConfirmationCardRowView*>& rowViews() const { return rows_; }
    /// The plain card's body text; none with rows or on another look.
    [[nodiscard]] QWidget* bodyText() const { return bodyText_; }
    [[nodiscard]] QWidget* footerView() const { return footer_; }
    [[nodiscard]] QProgressBar* progressBar() const { return progress_; }
    [[nodiscard]] const Platform::Views::Rect& screenFrame() const { return screenFrame_.frame(); }
    [[nodiscard]] bool isReportingFrame() const { return screenFrame_.isReporting(); }

private:
    void rebuild();
    QWidget* buildPlainCard();
    QWidget* buildFooter();

    std::shared_ptr<ConfirmationCardViewModel> viewModel_;
    ConfirmationCardRoute route_ = ConfirmationCardRoute::plain;
    std::optional<ConfirmationCardRoute> builtRoute_;
    QWidget* card_ = nullptr;
    std::vector<ConfirmationCardRowView*> rows_;
    QWidget* bodyText_ = nullptr;
    QWidget* footer_ = nullptr;
    QProgressBar* progress_ = nullptr;
    ScreenFrameKeeper screenFrame_{*this};
};

} // namespace RuvoComponents
