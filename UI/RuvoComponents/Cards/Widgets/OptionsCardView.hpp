#pragma once

#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>
#include <RuvoComponents/Cards/Widgets/ActionCardButton.hpp>
#include <RuvoComponents/Cards/Widgets/RebuiltCardView.hpp>

#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace RuvoComponents {

/// An option's button: the verb in 14-point semibold, 32 high and as wide as its label, white at 90 % with a
/// black label when primary, white at 8 % under a faint border otherwise; hit only inside its rounded corners.
class OptionsCardButton final : public CardButton {
public:
    OptionsCardButton(const QString& verb, bool isPrimary, std::function<void()> action, QWidget* parent = nullptr);

    [[nodiscard]] bool isPrimary() const { return isPrimary_; }
    [[nodiscard]] static CardButtonLook lookFor(bool isPrimary);
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    [[nodiscard]] bool hitButton(const QPoint& position) const override;

private:
    bool isPrimary_;
};

/// One option `width` wide: its title (and "up to" its size right after it) beside its button, the recommended
/// one on a light band. The title wraps only where the line cannot hold it, the size never.
class OptionsCardRowView final : public QWidget {
public:
    OptionsCardRowView(const ConfirmationCardViewModel::Row& row, bool isRecommended, bool isEnabled,
                       std::function<void()> onPick, int width, QWidget* parent = nullptr);

    [[nodiscard]] bool isRecommended() const { return isRecommended_; }
    [[nodiscard]] OptionsCardButton* button() const { return button_; }
    [[nodiscard]] QLabel* titleLabel() const { return title_; }
    /// The "up to" text; none for a row without a size.
    [[nodiscard]] QLabel* sizeLabel() const { return size_; }

private:
    bool isRecommended_;
    OptionsCardButton* button_;
    QLabel* title_;
    QLabel* size_ = nullptr;
};

/// The options form of a confirmation card: the question over the list of options, each with one button that
/// picks it. Fixed at the card width of the window form, drawn dark, redrawn when the title, the rows or the
/// waiting state change. Holds no state of its own.
class OptionsCardView final : public RebuiltCardView {
public:
    explicit OptionsCardView(std::shared_ptr<ConfirmationCardViewModel> viewModel, QWidget* parent = nullptr);
    ~OptionsCardView() override;

    /// The question; none for an empty title.
    [[nodiscard]] QLabel* titleLabel() const { return title_; }
    [[nodiscard]] const std::vector<OptionsCardRowView*>& rowViews() const { return rows_; }
    /// The 1-point lines between rows.
    [[nodiscard]] const std::vector<QWidget*>& dividers() const { return dividers_; }

private:
    void rebuild() override;

    std::shared_ptr<ConfirmationCardViewModel> viewModel_;
    QWidget* content_ = nullptr;
    QLabel* title_ = nullptr;
    std::vector<OptionsCardRowView*> rows_;
    std::vector<QWidget*> dividers_;
};

} // namespace RuvoComponents
