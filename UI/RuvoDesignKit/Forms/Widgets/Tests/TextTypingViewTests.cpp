/*
 * Checks the typing view from outside, by laying it out offscreen, hit-testing it and clicking it.
 * The first test compares three readings of one text: the links found in the content, the
 * characters drawn, and the addresses linkAt reports under the pointer. The second covers
 * measuring and needs no visible window. The last puts a typing view and a markdown view in one
 * window with a recording opener, and uses pointInText to turn a word of the markdown into a point
 * to click.
 */
#include <RuvoDesignKit/Forms/Widgets/TextTypingView.hpp>
#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/OpenURLAction.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentHostView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QVBoxLayout>

#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;

/// The anchors of the view's document, in order.
std::vector<std::string> anchors(const TextTypingView& view) {
    std::vector<std::string> found;
    // Reads the parsed content, not the drawn document, so the first test can hold detection and
    // hit-testing against the same expected list.
    for (const auto& segment : view.content().segments) {
        if (segment.link) {
            found.push_back(segment.link->absoluteString());
        }
    }
    return found;
}

TEST(TextTypingView, ShowsTheTextLiterallyWithOnlyAllowedAddressesClickable) {
    struct Case {
        const char* text;
        std::vector<std::string> links;
    };
    for (const auto& c :
         {Case{"<b>x</b> & y", {}}, Case{"see https://example.com/a?b=1&c=2 now", {"https://example.com/a?b=1&c=2"}},
          Case{"www.example.org", {"http://www.example.org"}}, Case{"a@b.co", {"mailto:a@b.co"}},
          Case{"ftp://x.org", {}}, Case{"file:///etc/passwd", {}}, Case{"javascript:alert(1)", {}}}) {
        TextTypingView view(c.text, 0.03, 380, Typography::nsBody1());
        // At its size hint the text stays on one line, so the middle row scanned below crosses all
        // of it.
        view.resize(view.sizeHint());
        OffscreenApplication::show(view);
        EXPECT_EQ(anchors(view), c.links) << c.text;
        // What is drawn is the text itself: no markup was read out of it.
        EXPECT_EQ(view.shownText().toStdString(), c.text);
        std::vector<std::string> clickable;
        for (int x = 0; x < view.width(); ++x) {
            const QString link = view.linkAt(QPoint(x, view.height() / 2));
            if (!link.isEmpty() && (clickable.empty() || clickable.back() != link.toStdString())) {
                clickable.push_back(link.toStdString());
            }
        }
        EXPECT_EQ(clickable, c.links) << c.text;
    }
}

TEST(TextTypingView, ALongTextWrapsAndGrowsInHeight) {
    TextTypingView view("A card title long enough to need several lines when the card is narrow, with more words "
                        "than fit on one line.",
                        0.03, 200, Typography::nsBody1());
    // 5000 is wide enough to keep the sentence on one line. The hint has to match that height
    // although the view was made with a maximum width of 200.
    const int oneLine = view.heightForWidth(5000);
    EXPECT_EQ(view.sizeHint().height(), oneLine);
    EXPECT_GT(view.heightForWidth(200), 2 * oneLine);
    EXPECT_EQ(view.maxWidth(), 200) << "kept, and not what decides the wrapping";
    EXPECT_EQ(view.scaleAmount(), 1.2);
}

/// A point inside the first character of `needle` in the text view's layout, found by hit-testing along its line.
QPoint pointInText(const MarkdownTextView& view, const std::string& needle) {
    const auto& layout = *view.layout();
    const auto& offsets = layout.textSystem()->offsets();
    const std::size_t byte = layout.string().find(needle);
    EXPECT_NE(byte, std::string::npos) << needle;
    // The search gives a byte offset while the text system counts UTF-16 units, so both ends are
    // converted. After an "é", two bytes but one unit, the two counts differ by one.
    const std::size_t start = offsets.utf16Offset(byte);
    const MarkdownTextRange range{start, offsets.utf16Offset(byte + needle.size()) - start};
    const auto line = layout.textSystem()->rect(range).value();
    for (int x = 0; x < view.width(); ++x) {
        const auto offset = view.textOffsetAt(QPointF(x, line.midY()), true);
        // Waits for the offset after the first character: if the needle starts at 9, the scan
        // stops at the first x that reports 10.
        if (offset && *offset == range.location + 1) {
            return {x, static_cast<int>(line.midY())};
        }
    }
    ADD_FAILURE() << "no point inside " << needle;
    return {};
}

TEST(TextTypingView, OneInstalledOpenerTakesTheLinksOfTypingAndMarkdownViews) {
    QWidget window;
    std::vector<std::string> opened;
    // The opener is set on the window alone; both views find it from there once the layout has
    // made them children. The lambda holds `opened` by reference, so that list must outlive the
    // clicks.
    Platform::Views::setEnvironmentValue(window, openURL, OpenURLAction([&](const Platform::Foundation::URL& url) {
                                             opened.push_back(url.absoluteString());
                                         }));
    auto* column = new QVBoxLayout(&window);
    auto* view = new TextTypingView("https://example.com/x", 0.03, 380, Typography::nsBody1());
    auto* markdown = new MarkdownContentView({.content = "Read [the guide](https://example.com/guide) first."});
    column->addWidget(view);
    column->addWidget(markdown);
    window.resize(400, 200);
    OffscreenApplication::show(window);
    OffscreenApplication::drain();

    // Sizes are read after showing, when the layout has set them. The address starts at the left
    // edge with no document margin, so x = 5 falls on it.
    OffscreenApplication::click(*view, QPoint(5, view->height() / 2));
    MarkdownTextView* text = markdown->host().textView();
    ASSERT_NE(text, nullptr);
    OffscreenApplication::click(*text, pointInText(*text, "guide"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/x", "https://example.com/guide"}));
}

} // namespace
} // namespace RuvoDesignKit
