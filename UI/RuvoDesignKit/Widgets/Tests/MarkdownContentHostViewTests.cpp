/*
 * Lays out Markdown source with Qt's text measuring, places it in a host widget and checks how the
 * text, the code block headers and the wide tables behave there. Most tests follow one path:
 * layoutOf turns source into a layout, place hands it to the host, and the test then reads the
 * host's widgets or sends them events. Requested layout passes are awaited by draining the
 * offscreen application, so a test drains before it reads what a pass has changed. A recording
 * pasteboard shows what copying wrote.
 */
#include <RuvoDesignKit/Buttons/Widgets/CopyButton.hpp>
#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutPlacement.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRevealFade.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentChrome.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentDecorations.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentHostView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownOverlayHostingView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtTextMeasurer.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTableScrollBar.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Pasteboard::RecordingPasteboard;
using Platform::Views::OffscreenApplication;

// Rendering, text system and layout all take the same width, so that line breaks and geometry
// agree. Each call uses a measurer of its own.
std::shared_ptr<MarkdownContentLayout> layoutOf(const std::string& source, double width = 400) {
    const auto& style = MarkdownStyle::defaultStyle();
    auto text = renderMarkdown(source, style, width, std::make_shared<MarkdownQtTextMeasurer>());
    return makeContentLayout(source, makeTextSystem(std::move(text), width), false, width, style);
}

// Holds two code blocks, one with a language and one without, then a table and a quote; tests rely
// on these counts.
const std::string codeReply = "Before the code.\n\n```sh\necho one\n```\n\nBetween.\n\n```\nplain\n```\n\n"
                              "| A | B |\n|---|---|\n| 1 | 2 |\n\n> A quote to end.";

// A host wired to a pasteboard and a pass counter. The callback captures this object's address, so
// it must stay where it was built and not be copied.
struct Host {
    Host() : host(nullptr, std::make_shared<Platform::Concurrency::ManualClock>()) {
        host.setPasteboard(&pasteboard);
        host.resize(500, 600);
        host.setOnLayout([this] { ++layoutPasses; });
    }
    void place(const std::shared_ptr<MarkdownContentLayout>& layout) {
        // The qualified name is needed: inside this struct the member of the same name hides the
        // free function.
        RuvoDesignKit::place(layout, host, MarkdownStyle::defaultStyle(), nullptr);
    }
    /// The widget a click at `point` of the host reaches.
    QWidget* target(QPoint point) const { return host.childAt(point); }

    // Declared before the host, which holds its address, so it is destroyed after the host.
    RecordingPasteboard pasteboard;
    MarkdownContentHostView host;
    int layoutPasses = 0;
};

TEST(MarkdownContentHostView, ALayoutPassCallsOnLayoutAndSizesTheLayersOnce) {
    Host fixture;
    auto& host = fixture.host;
    OffscreenApplication::show(host);
    // With no layout placed, passes do run but there is nothing to size, so the frame count stays
    // at 0.
    host.setNeedsLayout();
    host.setNeedsLayout();
    OffscreenApplication::drain();
    EXPECT_GE(fixture.layoutPasses, 1);
    EXPECT_EQ(host.frameSetCount(), 0);

    const auto layout = layoutOf("Some text to show.", 300);
    fixture.place(layout);
    // The height is cut to whole pixels, as the widgets' geometry is.
    const QRect expected(0, 0, 300, static_cast<int>(layout->height()));
    EXPECT_EQ(host.decorationsHost().geometry(), expected);
    EXPECT_EQ(host.textView()->geometry(), expected);
    EXPECT_EQ(host.chromeHost().geometry(), expected);
    // Both counts are read after the placing, so the next request has to add exactly one pass and
    // no new frame: layers whose geometry is unchanged are left alone.
    const int passes = fixture.layoutPasses;
    const int frames = host.frameSetCount();
    host.setNeedsLayout();
    OffscreenApplication::drain();
    EXPECT_EQ(fixture.layoutPasses, passes + 1);
    EXPECT_EQ(host.frameSetCount(), frames);
}

TEST(MarkdownContentHostView, ClicksReachTheHeadersOnlyInsideThemAndTheTextEverywhereElse) {
    Host fixture;
    auto& host = fixture.host;
    OffscreenApplication::show(host);
    const auto layout = layoutOf(codeReply);
    fixture.place(layout);
    // These sizes are asserted because the code below calls front() on the lists, which is
    // undefined for an empty one.
    ASSERT_EQ(layout->codeBlockGeometries().size(), 2U);
    ASSERT_EQ(layout->tableGeometries().size(), 1U);
    ASSERT_EQ(layout->quoteGeometries().size(), 1U);

    auto* chrome = host.chrome();
    ASSERT_NE(chrome, nullptr);
    ASSERT_EQ(chrome->headers().size(), 2U);
    auto& header = *chrome->headers().front();
    // Hit testing takes points of the host, so the button's centre is mapped up to it first.
    const QPoint onButton = header.copyButton().mapTo(&host, header.copyButton().rect().center());
    EXPECT_EQ(fixture.target(onButton), &header.copyButton());

    // The copy button sits at the header's right end, so 40 pixels from the left is clear of it.
    const QPoint besideButton = header.mapTo(&host, QPoint(40, header.height() / 2));
    QWidget* beside = fixture.target(besideButton);
    ASSERT_NE(beside, nullptr);
    // The hit may land on the header or on a child of it, such as the language label.
    EXPECT_TRUE(beside == &header || header.isAncestorOf(beside));
    QTest::mouseClick(fixture.target(besideButton), Qt::LeftButton, {},
                      fixture.target(besideButton)->mapFrom(&host, besideButton));
    // A click on the header must not pass through and select text beneath; a view with no ranges
    // at all also satisfies this.
    EXPECT_TRUE(std::ranges::all_of(host.textView()->selectedRanges(), [](auto range) { return range.empty(); }));

    const auto& table = layout->tableGeometries().front().frame;
    const auto& bar = layout->quoteGeometries().front().barFrame;
    const auto& block = layout->codeBlockGeometries().front();
    // The middle of the table, the middle of the quote's bar, a spot 10 above the bottom of the
    // first code block, and plain text. The layers that draw around the text must let each of
    // these through.
    for (const QPoint point : {QPoint(static_cast<int>(table.midX()), static_cast<int>(table.midY())),
                               QPoint(static_cast<int>(bar.midX()), static_cast<int>(bar.midY())),
                               QPoint(20, static_cast<int>(block.frame.maxY()) - 10), QPoint(5, 5)}) {
        EXPECT_EQ(fixture.target(point), host.textView()) << point.x() << "," << point.y();
    }
}

TEST(MarkdownContentHostView, CarriesASelectionAndFocusIntoALayoutOfTheSameTextOnly) {
    Host fixture;
    auto& host = fixture.host;
    OffscreenApplication::show(host);
    const std::string text = "A paragraph long enough to select a few words of it.";
    // Sets up the state to be carried over. The host is asked for its text view again after each
    // placing, and no pointer to an earlier one is kept.
    fixture.place(layoutOf(text, 400));
    host.textView()->setFocus();
    host.textView()->setSelectedRanges({{2, 9}});
    ASSERT_TRUE(host.textView()->hasFocus());

    fixture.place(layoutOf(text, 300));
    EXPECT_EQ(host.textView()->selectedRanges(), (std::vector<MarkdownTextRange>{{2, 9}}));
    EXPECT_TRUE(host.textView()->hasFocus());
    EXPECT_EQ(host.textView()->width(), 300);

    // Once the text differs, old offsets need no longer cover the same words, so the selection is
    // dropped even though the start is unchanged.
    fixture.place(layoutOf(text + " More.", 300));
    EXPECT_TRUE(host.textView()->selectedRanges().empty());
}

TEST(MarkdownContentHostView, SelectionCanBeSwitchedOffForTheCurrentAndLaterTextViews) {
    Host fixture;
    auto& host = fixture.host;
    fixture.place(layoutOf("Text"));
    // Set between the two placings, so the first check covers the view already there and the
    // second the view of a later layout.
    host.setSelectionEnabled(false);
    EXPECT_FALSE(host.textView()->isSelectable());
    fixture.place(layoutOf("Text again"));
    EXPECT_FALSE(host.textView()->isSelectable());
}

TEST(MarkdownContentHostView, HidingStopsTheFadesBeforeTellingOfTheWindowLoss) {
    Host fixture;
    auto& host = fixture.host;
    std::vector<std::string> events;
    host.setOnWindowGain([&] { events.push_back("gain"); });
    // Looks at the fades at the moment of the call, because a check after hide() couldn't tell
    // which of the two came first.
    host.setOnWindowLoss([&] { events.push_back(host.revealFade().pieces().empty() ? "loss after reset" : "loss"); });
    OffscreenApplication::show(host);
    fixture.place(layoutOf("Hello"));
    fixture.place(layoutOf("Hello and more"));
    // Makes sure a fade is under way before hiding; otherwise the pieces would be empty whether or
    // not hiding resets them.
    ASSERT_EQ(host.revealFade().pieces().size(), 1U);
    host.hide();
    EXPECT_EQ(events, (std::vector<std::string>{"gain", "loss after reset"}));
}

TEST(MarkdownContentHostView, ALayoutWithoutCodeBlocksClearsTheChromeOnce) {
    // Headers for every block, and for those in sight only (a stream's).
    for (const bool inSightOnly : {false, true}) {
        SCOPED_TRACE(inSightOnly);
        Host fixture;
        auto& host = fixture.host;
        host.setHeadersInSightOnly(inSightOnly);
        fixture.place(layoutOf(codeReply));
        // The rectangles number two in both modes, though this host is never shown.
        EXPECT_EQ(host.chromeHost().interactiveRects().size(), 2U);
        fixture.place(layoutOf("Plain text."));
        auto* cleared = host.chrome();
        ASSERT_NE(cleared, nullptr);
        EXPECT_TRUE(cleared->headers().empty());
        EXPECT_TRUE(host.chromeHost().interactiveRects().empty());
        EXPECT_FALSE(host.hadChrome());
        fixture.place(layoutOf("Plain text, again."));
        // The same object as before: a second text without code blocks doesn't replace a chrome
        // that is already cleared.
        EXPECT_EQ(host.chrome(), cleared);
    }
}

/// A table of `columns` columns, each headed "hNN" over cells that no line can break.
std::string wideTable(int columns) {
    // For two columns the header becomes "| h00 | h01 |" over the rule "|---|---|", followed by
    // two equal rows. The padding keeps the names apart, as an unpadded h1 would also be found in
    // h10.
    std::string header = "|";
    std::string rule = "|";
    std::string row = "|";
    for (int column = 0; column < columns; ++column) {
        header += fmt::format(" h{:02} |", column);
        rule += "---|";
        row += fmt::format(" src/deeply/nested-{:02}.cpp |", column);
    }
    return "Before the table.\n\n" + header + "\n" + rule + "\n" + row + "\n" + row + "\n\nAfter the table.";
}

/// Where the header "hNN" of `column` starts in the host's text.
std::size_t headerOffset(const MarkdownContentHostView& host, int column) {
    const auto& layout = *host.textView()->layout();
    // The search gives a byte position in the string, while the text system's rectangles and hits
    // count UTF-16 units, hence the conversion.
    return layout.textSystem()->offsets().utf16Offset(layout.string().find(fmt::format("h{:02}", column)));
}

/// The text view's point inside the first letter of the header of `column`, at its table's scroll now.
QPointF headerPoint(const MarkdownContentHostView& host, int column) {
    // The text system knows nothing of scrolling, so viewPoint moves the point by the table's
    // current offset. The column must exist in the placed text, as the rectangle is read
    // unchecked.
    const auto rect = host.textView()->layout()->textSystem()->rect({headerOffset(host, column), 3});
    const auto point = host.tableScrolling().viewPoint({rect->minX() + 3, rect->midY()});
    return {point.x, point.y};
}

// Delivers one wheel event at a point of the target and checks whether it was taken. Angles count
// eighths of a degree, so 120 is the usual notch; pixels are what a touchpad reports.
void wheel(QWidget& target, QPointF at, QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers,
           bool expectAccepted) {
    QWheelEvent event(at, target.mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
    EXPECT_EQ(event.isAccepted(), expectAccepted);
}

TEST(MarkdownContentHostView, EveryColumnOfATableWiderThanTheViewScrollsIntoSightByWheelTouchpadAndKeys) {
    Host fixture;
    auto& host = fixture.host;
    OffscreenApplication::show(host);
    const auto layout = layoutOf(wideTable(40), 500);
    fixture.place(layout);
    auto* view = host.textView();
    ASSERT_EQ(host.tableScrolling().tables().size(), 1U);
    // Read anew each time: a layout pass takes the tables again.
    const auto offset = [&] { return host.tableScrolling().tables().front().offset; };
    const double range = host.tableScrolling().tables().front().range;
    // The range is how far the table passes the view's right edge, rounded up so that the last
    // fraction can be reached: an edge at 1830.4 gives 1331.
    EXPECT_EQ(range, std::ceil(layout->tableGeometries().front().frame.maxX() - 500));

    // No cell is broken inside a stretch that a line cannot break: only after a path's slashes and hyphens.
    const auto& document = dynamic_cast<const MarkdownTextDocument&>(*layout->textSystem()).document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The last line is left out because it ends with the block and not at a break; a block of
        // one line has nothing to check.
        for (int index = 0; index + 1 < block.layout()->lineCount(); ++index) {
            const QTextLine line = block.layout()->lineAt(index);
            const QChar end = block.text().at(line.textStart() + line.textLength() - 1);
            EXPECT_TRUE(end == QLatin1Char('/') || end == QLatin1Char('-') || end.isSpace())
                << block.text().toStdString();
        }
    }

    // The last column has to start out of sight, or finding it in sight later would prove nothing.
    EXPECT_FALSE(view->rect().contains(headerPoint(host, 39).toPoint()));
    // A point of the view, so it stays put while the table moves beneath it and can serve for all
    // the wheel events.
    const QPointF overTable = headerPoint(host, 1);
    const QPointF overText(20, 5);

    // An upright wheel goes on to what holds the view; with Shift it moves the table, a notch at a time.
    wheel(*view, overTable, {}, {0, -120}, Qt::NoModifier, false);
    EXPECT_EQ(offset(), 0);
    // Shift alone isn't enough: the pointer has to be over the table, and the text above it lets
    // the wheel pass.
    wheel(*view, overText, {}, {0, -120}, Qt::ShiftModifier, false);
    EXPECT_EQ(offset(), 0);
    wheel(*view, overTable, {}, {0, -120}, Qt::ShiftModifier, true);
    // The length of a notch is taken from the first move, so the next checks don't depend on its
    // size.
    const double notch = offset();
    EXPECT_GT(notch, 0);
    // A sideways wheel, and a touchpad by its pixels.
    wheel(*view, overTable, {}, {-120, 0}, Qt::NoModifier, true);
    EXPECT_EQ(offset(), 2 * notch);
    // Where pixels are given they win over the angle: the table moves by 30, whereas the angle of
    // -240 would have made two notches.
    wheel(*view, overTable, {-30, 0}, {-240, 0}, Qt::NoModifier, true);
    EXPECT_EQ(offset(), 2 * notch + 30);
    // A thousand notches back, far more than was scrolled, has to stop at 0 and still be accepted.
    wheel(*view, overTable, {}, {0, 120000}, Qt::ShiftModifier, true);
    EXPECT_EQ(offset(), 0);

    // Its bar is a Tab stop that tells what it is, and its keys reach both ends.
    auto* bar = host.findChild<MarkdownTableScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // Drawn where it is, at rest and with the focus, as a handle of the text's secondary colour or the link's.
    for (const bool focused : {false, true}) {
        if (focused) {
            bar->setFocus();
        }
        const QImage drawn = bar->grab().toImage();
        // The table is back at offset 0, so the handle lies at the left and this pixel near the
        // right end shows the bare track to compare with.
        const QRgb end = drawn.pixel(drawn.width() - 2, drawn.height() / 2);
        bool handle = false;
        for (int x = 0; x < 60 && !handle; ++x) {
            handle = drawn.pixel(x, drawn.height() / 2) != end;
        }
        EXPECT_TRUE(handle) << focused;
    }
    EXPECT_TRUE(bar->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(bar->accessibleName().contains(QStringLiteral("40 columns")));
    EXPECT_FALSE(bar->accessibleDescription().isEmpty());
    QTest::keyClick(bar, Qt::Key_Right);
    // The arrow starts from 0, so the offset equals one single step.
    EXPECT_EQ(offset(), bar->singleStep());
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(offset(), 0);
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(offset(), range);
    // The last column is in sight and hit where it is drawn; the first is out of it.
    const QPointF last = headerPoint(host, 39);
    EXPECT_TRUE(view->rect().contains(last.toPoint()));
    // The hit has to undo the scroll offset, or it would name a column that lies elsewhere in the
    // unscrolled table. The header "h39" is three units long, which gives the upper bound.
    const auto hit = view->textOffsetAt(last, true);
    ASSERT_TRUE(hit.has_value());
    EXPECT_GE(*hit, headerOffset(host, 39));
    EXPECT_LE(*hit, headerOffset(host, 39) + 3);
    EXPECT_FALSE(view->rect().contains(headerPoint(host, 0).toPoint()));
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(offset(), 0);

    // A layout of the same text at another width keeps the place, within its new range.
    QTest::keyClick(bar, Qt::Key_End);
    // One step back from the end leaves an offset inside the range, so that a kept place can be
    // told from a jump to the end.
    QTest::keyClick(bar, Qt::Key_Left);
    const double kept = offset();
    host.resize(450, 600);
    fixture.place(layoutOf(wideTable(40), 450));
    // The offset is carried over unchanged unless the new range is shorter, in which case it stops
    // at that range.
    EXPECT_EQ(offset(), std::min(kept, host.tableScrolling().tables().front().range));
    EXPECT_GT(offset(), 0);

    // Copy still gives every column.
    host.textView()->setSelectedRanges({{0, host.textView()->layout()->textLength()}});
    host.textView()->copy();
    // With nothing copied this is empty text, and each column is then reported as a failure.
    const auto copied = fixture.pasteboard.string().value_or("");
    for (int column = 0; column < 40; ++column) {
        EXPECT_TRUE(copied.contains(fmt::format("h{:02}", column))) << column;
    }
}

TEST(MarkdownContentChrome, GivesEveryBlockAHeaderThatCopiesExactlyItsCode) {
    Host fixture;
    auto& host = fixture.host;
    OffscreenApplication::show(host);
    const auto layout = layoutOf(codeReply);
    fixture.place(layout);
    auto& headers = host.chrome()->headers();
    ASSERT_EQ(headers.size(), 2U);
    // Headers and blocks share their order, so one index serves both lists and the interactive
    // rectangles.
    for (std::size_t index = 0; index < headers.size(); ++index) {
        const auto& block = layout->codeBlockGeometries()[index];
        EXPECT_EQ(headers[index]->geometry(),
                  QRect(0, static_cast<int>(block.frame.minY()), 400, static_cast<int>(block.headerHeight)));
        EXPECT_EQ(headers[index]->objectName(), "Ruvo.CodeBlock");
        // The rectangle keeps the block's exact top, while the widget's geometry above is cut to
        // whole pixels.
        EXPECT_EQ(host.chromeHost().interactiveRects()[index].minY(), block.frame.minY());
    }
    EXPECT_EQ(headers[0]->languageLabel().text(), "sh");
    EXPECT_EQ(headers[1]->languageLabel().text(), "");
    auto& trailing = headers[1]->copyButton();
    // QRect::right() is left + width - 1, so a button flush with a header of 400 ends at 399; two
    // pixels of play are allowed.
    EXPECT_NEAR(trailing.geometry().right(), headers[1]->width() - 1, 2);
    // The buttons line up whether or not a language label stands beside them.
    EXPECT_NEAR(headers[0]->copyButton().geometry().right(), trailing.geometry().right(), 1);

    OffscreenApplication::click(headers[1]->copyButton());
    // The second block is clicked, so a header that copied the first block's code would be caught.
    EXPECT_EQ(fixture.pasteboard.string(), layout->codeBlockGeometries()[1].code);
    EXPECT_EQ(fixture.pasteboard.types().size(), 1U);
}

TEST(MarkdownContentChrome, ManyCodeBlocksOrAStreamsHaveHeadersOnlyInAndNearSightAsTheyAreScrolled) {
    // One reply and what is expected of it. Lazy means that headers away from sight may be
    // missing, either because the host is told so or because the blocks are many: 300 are enough
    // for it and 40 are not.
    struct Case {
        const char* name;
        int blocks;
        bool inSightOnly;
        bool lazy;
    };
    const Case cases[] = {
        {"a reply of many blocks", 300, false, true},
        {"a stream's blocks", 40, true, true},
        {"a reply of a few blocks, all", 40, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string source;
        for (int block = 0; block < c.blocks; ++block) {
            source += "Step " + std::to_string(block) + ".\n\n```sh\nls ~/" + std::to_string(block) + "\n```\n\n";
        }
        const auto layout = layoutOf(source);
        // Declared before the scroll area, which owns the host through setWidget, so the
        // pasteboard outlives the host that points to it.
        RecordingPasteboard pasteboard;
        QScrollArea area;
        area.resize(460, 300);
        auto* host = new MarkdownContentHostView(nullptr, std::make_shared<Platform::Concurrency::ManualClock>());
        host->setPasteboard(&pasteboard);
        host->setHeadersInSightOnly(c.inSightOnly);
        // The host takes the layout's full height, rounded up, so that the area can scroll to the
        // last block.
        host->resize(400, static_cast<int>(std::ceil(layout->height())));
        area.setWidget(host);
        OffscreenApplication::show(area);
        place(layout, *host, MarkdownStyle::defaultStyle(), nullptr);
        OffscreenApplication::drain();
        const auto& blocks = layout->codeBlockGeometries();
        ASSERT_EQ(blocks.size(), static_cast<std::size_t>(c.blocks));
        // There is a slot for each block, null where no header is made. The reference is kept
        // across the scrolling, so each round reads the present state.
        const auto& headers = host->chrome()->headers();
        ASSERT_EQ(headers.size(), blocks.size());

        // Visits the top, the middle and the end, then goes back up to 900, so headers are needed
        // again where the view has already passed.
        for (const int position :
             {0, area.verticalScrollBar()->maximum() / 2, area.verticalScrollBar()->maximum(), 900}) {
            SCOPED_TRACE(position);
            area.verticalScrollBar()->setValue(position);
            OffscreenApplication::drain();
            // Read back from the bar, because setValue limits the position to the bar's range.
            const int top = area.verticalScrollBar()->value();
            std::size_t made = 0;
            for (std::size_t index = 0; index < blocks.size(); ++index) {
                const auto& frame = blocks[index].frame;
                // Judges the header's strip and not the whole block; 300 is the area's height.
                // With the top at 900, a header 40 high at 870 ends at 910 and is in sight, while
                // one at 850 ends at 890 and isn't.
                const bool inSight = frame.minY() + blocks[index].headerHeight > top && frame.minY() < top + 300;
                if (inSight || !c.lazy) {
                    ASSERT_NE(headers[index], nullptr) << "block " << index << " has no header";
                    EXPECT_EQ(headers[index]->geometry().top(), static_cast<int>(frame.minY()));
                }
                // Counts headers out of sight too, as the limit covers all that exist at once.
                made += headers[index] ? 1 : 0;
            }
            if (c.lazy) {
                // At the top, only those in and near sight; on the way, never more than the limit.
                if (position == 0) {
                    EXPECT_LT(made, blocks.size() / 2);
                }
                EXPECT_LE(made, MarkdownContentChrome::madeHeaderLimit);
            }
        }

        // A header made on the way copies its own block's code.
        const auto made = std::ranges::find_if(headers, [](const auto* header) { return header != nullptr; });
        ASSERT_NE(made, headers.end());
        OffscreenApplication::click((*made)->copyButton());
        EXPECT_EQ(pasteboard.string(), blocks[static_cast<std::size_t>(made - headers.begin())].code);
    }
}

TEST(MarkdownContentChrome, AnEmptyBlockCopiesNothing) {
    RecordingPasteboard pasteboard;
    // A block with a header 40 high, no language and no code.
    MarkdownCodeBlockGeometry block{0, {0, 0, 300, 80}, 40, std::nullopt, ""};
    MarkdownCodeBlockHeader header(block, MarkdownStyle::defaultStyle(), &pasteboard);
    header.resize(300, 40);
    OffscreenApplication::show(header);
    OffscreenApplication::click(header.copyButton());
    // Stricter than looking for empty text: the pasteboard must not have been touched at all, so
    // what it held before the click is kept.
    EXPECT_TRUE(pasteboard.events().empty());
    EXPECT_EQ(header.languageLabel().text(), "");
}

TEST(MarkdownContentChrome, AReaderTellsTheBlocksCopiesApartByTheirLanguages) {
    MarkdownContentChrome chrome;
    chrome.setContent(layoutOf("```sh\nls\n```\n\n```python\nprint(1)\n```\n\n```\nplain\n```\n\n```sh\npwd\n```"),
                      MarkdownStyle::defaultStyle());
    chrome.resize(400, 800);
    OffscreenApplication::show(chrome);
    struct Expected {
        const char* name;
        const char* language;
    };
    // The name carries the language where there is one. Two blocks of the same language get the
    // same name, as the two for sh show.
    const Expected expected[] = {
        {"Copy sh code", "sh"}, {"Copy python code", "python"}, {"Copy code", nullptr}, {"Copy sh code", "sh"}};
    ASSERT_EQ(chrome.headers().size(), std::size(expected));
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        SCOPED_TRACE(index);
        auto& header = *chrome.headers()[index];
        // Asks through Qt's accessibility interface, which is what a screen reader gets, and not
        // through the button's own properties.
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&header.copyButton());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name).toStdString(), expected[index].name);
        EXPECT_FALSE(button->state().invisible);
        EXPECT_TRUE(button->state().focusable);
        // Described by the language shown beside it, where the block names one.
        EXPECT_EQ(button->text(QAccessible::Description).toStdString(),
                  expected[index].language ? expected[index].language : "Copy");
        // The button still shows the one title.
        EXPECT_EQ(header.copyButton().displayedTitle(), QStringLiteral("Copy code"));
    }
}

TEST(MarkdownContentChrome, TabAndShiftTabReachEveryBlocksCopyInOrderWhateverIsInSight) {
    // More blocks than get headers at once, each named by its language.
    constexpr int count = 200;
    std::string source;
    for (int block = 0; block < count; ++block) {
        // The languages run from b0 to b199, so a button's accessible name tells which block it
        // belongs to.
        source += "Step " + std::to_string(block) + ".\n\n```b" + std::to_string(block) + "\nls\n```\n\n";
    }
    const auto layout = layoutOf(source);
    QScrollArea area;
    area.resize(460, 300);
    auto* host = new MarkdownContentHostView(nullptr, std::make_shared<Platform::Concurrency::ManualClock>());
    host->resize(400, static_cast<int>(std::ceil(layout->height())));
    area.setWidget(host);
    OffscreenApplication::show(area);
    place(layout, *host, MarkdownStyle::defaultStyle(), nullptr);
    OffscreenApplication::drain();
    const auto& headers = host->chrome()->headers();
    ASSERT_EQ(headers.size(), static_cast<std::size_t>(count));
    QScrollBar* bar = area.verticalScrollBar();

    // Wherever the reply is scrolled, Tab can enter its blocks at the first and Shift+Tab at the last.
    bar->setValue(bar->maximum() / 2);
    OffscreenApplication::drain();
    // Neither end is in sight from the middle, so these two headers are kept besides those about
    // the sight.
    ASSERT_NE(headers.front(), nullptr);
    ASSERT_NE(headers.back(), nullptr);

    // The block whose copy holds the focus, by its language; -1 for none.
    const auto focusedBlock = [&] {
        // Skips the empty slots, as a block without a header can't hold the focus.
        for (std::size_t index = 0; index < headers.size(); ++index) {
            if (headers[index] && headers[index]->copyButton().hasFocus()) {
                return static_cast<int>(index);
            }
        }
        return -1;
    };
    const auto inSight = [&](int index) {
        const QWidget& copy = headers[static_cast<std::size_t>(index)]->copyButton();
        // The whole button has to lie within the viewport; one that is partly cut off counts as
        // out of sight.
        return area.viewport()->rect().contains(QRect(copy.mapTo(area.viewport(), QPoint(0, 0)), copy.size()));
    };
    // Only the start is set by hand; from here on the focus moves by key presses alone.
    headers.front()->copyButton().setFocus(Qt::TabFocusReason);
    OffscreenApplication::drain();
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
        for (int step = 1; step < count; ++step) {
            // Forward the 199 steps lead from block 1 to 199, and backward from 198 to 0. The
            // second round starts where the first ended, so the focus isn't set again.
            const int expected = forward ? step : count - 1 - step;
            // Asked for anew at each step, since the key must go to the button that holds the
            // focus now.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            OffscreenApplication::keyClick(*focus, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            // Lets pending layout and scrolling finish, so that the headers and positions read
            // next are settled.
            OffscreenApplication::drain();
            // Has to stop the test on failure: inSight reads the expected block's header
            // unchecked, and a button with the focus proves that it exists.
            ASSERT_EQ(focusedBlock(), expected);
            EXPECT_TRUE(inSight(expected)) << "block " << expected << " was not brought into view";
            EXPECT_EQ(QAccessible::queryAccessibleInterface(QApplication::focusWidget())
                          ->text(QAccessible::Name)
                          .toStdString(),
                      "Copy b" + std::to_string(expected) + " code");
        }
    }
    // The walk left no more headers than those about the sight and the two ends.
    EXPECT_LE(std::ranges::count_if(headers, [](const auto* header) { return header != nullptr; }),
              static_cast<std::ptrdiff_t>(MarkdownContentChrome::madeHeaderLimit));
}

} // namespace
} // namespace RuvoDesignKit
