#pragma once

#include <Platform/ViewKit/ColorPalette.hpp>
#include <Platform/ViewKit/InfoConfigModel.hpp>
#include <Platform/ViewKit/Widgets/NiblessView.hpp>
#include <Platform/ViewKit/Widgets/TextLabel.hpp>

#include <QAbstractButton>
#include <QIcon>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace Platform::ViewKit {

/// An image control: an image per state (normal, highlighted while pressed, disabled) and an action that gets
/// the button as its sender.
class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    ImageButton();

    void setImage(QIcon image) { image_ = std::move(image), update(); }
    void setHighlightedImage(QIcon image) { highlighted_ = std::move(image), update(); }
    void setDisabledImage(QIcon image) { disabled_ = std::move(image), update(); }
    void setAction(std::function<void(ImageButton&)> action) { action_ = std::move(action); }
    [[nodiscard]] bool isHighlighted() const { return isDown(); }

    [[nodiscard]] QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon image_;
    QIcon highlighted_;
    QIcon disabled_;
    std::function<void(ImageButton&)> action_;
};

/// A checkbox drawn by the kit: a rounded box with a checkmark.
class CheckmarkButton : public QAbstractButton {
    Q_OBJECT
public:
    /// The colours of the mark, the box when checked, the box when unchecked and the unchecked box's border.
    struct Colors {
        ColorPalette checkmark = ColorPalette::white0();
        ColorPalette checkedFill = ColorPalette::pink1();
        ColorPalette uncheckedFill = ColorPalette::white0_15();
        ColorPalette border = ColorPalette::white0_60();
    };

    CheckmarkButton();

    void setColors(Colors colors) { colors_ = std::move(colors), update(); }
    /// Whether clicks just outside the box (within 6 points) toggle it too.
    void setExtendsHitArea(bool extends) { extendsHitArea_ = extends; }

    [[nodiscard]] QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& position) const override;

private:
    Colors colors_;
    bool extendsHitArea_ = false;
};

/// An indeterminate spinner.
class CustomProgressView : public QWidget {
    Q_OBJECT
public:
    CustomProgressView();

    void startAnimation();
    void stopAnimation();
    [[nodiscard]] bool isAnimating() const { return timer_.isActive(); }

    [[nodiscard]] QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int angle_ = 0;
};

/// Holds a view in its centre with a small dot orbiting it while `startOrbiting` is on.
class OrbitingContainerView : public NiblessView {
    Q_OBJECT
public:
    OrbitingContainerView();

    void setContentView(QWidget* content);
    void startOrbiting();
    void stopOrbiting();
    [[nodiscard]] bool isOrbiting() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> content_;
    QTimer timer_;
    double phase_ = 0;
};

/// The "new" tag of the design system.
class NewLabelView : public NiblessView {
    Q_OBJECT
public:
    /// Raw 0: a filled tag; raw 1: an outlined tag for dark ground.
    enum class Type { filled = 0, outlined = 1 };

    explicit NewLabelView(Type type);

    void updateTitle(const QString& title);
    [[nodiscard]] TextLabel& titleView() { return *titleView_; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void buildUI() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Type type_;
    TextLabel* titleView_;
};

/// A popover that explains something: the text of its model.
class InfoViewController {
public:
    explicit InfoViewController(InfoConfigModel model, std::function<void(TextLabel&)> config = nullptr);
    ~InfoViewController();

    /// Shows the text beside `anchor`; it closes on a click elsewhere.
    void showAsPopover(QWidget& anchor);
    [[nodiscard]] bool isShown() const;
    void close();

private:
    InfoConfigModel model_;
    std::function<void(TextLabel&)> config_;
    QPointer<QWidget> popover_;
};

/// The round "i" button of the design system.
class InfoButton : public QAbstractButton {
    Q_OBJECT
public:
    InfoButton();

    /// Drawn for a dark ground.
    void setOnDark(bool onDark) { onDark_ = onDark, update(); }
    /// Drawn brighter while the pointer is over it.
    void setHighlightsOnHover(bool highlights) { highlightsOnHover_ = highlights; }
    /// Shows the pointing-hand cursor.
    void setShowsHandCursor(bool shows) { setCursor(shows ? Qt::PointingHandCursor : Qt::ArrowCursor); }

    [[nodiscard]] QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool onDark_ = false;
    bool highlightsOnHover_ = false;
};

} // namespace Platform::ViewKit
