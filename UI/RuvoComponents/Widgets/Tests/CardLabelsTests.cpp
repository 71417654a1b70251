#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>
#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>

#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/AccessibleTextLines.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using Platform::Views::screenRect;
using Platform::Views::textInterfaceOf;

/// The offsets whose characters share one rectangle with the one before: those cut away for the ellipsis.
std::vector<int> sharingOffsets(const QAccessibleTextInterface& text) {
    std::vector<int> sharing;
    for (int offset = 1; offset < text.characterCount(); ++offset) {
        if (text.characterRect(offset) == text.characterRect(offset - 1)) {
            sharing.push_back(offset);
        }
    }
    return sharing;
}

TEST(CardLabels, AnElidedLabelReadsItsWholeTextWithTheCharactersCutAwayWhereItsEllipsisIs) {
    const Platform::Views::AccessibilityRecorder reader;
    const QString name = "sparrowick-caches-of-the-photo-library";
    struct Case {
        Qt::TextElideMode mode;
        int width;
    };
    for (const auto& each : {Case{Qt::ElideMiddle, 140}, Case{Qt::ElideRight, 140}, Case{Qt::ElideLeft, 140},
                             Case{Qt::ElideMiddle, 600}}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(each.mode) << ", width " << each.width);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* label = new ElidedLabel(name, cardSystemFont(13), whiteAt(1), each.mode);
        label->setFixedWidth(each.width);
        column->addWidget(label);
        OffscreenApplication::show(window);
        const auto& text = textInterfaceOf(*label);

        EXPECT_EQ(text.text(0, text.characterCount()), name);
        EXPECT_TRUE(Platform::Views::placesCharactersAsDrawn(text, screenRect(*label)));
        int start = 0;
        int end = 0;
        EXPECT_EQ(text.textAtOffset(3, QAccessible::LineBoundary, &start, &end), name);

        const QString shown = label->shownText();
        const auto sharing = sharingOffsets(text);
        ASSERT_EQ(shown != name, each.width < 600);
        if (shown == name) {
            EXPECT_TRUE(sharing.empty());
            continue;
        }
        // One ellipsis stands for the characters cut away, where the label cuts them.
        const int cut = int(name.size() - shown.size()) + 1;
        ASSERT_EQ(int(sharing.size()), cut - 1);
        EXPECT_EQ(sharing.back() - sharing.front(), cut - 2) << "in one run";
        const int first = sharing.front() - 1;
        EXPECT_EQ(first, each.mode == Qt::ElideLeft ? 0 : int(shown.indexOf(QChar(0x2026))));
        EXPECT_EQ(text.offsetAtPoint(text.characterRect(first + 1).center()), first);
    }
}

TEST(CardLabels, ALineHeightLabelReadsItsLinesAsDrawnAndItsLastLineWhole) {
    const Platform::Views::AccessibilityRecorder reader;
    const QString words = "Free up some space by clearing the caches, the logs and the old downloads";
    for (const int maxLines : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "at most " << maxLines << " lines");
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* label = new LineHeightLabel(words, cardSystemFont(13), whiteAt(1), 26, maxLines);
        label->setFixedWidth(150);
        column->addWidget(label);
        OffscreenApplication::show(window);
        const auto& text = textInterfaceOf(*label);
        EXPECT_TRUE(Platform::Views::placesCharactersAsDrawn(text, screenRect(*label)));

        const QStringList drawn = label->lines(label->width());
        const auto lines = Platform::Views::accessibleTextLines(text);
        ASSERT_EQ(int(lines.size()), drawn.size());
        ASSERT_GT(lines.size(), 1U);
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const bool cut = drawn[qsizetype(index)].endsWith(QChar(0x2026));
            // The last line of a cut text reads all that is left.
            EXPECT_EQ(lines[index].text, cut ? words.mid(lines[index].start) : drawn[qsizetype(index)]);
            if (index > 0) {
                EXPECT_NEAR(lines[index].characters.front().top() - lines[index - 1].characters.front().top(),
                            label->linePitch(), 1);
            }
        }
        EXPECT_EQ(drawn.back().endsWith(QChar(0x2026)), maxLines > 0);
    }
}

/// Whether the lines `label` draws in its own rectangle hold all of its words, or end with the ellipsis: every line it
/// lays out at its width fits its height, and those lines read its text whole or cut at the end of the last.
::testing::AssertionResult drawsWholeOrCut(const LineHeightLabel& label) {
    const QStringList lines = label.lines(label.width());
    if (label.heightForWidth(label.width()) > label.height()) {
        return ::testing::AssertionFailure()
               << lines.size() << " lines of " << label.text().toStdString() << " need "
               << label.heightForWidth(label.width()) << ", it is " << label.height() << " high";
    }
    if (lines.join(' ').simplified() == label.text().simplified() || lines.back().endsWith(QChar(0x2026))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << lines.join('|').toStdString() << " cuts " << label.text().toStdString();
}

TEST(CardLabels, ALineHeightLabelNarrowerThanItsColumnGetsTheHeightOfItsLinesAtItsOwnWidth) {
    // A text that fits the label on one line, one that fits the column on one line but not the label's own limit,
    // one that wraps at either, and one longer than its two lines.
    const QString texts[] = {"Cleaned up", "Clean up junk", "Clear 2.4 GB of caches",
                             "Free up some space by clearing the caches, the logs and the old downloads"};
    for (const QString& text : texts) {
        for (const int column : {1000, 440, 331, 330, 200}) {
            for (const bool aligned : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << text.toStdString() << " in " << column << (aligned ? ", aligned" : ""));
                QWidget window;
                auto* stack = new QVBoxLayout(&window);
                stack->setContentsMargins(0, 0, 0, 0);
                auto* label = new LineHeightLabel(text, cardSystemFont(32, QFont::DemiBold), whiteAt(1), 40, 2);
                label->setMaximumWidth(330);
                stack->addWidget(label, 0, aligned ? Qt::AlignLeft : Qt::Alignment());
                stack->addStretch();
                window.setFixedSize(column, 400);
                OffscreenApplication::show(window);
                EXPECT_LE(label->width(), std::min(column, 330));
                EXPECT_TRUE(drawsWholeOrCut(*label));
            }
        }
    }
}

} // namespace
} // namespace RuvoComponents
