#pragma once

#include <RuvoDesignKit/Windows/DynamicWindowContentCalculator.hpp>

#include <Platform/Views/Binding.hpp>

#include <QRegion>
#include <QScrollArea>

#include <optional>

namespace RuvoDesignKit {

/// Shows its content up to a height limit and scrolls it beyond, with scrolling off while the content does not
/// overflow; writes the overflow into the owner's binding when it flips. An optional accessory is laid over the
/// bottom edge of the viewport, and the content is padded under it so its last line can scroll out from beneath;
/// content that does not overflow gets that padding on top of the limit. Content that scrolls is drawn only above
/// the accessory.
class ScrollWrappedContent final : public QScrollArea {
public:
    ScrollWrappedContent(double maxAllowedHeight, Platform::Views::Binding<bool> isScrollable, QWidget* content,
                         QWidget* bottomContent = nullptr, QWidget* parent = nullptr);

    [[nodiscard]] const ScrollWrapState& state() const { return state_; }
    /// While on, content that grows at its end stays scrolled to its end when it was there: a reply that streams
    /// or gets a line appended shows its newest line. A scroll away from the end stays where the reader put it.
    void setFollowsEnd(bool follows) { state_.setFollowsEnd(follows); }
    /// Where the reader is now, for a view that replaces this one.
    [[nodiscard]] ScrollPlace place() const;
    /// Keeps the reader at `place` as the content comes to its size, until they scroll.
    void restorePlace(ScrollPlace place);
    [[nodiscard]] QWidget* bottomContent() const { return bottomContent_; }
    /// The padding under the content now.
    [[nodiscard]] int bottomPadding() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    /// Wrapping content is as tall as its lines at the width it gets, up to the limit.
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Reached from a control inside it: Page Up and Page Down page the overflowing content, Home and End take it to
    /// its top and its end; content that fits passes the keys on to what holds the area.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void contentMeasured();
    void accessoryMeasured();
    void applyHeightLimit();
    void placeAccessory();
    void clipUnderAccessory();
    void showOffset(double offset);

    ScrollWrapState state_;
    Platform::Views::Binding<bool> isScrollable_;
    QWidget* content_;
    QWidget* holder_;
    QWidget* bottomContent_;
    /// The height limit last set from the rule; -1 before the first.
    int appliedLimit_ = -1;
    /// Set while the area moves the offset itself, which is no move of the reader's.
    bool isPlacing_ = false;
    /// The width the content was first drawn whole at; none while it overflows.
    std::optional<int> wholeAtWidth_;
    /// The viewport's mask as this area last set it; empty for none.
    QRegion appliedClip_;
};

} // namespace RuvoDesignKit
