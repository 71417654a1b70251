#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownContentViewState.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentHostView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtLayoutMaker.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownStreamingView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/Testing/HeldLayoutThreadMaker.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;

template <typename Predicate> bool runUntil(Predicate done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        OffscreenApplication::executor().runPendingJobs();
    }
    return true;
}

MarkdownContentViewDependencies testDependencies() {
    return {std::make_shared<Platform::Concurrency::ManualClock>(), nullptr, [] { return false; }, false};
}

const std::string recordedReply = "Here is the plan:\n\n"
                                  "- Clear the caches\n- Empty the trash\n- Remove old logs\n\n"
                                  "| Step | Frees |\n|---|---:|\n| Caches | 3.1 GB |\n| Trash | 0.3 GB |\n\n"
                                  "```sh\nrm -rf ~/Library/Caches/app\n```\n\n"
                                  "That is all.";

/// Selects the whole text of `view`'s current text view and releases the key, which reports the selection.
void selectAll(MarkdownContentView& view) {
    auto* text = view.host().textView();
    ASSERT_NE(text, nullptr);
    text->setSelectedRanges({{0, text->layout()->textLength()}});
    QTest::keyRelease(text, Qt::Key_Shift);
}

struct Streaming {
    explicit Streaming(const std::string& content, bool active = true)
        : view(
              content, MarkdownStyle::ruvo(), active, [this](const auto& selection) { reports.push_back(selection); },
              nullptr, testDependencies()) {
        view.resize(500, 400);
        OffscreenApplication::show(view);
    }
    void set(const std::string& content, bool active) {
        view.setValue(content, MarkdownStyle::ruvo(), active,
                      [this](const auto& selection) { reports.push_back(selection); });
        OffscreenApplication::drain();
    }

    std::vector<std::optional<MarkdownSelection>> reports;
    MarkdownStreamingView view;
};

TEST(MarkdownStreamingView, GapsSeparateSegmentsAndATailThatShowsNothingAddsNone) {
    Streaming paragraph("First paragraph.\n\nSecond");
    EXPECT_EQ(paragraph.view.gaps(), (std::vector<double>{0, 13}));
    ASSERT_NE(paragraph.view.tailView(), nullptr);

    Streaming list("- one\n- two");
    EXPECT_EQ(list.view.gaps(), (std::vector<double>{0, 4}));

    Streaming emptyTail("Done.\n\n");
    EXPECT_EQ(emptyTail.view.tailView(), nullptr);
    EXPECT_EQ(emptyTail.view.gaps(), (std::vector<double>{0}));

    Streaming unfinishedTable("Intro.\n\n| A |");
    EXPECT_EQ(unfinishedTable.view.tailView(), nullptr);
    EXPECT_EQ(unfinishedTable.view.gaps(), (std::vector<double>{0}));
}

TEST(MarkdownStreamingView, KeepsUnchangedSegmentsAndFoldsInOnceTheCompleteRenderIsOnScreen) {
    Streaming streaming("One.\n\nTwo.\n\nThr");
    const auto before = streaming.view.segmentViews();
    ASSERT_EQ(before.size(), 2U);
    streaming.set("One.\n\nTwo.\n\nThree.\n\nFo", true);
    const auto after = streaming.view.segmentViews();
    ASSERT_EQ(after.size(), 3U);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(streaming.view.completeRender(), nullptr);

    // Before the complete render's layout is pushed, on a later turn.
    streaming.view.setValue("One.\n\nTwo.\n\nThree.\n\nFour.", MarkdownStyle::ruvo(), false, nullptr);
    ASSERT_NE(streaming.view.completeRender(), nullptr);
    EXPECT_FALSE(streaming.view.isFoldedIn());
    EXPECT_EQ(streaming.view.segmentViews().size(), 3U);
    EXPECT_EQ(streaming.view.completeRender()->height(), 0);
    ASSERT_TRUE(runUntil([&] { return streaming.view.isFoldedIn(); }));
    EXPECT_TRUE(streaming.view.segmentViews().empty());
    EXPECT_EQ(streaming.view.tailView(), nullptr);
    EXPECT_TRUE(streaming.view.completeRender()->state().isCurrent());
    EXPECT_EQ(streaming.view.completeRender()->graphicsEffect(), nullptr);

    // A new stream in the same view.
    streaming.set("One.\n\nTwo.\n\nThree.\n\nFour. And more", true);
    EXPECT_FALSE(streaming.view.isFoldedIn());
    EXPECT_EQ(streaming.view.completeRender(), nullptr);
    EXPECT_FALSE(streaming.view.segmentViews().empty());
}

/// The toolkit's maker, telling of every text it lays out on the main thread.
class MainThreadRecordingMaker final : public MarkdownLayoutMaker {
public:
    std::shared_ptr<MarkdownContentLayout> makeLayout(const std::string& content, const MarkdownStyle& style,
                                                      double width, bool isIdealProbe,
                                                      Platform::Views::ColorScheme scheme) override {
        note(content);
        return MarkdownQtLayoutMaker::shared()->makeLayout(content, style, width, isIdealProbe, scheme);
    }
    std::shared_ptr<MarkdownContentLayout>
    makeLayoutShowingStart(const std::string& content, const MarkdownStyle& style, double width, bool isIdealProbe,
                           Platform::Views::ColorScheme scheme, const FirstPart& firstPart) override {
        note(content);
        return MarkdownQtLayoutMaker::shared()->makeLayoutShowingStart(content, style, width, isIdealProbe, scheme,
                                                                       firstPart);
    }
    Platform::Concurrency::Executor* preparationExecutor() override {
        return MarkdownQtLayoutMaker::shared()->preparationExecutor();
    }

    /// The byte counts of the texts laid out on the main thread.
    std::vector<std::size_t> onMainThread;

private:
    void note(const std::string& content) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            const std::lock_guard lock(mutex_);
            onMainThread.push_back(content.size());
        }
    }
    std::mutex mutex_;
};

TEST(MarkdownStreamingView, ALongBlockThatSettlesIsLaidOutOnTheLayoutThreadWhileItsTailsLayoutStaysOnScreen) {
    // A code block of 20 KB, streamed, then settled by the paragraph after it: laid out on the main thread as it
    // settled, a block of 60 KB held it 100 ms.
    std::string code = "Intro.\n\n```sh\n";
    for (int line = 0; code.size() < 20000; ++line) {
        code += "du -sh ~/.cache/app" + std::to_string(line) + "\n";
    }
    const auto maker = std::make_shared<MainThreadRecordingMaker>();
    MarkdownStreamingView view(
        code, MarkdownStyle::ruvo(), true, nullptr, nullptr,
        {std::make_shared<Platform::Concurrency::ManualClock>(), maker, [] { return false; }, false});
    view.resize(500, 400);
    OffscreenApplication::show(view);
    ASSERT_TRUE(runUntil([&] { return view.showsCurrentText(); }));
    auto* tail = view.tailView();
    ASSERT_NE(tail, nullptr);

    view.setValue(code + "```\n\nDone.", MarkdownStyle::ruvo(), true, nullptr);
    const auto segments = view.segmentViews();
    ASSERT_EQ(segments.size(), 2U);
    EXPECT_EQ(segments.back(), tail) << "the settled block keeps the view that showed it";
    EXPECT_NE(segments.back()->host().installedLayout(), nullptr) << "and a layout on screen meanwhile";
    ASSERT_TRUE(runUntil([&] { return view.showsCurrentText(); }));
    EXPECT_EQ(segments.back()->host().installedLayout()->content(), segments.back()->configuration().content);
    for (const std::size_t bytes : maker->onMainThread) {
        EXPECT_LT(bytes, 4000U) << "laid out on the main thread";
    }
}

/// The tallest stretch of the view, down to its last block that draws, where no block draws a layout: a block that
/// takes room with nothing to draw leaves such a stretch, wider than a gap between blocks.
int tallestBlankStretch(const MarkdownStreamingView& view) {
    std::vector<QRect> drawn;
    for (auto* block : view.segmentViews()) {
        if (block->height() > 0 && block->coordinator().installedLayout()) {
            drawn.push_back(block->geometry());
        }
    }
    if (auto* tail = view.tailView(); tail && tail->height() > 0 && tail->coordinator().installedLayout()) {
        drawn.push_back(tail->geometry());
    }
    std::ranges::sort(drawn, {}, &QRect::top);
    int tallest = 0;
    int covered = 0;
    for (const QRect& block : drawn) {
        tallest = std::max(tallest, block.top() - covered);
        covered = std::max(covered, block.bottom() + 1);
    }
    return tallest;
}

TEST(MarkdownStreamingView, ABlockStillOnTheLayoutThreadTakesNoRoomUntilItsLayoutIsDrawn) {
    // Two long code blocks that settle in one update, as a burst of a fast stream brings them: new views, with
    // nothing to draw until the layout thread is done with them.
    std::string code = "```sh\n";
    for (int line = 0; code.size() < 6000; ++line) {
        code += "du -sh ~/.cache/app" + std::to_string(line) + "\n";
    }
    code += "```\n\n";
    const auto maker = std::make_shared<Testing::HeldLayoutThreadMaker>();
    const Testing::ReleasedAtEnd releasing{maker};
    MarkdownStreamingView view(
        "Intro.\n\nThe caches", MarkdownStyle::ruvo(), true, nullptr, nullptr,
        {std::make_shared<Platform::Concurrency::ManualClock>(), maker, [] { return false; }, false});
    view.resize(500, 400);
    OffscreenApplication::show(view);
    ASSERT_TRUE(runUntil([&] { return view.showsCurrentText(); }));

    view.setValue("Intro.\n\nThe caches:\n\n" + code + code + "Done", MarkdownStyle::ruvo(), true, nullptr);
    const auto segments = view.segmentViews();
    ASSERT_EQ(segments.size(), 4U);
    for (const auto* held : {segments[2], segments[3]}) {
        ASSERT_EQ(held->coordinator().installedLayout(), nullptr) << "on the layout thread";
    }
    const int shortHeight = view.heightForWidth(500);
    bool released = false;
    ASSERT_TRUE(runUntil([&] {
        EXPECT_LT(tallestBlankStretch(view), 20) << "an empty stretch in the column";
        if (!released) {
            // The held blocks take no room, and the tail follows what is drawn.
            EXPECT_EQ(segments[2]->height() + segments[3]->height(), 0);
            EXPECT_LT(view.heightForWidth(500), 200);
            maker->release();
            released = true;
        }
        return view.showsCurrentText();
    }));
    OffscreenApplication::drain();
    EXPECT_LT(tallestBlankStretch(view), 20);
    EXPECT_GT(view.heightForWidth(500), shortHeight + 1000) << "the code blocks take their room once drawn";
}

TEST(MarkdownStreamingView, AStreamsBlocksLeaveNoLayoutInTheSharedCache) {
    // Once the whole reply replaces them nothing asks for them again: the cache would only hold their memory.
    MarkdownContentLayout::layoutCache().removeAll();
    std::string reply;
    for (int index = 0; index < 40; ++index) {
        reply += "Paragraph " + std::to_string(index) + " says what the cleaner found there.\n\n";
    }
    Streaming streaming(reply.substr(0, reply.size() / 2));
    streaming.set(reply + "More", true);
    ASSERT_GT(streaming.view.segmentViews().size(), 20U);
    EXPECT_EQ(MarkdownContentLayout::layoutCache().count(), 0U);
}

TEST(MarkdownStreamingView, AStreamsBlocksMakeCodeHeadersOnlyInSightAndItsCompleteRenderAllOfThem) {
    Streaming streaming("Look:\n\n```sh\nls\n```\n\nThen");
    ASSERT_FALSE(streaming.view.segmentViews().empty());
    for (const auto* segment : streaming.view.segmentViews()) {
        EXPECT_TRUE(segment->configuration().headersInSightOnly);
    }
    ASSERT_NE(streaming.view.tailView(), nullptr);
    EXPECT_TRUE(streaming.view.tailView()->configuration().headersInSightOnly);
    streaming.set("Look:\n\n```sh\nls\n```\n\nThen more.", false);
    ASSERT_NE(streaming.view.completeRender(), nullptr);
    EXPECT_FALSE(streaming.view.completeRender()->configuration().headersInSightOnly);
}

TEST(MarkdownStreamingView, AFinishedReplyShowsOnlyTheCompleteRenderAndOnlyItReportsSelections) {
    Streaming finished("Finished.\n\nReply.", false);
    EXPECT_TRUE(finished.view.isFoldedIn());
    EXPECT_TRUE(finished.view.segmentViews().empty());
    ASSERT_NE(finished.view.completeRender(), nullptr);
    ASSERT_TRUE(runUntil([&] { return finished.view.completeRender()->host().textView() != nullptr; }));
    selectAll(*finished.view.completeRender());
    ASSERT_FALSE(finished.reports.empty());
    EXPECT_TRUE(finished.reports.back().has_value());

    Streaming streaming("Streaming.\n\nReply");
    ASSERT_TRUE(runUntil([&] { return streaming.view.segmentViews().front()->host().textView() != nullptr; }));
    selectAll(*streaming.view.segmentViews().front());
    EXPECT_TRUE(streaming.reports.empty());
}

TEST(MarkdownStreamingView, ARecordedReplyStreamedInPiecesFoldsIntoTheRenderedText) {
    Streaming streaming("");
    bool sawSegmentsAndTail = false;
    for (std::size_t end = 7; end < recordedReply.size(); end += 7) {
        streaming.set(recordedReply.substr(0, end), true);
        sawSegmentsAndTail |= !streaming.view.segmentViews().empty() && streaming.view.tailView() != nullptr;
    }
    EXPECT_TRUE(sawSegmentsAndTail);
    streaming.set(recordedReply, false);
    ASSERT_TRUE(runUntil([&] { return streaming.view.isFoldedIn(); }));
    ASSERT_TRUE(runUntil([&] { return streaming.view.completeRender()->host().textView() != nullptr; }));

    MarkdownView rendered({.content = recordedReply, .style = MarkdownStyle::ruvo()}, nullptr, testDependencies());
    rendered.resize(500, 600);
    OffscreenApplication::show(rendered);
    ASSERT_TRUE(runUntil([&] { return rendered.contentView()->host().textView() != nullptr; }));
    EXPECT_EQ(streaming.view.completeRender()->host().installedLayout()->string(),
              rendered.contentView()->host().installedLayout()->string());
}

TEST(MarkdownView, StartsEachCaseAfreshAndUpdatesWithinOne) {
    MarkdownView view({.content = "Over.", .rendering = MarkdownRendering::streaming(false)}, nullptr,
                      testDependencies());
    ASSERT_NE(view.streamingView(), nullptr);
    EXPECT_TRUE(view.streamingView()->isFoldedIn());

    view.setValue({.content = "Live", .rendering = MarkdownRendering::streaming(true)});
    ASSERT_NE(view.streamingView(), nullptr);
    auto* streaming = view.streamingView();
    view.setValue({.content = "Live text", .rendering = MarkdownRendering::streaming(true)});
    EXPECT_EQ(view.streamingView(), streaming);

    view.setValue({.content = "Live text", .rendering = MarkdownRendering::rendered()});
    EXPECT_EQ(view.streamingView(), nullptr);
    ASSERT_NE(view.contentView(), nullptr);
    EXPECT_EQ(view.contentView()->state().displayed(), nullptr);
    EXPECT_EQ(view.scrollArea(), nullptr);
}

TEST(MarkdownView, ScrollsATallTextAndLetsTheUserSelectWithoutACallback) {
    std::string tall;
    for (int paragraph = 0; paragraph < 40; ++paragraph) {
        tall += "Paragraph " + std::to_string(paragraph) + " of a text taller than its area.\n\n";
    }
    MarkdownView view({.content = tall, .layout = MarkdownLayout::scrollable}, nullptr, testDependencies());
    view.resize(400, 300);
    OffscreenApplication::show(view);
    ASSERT_NE(view.scrollArea(), nullptr);
    ASSERT_TRUE(runUntil([&] { return view.contentView()->host().textView() != nullptr; }));
    OffscreenApplication::drain();
    EXPECT_TRUE(view.scrollArea()->verticalScrollBar()->isVisible());
    EXPECT_GT(view.scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(view.scrollArea()->horizontalScrollBar()->isVisible());

    auto* text = view.contentView()->host().textView();
    EXPECT_TRUE(text->isSelectable());
    text->setSelectedRanges({{0, 9}});
    QTest::keyRelease(text, Qt::Key_Shift);
    EXPECT_EQ(text->currentSelection()->text, "Paragraph");
}

TEST(MarkdownRendering, EqualityFollowsTheCaseAndTheFlag) {
    EXPECT_EQ(MarkdownRendering::rendered(), MarkdownRendering::rendered());
    EXPECT_EQ(MarkdownRendering::streaming(true), MarkdownRendering::streaming(true));
    EXPECT_NE(MarkdownRendering::streaming(true), MarkdownRendering::streaming(false));
    EXPECT_NE(MarkdownRendering::streaming(false), MarkdownRendering::rendered());
}

} // namespace
} // namespace RuvoDesignKit
