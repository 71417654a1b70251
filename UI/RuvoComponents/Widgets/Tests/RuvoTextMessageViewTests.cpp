/*
 * Checks the assistant's text reply as the reader meets it: the bubble's size and scrolling, the
 * copy and vote row, the feedback panel, what a screen reader hears, and the handover from a
 * streamed reply to its settled one. Message sets up a view with a typewriter on a manual clock,
 * so text advances only when a test moves that clock. Layout makers that hold back a chosen text
 * stand in for slow layouts, and FrameWatch looks at the frames drawn meanwhile. Tests change the
 * message through setStatus, pump the event loop with drain, typeOut or runUntil, and then read
 * the widgets through textOnScreen, textsInSight or shownTextRect.
 */
#include <RuvoComponents/Feedback/ReplyFeedbackViewModel.hpp>
#include <RuvoComponents/Feedback/Widgets/FeedbackFormView.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>
#include <RuvoComponents/Transcript/Widgets/ReplyVoteButton.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoMessageActionBarView.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoTextMessageView.hpp>
#include <RuvoComponents/Transcript/Widgets/StreamingTypewriterView.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Markdown/MarkdownContentViewState.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtLayoutMaker.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownStreamingView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/Testing/HeldLayoutThreadMaker.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Windows/DynamicWindowContentCalculator.hpp>
#include <RuvoDesignKit/Windows/Widgets/ScrollWrappedContent.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <RuvoUIExtensions/Typewriter/StreamingTypewriter.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/AccessibleTextLines.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoDesignKit::SFSymbol;
using RuvoDesignKit::WindowForm;
using RuvoDomain::ReplyVote;
using TextStatus = RuvoTextMessageContents::Status;

/// The reply's feedback model, recording what it reports.
struct Feedback {
    // The callback captures `this` to fill `reports`, so a Feedback must stay where it was built:
    // a copy's model would still report into the first one. The manual clock is handed over
    // without keeping a handle, so no time passes for the model by itself.
    explicit Feedback(std::optional<ReplyVote> vote = std::nullopt)
        : model(std::make_shared<ReplyFeedbackViewModel>(
              vote, [this](const RuvoDomain::ReplyFeedback& feedback) { reports.push_back(feedback); },
              std::make_shared<Platform::Concurrency::ManualClock>())) {}
    std::vector<RuvoDomain::ReplyFeedback> reports;
    std::shared_ptr<ReplyFeedbackViewModel> model;
};

// Qt keeps the interface in its own cache, so callers must not delete it.
QAccessibleInterface* accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

void drain() {
    OffscreenApplication::drain();
}

/// A text message view in a window of the given form.
struct Message {
    // Sets the form, the vote offer and the feedback model before it builds the view, so the
    // view's first layout already reflects them. The text gets one manual clock for both
    // typewriter and markdown, and the view is shown and drained before a test sees it.
    Message(TextStatus status, WindowForm form, bool showsFeedback = false,
            std::shared_ptr<ReplyFeedbackViewModel> feedback = nullptr,
            RuvoDesignKit::CopyButton::Timing copyTiming = {},
            std::shared_ptr<RuvoDesignKit::MarkdownLayoutMaker> maker = nullptr)
        : typewriter(
              RuvoUIExtensions::StreamingTypewriter::make(Platform::Concurrency::Duration::milliseconds(75), clock)),
          model(RuvoTextMessageViewModel::make(
              ChatUIMessage("reply", RuvoTextMessageContents(std::move(status), std::nullopt), TurnID(UUID())),
              typewriter)),
          feedback(std::move(feedback)) {
        RuvoDesignKit::setWindowForm(window, form);
        Platform::Views::setEnvironmentValue(window, ShowsReplyFeedbackKey::key, showsFeedback);
        // The parameter hides the member and was moved from in the initializer list, so `this->`
        // is needed to reach the stored model.
        model->setFeedback(this->feedback);
        RuvoTextMessageViewOptions options;
        options.markdown.clock = clock;
        options.markdown.maker = std::move(maker);
        // With animations off, a drained view is in its final state and not partway through a
        // fade.
        options.markdown.animates = false;
        options.copyTiming = copyTiming;
        view = new RuvoTextMessageView(model, options, &window);
        window.resize(900, 700);
        OffscreenApplication::show(window);
        drain();
    }
    // The view goes first, while the model and typewriter it uses still exist. The typewriter is
    // then stopped, and the last drain runs what either left queued before the clock and window
    // go. Deleting the view here also takes it out of the window's children, so the window does
    // not delete it again.
    ~Message() {
        delete view;
        typewriter->stop();
        drain();
    }

    // Declared first because the constructor passes it to the typewriter, which in turn goes to
    // the model: members are initialized in this order whatever the initializer list says.
    std::shared_ptr<Platform::Concurrency::ManualClock> clock = std::make_shared<Platform::Concurrency::ManualClock>();
    std::shared_ptr<RuvoUIExtensions::StreamingTypewriter> typewriter;
    std::shared_ptr<RuvoTextMessageViewModel> model;
    std::shared_ptr<ReplyFeedbackViewModel> feedback;
    QWidget window;
    RuvoTextMessageView* view = nullptr;
};

/// The toolkit's maker, which makes nothing of one text while it holds it back, as a long text's layout would not be
/// ready for seconds.
class HeldBackLayoutMaker final : public RuvoDesignKit::MarkdownLayoutMaker {
public:
    std::shared_ptr<RuvoDesignKit::MarkdownContentLayout> makeLayout(const std::string& content,
                                                                     const RuvoDesignKit::MarkdownStyle& style,
                                                                     double width, bool isIdealProbe,
                                                                     Platform::Views::ColorScheme scheme) override {
        // Compares the whole text, so the shorter prefixes a stream shows on its way to the held
        // back reply are still laid out.
        if (content == heldBack) {
            return nullptr;
        }
        return RuvoDesignKit::MarkdownQtLayoutMaker::shared()->makeLayout(content, style, width, isIdealProbe, scheme);
    }

    std::string heldBack;
};

/// The toolkit's maker, which holds each make of `whole` off the main thread back before it lays out all of it: one
/// offered a first part hands that part first and is held until `release()`, as a long table's whole comes seconds
/// after its first part; one offered none is held until `letWholesCome()`. A cancelled make is not held. Records
/// whether each make of `whole` was offered a first part.
class FirstPartLayoutMaker final : public RuvoDesignKit::MarkdownLayoutMaker {
public:
    explicit FirstPartLayoutMaker(std::string whole) : whole_(std::move(whole)) {}

    std::shared_ptr<RuvoDesignKit::MarkdownContentLayout> makeLayout(const std::string& content,
                                                                     const RuvoDesignKit::MarkdownStyle& style,
                                                                     double width, bool isIdealProbe,
                                                                     Platform::Views::ColorScheme scheme) override {
        return RuvoDesignKit::MarkdownQtLayoutMaker::shared()->makeLayout(content, style, width, isIdealProbe, scheme);
    }

    std::shared_ptr<RuvoDesignKit::MarkdownContentLayout>
    makeLayoutShowingStart(const std::string& content, const RuvoDesignKit::MarkdownStyle& style, double width,
                           bool isIdealProbe, Platform::Views::ColorScheme scheme,
                           const FirstPart& firstPart) override {
        // Any other text, such as the opening words of a stream, is laid out without waiting and
        // leaves no entry in `offers_`.
        if (content != whole_) {
            return makeLayout(content, style, width, isIdealProbe, scheme);
        }
        {
            // Makes of `whole_` can run on the layout thread while a test reads offers() on the
            // main one, so both sides take the lock. It is dropped before the waits below; held
            // through them, it would block offers() until a gate opened.
            const std::lock_guard lock(mutex_);
            offers_.push_back(static_cast<bool>(firstPart));
        }
        // A caller that passes no callback wants the complete layout only, so it waits at
        // `wholes_` and then gets everything in one piece.
        if (!firstPart) {
            await(wholes_);
            return makeLayout(content, style, width, isIdealProbe, scheme);
        }
        return RuvoDesignKit::MarkdownQtLayoutMaker::shared()->makeLayoutShowingStart(
            content, style, width, isIdealProbe, scheme,
            [&](std::shared_ptr<RuvoDesignKit::MarkdownContentLayout> part) {
                // The shared maker calls this from within its own layout call. The part is handed
                // over first and the wait comes after, so the view can show the start while the
                // rest of that same call stays stopped at `released_`.
                firstPart(std::move(part));
                await(released_);
            });
    }

    // Uses the shared maker's executor, so a held make occupies the same thread that prepares
    // layouts elsewhere. That is why no gate may stay shut after a test.
    Platform::Concurrency::Executor* preparationExecutor() override {
        return RuvoDesignKit::MarkdownQtLayoutMaker::shared()->preparationExecutor();
    }

    // Opens one gate of the two: a make that was offered a first part still stops at `released_`.
    // A test that sees a whole layout after this call alone knows that it came from a make without
    // a first part.
    void letWholesCome() { open(wholes_); }
    void release() {
        open(wholes_);
        open(released_);
    }
    [[nodiscard]] std::vector<bool> offers() const {
        const std::lock_guard lock(mutex_);
        return offers_;
    }

private:
    // A latch that opens once and stays open. The future is shared so that several makes can wait
    // on one gate, and it is declared after the promise it is taken from.
    struct Gate {
        std::promise<void> opening;
        std::shared_future<void> opened = opening.get_future().share();
        std::once_flag once;
    };

    static void open(Gate& gate) {
        // A promise throws when its value is set twice, and gates do get opened twice: a test
        // calls release() and then Releasing calls it again on the way out.
        std::call_once(gate.once, [&] { gate.opening.set_value(); });
    }
    static void await(const Gate& gate) {
        // Waits in steps of 2 ms and not in one blocking call, so a make cancelled meanwhile
        // notices and leaves. Otherwise the layout thread would sit here for a result nobody
        // wants.
        while (gate.opened.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready &&
               !Platform::Concurrency::isCancelled()) {
        }
    }

    const std::string whole_;
    Gate wholes_;
    Gate released_;
    mutable std::mutex mutex_;
    std::vector<bool> offers_;
};

/// Lets the layout thread go on at the end of a test, whatever it asserted: the thread serves every test after it.
struct Releasing {
    // Declared after the Message in the tests that use it, and so destroyed before it: the gates
    // are open by the time the Message deletes its view and drains. An assertion that returns
    // early takes the same path.
    ~Releasing() { maker->release(); }
    std::shared_ptr<FirstPartLayoutMaker> maker;
};

/// A reply of 20 KB in one list, too long to lay out on the main thread.
std::string listOfFiles(std::string_view file) {
    std::string reply = "Here are the files:\n\n";
    // The size is checked before each line is added, so the reply ends on a whole line and passes
    // 20000 bytes by less than one line.
    for (int index = 0; reply.size() < 20000; ++index) {
        reply += "- ~/c/" + std::to_string(index) + "/" + std::string(file) + "\n";
    }
    return reply;
}

/// A reply of 70 KB in one table, long enough to be laid out at the view's width alone and shown from its first part.
std::string tableOfFiles() {
    std::string reply = "Here are the files:\n\n| # | File | Size |\n|---|---|---|\n";
    for (int row = 1; reply.size() < 70000; ++row) {
        const auto index = std::to_string(row);
        // The size column repeats every 900 rows: row 899 says 899 MB, row 900 says 0 MB and row
        // 901 says 1 MB again. The row number and path keep the rows distinct.
        reply += "| " + index + " | ~/c/" + index + "/cache.bin | " + std::to_string(row % 900) + " MB |\n";
    }
    return reply;
}

// Pumps both Qt's events and the jobs of the test executor, since work finished on another thread
// comes back to the main one through them. It has no deadline, so wait only for something the
// steps before it are bound to bring about, such as a layout whose gate has been opened.
void runUntil(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        OffscreenApplication::executor().runPendingJobs();
    }
}

// Keeps the identifier "reply" that Message started with, so the model takes the change as a new
// state of the same message.
void setStatus(Message& message, TextStatus status) {
    message.model->setMessage(
        ChatUIMessage("reply", RuvoTextMessageContents(std::move(status), std::nullopt), TurnID(UUID())));
}

/// Ticks the typewriter until it has typed out all it was given.
void typeOut(Message& message) {
    while (message.typewriter->isRevealing()) {
        // Advancing the clock before anything sleeps on it would wake nobody, so wait for one
        // sleeper first.
        message.clock->waitForSleepers(1);
        const std::string before = message.typewriter->displayedText().get();
        // The sleeper counted may be another than the typewriter's, which then falls asleep only after the step:
        // the clock steps on until the text moves.
        do {
            // One step is the 75 ms interval Message gave the typewriter.
            message.clock->advance(Platform::Concurrency::Duration::milliseconds(75));
            // The woken typewriter needs a few turns of the loop to change its text. After 20
            // turns without a change the clock steps again; the outer condition also ends when the
            // typewriter has finished, as the text would then never differ from `before`.
            for (int turn = 0; turn < 20 && message.typewriter->displayedText().get() == before; ++turn) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                OffscreenApplication::executor().runPendingJobs();
            }
        } while (message.typewriter->displayedText().get() == before && message.typewriter->isRevealing());
    }
    drain();
}

/// The layout the bubble's complete render draws; none while it draws none.
std::shared_ptr<RuvoDesignKit::MarkdownContentLayout> shownLayout(const RuvoTextMessageView& view) {
    const auto* complete = view.textView()->markdownView().streamingView()->completeRender();
    return complete ? complete->state().displayed() : nullptr;
}

/// The markdown the reader sees inside `root`: the laid out texts drawn within their parents, from the top, each of its
/// current source.
std::string textOnScreen(const QWidget& root) {
    std::vector<std::pair<int, const RuvoDesignKit::MarkdownContentView*>> inSight;
    for (const auto* widget : root.findChildren<QWidget*>()) {
        const auto* text = dynamic_cast<const RuvoDesignKit::MarkdownContentView*>(widget);
        bool shows = text && text->isVisibleTo(root.window()) && text->state().isCurrent();
        // Climbs from the text to `root` and drops it as soon as one ancestor is fully transparent
        // or lies outside its own parent. A kept bubble and its successor can both be in the tree,
        // and this tells which one the reader sees.
        for (const QWidget* part = text; shows && part != &root; part = part->parentWidget()) {
            const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(part->graphicsEffect());
            shows = (!effect || effect->opacity() > 0) && part->geometry().intersects(part->parentWidget()->rect());
        }
        if (shows) {
            inSight.emplace_back(text->mapTo(&root, QPoint()).y(), text);
        }
    }
    // findChildren follows the widget tree and not the screen, so the pieces are put in order by
    // their top edge. A stable sort leaves pieces at the same height in tree order.
    std::ranges::stable_sort(inSight, {}, [](const auto& entry) { return entry.first; });
    std::string shown;
    for (const auto& [top, text] : inSight) {
        // The sources are joined with nothing between them, so the result equals the reply only
        // when the shown pieces cover all of it, blank lines included.
        shown += text->configuration().content;
    }
    return shown;
}

/// The texts a reader sees of `root`: those shown within every parent up to the window, not hidden by an effect,
/// counted as drawn when their host draws a layout and as blank, an empty stretch of the column, when it draws none.
struct TextsInSight {
    int drawn = 0;
    int blank = 0;
};

TextsInSight textsInSight(const QWidget& root) {
    TextsInSight sight;
    const QWidget* window = root.window();
    for (const auto* widget : root.findChildren<QWidget*>()) {
        const auto* text = dynamic_cast<const RuvoDesignKit::MarkdownContentView*>(widget);
        if (!text || !text->isVisibleTo(window)) {
            continue;
        }
        // Carries the still visible part of the text upwards: each step moves it into the parent's
        // coordinates and cuts it to the parent's bounds. A text 100 high placed at -120 in its
        // parent covers rows -120 to -21, so nothing of it remains and it counts as neither drawn
        // nor blank.
        QRect visible = text->rect();
        bool shown = true;
        for (const QWidget* part = text; shown && part != window; part = part->parentWidget()) {
            const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(part->graphicsEffect());
            shown = !effect || effect->opacity() > 0;
            visible = visible.translated(part->pos()).intersected(part->parentWidget()->rect());
        }
        if (shown && !visible.isEmpty()) {
            ++(text->coordinator().installedLayout() ? sight.drawn : sight.blank);
        }
    }
    return sight;
}

TEST(RuvoMessageActionBarView, WithoutFeedbackHoldsOnlyTheCopyButtonAfterTheSpacer) {
    for (const bool isLeading : {false, true}) {
        QWidget window;
        auto* bar = new RuvoMessageActionBarView("Copied text", nullptr, isLeading, {}, &window);
        bar->setGeometry(0, 0, 300, 30);
        OffscreenApplication::show(window);
        EXPECT_EQ(bar->upButton(), nullptr);
        EXPECT_EQ(bar->downButton(), nullptr);
        EXPECT_TRUE(bar->dividerRect().isEmpty());
        ASSERT_NE(bar->copyButton(), nullptr);
        // Compares two booleans: a leading button must touch the left edge, and a trailing one
        // must not, because the spacer pushes it away.
        EXPECT_EQ(bar->copyButton()->geometry().left() == 0, isLeading) << isLeading;
        EXPECT_EQ(bar->objectName(), "Ruvo.MessageActionBar");
        // The copy button alone is exposed; a spacer or divider listed here would be an extra stop
        // for a screen reader.
        EXPECT_EQ(accessible(bar)->childCount(), 1);
    }
}

TEST(RuvoMessageActionBarView, TheChosenVoteIsFilledSelectedAndValuedAndTwoUpPressesClearIt) {
    QWidget window;
    Feedback recorded(ReplyVote::up);
    auto& feedback = recorded.model;
    auto* bar = new RuvoMessageActionBarView("Reply", feedback, true, {}, &window);
    bar->setGeometry(0, 0, 300, 30);
    OffscreenApplication::show(window);
    auto* up = bar->upButton();
    auto* down = bar->downButton();
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);

    EXPECT_EQ(up->symbol(), SFSymbol::handThumbsUpFill);
    EXPECT_EQ(accessible(up)->text(QAccessible::Value), "chosen");
    EXPECT_TRUE(accessible(up)->state().selected);
    EXPECT_EQ(up->objectName(), "Ruvo.MessageActionBar.like");
    EXPECT_FALSE(up->toolTip().isEmpty());
    EXPECT_EQ(accessible(up)->text(QAccessible::Name), up->toolTip());
    EXPECT_EQ(down->symbol(), SFSymbol::handThumbsDown);
    EXPECT_EQ(accessible(down)->text(QAccessible::Value), "");
    EXPECT_FALSE(accessible(down)->state().selected);
    EXPECT_EQ(down->objectName(), "Ruvo.MessageActionBar.dislike");
    // The divider is painted between the buttons and the copy button, not exposed.
    EXPECT_GT(bar->dividerRect().left(), down->geometry().right());
    EXPECT_LT(bar->dividerRect().right(), bar->copyButton()->geometry().left());
    EXPECT_EQ(accessible(bar)->childCount(), 3);

    // The vote starts chosen, so the first press clears it, the second chooses it again and the
    // third clears it once more. "Down" must stay unfilled throughout.
    QTest::mouseClick(up, Qt::LeftButton);
    drain();
    EXPECT_EQ(feedback->vote(), std::nullopt);
    EXPECT_EQ(up->symbol(), SFSymbol::handThumbsUp);
    EXPECT_FALSE(accessible(up)->state().selected);
    QTest::mouseClick(up, Qt::LeftButton);
    drain();
    EXPECT_EQ(up->symbol(), SFSymbol::handThumbsUpFill);
    QTest::mouseClick(up, Qt::LeftButton);
    drain();
    EXPECT_EQ(up->symbol(), SFSymbol::handThumbsUp);
    EXPECT_EQ(down->symbol(), SFSymbol::handThumbsDown);
}

// A screen reader speaks a check box's checked state, and none of a push button's.
TEST(RuvoMessageActionBarView, TheVotesAreCheckBoxesTheChosenOneCheckedAndEachChangeIsAnnounced) {
    Platform::Views::AccessibilityRecorder reader;
    QWidget window;
    Feedback recorded;
    auto* bar = new RuvoMessageActionBarView("Reply", recorded.model, true, {}, &window);
    bar->setGeometry(0, 0, 300, 30);
    OffscreenApplication::show(window);
    auto* up = bar->upButton();
    auto* down = bar->downButton();
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // Writes both buttons' roles and states into one string, so a single comparison also catches a
    // change in the button that was not pressed.
    const auto states = [&] {
        std::string shown;
        for (auto* button : {up, down}) {
            QAccessibleInterface* element = accessible(button);
            const QAccessible::State state = element->state();
            shown += button->objectName().toStdString() +
                     (element->role() == QAccessible::CheckBox ? " check box" : " other role") +
                     (state.checkable ? " checkable" : "") + (state.checked ? " checked" : "") + ";";
        }
        return shown;
    };
    EXPECT_EQ(states(),
              "Ruvo.MessageActionBar.like check box checkable;Ruvo.MessageActionBar.dislike check box checkable;");

    struct Step {
        QAbstractButton* pressed;
        std::string states;
        long upChanges;
        long downChanges;
    };
    // Each step starts from the one before. Up from no vote changes up alone; down then moves the
    // vote, so each button announces one change; down again clears it, and up, already clear, must
    // stay silent.
    const Step steps[] = {
        {up,
         "Ruvo.MessageActionBar.like check box checkable checked;Ruvo.MessageActionBar.dislike check box checkable;", 1,
         0},
        {down,
         "Ruvo.MessageActionBar.like check box checkable;Ruvo.MessageActionBar.dislike check box checkable checked;", 1,
         1},
        {down, "Ruvo.MessageActionBar.like check box checkable;Ruvo.MessageActionBar.dislike check box checkable;", 0,
         1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.states);
        // Forgets earlier announcements, so the counts below belong to this press alone.
        reader.clear();
        QTest::mouseClick(step.pressed, Qt::LeftButton);
        drain();
        EXPECT_EQ(states(), step.states);
        EXPECT_EQ(reader.count(QAccessible::StateChanged, up), step.upChanges);
        EXPECT_EQ(reader.count(QAccessible::StateChanged, down), step.downChanges);
    }
}

TEST(ReplyVoteButton, HoveringTurnsTheSymbolToThePrimaryColour) {
    QWidget window;
    auto* button = new ReplyVoteButton(
        ReplyVote::down, false, [] {}, &window);
    OffscreenApplication::show(window);
    const QColor secondary = RuvoDesignKit::toQColor(RuvoDesignKit::AppColor::Text::secondary(), *button);
    const QColor primary = RuvoDesignKit::toQColor(RuvoDesignKit::AppColor::Text::primary(), *button);
    // Were the two colours equal, the hover checks below would pass without showing anything.
    ASSERT_NE(secondary, primary);
    OffscreenApplication::hoverLeave(*button);
    EXPECT_EQ(button->foregroundColor(), secondary);
    OffscreenApplication::hoverEnter(*button);
    EXPECT_EQ(button->foregroundColor(), primary);
    OffscreenApplication::hoverLeave(*button);
    EXPECT_EQ(button->foregroundColor(), secondary);
}

TEST(RuvoTextMessageView, CompanionBubbleIsAtMost375WideWithTheCopyOnlyBarAndCapsAt500) {
    // The text is far too long for the cap, so the height checks below meet a bubble that has to
    // be limited.
    Message message(TextStatus::finished(std::string(3000, 'a') + " end"), WindowForm::companion());
    EXPECT_LE(message.view->bubble()->width(), 375);
    EXPECT_EQ(message.view->bubble()->maximumWidth(), 375);
    EXPECT_DOUBLE_EQ(message.view->maxBubbleHeight(), 500);
    EXPECT_LE(message.view->bubble()->height(), 500);
    ASSERT_NE(message.view->actionBar(), nullptr);
    EXPECT_EQ(message.view->actionBar()->upButton(), nullptr);
    EXPECT_NE(message.view->actionBar()->copyButton(), nullptr);

    // With a calculator in the environment the cap is half the window's maximum height: 600 gives
    // 300 in place of the 500 used without one. It is set after the view was shown, so the view
    // has to follow a later change.
    auto calculator = std::make_shared<RuvoDesignKit::DynamicWindowContentCalculator>(
        RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout(), 600.0);
    Platform::Views::setEnvironmentValue(message.window, RuvoDesignKit::DynamicWindowContentCalculatorKey::key,
                                         calculator);
    drain();
    EXPECT_DOUBLE_EQ(message.view->maxBubbleHeight(), 300);
    EXPECT_LE(message.view->bubble()->height(), 300);
}

/// The part of the reply's text that the bubble draws, in the view's coordinates: the text as far as the
/// viewport shows it.
QRect shownTextRect(const RuvoTextMessageView& view) {
    // Climbs from the text until the parent is a scroll area; the widget reached is that area's
    // viewport. Without a scroll area the climb ends at null and the result is an empty rectangle.
    const QWidget* viewport = view.textView()->parentWidget();
    while (viewport && !qobject_cast<const QScrollArea*>(viewport->parentWidget())) {
        viewport = viewport->parentWidget();
    }
    if (!viewport) {
        return {};
    }
    // An empty mask in Qt means that no mask is set and everything is drawn, so it has to be read
    // as the full rectangle. A mask that is set narrows what the viewport draws, for example above
    // the action row.
    const QRegion drawn = viewport->mask().isEmpty() ? QRegion(viewport->rect()) : viewport->mask();
    // In a scrolled bubble this rectangle starts above the viewport, at a negative y; intersecting
    // it with the drawn region cuts that part away.
    const QRect text(view.textView()->mapTo(viewport, QPoint()), view.textView()->size());
    const QRect shown = (drawn & text).boundingRect();
    return shown.isEmpty() ? QRect() : shown.translated(viewport->mapTo(&view, QPoint()));
}

TEST(RuvoTextMessageView, NoLineOfACappedReplyIsDrawnUnderItsActionRowAfterAnyResize) {
    std::string reply = "I looked through your disk and found a few places where space goes.";
    for (int line = 1; line <= 8; ++line) {
        reply += "\n\n" + std::to_string(line) + ". Caches and logs that rebuild themselves.";
    }
    reply += "\n\nLet me scan for junk first.";
    struct Case {
        const char* name;
        WindowForm form;
        bool showsFeedback;
    };
    for (const auto& c : {Case{"companion", WindowForm::companion(), false},
                          Case{"classic with votes", WindowForm::classic(false), true}}) {
        SCOPED_TRACE(c.name);
        Feedback feedback;
        Message message(TextStatus::finished(reply), c.form, c.showsFeedback, feedback.model);
        // Room for the whole reply, as the transcript gives it.
        message.window.resize(900, 1600);
        // A maximum of 2400 gives a cap of 1200, leaving room to measure the reply at its full
        // height first.
        auto calculator = std::make_shared<RuvoDesignKit::DynamicWindowContentCalculator>(
            RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout(), 2400.0);
        Platform::Views::setEnvironmentValue(message.window, RuvoDesignKit::DynamicWindowContentCalculatorKey::key,
                                             calculator);
        drain();
        ASSERT_NE(message.view->actionBar(), nullptr);
        const int whole = message.view->bubble()->height();
        // Computed afresh at each call, because the row moves with every new cap.
        const auto row = [&] {
            return QRect(message.view->actionBar()->mapTo(message.view, QPoint()), message.view->actionBar()->size());
        };
        // Shown whole, then capped by a window half as tall: its last line stays in sight, above the row.
        calculator->setWindowMaxHeight(whole);
        drain();
        const int textEnd =
            message.view->textView()->mapTo(message.view, QPoint(0, message.view->textView()->height() - 1)).y();
        // Equal bottoms mean that the text is drawn down to its very last pixel row, so the bubble
        // has stayed at its end and not jumped to the top.
        EXPECT_EQ(shownTextRect(*message.view).bottom(), textEnd);
        EXPECT_LT(textEnd, row().top());
        calculator->setWindowMaxHeight(2400.0);
        drain();
        // The window shrinks a step at a time, through caps just under the reply's height and far under it.
        bool capped = false;
        // Starts above the reply's height, where nothing needs to scroll, and goes down from
        // there. A reply 400 high is tried at 440, 420, 400 and so on to 160.
        for (int cap = whole + 40; cap >= 160; cap -= 20) {
            SCOPED_TRACE(cap);
            // Doubled because the bubble may take half of the window's maximum.
            calculator->setWindowMaxHeight(2.0 * cap);
            drain();
            auto* scroll = message.view->findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            // Remembers whether any step made the reply overflow. Without the final check on it, a
            // bubble that was never capped would satisfy all the others.
            capped = capped || scroll->verticalScrollBar()->maximum() > 0;
            EXPECT_LE(shownTextRect(*message.view).bottom(), row().top());
            // Scrolled to its top, and to its end (where the next cap keeps the reader) with its last line above.
            for (const bool toEnd : {false, true}) {
                // The end comes second, so the next and smaller cap is applied to a bubble
                // scrolled to its end, where keeping the last line visible is hardest.
                scroll->verticalScrollBar()->setValue(toEnd ? scroll->verticalScrollBar()->maximum() : 0);
                drain();
                EXPECT_LE(shownTextRect(*message.view).bottom(), row().top());
            }
            // The mapped point is one row past the text's last one, and the added 1 allows for
            // that.
            EXPECT_LE(message.view->textView()->mapTo(message.view, QPoint(0, message.view->textView()->height())).y(),
                      row().top() + 1);
        }
        EXPECT_TRUE(capped);
    }
}

// A reader reviewing the screen reads a capped reply's lines where it draws them: none scrolled out of the bubble, nor
// any the vote row covers, wherever the reader has scrolled it.
TEST(RuvoTextMessageView, ACappedReplyPlacesForAReaderOnlyTheLinesItDraws) {
    const Platform::Views::AccessibilityRecorder reader;
    std::string reply;
    for (int line = 1; line <= 40; ++line) {
        reply += "Line " + std::to_string(line) + " of a reply long enough to be capped.\n\n";
    }
    Feedback feedback;
    Message message(TextStatus::finished(reply), WindowForm::classic(false), true, feedback.model);
    ASSERT_NE(message.view->actionBar(), nullptr);
    auto* scroll = message.view->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the reply is capped";
    QWidget* viewport = scroll->viewport();
    // Top, middle and end: at the top the hidden lines lie below, at the end above, and in the
    // middle on both sides.
    for (const int offset : {0, scroll->verticalScrollBar()->maximum() / 2, scroll->verticalScrollBar()->maximum()}) {
        SCOPED_TRACE(offset);
        scroll->verticalScrollBar()->setValue(offset);
        drain();
        // Both positions are taken in the view's coordinates, and their difference is the row's
        // top as seen from the viewport, the system the character centres are compared in.
        const int barTop =
            message.view->actionBar()->mapTo(message.view, QPoint()).y() - viewport->mapTo(message.view, QPoint()).y();
        int placed = 0;
        int hidden = 0;
        for (auto* text : message.view->findChildren<RuvoDesignKit::MarkdownTextView*>()) {
            QAccessibleTextInterface* characters = accessible(text)->textInterface();
            ASSERT_NE(characters, nullptr);
            for (int index = 0; index < characters->characterCount(); ++index) {
                const QRect rect = characters->characterRect(index);
                // A null rectangle is how the text says that a character has no place on screen.
                if (rect.isNull()) {
                    ++hidden;
                    continue;
                }
                ++placed;
                // Tests the centre and not the whole rectangle, so a line cut by the edge of the
                // bubble counts as drawn while its middle is in sight.
                const QPoint centre = viewport->mapFromGlobal(rect.center());
                ASSERT_TRUE(viewport->rect().contains(centre)) << index;
                ASSERT_LT(centre.y(), barTop) << index << " lies under the vote row";
            }
        }
        // Both counts must be above zero at each offset. A reply that placed no character would
        // pass the loop unchecked, and one that hid none would not be capped.
        EXPECT_GT(placed, 0);
        EXPECT_GT(hidden, 0);
    }
}

TEST(RuvoTextMessageView, AReplyShownWholeThatANarrowerWindowCapsKeepsItsLastLineAboveItsActionRow) {
    std::string reply = "I looked through your disk and found a few places where space goes.";
    for (int line = 1; line <= 6; ++line) {
        reply += "\n\n" + std::to_string(line) + ". Caches and logs that rebuild themselves, and old downloads.";
    }
    reply += "\n\nLet me scan for junk first.";
    Feedback feedback;
    Message message(TextStatus::finished(reply), WindowForm::classic(false), true, feedback.model);
    // Laid out in the window, as the transcript lays it: its width follows the window's.
    auto* column = new QVBoxLayout(&message.window);
    column->addWidget(message.view);
    column->addStretch();
    auto calculator = std::make_shared<RuvoDesignKit::DynamicWindowContentCalculator>(
        RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout(), 2400.0);
    Platform::Views::setEnvironmentValue(message.window, RuvoDesignKit::DynamicWindowContentCalculatorKey::key,
                                         calculator);
    // Resizes, lets the layout settle and returns the bubble's height, so the calls below matter
    // for the width they leave behind as well as for their result.
    const auto heightAt = [&](int width) {
        message.window.resize(width, 1600);
        drain();
        return message.view->bubble()->height();
    };
    const int wide = heightAt(900);
    const int narrow = heightAt(320);
    // Needs a clear gap between the heights, or no limit could fit one width and overflow the
    // other.
    ASSERT_GT(narrow, wide + 40);
    // A limit between the two: the reply fits the wide window and overflows the narrow one.
    heightAt(900);
    // The cap is half of this sum, midway between the two heights. With 300 wide and 400 narrow it
    // is 350: the first fits, the second overflows by 50.
    calculator->setWindowMaxHeight(wide + narrow);
    drain();
    // Only the width changes now, so the overflow comes from wrapping and not from a new limit.
    // The bubble showed the end of the reply before and has to show it still.
    heightAt(320);
    auto* scroll = message.view->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    ASSERT_NE(message.view->actionBar(), nullptr);
    const QWidget& text = *message.view->textView();
    const int textEnd = text.mapTo(message.view, QPoint(0, text.height() - 1)).y();
    EXPECT_EQ(shownTextRect(*message.view).bottom(), textEnd);
    EXPECT_LT(textEnd, message.view->actionBar()->mapTo(message.view, QPoint()).y());
}

TEST(RuvoTextMessageView, ClassicMessageIsBetween61And728WideDrawnDarkWithoutABarWhenNoVotes) {
    // Neither votes nor a feedback model are given, which leaves the classic form without anything
    // to put in a bar.
    Message message(TextStatus::finished("Done."), WindowForm::classic(false));
    EXPECT_GE(message.view->bubble()->width(), 61);
    EXPECT_EQ(message.view->bubble()->maximumWidth(), 728);
    EXPECT_EQ(message.view->bubble()->minimumWidth(), 61);
    EXPECT_EQ(
        Platform::Views::environment(*message.view->textView()).get(Platform::Views::BuiltInEnvironment::colorScheme),
        Platform::Views::ColorScheme::dark);
    EXPECT_EQ(message.view->actionBar(), nullptr);
}

TEST(RuvoTextMessageView, TheBubbleIsAsTallAsItsLinesWhenAParentLaysItOutOnAWiderColumn) {
    const std::string reply = "I found **4.2 GB** you can free, mostly in caches that rebuild themselves.\n\n"
                              "- Browser caches\n- Old logs\n- Trash";
    struct Case {
        TextStatus status;
        WindowForm form;
    };
    // Each wraps at the bubble's width onto more lines than at the column's.
    for (const auto& c : {Case{TextStatus::streaming("Let me look at your disk. So far I have checked the caches and"),
                               WindowForm::companion()},
                          Case{TextStatus::finished(reply), WindowForm::companion()},
                          Case{TextStatus::finished(reply), WindowForm::classic(false)}}) {
        SCOPED_TRACE(c.form.isClassic() ? "classic" : "companion");
        // Built by hand and not with Message, because the view has to get its size from a parent's
        // layout instead of sitting freely in a window.
        auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
        auto typewriter =
            RuvoUIExtensions::StreamingTypewriter::make(Platform::Concurrency::Duration::milliseconds(75), clock);
        auto model = RuvoTextMessageViewModel::make(
            ChatUIMessage("reply", RuvoTextMessageContents(c.status, std::nullopt), TurnID(UUID())), typewriter);
        QWidget page;
        RuvoDesignKit::setWindowForm(page, c.form);
        auto* column = new QVBoxLayout(&page);
        RuvoTextMessageViewOptions options;
        options.markdown.clock = clock;
        options.markdown.animates = false;
        auto* view = new RuvoTextMessageView(model, options);
        // Left alignment lets the view keep its own width in the wider column. Its height must
        // then come from that width: the column's width needs fewer lines and would give a bubble
        // too short for its text.
        column->addWidget(view, 0, Qt::AlignLeft);
        column->addStretch();
        page.resize(820, 1000);
        OffscreenApplication::show(page);
        drain();
        QWidget* bubble = view->bubble();
        EXPECT_EQ(bubble->height(), bubble->heightForWidth(bubble->width()));
        EXPECT_GE(view->textView()->height(), view->textView()->heightForWidth(view->textView()->width()));
        // Stopped and drained while the page is still alive, before the page deletes the view at
        // the end of the round.
        typewriter->stop();
        drain();
    }
}

TEST(RuvoTextMessageView, TheBubbleIsOneStaticTextElementUpdatingWhileStreaming) {
    Message message(TextStatus::streaming("Thinking about"), WindowForm::companion());
    auto* bubble = accessible(message.view->bubble());
    EXPECT_EQ(bubble->role(), QAccessible::StaticText);
    EXPECT_EQ(message.view->bubble()->objectName(), "Ruvo.AssistantMessage");
    EXPECT_TRUE(bubble->state().animated);
    EXPECT_EQ(message.view->textView()->shownText(), "Thinking about");
    // Active rendering marks the text as one that may still grow; it has to end together with the
    // streaming status, as checked below.
    EXPECT_TRUE(message.view->textView()->markdownView().value().rendering.isActive());
    EXPECT_EQ(message.view->actionBar(), nullptr);

    // The typewriter is active: finishing settles only once it has shown the text, here at once.
    message.model->setMessage(ChatUIMessage(
        "reply", RuvoTextMessageContents(TextStatus::finished("Thinking about"), std::nullopt), TurnID(UUID())));
    drain();
    // Asked for again, since settling can put another bubble in place of the streamed one and the
    // earlier interface belonged to that widget.
    bubble = accessible(message.view->bubble());
    EXPECT_FALSE(bubble->state().animated);
    EXPECT_EQ(bubble->text(QAccessible::Name), "Thinking about");
    EXPECT_EQ(message.view->textView()->shownText(), "Thinking about");
    EXPECT_FALSE(message.view->textView()->markdownView().value().rendering.isActive());
    EXPECT_NE(message.view->actionBar(), nullptr);
}

TEST(RuvoTextMessageView, TheShownReplyIsKeptUntilItsSuccessorIsReady) {
    const std::string reply = listOfFiles("cache.bin");
    const auto maker = std::make_shared<HeldBackLayoutMaker>();
    // Set before the view exists, so no layout of the complete reply can slip through. The partial
    // texts typed on the way differ from it and are laid out as usual.
    maker->heldBack = reply;
    Message message(TextStatus::streaming("Here"), WindowForm::companion(), false, nullptr, {}, maker);
    setStatus(message, TextStatus::streaming(reply));
    // The reply is finished while the typewriter is still at its beginning, so the view settles
    // only once typeOut has shown the rest.
    setStatus(message, TextStatus::finished(reply));
    typeOut(message);
    ASSERT_NE(message.view->actionBar(), nullptr) << "settled";
    // What the stream showed, its last words left to the settled reply.
    const std::string kept = textOnScreen(*message.view);
    // The kept text must be a true beginning of the reply and more than half of it; a bubble that
    // had fallen back to a few words, or to nothing, would fail here.
    EXPECT_TRUE(kept.size() > reply.size() / 2 && reply.starts_with(kept))
        << "the streamed reply, while the settled one is laid out";

    // From now on the maker lays out the reply. Asking the settled render for its height at the
    // bubble's width makes it request that layout again.
    maker->heldBack.clear();
    (void)message.view->textView()->markdownView().streamingView()->completeRender()->heightForWidth(
        message.view->bubble()->width());
    runUntil([&] { return message.view->outgoingBubble() == nullptr; });
    drain();
    EXPECT_TRUE(message.view->actionBar()->isVisible());
    EXPECT_TRUE(textOnScreen(*message.view) == reply);
    // The outgoing bubble has a streaming view of its own, so a count of one shows that it was
    // destroyed and not merely hidden.
    EXPECT_EQ(std::ranges::count_if(message.view->findChildren<QWidget*>(),
                                    [](const QWidget* widget) {
                                        return dynamic_cast<const RuvoDesignKit::MarkdownStreamingView*>(widget);
                                    }),
              1)
        << "the kept bubble is gone";
}

TEST(RuvoTextMessageView, ABubbleStillWaitingForItsLayoutIsReplacedAtOnce) {
    const std::string reply = listOfFiles("old.log");
    const auto maker = std::make_shared<HeldBackLayoutMaker>();
    maker->heldBack = reply;
    Message message(TextStatus::finished(reply), WindowForm::companion(), false, nullptr, {}, maker);
    // The starting point matters: the bubble shows none of its text yet, so keeping it through the
    // change of form would give the reader nothing.
    ASSERT_FALSE(message.view->textView()->markdownView().showsCurrentText());

    RuvoDesignKit::setWindowForm(message.window, WindowForm::classic(false));
    drain();
    EXPECT_EQ(message.view->outgoingBubble(), nullptr) << "it would go on preparing the layout its successor makes";
}

TEST(RuvoTextMessageView, ALongReplyReadBackShowsItsFirstPartUntilItsWholeIsLaidOut) {
    const std::string reply = tableOfFiles();
    const auto maker = std::make_shared<FirstPartLayoutMaker>(reply);
    Message message(TextStatus::finished(reply), WindowForm::companion(), false, nullptr, {}, maker);
    const Releasing releasing{maker};
    // Only `wholes_` is opened, so a make that is offered a first part hands it over and then
    // stops at `released_`. This leaves the first part on show for as long as the checks need.
    maker->letWholesCome();
    const auto shown = [&] { return shownLayout(*message.view); };
    runUntil([&] { return shown() != nullptr; });
    EXPECT_TRUE(shown()->isFirstPart());
    EXPECT_TRUE(message.view->textView()->markdownView().showsCurrentText());

    maker->release();
    // The part stays on show until the complete layout takes its place, so shown() is not null
    // while this waits.
    runUntil([&] { return !shown()->isFirstPart(); });
    EXPECT_EQ(shown()->content(), reply);
}

TEST(RuvoTextMessageView, AStreamedLongReplyIsKeptUntilItsSuccessorHasItsWholeLayoutNotItsFirstPart) {
    const std::string reply = tableOfFiles();
    const auto maker = std::make_shared<FirstPartLayoutMaker>(reply);
    Message message(TextStatus::streaming("Here"), WindowForm::companion(), false, nullptr, {}, maker);
    const Releasing releasing{maker};
    setStatus(message, TextStatus::streaming(reply));
    typeOut(message);
    // The live tail, the table, shows a layout of an earlier text: it is laid out again only after a pause.
    ASSERT_FALSE(message.view->textView()->markdownView().showsCurrentText());
    // Both gates are still shut, so the settled bubble cannot have the reply's layout yet and the
    // streamed one has to stay.
    setStatus(message, TextStatus::finished(reply));
    drain();
    ASSERT_NE(message.view->actionBar(), nullptr) << "settled";
    auto* kept = message.view->outgoingBubble();
    ASSERT_NE(kept, nullptr) << "the streamed reply is kept";
    // And lays out nothing more: on the layout thread, its tail's layout would hold up the successor's.
    std::vector<RuvoDesignKit::MarkdownContentView*> texts;
    for (auto* widget : kept->findChildren<QWidget*>()) {
        if (auto* text = dynamic_cast<RuvoDesignKit::MarkdownContentView*>(widget)) {
            texts.push_back(text);
        }
    }
    ASSERT_FALSE(texts.empty());
    for (auto* text : texts) {
        // Asks at the present width and at one 40 narrower, for which a live text would have to
        // prepare a new layout. The kept texts must not start one, neither now nor after the pause
        // that the clock then skips.
        for (const int width : {text->width(), text->width() - 40}) {
            (void)text->heightForWidth(width);
        }
    }
    message.clock->advance(Platform::Concurrency::Duration::milliseconds(5000)); // past any pause
    drain();
    for (const auto* text : texts) {
        EXPECT_TRUE(text->coordinator().preparingWidths().empty()) << text->configuration().content.size();
    }

    // Its first part would replace the streamed table, scrolled to its end, with the table's first rows.
    maker->letWholesCome();
    // `released_` is still shut. Had the successor asked for a first part, its whole would be
    // stuck there and this wait would not end.
    runUntil([&] { return message.view->outgoingBubble() == nullptr; });
    const auto shown = shownLayout(*message.view);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isFirstPart());
    EXPECT_EQ(shown->content(), reply);
    const auto offers = maker->offers();
    // An empty list would also contain no `true`, so first make sure that the reply was laid out
    // through the maker at all.
    EXPECT_FALSE(offers.empty());
    EXPECT_EQ(std::ranges::count(offers, true), 0) << "no make of the streamed reply shows its start first";
}

/// Runs `check` at each frame of `window`, as it is about to be drawn.
class FrameWatch final : public QObject {
public:
    // Holds a reference and installs itself as the window's event filter, so it must be destroyed
    // before the window. Declaring it after the Message sees to that.
    FrameWatch(QWidget& window, std::function<void()> check) : window_(window), check_(std::move(check)) {
        window_.installEventFilter(this);
    }
    ~FrameWatch() override { window_.removeEventFilter(this); }
    [[nodiscard]] int frames() const { return frames_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends a top-level widget this event when it is about to repaint, and a filter sees it
        // before the widget does. The check therefore reads the state that goes into the frame.
        if (watched == &window_ && event->type() == QEvent::UpdateRequest) {
            ++frames_;
            check_();
        }
        // The base class returns false, which lets the event through. Returning true would swallow
        // it and the window would stop drawing.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    std::function<void()> check_;
    int frames_ = 0;
};

TEST(RuvoTextMessageView, NoFrameFromAStreamWithABlockOnTheLayoutThreadToItsSettledReplyShowsAnEmptyBubble) {
    // A burst of a fast stream brings a long code block whose layout the layout thread is still making, and the
    // reply settles before it is done; the settled reply is laid out there too.
    std::string reply = "Intro.\n\n```sh\n";
    for (int line = 0; reply.size() < 6000; ++line) {
        reply += "du -sh ~/.cache/app" + std::to_string(line) + "\n";
    }
    reply += "```\n\nThat is all I found.";
    const auto maker = std::make_shared<RuvoDesignKit::Testing::HeldLayoutThreadMaker>();
    const RuvoDesignKit::Testing::ReleasedAtEnd releasing{maker};
    Message message(TextStatus::streaming("Here"), WindowForm::companion(), false, nullptr, {}, maker);
    // Named in the failures below, as the same check runs in frames of all three stages. The
    // callback holds it by reference, so each assignment takes effect from the next frame.
    std::string phase = "streamed";
    int settledFrames = 0;
    const FrameWatch frames(message.window, [&] {
        const auto sight = textsInSight(*message.view);
        // Both are needed: something must be drawn, and no visible stretch may be a text that has
        // no layout yet.
        EXPECT_GT(sight.drawn, 0) << phase;
        EXPECT_EQ(sight.blank, 0) << phase;
        // An action row without an outgoing bubble means that the handover is complete and the
        // settled reply alone is on show.
        if (message.view->actionBar() && !message.view->outgoingBubble()) {
            // The settled reply, where the reader was: at its end, in a range of its laid out height.
            ++settledFrames;
            auto* text = message.view->textView()->markdownView().streamingView();
            EXPECT_EQ(text->height(), text->heightForWidth(text->width())) << "drawn at an earlier height";
            const auto* bar =
                message.view->bubble()->findChild<RuvoDesignKit::ScrollWrappedContent*>()->verticalScrollBar();
            EXPECT_EQ(bar->value(), bar->maximum());
        }
    });
    // Hands over the whole reply without a tick of the clock, so the code block arrives at once
    // while its layout is held.
    message.typewriter->seed(reply);
    drain();

    phase = "settling";
    setStatus(message, TextStatus::finished(reply));
    drain();
    ASSERT_NE(message.view->actionBar(), nullptr) << "settled";
    ASSERT_NE(message.view->outgoingBubble(), nullptr) << "the streamed reply, kept while the settled one is laid out";

    phase = "replacing";
    maker->release();
    runUntil([&] { return message.view->outgoingBubble() == nullptr; });
    drain();
    // The stricter checks run only in frames after the handover; without one such frame they would
    // have checked nothing.
    EXPECT_GT(settledFrames, 0);
    EXPECT_EQ(textOnScreen(*message.view), reply);
}

TEST(RuvoTextMessageView, AMarkdownReplyIsNamedWithItsTextAsDrawnWithoutMarksAndCopiedAsItsSource) {
    const std::string ticks = "```";
    const std::string source = "## What I found\n\nYour Mac has **a few places** where space piles up:\n\n"
                               "- User caches that apps rebuild\n- Old logs\n- The Trash\n\n"
                               "| place | typical size |\n|---|---|\n| caches | 1-5 GB |\n| logs | 100 MB |\n\n"
                               "A quick check from a terminal:\n\n" +
                               ticks + "sh\ndu -sh ~/.cache\n" + ticks + "\n\nLet me scan for junk first.";
    for (const auto form : {WindowForm::companion(), WindowForm::classic(false)}) {
        SCOPED_TRACE(form.isClassic() ? "classic" : "companion");
        // The copy button's timing is given the addresses of both, so they are declared before the
        // Message and outlive it.
        Platform::Concurrency::ManualClock clock;
        Platform::Concurrency::ConcurrentExecutor sleeper("copy-reset", 1);
        Message message(TextStatus::finished(source), form, false, nullptr,
                        {&clock, &sleeper, &OffscreenApplication::executor()});
        const QString name = accessible(message.view->bubble())->text(QAccessible::Name);
        // The list mark is looked for with its space, so the hyphen in "1-5 GB", which belongs to
        // the text, does not count as one.
        for (const char* mark : {"#", "**", "|---", "```", "- "}) {
            EXPECT_FALSE(name.contains(QLatin1String(mark))) << mark << " in " << name.toStdString();
        }
        // Every word the text object reads, as it reads them.
        const auto texts = message.view->textView()->findChildren<RuvoDesignKit::MarkdownTextView*>();
        // A single text view has to read the whole reply, table and code included, or the
        // comparison of the name with its text would cover only a part.
        ASSERT_EQ(texts.size(), 1);
        const auto& drawn = Platform::Views::textInterfaceOf(*texts.front());
        EXPECT_EQ(name, drawn.text(0, drawn.characterCount()));
        for (const char* words : {"What I found", "a few places", "•\tUser caches that apps rebuild", "typical size",
                                  "1-5 GB", "du -sh ~/.cache", "Let me scan for junk first."}) {
            EXPECT_TRUE(name.contains(QString::fromUtf8(words))) << words;
        }

        // The copy control (the classic window shows a bar only with votes) copies the source, marks and all.
        if (form.isClassic()) {
            continue;
        }
        ASSERT_NE(message.view->actionBar(), nullptr);
        // Puts something else on the clipboard first, so that the source found there afterwards
        // can only come from this click.
        QGuiApplication::clipboard()->setText("earlier");
        QTest::mouseClick(message.view->actionBar()->copyButton(), Qt::LeftButton);
        drain();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), source);
        // After a copy the button waits on the clock before it resets. Let that wait begin and
        // then step 2 seconds on, so that it is not left sleeping on a clock that goes away at the
        // end of the round.
        clock.waitForSleepers(1);
        clock.advance(Platform::Concurrency::Duration::seconds(std::int64_t{2}));
    }
}

// A reader votes by key: the reason panel that opens is heard by its question, the reason chosen by key by the thanks
// that replaces it, and each of the panel's controls, its Close among them, is a stop of Tab.
TEST(RuvoTextMessageView, TheReasonPanelIsHeardByItsQuestionAndItsThanksAndTabReachesItsClose) {
    Platform::Views::AccessibilityRecorder reader;
    Feedback recorded;
    Message message(TextStatus::finished("Answer"), WindowForm::companion(), true, recorded.model);
    // Gives an empty string when the focused element has no accessible interface, so a failed
    // comparison shows the missing name instead of crashing.
    const auto focusedText = [] {
        QAccessibleInterface* element = accessible(QApplication::focusWidget());
        return element ? element->text(QAccessible::Name).toStdString() : std::string();
    };
    const auto press = [](Qt::Key key) {
        // Sends the key to whatever has the focus at that moment, as a keyboard would, so a lost
        // or misplaced focus makes the following checks fail.
        QTest::keyClick(QApplication::focusWidget(), key);
        drain();
        drain();
    };
    message.view->actionBar()->downButton()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    FeedbackFormView* form = nullptr;
    for (auto* widget : message.view->findChildren<QWidget*>()) {
        // Keeps the first match and ignores later ones; it stays null if the vote opened no panel.
        form = form ? form : dynamic_cast<FeedbackFormView*>(widget);
    }
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(focusedText(), "What could be better?");
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&form->titleLabel()));
    EXPECT_GE(reader.count(QAccessible::Focus, &form->titleLabel()), 1);

    // Tab walks the panel's stops in order and leaves it past its Close.
    std::vector<QWidget*> stops;
    // Ends when the focus leaves the panel. The limit of 12 covers a panel that traps Tab, where
    // the walk would otherwise go round for ever.
    for (int step = 0; step < 12 && form->isAncestorOf(QApplication::focusWidget()); ++step) {
        stops.push_back(QApplication::focusWidget());
        press(Qt::Key_Tab);
    }
    // At the least there is the title, which had the focus when the panel opened, then a
    // suggestion, then Close.
    ASSERT_GE(stops.size(), 3U);
    EXPECT_EQ(stops[1], static_cast<QWidget*>(form->suggestionViews().front()));
    EXPECT_EQ(stops.back(), static_cast<QWidget*>(&form->closeButton()));

    // Drops the focus events of the opening and the walk, so the count below can only come from
    // the thanks taking the focus.
    reader.clear();
    form->suggestionViews().front()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_EQ(recorded.reports.size(), 2U) << "the vote, then its reason";
    EXPECT_EQ(focusedText(), "Thank you for your feedback!");
    EXPECT_GE(reader.count(QAccessible::Focus, &form->titleLabel()), 1);
}

TEST(RuvoTextMessageView, VotesAndTheFormShowOnlyWhenOffered) {
    Feedback recorded;
    auto& feedback = recorded.model;
    {
        // The same feedback model is given to both messages and only the offer differs, so the
        // missing buttons here are due to the offer alone. The scope removes this message before
        // the next is shown.
        Message hidden(TextStatus::finished("Answer"), WindowForm::companion(), false, feedback);
        ASSERT_NE(hidden.view->actionBar(), nullptr);
        EXPECT_EQ(hidden.view->actionBar()->upButton(), nullptr);
    }
    Message offered(TextStatus::finished("Answer"), WindowForm::companion(), true, feedback);
    ASSERT_NE(offered.view->actionBar(), nullptr);
    ASSERT_NE(offered.view->actionBar()->downButton(), nullptr);
    EXPECT_EQ(offered.view->feedbackForm(), nullptr);
    QTest::mouseClick(offered.view->actionBar()->downButton(), Qt::LeftButton);
    drain();
    ASSERT_NE(offered.view->feedbackForm(), nullptr);
    // QRect::bottom() is the last row inside the bubble, so one more is the row right below it:
    // the panel follows without a gap, and its own top margin of 10 makes the distance.
    EXPECT_EQ(offered.view->feedbackForm()->geometry().top(), offered.view->bubble()->geometry().bottom() + 1);
    EXPECT_EQ(offered.view->feedbackForm()->layout()->contentsMargins().top(), 10);
    EXPECT_NE(offered.view->feedbackForm()->findChild<FeedbackFormView*>(), nullptr);
    // The down vote is reported when it is pressed, before any reason is chosen in the panel.
    EXPECT_EQ(recorded.reports.size(), 1u);
}

} // namespace
} // namespace RuvoComponents
