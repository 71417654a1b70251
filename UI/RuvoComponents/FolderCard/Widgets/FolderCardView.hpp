#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace RuvoComponents {

class FolderCardViewModel;

/// The thin separator between two solutions.
class FolderCardDivider final : public QWidget {
public:
    explicit FolderCardDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// One folder card of the transcript: the folder or Mac section on its glow, then the solutions. Always dark, 380
/// points wide in the companion form and 480 in the classic one; draws nothing without a folder or a Mac part.
/// Clicks go to the view model's callbacks.
class FolderCardView final : public QWidget {
public:
    explicit FolderCardView(std::shared_ptr<FolderCardViewModel> viewModel, QWidget* parent = nullptr);
    ~FolderCardView() override;

    /// None while the card has nothing to show.
    [[nodiscard]] QWidget* cardSection() const { return cardSection_; }
    /// None without solutions.
    [[nodiscard]] QWidget* solutionsSection() const { return solutionsSection_; }
    /// The location button's tooltip text; none without a location button.
    [[nodiscard]] const std::optional<QString>& locationTooltip() const { return locationTooltip_; }

    /// The fixed width and the height the content needs at it.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    void refresh();
    void rebuild();

    std::shared_ptr<FolderCardViewModel> viewModel_;
    QWidget* cardSection_ = nullptr;
    QWidget* solutionsSection_ = nullptr;
    std::optional<QString> locationTooltip_;
    bool isRebuilding_ = false;
};

} // namespace RuvoComponents
