#pragma once

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>

namespace RuvoComponents {

class ActivitySpinner;
class RuvoInstallAppCardViewModel;

/// The install button's look: a black label on white at 0.9 under a fading white border, 40 high and as wide as
/// offered; while loading a small light spinner takes the label's place. No hover or disabled look; pressed at 0.85.
class GetRuvoButton final : public QPushButton {
public:
    GetRuvoButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);

    void setLoading(bool isLoading);
    [[nodiscard]] bool isLoading() const { return spinner_ != nullptr; }
    /// Shown while loading; none otherwise.
    [[nodiscard]] ActivitySpinner* spinner() const { return spinner_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    [[nodiscard]] bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ActivitySpinner* spinner_ = nullptr;
};

/// The offer to install the companion app: title, icon, heading, message and the install button on a dark glowing
/// panel, 380 points wide in the companion form and 480 in the classic one, at least 290 high with the content at
/// the bottom; a close button shows on hover. Always dark.
class RuvoInstallAppCardView final : public QWidget {
public:
    explicit RuvoInstallAppCardView(std::shared_ptr<RuvoInstallAppCardViewModel> viewModel, QWidget* parent = nullptr);
    ~RuvoInstallAppCardView() override;

    [[nodiscard]] GetRuvoButton* installButton() const { return install_; }
    [[nodiscard]] QWidget* heading() const { return heading_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followForm();
    void fitHeight();
    void followInstalling();

    std::shared_ptr<RuvoInstallAppCardViewModel> viewModel_;
    QWidget* title_ = nullptr;
    QWidget* icon_ = nullptr;
    QWidget* heading_ = nullptr;
    GetRuvoButton* install_ = nullptr;
    bool isFollowing_ = false;
};

} // namespace RuvoComponents
