#pragma once

#include <Platform/ViewKit/AwesomeButtonStyle.hpp>
#include <Platform/ViewKit/Widgets/NiblessView.hpp>

#include <QColor>
#include <QIcon>
#include <QString>

#include <functional>
#include <optional>

namespace Platform::ViewKit {

/// The design system's push button: a title, an optional image, an action, a busy state in which it shows a
/// spinner and ignores clicks, a kind, an appearance and a layout. It draws itself, so none of its looks depend on
/// the order of its construction hooks.
class AwesomeButton : public NiblessView {
    Q_OBJECT
public:
    AwesomeButton();

    [[nodiscard]] const QString& title() const { return title_; }
    void setTitle(const QString& title);
    [[nodiscard]] const std::optional<QIcon>& image() const { return image_; }
    void setImage(std::optional<QIcon> image);
    [[nodiscard]] AwesomeButtonImagePosition imagePosition() const { return imagePosition_; }
    void setImagePosition(AwesomeButtonImagePosition position);
    /// Where the image is drawn; empty without one.
    [[nodiscard]] QRect imageRect() const;
    /// Runs on a click or Space while enabled and not busy.
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    [[nodiscard]] bool isBusy() const { return busy_; }
    void setBusy(bool busy);
    [[nodiscard]] AwesomeButtonStyle::Kind kind() const { return kind_; }
    void setKind(AwesomeButtonStyle::Kind kind);
    [[nodiscard]] AwesomeButtonAppearance appearance() const { return appearance_; }
    void setAppearance(AwesomeButtonAppearance appearance);
    [[nodiscard]] const AwesomeButtonStyle::LayoutConfiguration& layoutConfiguration() const { return layout_; }
    void setLayoutConfiguration(const AwesomeButtonStyle::LayoutConfiguration& layout);
    /// The opaque colour the button stands on, asked at every paint: for a button over another view's surface
    /// instead of its window, whose colour it takes without one. A one-colour image is judged against it.
    void setGroundColor(std::function<QColor()> ground) { ground_ = std::move(ground); }

    /// Presses the button as a click would.
    void performClick();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void activated();

protected:
    void setupAppearance() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct ContentPlaces {
        QRect image;
        QRectF text;
    };
    [[nodiscard]] ContentPlaces contentPlaces() const;
    void changed();

    QString title_;
    std::optional<QIcon> image_;
    AwesomeButtonImagePosition imagePosition_ = AwesomeButtonImagePosition::leading;
    std::function<void()> action_;
    bool busy_ = false;
    bool pressed_ = false;
    bool hovered_ = false;
    AwesomeButtonStyle::Kind kind_ = AwesomeButtonStyle::Kind::primary;
    AwesomeButtonAppearance appearance_ = AwesomeButtonAppearance::automatic;
    AwesomeButtonStyle::LayoutConfiguration layout_;
    std::function<QColor()> ground_;
};

} // namespace Platform::ViewKit
