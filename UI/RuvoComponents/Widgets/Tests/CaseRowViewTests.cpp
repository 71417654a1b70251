/*
 * Checks one row of a confirmation card: the tick box or progress indicator its status calls for,
 * the cut title and the details popover, then the tick's path and the cache of decoded icons.
 * Small builders supply the row and card values, and a holder shows the row in a window of fixed
 * width, so that clicks and elision act on a laid-out widget.
 */
#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>
#include <RuvoComponents/Cards/Widgets/CaseRowView.hpp>
#include <RuvoComponents/Cards/Widgets/RowIconCache.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainterPath>
#include <QTest>
#include <QVBoxLayout>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using RowMark = RuvoDomain::ConfirmationCard::Mark;
using RowStatus = CaseRowView::Status;

ConfirmationCardViewModel::Row row(RowMark mark = RowMark::selected, bool toggleable = true) {
    ConfirmationCardViewModel::Row made;
    made.id = "r1";
    made.title = "Library/Developer/Xcode/DerivedData/SomeVeryLongProjectName-abcdefghijklmnop";
    made.mark = mark;
    made.size = "2.1 GB";
    made.isToggleable = toggleable;
    return made;
}

ConfirmationCardViewModel::CaseCard caseCard() {
    ConfirmationCardViewModel::CaseCard card;
    card.failureDetails = "Permission denied";
    card.stoppedDetails = "In use";
    return card;
}

/// A row in a 480-wide column.
struct Shown {
    Shown(const ConfirmationCardViewModel::Row& value, RowStatus status, std::function<void()> onToggle = {}) {
        auto* layout = new QVBoxLayout(&window);
        // The default margins would leave the row narrower than the window's 480, the width the
        // indent case compares with.
        layout->setContentsMargins(0, 0, 0, 0);
        view = new CaseRowView(value, status, caseCard(), std::move(onToggle));
        layout->addWidget(view);
        window.resize(480, 64);
        OffscreenApplication::show(window);
    }
    QWidget window;
    CaseRowView* view;
};

// Encodes a small image of one colour. PNG is lossless, so pixel (0, 0) of the decoded image tells
// which input it came from.
Platform::Foundation::Data png(QColor colour) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Platform::Foundation::Data(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

TEST(CaseRowView, TheTickBoxActsOnlyForAToggleableRowAndReportsTheShownMark) {
    int toggles = 0;
    Shown active(row(RowMark::deselected), RowStatus::checkbox, [&] { ++toggles; });
    ASSERT_NE(active.view->checkbox(), nullptr);
    EXPECT_TRUE(active.view->checkbox()->isEnabled());
    EXPECT_EQ(Platform::Views::accessibilityValue(*active.view->checkbox()), "0");
    OffscreenApplication::click(*active.view->checkbox());
    EXPECT_EQ(toggles, 1);

    // The callback is passed although the row is not toggleable, so a count that stays at 1 shows
    // that the row's own state stops the click, not a missing callback.
    Shown fixed(row(RowMark::mixed, false), RowStatus::checkbox, [&] { ++toggles; });
    EXPECT_FALSE(fixed.view->checkbox()->isEnabled());
    EXPECT_EQ(Platform::Views::accessibilityValue(*fixed.view->checkbox()), "2");
    OffscreenApplication::click(*fixed.view->checkbox());
    EXPECT_EQ(toggles, 1);

    Shown running(row(), RowStatus::running);
    EXPECT_EQ(running.view->checkbox(), nullptr);
    ASSERT_NE(running.view->indicator(), nullptr);
    EXPECT_EQ(running.view->indicator()->objectName(), "Ruvo.ConfirmationCard.row.progress");
    EXPECT_EQ(running.view->indicator()->size(), QSize(20, 20));
    auto* spinner = running.view->indicator()->findChild<CaseRowSpinner*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isTurning()) << "turning from its first showing";
}

TEST(CaseRowView, IndentInsetsTheRowAndALongTitleIsCutInTheMiddle) {
    auto indented = row();
    indented.indent = 2;
    Shown shown(indented, RowStatus::checkbox, [] {});
    EXPECT_EQ(shown.view->checkbox()->x(), 32);
    EXPECT_EQ(shown.view->objectName(), "Ruvo.ConfirmationCard.row.r1");
    // The label's text stays whole and only shownText is shortened; both ends of the path must
    // survive the cut.
    const QString text = shown.view->titleLabel()->shownText();
    EXPECT_LT(text.size(), shown.view->titleLabel()->text().size());
    EXPECT_TRUE(text.startsWith("Library/")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("mnop")) << text.toStdString();
    EXPECT_EQ(shown.view->width(), 480) << "the title never widens the row";
}

TEST(CaseRowView, TheInfoPopoverOpensAndClosesWithShowsInfo) {
    Shown failed(row(), RowStatus::failed);
    ASSERT_NE(failed.view->infoButton(), nullptr);
    EXPECT_EQ(failed.view->infoButton()->accessibleName(), "Permission denied");
    EXPECT_FALSE(failed.view->showsInfo());
    OffscreenApplication::click(*failed.view->infoButton());
    EXPECT_TRUE(failed.view->showsInfo());
    ASSERT_NE(failed.view->infoPopover(), nullptr);
    EXPECT_TRUE(failed.view->infoPopover()->isVisible());
    EXPECT_TRUE(failed.view->infoPopover()->windowFlags().testFlag(Qt::Popup));
    const auto* text = failed.view->infoPopover()->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Permission denied");
    EXPECT_EQ(text->width(), 280);
    EXPECT_TRUE(text->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    // A popup is a window of its own, so its y is a screen coordinate and the button's bottom edge
    // is mapped to the screen before the two are compared.
    const QPoint buttonBottom = failed.view->infoButton()->mapToGlobal(QPoint(0, failed.view->infoButton()->height()));
    EXPECT_GE(failed.view->infoPopover()->y(), buttonBottom.y()) << "below the button";

    failed.view->setShowsInfo(false);
    EXPECT_FALSE(failed.view->infoPopover()->isVisible());
    failed.view->setShowsInfo(true);
    // Dismissed from outside, as a click elsewhere closes a popup.
    failed.view->infoPopover()->close();
    // The row has to notice a close it did not ask for, or showsInfo would stay true with nothing
    // on screen.
    EXPECT_FALSE(failed.view->showsInfo());

    auto bare = caseCard();
    // The failure text is still set, but a stopped row does not fall back on it: it has no button,
    // and asking it to show its details leaves showsInfo false.
    bare.stoppedDetails.reset();
    QWidget window;
    // Declared after its parent window, so it is destroyed first; in the other order the window
    // would delete an object on the stack.
    CaseRowView stopped(row(), RowStatus::stopped, bare, {}, &window);
    EXPECT_EQ(stopped.infoButton(), nullptr);
    stopped.setShowsInfo(true);
    EXPECT_FALSE(stopped.showsInfo());
}

TEST(CaseRowTick, ThePathScalesByTheShorterSide) {
    // The sides differ, so the scale shows. Measured from the rectangle's top left corner, the
    // first point lies 10 across and 19.32 down, which is 0.25 and 0.483 of the shorter side, 40;
    // the last lies 34.28 across and 10 down, 0.857 and 0.25 of it.
    const QPainterPath path = CaseRowTick::path(QRectF(10, 20, 40, 60));
    ASSERT_EQ(path.elementCount(), 3);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(20, 39.32));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(27.48, 46.8));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(44.28, 30));
}

TEST(RowIconCache, KeysByRowAndImageAndDecodesEachImageOnce) {
    int decodes = 0;
    RowIconCache cache([&](const Platform::Foundation::Data& data) {
        ++decodes;
        return RowIconCache::decodeImage(data);
    });
    const auto red = png(Qt::red);
    const auto blue = png(Qt::blue);
    EXPECT_EQ(cache.icon("same", red)->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(cache.icon("same", blue)->pixelColor(0, 0), QColor(Qt::blue)) << "a later card's own image";
    // Red and blue were decoded once each under the same row id. Red is still kept beside blue, so
    // this lookup adds no decode and the count stays at 2.
    EXPECT_EQ(cache.icon("same", red)->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(decodes, 2);

    const auto junk = Platform::Foundation::Data::fromString("not an image");
    // Failures are not kept: the two lookups of the junk data take the count from 2 to 4. A row
    // without image data never reaches the decoder.
    EXPECT_FALSE(cache.icon("broken", junk).has_value());
    EXPECT_FALSE(cache.icon("broken", junk).has_value());
    EXPECT_EQ(decodes, 4) << "a failed decode is tried again";
    EXPECT_FALSE(cache.icon("none", std::nullopt).has_value());
    EXPECT_EQ(decodes, 4);
}

} // namespace
} // namespace RuvoComponents
