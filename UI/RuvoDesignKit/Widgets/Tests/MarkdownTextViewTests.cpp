/*
 * Drives the Markdown text view and the loading placeholder as real widgets on an offscreen
 * application and checks what they report, copy, paint and expose to assistive tools. Most tests
 * turn Markdown source into a layout, place the view in a window, select ranges counted in UTF-16
 * units and read the outcome from recorded reports, a recording pasteboard or the accessible text
 * interface. Layout coordinates double as view coordinates throughout, so a rectangle from the
 * text system can be clicked or mapped to the screen directly.
 */
#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRevealFade.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownLoadingPlaceholder.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtLayoutMaker.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtTextMeasurer.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>
#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/AccessibleTextLines.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPicture>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Pasteboard::PasteboardType;
using Platform::Pasteboard::RecordingPasteboard;
using Platform::Views::OffscreenApplication;
using Platform::Views::screenRect;
using Platform::Views::textInterfaceOf;

// The renderer, the text system and the layout all get the same width, so the lines they measure
// agree. This builds the text directly instead of going through MarkdownQtLayoutMaker; the
// long-text copy test uses that difference to get a layout to compare against.
std::shared_ptr<MarkdownContentLayout> layoutOf(const std::string& source, double width = 400) {
    const auto& style = MarkdownStyle::defaultStyle();
    auto text = renderMarkdown(source, style, width, std::make_shared<MarkdownQtTextMeasurer>());
    return makeContentLayout(source, makeTextSystem(std::move(text), width), false, width, style);
}

/// The UTF-16 range of the first `needle` in the layout's text.
MarkdownTextRange rangeOf(const MarkdownContentLayout& layout, const std::string& needle) {
    // The string is UTF-8 while ranges count UTF-16 units, so both ends are looked up as byte
    // offsets and the length is their difference: an accented letter of two bytes counts as one
    // unit. The needle has to be written as the text is rendered, not as the source marks it up.
    const auto& offsets = layout.textSystem()->offsets();
    const std::size_t byte = layout.string().find(needle);
    EXPECT_NE(byte, std::string::npos) << needle;
    const std::size_t start = offsets.utf16Offset(byte);
    return {start, offsets.utf16Offset(byte + needle.size()) - start};
}

/// A point inside the first character of `range`, found by hit-testing along its line.
QPoint pointIn(const MarkdownTextView& view, MarkdownTextRange range) {
    // The scan walks one pixel at a time along the middle height of the range's line. Offset
    // location + 1 is the position just after the first character, so the first x that yields it
    // is taken; an x that yields no offset is passed over.
    const auto line = view.layout()->textSystem()->rect(range).value();
    for (int x = 0; x < view.width(); ++x) {
        const auto offset = view.textOffsetAt(QPointF(x, line.midY()), true);
        if (offset && *offset == range.location + 1) {
            return {x, static_cast<int>(line.midY())};
        }
    }
    // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
    // here and the caller goes on with the point (0, 0).
    ADD_FAILURE() << "no point inside the range";
    return {};
}

/// A window holding the view above a sibling button.
struct Window {
    // The view and the button become children of the window through its layout, so the raw
    // pointers stay valid as long as this struct lives. The selection callback captures this,
    // which ties the reports to the very object that was built.
    explicit Window(std::shared_ptr<MarkdownContentLayout> layout) {
        auto* column = new QVBoxLayout(&window);
        view = new MarkdownTextView(std::move(layout));
        // Keeps the column from squeezing the view below the size its text asks for, so the
        // layout's rectangles still match what is on the screen.
        view->setMinimumSize(view->sizeHint());
        sibling = new QPushButton("Sibling");
        column->addWidget(view);
        column->addWidget(sibling);
        // Empty reports are stored too, so a test can count how often the view spoke and not just
        // look at its last word.
        view->setOnSelection(
            [this](const std::optional<MarkdownSelection>& selection) { reports.push_back(selection); });
        OffscreenApplication::show(window);
    }

    QWidget window;
    MarkdownTextView* view;
    QPushButton* sibling;
    std::vector<std::optional<MarkdownSelection>> reports;
};

// Accepts the ranges the view proposes unchanged and writes down a link instead of opening it, so
// a click on a link can be checked without leaving the process.
class RecordingDelegate final : public MarkdownTextViewDelegate {
public:
    std::vector<MarkdownTextRange> selectionRanges(const MarkdownTextView&,
                                                   std::vector<MarkdownTextRange> proposed) override {
        return proposed;
    }
    void openLink(MarkdownTextView&, const std::string& href) override { opened.push_back(href); }

    std::vector<std::string> opened;
};

TEST(MarkdownTextView, ReportsSelectedTextJoinedByLineFeedsAndNoneForWhiteSpace) {
    Window window(layoutOf("alpha one\n\nbeta two   three"));
    auto& view = *window.view;
    const auto& layout = *view.layout();
    // The run of three spaces between "two" and "three" has to survive rendering, or rangeOf would
    // not find it. It gives a selection that is not empty but holds nothing except white space.
    view.setSelectedRanges({rangeOf(layout, "   ")});
    QTest::keyRelease(&view, Qt::Key_Shift);
    // Setting the ranges and releasing a key make one report together. The exact counts, 1 here
    // and 2 after the next pair, would show a view that reports both steps.
    ASSERT_EQ(window.reports.size(), 1u);
    EXPECT_EQ(window.reports.back(), std::nullopt);

    const auto alpha = rangeOf(layout, "alpha");
    const auto beta = rangeOf(layout, "beta");
    // The empty range at 3 adds neither text nor a separator: the result is "alpha\nbeta" with a
    // single line feed, not two.
    view.setSelectedRanges({alpha, {3, 0}, beta});
    QTest::keyRelease(&view, Qt::Key_Shift);
    ASSERT_EQ(window.reports.size(), 2u);
    ASSERT_TRUE(window.reports.back());
    EXPECT_EQ(window.reports.back()->text, "alpha\nbeta");
    // The reported rectangle covers the selection as a whole, from the top of the first selected
    // line to the bottom of the last, in screen coordinates. The tolerance of 1 leaves room for
    // rounding to whole pixels.
    const auto& rect = window.reports.back()->screenRect;
    const auto alphaLine = layout.textSystem()->rect(alpha).value();
    const auto betaLine = layout.textSystem()->rect(beta).value();
    const QPointF alphaTop = view.mapToGlobal(QPointF(0, alphaLine.minY()));
    const QPointF betaBottom = view.mapToGlobal(QPointF(0, betaLine.maxY()));
    EXPECT_NEAR(rect.minY(), alphaTop.y(), 1);
    EXPECT_NEAR(rect.maxY(), betaBottom.y(), 1);
    EXPECT_NEAR(rect.minX(), alphaTop.x(), 1);
    EXPECT_GT(rect.width(), 10);

    // Without a callback nothing is told.
    view.setOnSelection(nullptr);
    QTest::keyRelease(&view, Qt::Key_Shift);
    EXPECT_EQ(window.reports.size(), 2u);
}

TEST(MarkdownTextView, APressElsewhereInTheWindowDropsTheSelectionAndItsMonitor) {
    Window window(layoutOf("Read [the guide](https://example.com/guide) before you clean up."));
    auto& view = *window.view;
    RecordingDelegate delegate;
    view.setDelegate(&delegate);
    // The monitor lives as long as a selection that is not empty: absent at first, present once a
    // range is set, gone after the press on the sibling and gone again when the ranges are cleared
    // from code.
    EXPECT_FALSE(view.hasOutsideClickMonitor());
    const auto before = rangeOf(*view.layout(), "before");
    view.setSelectedRanges({before});
    EXPECT_TRUE(view.hasOutsideClickMonitor());

    // A press inside the view, on the link, keeps the selection and opens the link.
    OffscreenApplication::click(view, pointIn(view, rangeOf(*view.layout(), "guide")));
    EXPECT_EQ(view.selectedRanges(), (std::vector<MarkdownTextRange>{before}));
    EXPECT_EQ(delegate.opened, (std::vector<std::string>{"https://example.com/guide"}));
    // A right press keeps the selection as well, and it lands at (5, 5), away from the selected
    // word, so it is the view and not the word that counts as inside.
    OffscreenApplication::click(view, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(view.selectedRanges(), (std::vector<MarkdownTextRange>{before}));

    // A press in another window changes nothing.
    QPushButton other("Elsewhere");
    OffscreenApplication::show(other);
    OffscreenApplication::click(other);
    EXPECT_EQ(view.selectedRanges(), (std::vector<MarkdownTextRange>{before}));
    // Either nothing was reported so far or the last report still holds a selection. How many
    // reports the clicks above made is left open, which is why the count is taken afresh before
    // the press that matters.
    EXPECT_TRUE(window.reports.empty() || window.reports.back());

    const std::size_t reportsBefore = window.reports.size();
    OffscreenApplication::click(*window.sibling);
    // The dropped selection shrinks to an empty range at its old start instead of to an empty
    // list, so the place where it began is kept.
    EXPECT_EQ(view.selectedRanges(), (std::vector<MarkdownTextRange>{{before.location, 0}}));
    ASSERT_EQ(window.reports.size(), reportsBefore + 1);
    EXPECT_EQ(window.reports.back(), std::nullopt);
    EXPECT_FALSE(view.hasOutsideClickMonitor());
    OffscreenApplication::drain();

    view.setSelectedRanges({before});
    view.setSelectedRanges({});
    EXPECT_FALSE(view.hasOutsideClickMonitor());
}

TEST(MarkdownTextView, DragDoubleClickAndSelectAllSelect) {
    Window window(layoutOf("Several words on one line"));
    auto& view = *window.view;
    // One point serves both gestures: the double click takes the whole word around it, and the
    // drag below ends on it.
    const QPoint inWord = pointIn(view, rangeOf(*view.layout(), "words"));
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, inWord);
    EXPECT_EQ(view.selectedRanges(), (std::vector<MarkdownTextRange>{rangeOf(*view.layout(), "words")}));

    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(1, inWord.y()));
    // A move during a drag has no button of its own but lists the left one as held, so the event
    // is built by hand with exactly that state.
    QMouseEvent move(QEvent::MouseMove, QPointF(inWord), view.mapToGlobal(QPointF(inWord)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, inWord);
    ASSERT_EQ(view.selectedRanges().size(), 1u);
    EXPECT_EQ(view.selectedRanges()[0].location, 0u);
    // "Several " is 8 units long and the drag ends just past the "w", at offset 9, so the length
    // has to exceed 8 and the text has to begin with "Several w".
    EXPECT_GT(view.selectedRanges()[0].length, 8u);
    ASSERT_FALSE(window.reports.empty());
    ASSERT_TRUE(window.reports.back());
    EXPECT_TRUE(window.reports.back()->text.starts_with("Several w"));

    view.setFocus();
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.selectedRanges(), (std::vector<MarkdownTextRange>{{0, view.layout()->textLength()}}));
}

TEST(MarkdownTextView, CopiesCleanedRichTextOrFallsBackToThePlainCopy) {
    Window window(layoutOf("Intro.\n\n```\ncode\n```\n\nAfter."));
    auto& view = *window.view;
    RecordingPasteboard pasteboard;
    view.setPasteboard(pasteboard);
    const auto& spacers = view.layout()->nonSelectableRanges();
    ASSERT_FALSE(spacers.empty());
    // A spacer around the code block is the whole selection here. Cleaning leaves nothing to write
    // as rich text, so the copy offers the plain type alone, and its text is one line feed.
    view.setSelectedRanges({spacers.front()});
    view.copy();
    EXPECT_EQ(pasteboard.types(), (std::vector<PasteboardType>{PasteboardType::string()}));
    EXPECT_EQ(pasteboard.string(), "\n");

    // A quote's alert title ends in a line separator, which the plain text turns into a line feed.
    Window alert(layoutOf("> [!NOTE]\n> Body text"));
    // The same pasteboard is used again, so the list of types below also shows that a new copy
    // replaces the earlier one instead of adding to it.
    alert.view->setPasteboard(pasteboard);
    alert.view->setSelectedRanges({{0, alert.view->layout()->textLength()}});
    // Makes sure that the layout really holds a line separator; otherwise the check that the plain
    // text has none would pass without proving anything.
    ASSERT_NE(alert.view->layout()->string().find("\u2028"), std::string::npos);
    QTest::keyClick(alert.view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(pasteboard.types(),
              (std::vector<PasteboardType>{PasteboardType::html(), PasteboardType::rtf(), PasteboardType::string()}));
    const auto plain = pasteboard.string().value_or("");
    EXPECT_EQ(plain.find("\u2028"), std::string::npos);
    EXPECT_NE(plain.find("Note\nBody text"), std::string::npos) << plain;
}

// A long text keeps only its characters (MarkdownContentLayout): its copy writes the plain text at once and the rich
// forms, rendered again, when a reader asks for them, the same as those of a text that kept its attributes.
TEST(MarkdownTextView, ACopyFromALongTextWritesWhatOneFromAKeptTextDoesTheRichFormsOnceAsked) {
    std::string source;
    // The text has to be long enough for the layout maker to drop its attributes. The assertion on
    // keepsAttributes below guards that, so a raised limit fails there instead of quietly
    // comparing two layouts of the same kind.
    for (int block = 0; block < 100; ++block) {
        source += "Intro **bold** [link](https://example.com).\n\n```\ncode\n```\n\n> [!NOTE]\n> Body text\n\n";
    }
    const auto& style = MarkdownStyle::defaultStyle();
    Window released(
        MarkdownQtLayoutMaker::shared()->makeLayout(source, style, 400, false, Platform::Views::ColorScheme::light));
    Window kept(layoutOf(source));
    ASSERT_FALSE(released.view->layout()->textSystem()->keepsAttributes());
    // The view holds on to the pasteboard it is given, and the rich forms are asked for after the
    // copy returns. Each pasteboard therefore lives on the heap, at one address, until the
    // comparisons are done.
    const auto copied = [](MarkdownTextView& view, std::vector<MarkdownTextRange> ranges) {
        auto pasteboard = std::make_unique<RecordingPasteboard>();
        view.setPasteboard(*pasteboard);
        view.setSelectedRanges(std::move(ranges));
        view.copy();
        return pasteboard;
    };
    // The spacers and the length come from the kept layout but are applied to both views, which
    // works because both hold the same text.
    const auto& spacers = kept.view->layout()->nonSelectableRanges();
    ASSERT_GE(spacers.size(), 2u);
    const std::size_t length = kept.view->layout()->textLength();
    // The cases are the whole text, two ranges that start and end in the middle of blocks, and a
    // lone spacer. At a length of 1200 the two ranges run from 400 to 700 and from 607 to 847, so
    // they also overlap.
    for (const auto& ranges : std::vector<std::vector<MarkdownTextRange>>{
             {{0, length}}, {{length / 3, length / 4}, {length / 2 + 7, length / 5}}, {spacers[1]}}) {
        const auto fromReleased = copied(*released.view, ranges);
        const auto fromKept = copied(*kept.view, ranges);
        EXPECT_EQ(fromReleased->string(), fromKept->string());
        EXPECT_EQ(fromReleased->types(), fromKept->types());
        // This has to come before data is read below, since reading is what asks the owner for the
        // rich forms. The types already announce them while nothing has been rendered for them
        // yet.
        EXPECT_TRUE(fromReleased->ownerRequests().empty());
        for (const auto& type : {PasteboardType::html(), PasteboardType::rtf()}) {
            EXPECT_EQ(fromReleased->data(type), fromKept->data(type)) << type.rawValue();
        }
    }
}

TEST(MarkdownTextView, PaintsTheFadeOfItsLayout) {
    Window window(layoutOf("Old text. New text arrives."));
    auto layout = window.view->layout();
    // Time stands still on a manual clock, so the fade stays at its first step and the overlay
    // keeps its alpha of 0.25 while the test looks at it.
    auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    MarkdownRevealFade fade(clock);
    const auto range = rangeOf(*layout, "New text arrives.");
    fade.reveal(range, layout, MarkdownStyle::defaultStyle().textColor(), Platform::Views::ColorScheme::light);
    ASSERT_EQ(layout->overlays().overlays().size(), 1u);
    EXPECT_EQ(layout->overlays().overlays()[0].range, range);
    EXPECT_DOUBLE_EQ(layout->overlays().overlays()[0].color.alpha(), 0.25);
    EXPECT_FALSE(window.view->grab().isNull());
    fade.reset();
    EXPECT_TRUE(layout->overlays().overlays().empty());
    // The reset removes the overlays at once; this then waits until nothing sleeps on the clock
    // any more, so no part of the fade is still running when the test ends.
    clock->waitForSleeperCount(0);
}

/// What `text` reads by `boundary` at, before or after `offset`.
struct Read {
    QString text;
    int start = -1;
    int end = -1;
};
// The member function is a template argument, so reads at and after an offset share one wrapper
// that hands back the text together with its bounds instead of through out-parameters. The call is
// virtual and lands in the view's own implementation.
template <auto side>
Read read(const QAccessibleTextInterface& text, int offset, QAccessible::TextBoundaryType boundary) {
    Read result;
    result.text = (text.*side)(offset, boundary, &result.start, &result.end);
    return result;
}
constexpr auto at = &QAccessibleTextInterface::textAtOffset;
constexpr auto after = &QAccessibleTextInterface::textAfterOffset;

TEST(MarkdownTextView, GivesAssistiveToolsItsCharactersAndItsLinesWhereItDrawsThem) {
    const Platform::Views::AccessibilityRecorder reader;
    // An object replacement character, which assistive tools do not read, shifts their offsets from the layout's.
    const std::string paragraph = "Your caches hold 2 GB\uFFFC and your logs hold 100 MB. Clearing both is safe.";
    // At a width of 420 the paragraph has to wrap into exactly two lines, because the first and
    // second line read below must give it back whole.
    Window window(layoutOf("# Free up some space\n\n" + paragraph + "\n\n- Caches\n- Logs", 420));
    auto& view = *window.view;
    const auto& text = textInterfaceOf(view);
    const QString whole = text.text(0, text.characterCount());
    // The replacement character is one UTF-16 unit and is missing here, so past it an accessible
    // offset falls one behind the layout's. Blocks are parted by one line feed, and an item reads
    // as tab, bullet, tab and its text.
    ASSERT_EQ(whole.toStdString(),
              "Free up some space\nYour caches hold 2 GB and your logs hold 100 MB. Clearing both is "
              "safe.\n\t\u2022\tCaches\n\t\u2022\tLogs");
    EXPECT_TRUE(Platform::Views::placesCharactersAsDrawn(text, screenRect(view)));

    // Where the view draws a word past the replacement character, as its selection finds it.
    view.setSelectedRanges({rangeOf(*view.layout(), "logs")});
    const auto selected = view.currentSelection().value().screenRect;
    view.setSelectedRanges({});
    const int logs = int(whole.indexOf("logs"));
    QRect word;
    // The union starts from an empty rectangle, which leaves the first character's rectangle as it
    // is, and grows to the whole word. QRect::right is the last pixel inside, hence the + 1 when
    // it is compared with maxX.
    for (int offset = logs; offset < logs + 4; ++offset) {
        word |= text.characterRect(offset);
    }
    EXPECT_NEAR(word.left(), selected.minX(), 1);
    EXPECT_NEAR(word.right() + 1, selected.maxX(), 1);

    // The heading, the paragraph's drawn lines and the items, each line apart.
    const int paragraphStart = int(whole.indexOf("Your"));
    const Read first = read<at>(text, paragraphStart, QAccessible::LineBoundary);
    const Read second = read<after>(text, paragraphStart, QAccessible::LineBoundary);
    EXPECT_EQ(first.start, paragraphStart);
    // A line is read without the space at which it wraps, so one is put back between the two
    // before comparing.
    EXPECT_EQ((first.text + " " + second.text).toStdString(),
              "Your caches hold 2 GB and your logs hold 100 MB. Clearing both is safe.");
    // The second line may begin on the last pixel row of the first but not above it.
    EXPECT_GT(text.characterRect(second.start).top(), text.characterRect(first.start).bottom() - 1);
    std::vector<std::string> lines;
    for (const auto& line : Platform::Views::accessibleTextLines(text)) {
        lines.push_back(line.text.toStdString());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Free up some space", first.text.toStdString(),
                                               second.text.toStdString(), "\t\u2022\tCaches", "\t\u2022\tLogs"}));

    // A word and a sentence are read with the space that follows them, and an offset in the middle
    // gives the whole unit.
    EXPECT_EQ(read<at>(text, int(whole.indexOf("caches")) + 2, QAccessible::WordBoundary).text, "caches ");
    EXPECT_EQ(read<at>(text, paragraphStart + 3, QAccessible::SentenceBoundary).text,
              "Your caches hold 2 GB and your logs hold 100 MB. ");
    // An offset past the end is taken as the end: five beyond the last character still reads the
    // last line.
    const Read pastTheEnd = read<at>(text, text.characterCount() + 5, QAccessible::LineBoundary);
    EXPECT_EQ(pastTheEnd.text, "\t\u2022\tLogs");
    EXPECT_EQ(pastTheEnd.end, text.characterCount());
}

TEST(MarkdownTextView, GivesItsLinesAsDrawnAcrossALineSeparatorAndItsPlacesAsScrolled) {
    const Platform::Views::AccessibilityRecorder reader;
    QScrollArea box;
    box.setFixedSize(320, 80);
    auto* view = new MarkdownTextView(layoutOf("> [!NOTE]\n> Body text\n\nOne.\n\nTwo.\n\nThree.", 300));
    view->setFixedSize(view->sizeHint());
    box.setWidget(view);
    OffscreenApplication::show(box);
    const auto& text = textInterfaceOf(*view);
    // The title and the body are parted by a line separator, not by a new paragraph, yet they read
    // as two lines, and the separator is in neither.
    const Read note = read<at>(text, 0, QAccessible::LineBoundary);
    EXPECT_EQ(note.text, "Note");
    EXPECT_EQ(read<after>(text, 0, QAccessible::LineBoundary).text, "Body text");

    // The view moves inside the box as it scrolls; its characters move with it.
    const QRect body = text.characterRect(int(text.text(0, text.characterCount()).indexOf("Body")));
    box.verticalScrollBar()->setValue(10);
    OffscreenApplication::drain();
    EXPECT_EQ(text.characterRect(int(text.text(0, text.characterCount()).indexOf("Body"))), body.translated(0, -10));
    // Scrolled out of the box, a character is nowhere on the screen.
    ASSERT_FALSE(body.isEmpty());
    box.verticalScrollBar()->setValue(body.bottom() + 1);
    OffscreenApplication::drain();
    EXPECT_TRUE(text.characterRect(int(text.text(0, text.characterCount()).indexOf("Body"))).isNull());
    // A later character still has a place, so the null rectangle above belongs to the hidden
    // character and not to the view as a whole.
    EXPECT_FALSE(text.characterRect(int(text.text(0, text.characterCount()).indexOf("One"))).isNull());
}

TEST(MarkdownLoadingPlaceholder, DrawsItsBarsAndNamesItself) {
    MarkdownLoadingPlaceholder placeholder(MarkdownStyle::defaultStyle());
    placeholder.resize(300, 200);
    OffscreenApplication::show(placeholder);
    EXPECT_EQ(placeholder.accessibleName().toStdString(),
              RuvoDesignKitStrings::Markdown::LoadingPlaceholder::accessibilityLabel());
    // One width is made for each bar, and the number of bars follows from the height of 200 alone.
    EXPECT_EQ(placeholder.model().barWidths({300, 200}).size(), placeholder.model().barCount(200));
    EXPECT_FALSE(placeholder.grab().isNull());
}

TEST(MarkdownLoadingPlaceholder, ATallOneDrawsOnlyTheBarsThePaintReaches) {
    // As tall as a long table's estimate: thousands of bars, of which a paint of the window's height draws a few.
    MarkdownLoadingPlaceholder placeholder(MarkdownStyle::defaultStyle());
    placeholder.resize(300, 200000);
    const QRect region(0, 100000, 300, 700);
    QPicture picture;
    // A QPicture records the paint commands instead of pixels, so its bounding rectangle tells how
    // far the drawing reached without an image 200000 high.
    placeholder.render(&picture, QPoint(), QRegion(region));
    const double pitch = placeholder.model().pitch();
    ASSERT_FALSE(picture.boundingRect().isEmpty());
    // A bar may be cut by the region's top and another by its bottom, and each may stick out by up
    // to one pitch, hence the allowance of two.
    EXPECT_LE(picture.boundingRect().height(), region.height() + 2 * pitch);
}

} // namespace
} // namespace RuvoDesignKit
