#include <RuvoComponents/Testing/ChatHistoryProviderMock.hpp>
#include <RuvoComponents/ToolProgress/Widgets/ToolCallProgressView.hpp>
#include <RuvoComponents/Transcript/ChatViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatMessageWrapperView.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatView.hpp>
#include <RuvoComponents/Transcript/Widgets/ClassicWindowBackgroundView.hpp>
#include <RuvoComponents/Transcript/Widgets/ClearChatButton.hpp>
#include <RuvoComponents/Transcript/Widgets/ClearChatQuestion.hpp>
#include <RuvoComponents/Transcript/Widgets/ReplyVoteButton.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoMessageActionBarView.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoTextMessageView.hpp>
#include <RuvoComponents/Transcript/Widgets/StreamingTypewriterView.hpp>
#include <RuvoComponents/Transcript/Widgets/UserMessageView.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Cards/Widgets/CardChromeView.hpp>
#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentChrome.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentHostView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownStreamingView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Windows/Widgets/ScrollWrappedContent.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <RuvoUIExtensions/Typewriter/StreamingTypewriter.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

namespace pc = Platform::Concurrency;
using Platform::Views::OffscreenApplication;
using RuvoDesignKit::WindowForm;

TurnID turn(int index) {
    return TurnID(
        *UUID::parse(index % 2 ? "E621E1F8-C36C-495A-93FC-0C247A3E6E5F" : "0F3A9C12-7B44-4D1E-8A65-2C9D0E1F3B77"));
}

ChatUIMessage userRequest(const std::string& id, int index) {
    return ChatUIMessage(id, UserMessageContents("Question " + id, {}), turn(index));
}

/// Waits, with an upper bound for a loaded machine only, for work that other threads hand to the event loop.
void waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 120'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(done());
}

class CountingTracker final : public ChatTrackerType {
public:
    void trackClearChatClicked(const ChatID&) override { ++clears; }
    void trackChatMessageCreated(const ChatID&, const ChatUIMessage&) override { ++created; }
    void trackSaveMemory(const ChatID&, const std::string&, const std::string&, const std::string&) override {}
    void trackInstallRuvoAppTapped(const ChatID&, const std::optional<std::string>&) override {}
    int clears = 0;
    int created = 0;
};

/// A chat view in a window of the given form and size, over a mock history; `prepare` sets the window's environment
/// before the view is made.
struct ChatWindow {
    ChatWindow(WindowForm form, std::vector<ChatUIMessage> history, QSize size = QSize(500, 300),
               ChatViewModel::Callbacks callbacks = {}, const std::function<void(QWidget&)>& prepare = {})
        : provider(std::make_shared<ChatHistoryProviderMock>(std::move(history))) {
        auto canClearParts = pc::AsyncStream<bool>::makeStream();
        canClear = canClearParts.continuation;
        model = ChatViewModel::make(
            ChatTrackerType::ChatID(UUID::random()), provider, tracker, std::move(canClearParts.stream),
            [this] {
                ++clears;
                if (onClear) {
                    onClear();
                }
            },
            std::nullopt, std::nullopt, pc::Duration::seconds(1.0), std::move(callbacks), clock);
        RuvoDesignKit::setWindowForm(window, form);
        if (prepare) {
            prepare(window);
        }
        window.resize(size);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ChatView(
            model, {}, 0, [this](const auto& layout) { reported.push_back(layout); }, &window);
        layout->addWidget(view);
        OffscreenApplication::show(window);
        waitFor([&] { return model->initialLoadCompleted().get(); });
        settle();
    }
    ~ChatWindow() {
        canClear->finish();
        OffscreenApplication::drain();
    }

    void settle() {
        OffscreenApplication::drain();
        view->finishTransitions();
        OffscreenApplication::drain();
    }
    void deliver(const std::vector<ChatUIMessage>& batch) {
        const int before = tracker->created;
        provider->send(batch);
        waitFor([&] {
            return tracker->created == before + static_cast<int>(batch.size()) &&
                   model->singleMessageInsertionQueue().empty();
        });
        settle();
    }

    std::shared_ptr<pc::ManualClock> clock = std::make_shared<pc::ManualClock>();
    std::shared_ptr<ChatHistoryProviderMock> provider;
    std::shared_ptr<CountingTracker> tracker = std::make_shared<CountingTracker>();
    std::optional<pc::AsyncStream<bool>::Continuation> canClear;
    std::shared_ptr<ChatViewModel> model;
    int clears = 0;
    /// Run as the chat is cleared, after the count.
    std::function<void()> onClear;
    std::vector<RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout> reported;
    QWidget window;
    ChatView* view = nullptr;
};

/// The host's window's limit for a reply: half the window's largest height, which follows the window's height.
std::shared_ptr<RuvoDesignKit::DynamicWindowContentCalculator> hostsLimit() {
    return std::make_shared<RuvoDesignKit::DynamicWindowContentCalculator>(
        RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout{}, 1000);
}

/// What the host's window sets for a chat view: the votes shown, and `limit` for a reply.
std::function<void(QWidget&)> hostsWindow(std::shared_ptr<RuvoDesignKit::DynamicWindowContentCalculator> limit) {
    return [limit = std::move(limit)](QWidget& window) {
        Platform::Views::setEnvironmentValue(window, ShowsReplyFeedbackKey::key, true);
        Platform::Views::setEnvironmentValue(window, RuvoDesignKit::DynamicWindowContentCalculatorKey::key, limit);
    };
}

/// The reply view of `message`'s row, while the row has its widget.
RuvoTextMessageView* replyView(const ChatWindow& chat, const ChatUIMessage& message) {
    auto* wrapper = dynamic_cast<ChatMessageWrapperView*>(chat.view->rowWidget(message.id()));
    return wrapper ? dynamic_cast<RuvoTextMessageView*>(wrapper->messageView()) : nullptr;
}

std::vector<std::string> shownIDs(const ChatView& view) {
    std::vector<std::string> ids;
    for (auto* row : view.rowWidgets()) {
        if (const auto* wrapper = dynamic_cast<ChatMessageWrapperView*>(row)) {
            ids.push_back(wrapper->viewModel()->id());
        }
    }
    return ids;
}

TEST(ChatView, RowsRunOldestToNewestAndAnInsertionScrollsToTheBottom) {
    std::vector<ChatUIMessage> history;
    for (int index = 0; index < 8; ++index) {
        history.push_back(userRequest("m" + std::to_string(index), index));
    }
    ChatWindow chat(WindowForm::classic(false), history);
    EXPECT_EQ(shownIDs(*chat.view), (std::vector<std::string>{"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7"}));
    const auto rows = chat.view->rowWidgets();
    for (std::size_t index = 1; index < rows.size(); ++index) {
        EXPECT_GT(rows[index]->y(), rows[index - 1]->y()) << index;
    }
    QScrollBar* bar = chat.view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the history overflows the view";
    EXPECT_EQ(bar->value(), bar->maximum()) << "it starts at the bottom";

    bar->setValue(0);
    chat.deliver({userRequest("m8", 9)});
    ASSERT_EQ(shownIDs(*chat.view).back(), "m8");
    EXPECT_EQ(bar->value(), bar->maximum());
    // The newest row sits at the visible bottom, above the anchor and the bottom gap.
    const QWidget* newest = chat.view->rowWidget("m8");
    const QPoint bottom = newest->mapTo(chat.view->viewport(), QPoint(0, newest->height()));
    EXPECT_LE(bottom.y(), chat.view->viewport()->height());
    EXPECT_GE(bottom.y(), chat.view->viewport()->height() - 40);
}

TEST(ChatView, AControlReachedWhileItScrollsToTheBottomStaysInView) {
    std::vector<ChatUIMessage> history;
    for (int index = 0; index < 8; ++index) {
        history.push_back(userRequest("m" + std::to_string(index), index));
    }
    ChatWindow chat(WindowForm::classic(false), history);
    QScrollBar* bar = chat.view->verticalScrollBar();
    bar->setValue(0);
    // A control at the top of the transcript, as a row's own.
    auto* control = new QPushButton(QStringLiteral("Copy"), chat.view->column());
    control->setFocusPolicy(Qt::TabFocus);
    control->move(0, 0);
    control->show();
    const int before = chat.tracker->created;
    chat.provider->send({userRequest("m8", 9)});
    waitFor([&] { return chat.tracker->created == before + 1 && chat.model->singleMessageInsertionQueue().empty(); });
    OffscreenApplication::drain();
    control->setFocus(Qt::TabFocusReason);
    const int reached = bar->value();
    EXPECT_LT(reached, bar->maximum()) << "the scroll had ended already";
    waitFor([&] {
        const auto running = chat.view->findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly);
        return std::ranges::none_of(running, [](auto* a) { return a->state() == QAbstractAnimation::Running; });
    });
    EXPECT_EQ(bar->value(), reached);
    EXPECT_TRUE(control->hasFocus());
}

std::vector<RuvoDesignKit::SurfaceFrame*> surfacesOf(const QWidget& row) {
    std::vector<RuvoDesignKit::SurfaceFrame*> frames;
    for (auto* child : row.findChildren<QWidget*>()) {
        if (auto* frame = dynamic_cast<RuvoDesignKit::SurfaceFrame*>(child)) {
            frames.push_back(frame);
        }
    }
    return frames;
}

bool holdsPaint(const QWidget& row) {
    const auto frames = surfacesOf(row);
    return std::any_of(frames.begin(), frames.end(), [](const auto* frame) { return frame->holdsPaint().first; });
}

// A long chat would otherwise keep an image of every bubble it ever drew.
TEST(ChatView, RowsFarFromTheViewportLetTheirSurfacesPaintGoAndPaintAgainWhenNear) {
    std::vector<ChatUIMessage> history;
    for (int index = 0; index < 30; ++index) {
        history.push_back(userRequest("m" + std::to_string(index), index));
    }
    ChatWindow chat(WindowForm::companion(), history, QSize(380, 300));
    const int height = chat.view->viewport()->height();
    QScrollBar* bar = chat.view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3 * height) << "the oldest row is far from the newest";
    chat.view->viewport()->repaint();
    ASSERT_TRUE(chat.view->rowWidget("m29"));
    EXPECT_TRUE(holdsPaint(*chat.view->rowWidget("m29")));

    bar->setValue(0);
    chat.settle();
    chat.view->viewport()->repaint();
    const QPointer<QWidget> oldest = chat.view->rowWidget("m0");
    ASSERT_TRUE(oldest);
    ASSERT_FALSE(surfacesOf(*oldest).empty());
    EXPECT_TRUE(holdsPaint(*oldest));

    // Between one and two viewports off, a row keeps its widgets but not their paint.
    bar->setValue(height * 3 / 2 + oldest->height());
    chat.settle();
    ASSERT_TRUE(oldest);
    EXPECT_FALSE(holdsPaint(*oldest)) << "the oldest row is far above";
    EXPECT_TRUE(chat.view->isAncestorOf(oldest));

    bar->setValue(bar->maximum());
    chat.settle();
    chat.view->viewport()->repaint();
    ASSERT_TRUE(chat.view->rowWidget("m29"));
    EXPECT_TRUE(holdsPaint(*chat.view->rowWidget("m29")));
}

/// The rows of the window's own widget tree, top to bottom as they are stacked; rows on their way out left out.
std::vector<std::string> rowsInTheWindow(const ChatView& view) {
    std::vector<std::string> ids;
    for (QObject* child : view.column()->children()) {
        if (const auto* wrapper = dynamic_cast<ChatMessageWrapperView*>(child); wrapper && !wrapper->isHidden()) {
            ids.push_back(wrapper->viewModel()->id());
        }
    }
    return ids;
}

bool inListOrder(const std::vector<std::string>& ids) {
    return std::ranges::is_sorted(ids, {}, [](const std::string& id) { return std::stoi(id.substr(1)); });
}

// A long chat would otherwise hold every widget of every row it ever showed, and what the toolkit does over a whole
// window (an effect's drawing, each event a row watches) would cost in proportion to it.
TEST(ChatView, RowsFarFromTheViewportAndTheFocusKeepNoWidgetsAndAreBuiltAgainInOrderWhenTheyComeNear) {
    std::vector<ChatUIMessage> history;
    for (int index = 0; index < 40; ++index) {
        history.push_back(userRequest("m" + std::to_string(index), index));
    }
    // The classic form, which the window sets: the companion one is what a tree nobody gave a form reads.
    ChatWindow chat(WindowForm::classic(false), history, QSize(380, 300));
    EXPECT_EQ(chat.view->rowCount(), 41U) << "every row is built and measured, with the bottom anchor";
    EXPECT_FALSE(chat.view->rowWidget("m0"));
    ASSERT_TRUE(chat.view->rowWidget("m39"));
    ASSERT_LT(rowsInTheWindow(*chat.view).size(), 30U);
    const int columnHeight = chat.view->column()->height();

    // Near the top: the oldest rows are built again, in the column's form and stacked in the order of the list, in
    // the place and at the height the column kept for them; the newest go.
    QScrollBar* bar = chat.view->verticalScrollBar();
    bar->setValue(0);
    chat.settle();
    const QPointer<QWidget> oldest = chat.view->rowWidget("m0");
    ASSERT_TRUE(oldest);
    EXPECT_TRUE(oldest->isVisible());
    EXPECT_TRUE(RuvoDesignKit::windowForm(*oldest).isClassic());
    EXPECT_EQ(chat.view->column()->height(), columnHeight);
    EXPECT_FALSE(chat.view->rowWidget("m39"));
    auto inWindow = rowsInTheWindow(*chat.view);
    ASSERT_FALSE(inWindow.empty());
    EXPECT_EQ(inWindow.front(), "m0");
    EXPECT_TRUE(inListOrder(inWindow));
    const auto rows = chat.view->rowWidgets();
    for (std::size_t index = 1; index < rows.size(); ++index) {
        EXPECT_GE(rows[index]->y(), rows[index - 1]->geometry().bottom()) << index;
    }

    // A row holding the focus keeps its widgets however far the reader scrolls from it.
    auto* focusable = new QWidget(oldest);
    focusable->setFocusPolicy(Qt::StrongFocus);
    focusable->show();
    chat.window.activateWindow();
    focusable->setFocus();
    chat.settle();
    bar->setValue(bar->maximum());
    chat.settle();
    EXPECT_EQ(chat.view->rowWidget("m0"), oldest.data());
    EXPECT_EQ(QApplication::focusWidget(), focusable);
    ASSERT_TRUE(chat.view->rowWidget("m39"));
    // The focus gone elsewhere, it goes at the next look; a key bound for it builds it again.
    const QRect place = oldest->geometry();
    chat.view->rowWidget("m39")->setFocusPolicy(Qt::StrongFocus);
    chat.view->rowWidget("m39")->setFocus();
    bar->setValue(bar->maximum() - 1);
    chat.settle();
    EXPECT_FALSE(oldest);
    EXPECT_FALSE(chat.view->rowWidget("m0"));
    chat.view->attachRowsWithin(place.top(), place.bottom());
    ASSERT_TRUE(chat.view->rowWidget("m0"));
    EXPECT_EQ(chat.view->rowWidget("m0")->geometry(), place);
    inWindow = rowsInTheWindow(*chat.view);
    EXPECT_TRUE(inListOrder(inWindow));
}

// After a resize, a row that kept no widget has the height of the old width until it is built again.
TEST(ChatView, AFarRowThatTakesAnotherHeightWhenBuiltAgainMovesNothingOnScreen) {
    std::vector<ChatUIMessage> history;
    for (int index = 0; index < 30; ++index) {
        history.push_back(ChatUIMessage("m" + std::to_string(index),
                                        UserMessageContents("Question " + std::to_string(index) +
                                                                ": why is my disk full, what takes its room, and "
                                                                "what could I remove without losing anything?",
                                                            {}),
                                        turn(index)));
    }
    ChatWindow chat(WindowForm::classic(false), history, QSize(700, 300));
    QScrollBar* bar = chat.view->verticalScrollBar();
    bar->setValue(0);
    chat.settle();
    chat.window.resize(460, 300);
    chat.settle();
    ASSERT_FALSE(chat.view->rowWidget("m29")) << "the newest rows kept the old width's height";
    const int heightBefore = chat.view->column()->height();

    QWidget* viewport = chat.view->viewport();
    while (bar->value() < bar->maximum()) {
        QPointer<QWidget> shown;
        for (QWidget* row : chat.view->rowWidgets()) {
            if (row->isVisible() && QRect(row->mapTo(viewport, QPoint()), row->size()).intersects(viewport->rect())) {
                shown = row;
                break;
            }
        }
        ASSERT_TRUE(shown);
        const int was = shown->mapTo(viewport, QPoint()).y();
        const int step = std::min(40, bar->maximum() - bar->value());
        bar->setValue(bar->value() + step);
        chat.settle();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->mapTo(viewport, QPoint()).y(), was - step) << "at " << bar->value();
    }
    EXPECT_NE(chat.view->column()->height(), heightBefore) << "the rows built again took the new width's height";
    const auto rows = chat.view->rowWidgets();
    for (std::size_t index = 1; index < rows.size(); ++index) {
        EXPECT_GE(rows[index]->y(), rows[index - 1]->geometry().bottom()) << index;
    }
}

/// The first scroll area inside the row that has room to scroll.
QScrollBar* innerScroll(const ChatView& view, const std::string& id) {
    QWidget* row = view.rowWidget(id);
    for (auto* area : row ? row->findChildren<QAbstractScrollArea*>() : QList<QAbstractScrollArea*>()) {
        if (area->verticalScrollBar()->maximum() > 0) {
            return area->verticalScrollBar();
        }
    }
    return nullptr;
}

// A capped long request the reader scrolled inside is scrolled as they left it once its row is built again.
TEST(ChatView, AFarRowBuiltAgainIsScrolledInsideAsTheReaderLeftIt) {
    std::string text;
    for (int line = 0; line < 60; ++line) {
        text += "Line " + std::to_string(line) + " of a long request\n";
    }
    std::vector<ChatUIMessage> history{ChatUIMessage("long", UserMessageContents(text, {}), turn(0))};
    for (int index = 1; index < 40; ++index) {
        history.push_back(userRequest("m" + std::to_string(index), index));
    }
    ChatWindow chat(WindowForm::classic(false), history, QSize(500, 300));
    QScrollBar* bar = chat.view->verticalScrollBar();
    bar->setValue(0);
    chat.settle();
    QScrollBar* inner = innerScroll(*chat.view, "long");
    ASSERT_TRUE(inner) << "the request is capped";
    const int offset = inner->maximum() / 2;
    ASSERT_GT(offset, 0);
    inner->setValue(offset);

    bar->setValue(bar->maximum());
    chat.settle();
    ASSERT_FALSE(chat.view->rowWidget("long"));
    bar->setValue(0);
    chat.settle();
    inner = innerScroll(*chat.view, "long");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->value(), offset);
}

/// Scrolls the transcript by a pixel when it is hidden, as a control that takes the focus from it scrolls into view.
class ScrollsWhenHidden final : public QWidget {
public:
    ScrollsWhenHidden(QScrollBar& bar, QWidget* parent) : QWidget(parent), bar_(&bar) {}
    int hides = 0;

protected:
    void hideEvent(QHideEvent*) override {
        ++hides;
        if (bar_) {
            bar_->setValue(bar_->value() == bar_->maximum() ? bar_->value() - 1 : bar_->value() + 1);
        }
    }

private:
    QPointer<QScrollBar> bar_;
};

std::vector<ChatUIMessage> requests(int count) {
    std::vector<ChatUIMessage> history;
    for (int index = 0; index < count; ++index) {
        history.push_back(userRequest("m" + std::to_string(index), index));
    }
    return history;
}

/// Scrolls the transcript to its top; the widget of its oldest row.
QPointer<QWidget> oldestAtTheTop(ChatWindow& chat) {
    chat.view->verticalScrollBar()->setValue(0);
    chat.settle();
    return chat.view->rowWidget("m0");
}

// A row let go that scrolls the transcript as it hides (its focus moving to a control that comes into view) starts a
// look at the rows from inside the one letting it go: the row goes once, and the transcript goes on as before.
TEST(ChatView, ARowWhoseHidingScrollsTheTranscriptIsLetGoOnceAndTheRowsStayInOrder) {
    ChatWindow chat(WindowForm::classic(false), requests(40), QSize(380, 300));
    QScrollBar* bar = chat.view->verticalScrollBar();
    const QPointer<QWidget> oldest = oldestAtTheTop(chat);
    ASSERT_TRUE(oldest);
    auto* hiding = new ScrollsWhenHidden(*bar, oldest);
    hiding->show();
    const QPointer<QWidget> watch = hiding;

    bar->setValue(bar->maximum());
    chat.settle();
    EXPECT_FALSE(oldest);
    EXPECT_FALSE(watch);
    EXPECT_FALSE(chat.view->rowWidget("m0"));
    ASSERT_TRUE(chat.view->rowWidget("m39"));
    EXPECT_TRUE(inListOrder(rowsInTheWindow(*chat.view)));
    bar->setValue(0);
    chat.settle();
    ASSERT_TRUE(chat.view->rowWidget("m0"));
    EXPECT_TRUE(inListOrder(rowsInTheWindow(*chat.view)));
}

// While another window is active the application has no focus widget, but this window keeps its own: the row that
// holds it keeps its widget however far the wheel scrolls the inactive window, and the window gets its focus back.
TEST(ChatView, TheRowHoldingTheFocusOfAnInactiveWindowKeepsItsWidget) {
    ChatWindow chat(WindowForm::classic(false), requests(40), QSize(380, 300));
    QScrollBar* bar = chat.view->verticalScrollBar();
    const QPointer<QWidget> oldest = oldestAtTheTop(chat);
    ASSERT_TRUE(oldest);
    auto* focusable = new QPushButton("Vote", oldest);
    focusable->show();
    chat.window.activateWindow();
    focusable->setFocus();
    chat.settle();
    ASSERT_EQ(QApplication::focusWidget(), focusable);

    QWidget other;
    other.resize(100, 100);
    OffscreenApplication::show(other);
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    chat.settle();
    ASSERT_NE(QApplication::focusWidget(), focusable);

    bar->setValue(bar->maximum());
    chat.settle();
    EXPECT_EQ(chat.view->rowWidget("m0"), oldest.data());
    EXPECT_EQ(chat.window.focusWidget(), focusable);
}

/// The transcript whose column holds `object`, if any.
const ChatView* transcriptHolding(const QObject* object) {
    for (const QObject* holder = object; holder; holder = holder->parent()) {
        if (const auto* view = dynamic_cast<const ChatView*>(holder)) {
            const QWidget* column = view->column();
            return object != column && column->isAncestorOf(qobject_cast<const QWidget*>(object)) ? view : nullptr;
        }
    }
    return nullptr;
}

/// The row of `view` that a reader finds `object` in, if any: walked as the reader walks, so that a control laid
/// elsewhere and read in its row counts as the row's.
QObject* rowOf(const ChatView& view, QObject* object) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(object);
    for (int depth = 0; element && depth < 100; ++depth, element = element->parent()) {
        if (const auto* widget = qobject_cast<QWidget*>(element->object());
            widget && widget->parentWidget() == view.column()) {
            return element->object();
        }
    }
    return nullptr;
}

// A long history builds every row to measure it and lets the far ones go: a reader is told only of the rows that come
// near, once each, and of none built and let go meanwhile (whose objects it would meet only once they are gone), nor
// of anything in the transcript it cannot place in a row.
TEST(ChatView, ALongHistoryTellsAssistiveToolsOnlyOfTheRowsThatComeNear) {
    Platform::Views::AccessibilityRecorder recorder;
    std::set<std::string> told;
    std::vector<std::string> unplaced;
    recorder.onEvent([&](QAccessibleEvent& event) {
        const ChatView* view = transcriptHolding(event.object());
        if (!view) {
            return;
        }
        if (QObject* row = rowOf(*view, event.object()); !row) {
            unplaced.emplace_back(event.object()->metaObject()->className());
        } else if (const auto* message = dynamic_cast<const ChatMessageWrapperView*>(row)) {
            told.insert(message->viewModel()->id());
        }
    });
    std::vector<ChatUIMessage> history;
    for (int index = 0; index < 30; ++index) {
        history.push_back(userRequest("m" + std::to_string(index), index));
        history.emplace_back("r" + std::to_string(index),
                             RuvoTextMessageContents(RuvoTextMessageContents::Status::finished(
                                                         "Answer **" + std::to_string(index) + "**\n\n- one\n- two"),
                                                     std::nullopt),
                             turn(index));
    }
    ChatWindow chat(WindowForm::classic(false), history, QSize(380, 300));
    ASSERT_EQ(chat.view->pendingRowCount(), 0U);
    ASSERT_FALSE(chat.view->rowWidget("m0"));
    ASSERT_FALSE(told.empty());
    for (const auto& id : told) {
        EXPECT_TRUE(chat.view->rowWidget(id)) << id << " was told about and let go";
    }
    EXPECT_TRUE(unplaced.empty()) << unplaced.size() << " events, the first for a " << unplaced.front();
    EXPECT_EQ(recorder.count(QAccessible::ObjectCreated, chat.view->rowWidget("r29")), 1);

    // A row that comes near is told about once.
    told.clear();
    const QPointer<QWidget> oldest = oldestAtTheTop(chat);
    ASSERT_TRUE(oldest);
    EXPECT_EQ(recorder.count(QAccessible::ObjectCreated, oldest), 1);
    EXPECT_TRUE(told.contains("m0"));
}

// A key may move the focus into a row that has a widget but has not come near yet: the focus is told all the same.
TEST(ChatView, TheFocusMovedIntoARowNotNearYetIsToldToAssistiveTools) {
    Platform::Views::AccessibilityRecorder recorder;
    ChatWindow chat(WindowForm::classic(false), requests(40), QSize(380, 300));
    QWidget* untold = nullptr;
    for (QWidget* row : chat.view->rowWidgets()) {
        if (Platform::Views::isAccessibilityQuiet(*row)) {
            untold = row;
            break;
        }
    }
    ASSERT_TRUE(untold) << "a row kept in the window that never came near";
    auto* control = new QPushButton("Vote", untold);
    control->show();
    chat.window.activateWindow();
    control->setFocus(Qt::TabFocusReason);
    chat.settle();
    EXPECT_EQ(recorder.count(QAccessible::Focus, control), 1);
    EXPECT_FALSE(Platform::Views::isAccessibilityQuiet(*untold));
}

TEST(ChatView, ShortContentRestsAtTheBottom) {
    ChatWindow chat(WindowForm::companion(), {userRequest("only", 1)}, QSize(380, 400));
    const QWidget* row = chat.view->rowWidget("only");
    ASSERT_TRUE(row);
    const QPoint bottom = row->mapTo(chat.view->viewport(), QPoint(0, row->height()));
    // Below it: its own gap, the anchor and the column's bottom padding.
    EXPECT_EQ(chat.view->viewport()->height() - bottom.y(), 12.5 + 1 + 16.5);
}

ChatUIMessage cleanupCard(int rows) {
    using Card = RuvoDomain::ConfirmationCard;
    std::vector<Card::Row> list;
    for (int index = 0; index < rows; ++index) {
        list.push_back({"row" + std::to_string(index), 0, "Item " + std::to_string(index), Card::Mark::selected, "1 MB",
                        true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    }
    Card card(RuvoDomain::Phantom<Card, UUID>(*UUID::parse("A1B2C3D4-E5F6-4789-8ABC-DEF012345678")), "2 GB", "Caches",
              Card::State::pending(), list, {}, true, 0.5, std::nullopt, 0, Card::Kind::cleanup, true, "", {}, {});
    return ChatUIMessage::confirmationCardMessage(turn(1), std::move(card));
}

TEST(ChatView, ARowThatGrowsInPlaceKeepsTheBottomInPlace) {
    const auto first = cleanupCard(1);
    ChatWindow chat(WindowForm::companion(), {userRequest("a", 1), first}, QSize(380, 600));
    const QWidget* row = chat.view->rowWidget(first.id());
    ASSERT_TRUE(row);
    const int height = row->height();
    const auto gapBelow = [&] {
        return chat.view->viewport()->height() - row->mapTo(chat.view->viewport(), QPoint(0, row->height())).y();
    };
    const int before = gapBelow();
    const auto trigger = chat.model->scrollToBottomTrigger().get();
    // An in-place update: no insertion, no scroll request; only the row's own growth.
    chat.deliver({cleanupCard(4)});
    waitFor([&] { return row->height() > height; });
    chat.settle();
    EXPECT_EQ(chat.model->scrollToBottomTrigger().get(), trigger);
    EXPECT_EQ(gapBelow(), before);
}

TEST(ChatView, AClassicCardWiderThanTheColumnIsCentredOnItAndShownWhole) {
    const auto card = cleanupCard(1);
    ChatWindow chat(WindowForm::classic(false), {userRequest("a", 1), card}, QSize(1000, 600));
    const QWidget* row = chat.view->rowWidget(card.id());
    ASSERT_TRUE(row);
    const RuvoDesignKit::CardChromeView* chrome = nullptr;
    for (const QWidget* child : row->findChildren<QWidget*>()) {
        chrome = chrome ? chrome : dynamic_cast<const RuvoDesignKit::CardChromeView*>(child);
    }
    ASSERT_TRUE(chrome);
    ASSERT_EQ(chrome->width(), 900);
    const QWidget* viewport = chat.view->viewport();
    const QRect shown(chrome->mapTo(viewport, QPoint(0, 0)), chrome->size());
    EXPECT_TRUE(viewport->rect().contains(shown)) << "the card is cut";
    EXPECT_LE(std::abs(shown.left() - (viewport->width() - 1 - shown.right())), 1) << "not centred";
    // The request keeps the column's trailing edge.
    const QWidget* userRequest = chat.view->rowWidget("a");
    ASSERT_TRUE(userRequest);
    const int columnRight = (viewport->width() + 728) / 2;
    EXPECT_LE(std::abs(userRequest->mapTo(viewport, QPoint(userRequest->width(), 0)).x() - columnRight), 1);
}

TEST(ChatView, TheClearButtonShowsOnlyInTheCompanionForm) {
    ChatWindow classic(WindowForm::classic(false), {userRequest("a", 1)});
    classic.canClear->yield(true);
    waitFor([&] { return classic.model->showClearButton().get(); });
    classic.settle();
    EXPECT_FALSE(classic.view->clearButton()->isVisible());

    ChatWindow companion(WindowForm::companion(), {userRequest("a", 1)}, QSize(380, 300));
    EXPECT_FALSE(companion.view->clearButton()->isVisible());
    companion.canClear->yield(true);
    waitFor([&] { return companion.model->showClearButton().get(); });
    companion.settle();
    EXPECT_TRUE(companion.view->clearButton()->isVisible());
}

// The companion's Clear chat asks before it deletes the chat, by click and by key alike, as the header's does; only
// the question's Clear clears, and an answer that keeps the chat gives the focus back to the button a key pressed,
// its ring drawn again.
TEST(ChatView, TheClearButtonAsksFirstAndClearsOnlyOnItsClear) {
    struct Case {
        const char* name;
        bool byKeys;
        std::vector<Qt::Key> answer;
        /// Else the answer is a click on the button of this text.
        const char* clicked;
        bool clears;
    };
    const std::vector<Case> cases{
        {"clicked, then Cancel", false, {}, "Cancel", false},
        {"clicked, then Clear", false, {}, "Clear", true},
        {"by Space, then Escape", true, {Qt::Key_Escape}, nullptr, false},
        {"by Return, then Return on the default", true, {Qt::Key_Return}, nullptr, false},
        {"by Space, then Tab to Clear and Space", true, {Qt::Key_Tab, Qt::Key_Space}, nullptr, true},
    };
    const auto key = [](Qt::Key pressed) {
        OffscreenApplication::keyClick(*QApplication::focusWidget(), pressed);
        OffscreenApplication::drain();
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ChatWindow chat(WindowForm::companion(), {userRequest("a", 1)}, QSize(380, 300));
        chat.canClear->yield(true);
        waitFor([&] { return chat.model->showClearButton().get(); });
        chat.settle();
        ClearChatButton& clear = *chat.view->clearButton();
        RuvoDesignKit::TitledGlassButton& button = *clear.button();
        if (test.byKeys) {
            button.setFocus(Qt::TabFocusReason);
            key(test.answer.front() == Qt::Key_Return ? Qt::Key_Return : Qt::Key_Space);
        } else {
            OffscreenApplication::click(button);
            OffscreenApplication::drain();
        }
        const QPointer<QMessageBox> question = clear.question();
        ASSERT_TRUE(question) << "the button asks before it clears";
        EXPECT_TRUE(question->isVisible());
        EXPECT_EQ(question->text(), "Clear this chat?");
        EXPECT_EQ(question->informativeText(), "Its one message will be deleted. This can't be undone.");
        ASSERT_NE(question->defaultButton(), nullptr);
        EXPECT_EQ(question->defaultButton()->text(), "Cancel");
        EXPECT_EQ(question->escapeButton(), question->defaultButton());
        EXPECT_EQ(chat.clears, 0);

        if (test.clicked) {
            for (auto* answer : question->buttons()) {
                if (answer->text() == test.clicked) {
                    OffscreenApplication::click(*answer);
                }
            }
        }
        for (const Qt::Key pressed : test.answer) {
            key(pressed);
        }
        OffscreenApplication::drain();
        EXPECT_FALSE(question) << "the answer closes the question";
        EXPECT_EQ(chat.clears, test.clears ? 1 : 0);
        EXPECT_EQ(chat.tracker->clears, test.clears ? 1 : 0);
        EXPECT_EQ(QApplication::activeWindow(), &chat.window) << "the window has the keys back";
        if (test.byKeys && !test.clears) {
            EXPECT_EQ(QApplication::focusWidget(), &button);
            (void)button.grab();
            EXPECT_TRUE(RuvoDesignKit::FocusRing::of(button)->drawn()) << "the focus shows no ring";
        }
    }

    // A turn that starts while the question is open leaves nothing to answer.
    ChatWindow chat(WindowForm::companion(), {userRequest("a", 1)}, QSize(380, 300));
    chat.canClear->yield(true);
    waitFor([&] { return chat.model->showClearButton().get(); });
    chat.settle();
    OffscreenApplication::click(*chat.view->clearButton()->button());
    const QPointer<QMessageBox> question = chat.view->clearButton()->question();
    ASSERT_TRUE(question);
    chat.canClear->yield(false);
    waitFor([&] { return !chat.model->showClearButton().get(); });
    chat.settle();
    EXPECT_FALSE(question);
    EXPECT_EQ(chat.clears, 0);

    // A host may drop the view as the chat is cleared.
    chat.canClear->yield(true);
    waitFor([&] { return chat.model->showClearButton().get(); });
    chat.settle();
    chat.onClear = [&] { delete std::exchange(chat.view, nullptr); };
    chat.view->clearButton()->button()->setFocus(Qt::TabFocusReason);
    for (const Qt::Key pressed : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space}) {
        key(pressed);
    }
    OffscreenApplication::drain();
    EXPECT_EQ(chat.clears, 1);
    EXPECT_EQ(chat.view, nullptr);
}

TEST(ChatView, TheClearQuestionSaysItsCountInAtMostTwoLines) {
    // Sized to its short title, the box wrapped the count's sentence a few words a line.
    for (const std::size_t messages : {std::size_t{1}, std::size_t{16}, std::size_t{12'345}}) {
        SCOPED_TRACE(messages);
        const std::unique_ptr<QMessageBox> question(RuvoComponents::makeClearChatQuestion(messages));
        question->show();
        OffscreenApplication::drain();
        const auto* said = question->findChild<QLabel*>("qt_msgbox_informativelabel");
        ASSERT_NE(said, nullptr);
        EXPECT_LT(said->contentsRect().height(), 3 * said->fontMetrics().lineSpacing())
            << said->text().toStdString() << " in " << said->width() << " px";
    }
}

TEST(ChatView, ReportsItsContentLayoutWithTheMinimalHeight) {
    ChatWindow chat(WindowForm::companion(), {userRequest("a", 1)}, QSize(380, 300));
    ASSERT_FALSE(chat.reported.empty());
    EXPECT_EQ(chat.reported.back().minVisibleHeight, 250);
    EXPECT_EQ(chat.reported.back().width, 380);
    const double before = chat.reported.back().height;
    chat.deliver({userRequest("b", 2)});
    EXPECT_GT(chat.reported.back().height, before);
}

TEST(ChatView, TheEmptyStateIsOneElementWithItsText) {
    ChatWindow chat(WindowForm::companion(), {}, QSize(380, 300));
    const auto rows = chat.view->rowWidgets();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_FALSE(rows[0]->accessibleName().isEmpty());
    chat.deliver({userRequest("a", 1)});
    EXPECT_EQ(shownIDs(*chat.view), std::vector<std::string>{"a"});
    EXPECT_EQ(chat.view->rowWidgets().size(), 2U) << "the message and the bottom anchor";
}

TEST(ChatMessageWrapperView, PushesRequestsToTheTrailingEdgeInTheClassicForm) {
    const struct {
        WindowForm form;
        int spacer;
    } cases[] = {{WindowForm::companion(), 0}, {WindowForm::classic(false), 90}};
    for (const auto& entry : cases) {
        QWidget window;
        RuvoDesignKit::setWindowForm(window, entry.form);
        auto* layout = new QVBoxLayout(&window);
        auto* wrapper = new ChatMessageWrapperView(std::make_shared<ChatMessageViewModel>(userRequest("a", 1)));
        layout->addWidget(wrapper);
        OffscreenApplication::show(window);
        EXPECT_EQ(wrapper->leadingSpacerWidth(), entry.spacer);
        // The base class is no message class of the table: an empty row.
        EXPECT_EQ(wrapper->messageView(), nullptr);
    }
}

TEST(ClassicWindowBackgroundView, NeverTakesClicks) {
    ClassicWindowBackgroundView background;
    EXPECT_TRUE(background.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(ChatView, TheTranscriptLiesOnWhatTheWindowDrawsBehindIt) {
    ChatWindow chat(WindowForm::classic(false), {userRequest("a", 1)});
    EXPECT_FALSE(chat.view->viewport()->autoFillBackground());
    ASSERT_NE(chat.view->widget(), nullptr);
    EXPECT_FALSE(chat.view->widget()->autoFillBackground()) << "the column hides the classic window's background";
}

TEST(ClassicWindowBackgroundView, IsDarkInEitherSchemeBehindTheClassicFormsDarkTranscript) {
    namespace Fills = RuvoDesignKit::AppColor::Fills;
    constexpr auto dark = Platform::Views::ColorScheme::dark;
    const ClassicWindowBackgroundView::Colors expected{RuvoDesignKit::toQColor(Fills::charcoalBackground(), dark),
                                                       RuvoDesignKit::toQColor(Fills::macGray(), dark)};
    for (const auto scheme : {Platform::Views::ColorScheme::light, dark}) {
        EXPECT_EQ(ClassicWindowBackgroundView::colors(scheme), expected);
    }
}

using TextStatus = RuvoTextMessageContents::Status;

ChatUIMessage reply(const std::string& text, bool finished) {
    return ChatUIMessage(
        "reply",
        RuvoTextMessageContents(finished ? TextStatus::finished(text) : TextStatus::streaming(text), std::nullopt),
        turn(1));
}

/// The rectangles, in `row`'s coordinates, of the reply's text views that a user can see (the complete render waits
/// at zero height and no opacity until it takes over), each with the part of it its ancestors up to `row` let show.
/// A bubble capped at its height limit scrolls: what it hides below the limit is shown by a scroll, not cut off.
struct ShownText {
    QRect whole;
    QRect visible;
};
std::vector<ShownText> shownTexts(QWidget& row) {
    std::vector<ShownText> shown;
    for (auto* text : row.findChildren<RuvoDesignKit::MarkdownTextView*>()) {
        if (!text->isVisibleTo(&row) || text->rect().isEmpty()) {
            continue;
        }
        bool transparent = false;
        QRect whole = text->rect();
        QRect visible = whole;
        for (QWidget* widget = text; widget != &row; widget = widget->parentWidget()) {
            if (const auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect())) {
                transparent = transparent || effect->opacity() == 0;
            }
            whole.translate(widget->pos());
            visible.translate(widget->pos());
            QWidget* parent = widget->parentWidget();
            const auto* area = dynamic_cast<RuvoDesignKit::ScrollWrappedContent*>(parent->parentWidget());
            const bool scrollsAtItsLimit = area && parent == area->viewport() &&
                                           area->height() == area->maximumHeight() &&
                                           area->verticalScrollBar()->maximum() > 0;
            if (scrollsAtItsLimit) {
                whole = whole.intersected(parent->rect());
            }
            visible = visible.intersected(parent->rect());
        }
        if (!transparent) {
            shown.push_back({whole, visible});
        }
    }
    return shown;
}

int bottomOf(const std::vector<ShownText>& texts) {
    int bottom = 0;
    for (const auto& text : texts) {
        bottom = std::max(bottom, text.whole.bottom() + 1);
    }
    return bottom;
}

/// The reply's view in its row.
RuvoTextMessageView* replyView(const ChatView& view) {
    auto* wrapper = dynamic_cast<ChatMessageWrapperView*>(view.rowWidget("reply"));
    return wrapper ? dynamic_cast<RuvoTextMessageView*>(wrapper->messageView()) : nullptr;
}

std::string paragraphs(int count) {
    std::string text;
    for (int index = 0; index < count; ++index) {
        text += "Paragraph " + std::to_string(index) +
                ": plain words that keep coming so the reader can follow the reply while it streams.\n\n";
    }
    return text;
}

TEST(ChatView, AStreamingReplyGrowsLineByLineAndItsFinishedRowHoldsItsTextAboveTheActions) {
    const std::string markdown = "## What I found\n\nYour disk has **a few places** where space piles up:\n\n"
                                 "- User caches that apps rebuild\n- Old logs\n- The Trash\n\n"
                                 "| place | typical size |\n|---|---|\n| caches | 1-5 GB |\n| logs | 100 MB |\n\n"
                                 "A quick check from a terminal:\n\n```sh\ndu -sh ~/.cache\n```\n\n"
                                 "Let me scan for junk first.";
    for (const std::string& text : {paragraphs(12), markdown}) {
        SCOPED_TRACE(text.substr(0, 20));
        ChatWindow chat(WindowForm::companion(), {userRequest("a", 1)}, QSize(420, 700));
        const auto typewriterOf = [&]() -> std::shared_ptr<RuvoUIExtensions::StreamingTypewriter> {
            auto* wrapper = dynamic_cast<ChatMessageWrapperView*>(chat.view->rowWidget("reply"));
            const auto model =
                wrapper ? std::dynamic_pointer_cast<RuvoTextMessageViewModel>(wrapper->viewModel()) : nullptr;
            return model ? model->streamingTypewriter() : nullptr;
        };
        int lastBottom = 0;
        int grewTimes = 0;
        // Twelve characters a piece, as a model's stream delivers them, each released by the typewriter's ticks.
        for (std::size_t length = 12;; length = std::min(length + 12, text.size())) {
            const std::string sent = text.substr(0, length);
            chat.provider->send({reply(sent, false)});
            waitFor([&] {
                const auto typewriter = typewriterOf();
                if (typewriter && typewriter->displayedText().get() != sent && chat.clock->sleeperCount() > 0) {
                    chat.clock->advance(pc::Duration::milliseconds(75));
                }
                return typewriter && typewriter->displayedText().get() == sent;
            });
            chat.settle();
            QWidget* row = chat.view->rowWidget("reply");
            const auto texts = shownTexts(*row);
            ASSERT_FALSE(texts.empty()) << sent;
            for (const auto& shown : texts) {
                // The last released line is drawn, not cut off by the row or the views around it.
                ASSERT_EQ(shown.visible, shown.whole) << sent;
            }
            // The rows of the transcript lie one below the other, none drawn over another.
            const auto rows = chat.view->rowWidgets();
            for (std::size_t index = 1; index < rows.size(); ++index) {
                ASSERT_GE(rows[index]->y(), rows[index - 1]->geometry().bottom()) << sent;
            }
            const int bottom = bottomOf(texts);
            ASSERT_GE(bottom, lastBottom) << sent;
            grewTimes += bottom > lastBottom;
            lastBottom = bottom;
            if (length == text.size()) {
                break;
            }
        }
        // Every paragraph or block that arrived added lines while the reply streamed.
        EXPECT_GE(grewTimes, text == markdown ? 6 : 12);

        chat.provider->send({reply(text, true)});
        auto* view = replyView(*chat.view);
        waitFor([&] {
            view = replyView(*chat.view);
            return view && view->actionBar() && view->actionBar()->isVisible();
        });
        chat.settle();
        // A bubble capped at its limit pins the actions over its bottom edge: scrolled to its end, the last line
        // clears them.
        for (auto* area : view->findChildren<RuvoDesignKit::ScrollWrappedContent*>()) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        }
        chat.settle();
        QWidget* row = chat.view->rowWidget("reply");
        const auto texts = shownTexts(*row);
        ASSERT_FALSE(texts.empty());
        for (const auto& shown : texts) {
            EXPECT_EQ(shown.visible, shown.whole);
        }
        // The vote and copy row lies below the last line, inside the row.
        const QRect actions(view->actionBar()->mapTo(row, QPoint(0, 0)), view->actionBar()->size());
        EXPECT_GE(actions.top(), bottomOf(texts));
        EXPECT_LE(actions.bottom() + 1, row->height());
    }
}

/// The reply's typewriter in its row.
std::shared_ptr<RuvoUIExtensions::StreamingTypewriter> typewriterOf(const ChatView& view) {
    auto* wrapper = dynamic_cast<ChatMessageWrapperView*>(view.rowWidget("reply"));
    const auto model = wrapper ? std::dynamic_pointer_cast<RuvoTextMessageViewModel>(wrapper->viewModel()) : nullptr;
    return model ? model->streamingTypewriter() : nullptr;
}

/// Shows `text` as the reply, finished or streaming with all of it released by the typewriter.
void showReply(ChatWindow& chat, const std::string& text, bool finished) {
    chat.provider->send({reply(text, finished)});
    waitFor([&] {
        if (finished) {
            // One text, the whole reply, in place of the pieces it streamed in.
            auto* view = replyView(*chat.view);
            auto* streaming = view ? view->textView()->markdownView().streamingView() : nullptr;
            return view && view->viewModel()->isFinished().get() && streaming && streaming->isFoldedIn();
        }
        const auto typewriter = typewriterOf(*chat.view);
        if (typewriter && typewriter->displayedText().get() != text && chat.clock->sleeperCount() > 0) {
            chat.clock->advance(pc::Duration::milliseconds(75));
        }
        return typewriter && typewriter->displayedText().get() == text;
    });
    chat.settle();
}

/// Waits until each of the reply's texts shows the layout of its current text: a growing long text is laid out
/// again after a pause on the continuous clock.
void waitUntilCurrent(ChatWindow& chat) {
    waitFor([&] {
        auto* reply = replyView(*chat.view);
        if (!reply) {
            return false;
        }
        // A row whose text views are still to come is not current either.
        bool shown = false;
        for (auto* widget : reply->findChildren<QWidget*>()) {
            const auto* text = dynamic_cast<RuvoDesignKit::MarkdownContentView*>(widget);
            if (!text || !text->isVisibleTo(reply)) {
                continue;
            }
            const auto& installed = text->host().installedLayout();
            // A text laid out after its loading placeholder showed is drawn once the placeholder has faded out, and
            // one laid out off the main thread is current once no layout of it is still being made.
            if (!installed || installed->content() != text->configuration().content || text->placeholder() ||
                !text->coordinator().preparingWidths().empty()) {
                return false;
            }
            shown = true;
        }
        return shown;
    });
    chat.settle();
}

/// The layouts the row's texts keep for widths they do not show.
std::size_t unshownLayouts(const QWidget& row) {
    std::size_t count = 0;
    for (auto* widget : row.findChildren<QWidget*>()) {
        if (const auto* text = dynamic_cast<RuvoDesignKit::MarkdownContentView*>(widget)) {
            const auto& coordinator = text->coordinator();
            count += std::ranges::count_if(coordinator.fittedByWidth(), [&](const auto& entry) {
                return entry.second != coordinator.installedLayout();
            });
        }
    }
    return count;
}

// A reply's finished row is built anew and first measured at a new widget's default width; a long chat would
// otherwise keep a layout of every reply at that width beside the one it shows.
TEST(ChatView, AFinishedReplyFarFromTheViewportKeepsOnlyTheLayoutItShowsAndIsDrawnWhenNearAgain) {
    ChatWindow chat(WindowForm::companion(), {userRequest("first", 1)}, QSize(500, 300));
    const std::string text = "Here is what I found.\n\nA finished reply whose line is wider than the window, so that "
                             "each width it is measured at is laid out on its own and kept beside the one it shows.";
    showReply(chat, text, false);
    showReply(chat, text, true);
    waitUntilCurrent(chat);
    const QPointer<QWidget> row = chat.view->rowWidget("reply");
    ASSERT_NE(row, nullptr);

    // Farther than two viewports a row keeps no widgets at all; between one and two it keeps them, and its paint and
    // these layouts go.
    QWidget* viewport = chat.view->viewport();
    const auto isFar = [&] { return row->mapTo(viewport, QPoint(0, row->height())).y() < -viewport->height(); };
    int index = 0;
    for (; index < 30 && row && !isFar(); ++index) {
        chat.deliver({userRequest("later" + std::to_string(index), index)});
    }
    ASSERT_TRUE(row);
    ASSERT_TRUE(isFar());
    EXPECT_EQ(unshownLayouts(*row), 0U);
    for (; index < 30; ++index) {
        chat.deliver({userRequest("later" + std::to_string(index), index)});
    }
    QScrollBar* bar = chat.view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3 * chat.view->viewport()->height()) << "the reply is far above the newest row";
    EXPECT_FALSE(row);

    // Scrolled up as a reader does until the reply is built again.
    while (!replyView(*chat.view) && bar->value() > 0) {
        bar->setValue(bar->value() - viewport->height() / 2);
        chat.settle();
    }
    waitUntilCurrent(chat);
    const auto texts = shownTexts(*replyView(*chat.view));
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_FALSE(texts.front().visible.isEmpty());
}

/// How the reply's shown texts are laid out: the width each text was laid out at, the width its lines take, its
/// height and the width of its view; then the bubble's width.
std::vector<std::array<double, 4>> laidOut(const ChatView& view) {
    std::vector<std::array<double, 4>> geometry;
    auto* reply = replyView(view);
    if (!reply) {
        return geometry;
    }
    for (auto* text : reply->findChildren<RuvoDesignKit::MarkdownTextView*>()) {
        bool shown = text->isVisibleTo(reply) && !text->rect().isEmpty() && text->layout();
        for (QWidget* widget = text; shown && widget != reply; widget = widget->parentWidget()) {
            const auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
            shown = !effect || effect->opacity() > 0;
        }
        if (shown) {
            const auto& layout = *text->layout();
            geometry.push_back({layout.width(), layout.usedWidth(), layout.height(), double(text->width())});
        }
    }
    geometry.push_back({double(reply->bubble()->width()), 0, 0, 0});
    return geometry;
}

/// A finished reply of a 300-row table, a 400-line code block and a 2,000-character word: long enough that its
/// layout is prepared after the size question rather than inside it.
std::string longReply() {
    std::string text = "## A long answer\n\n| # | place | size |\n|---|---|---|\n";
    for (int row = 0; row < 300; ++row) {
        text += "| " + std::to_string(row) + " | cache of app " + std::to_string(row) + " | " +
                std::to_string(row * 7) + " MB |\n";
    }
    text += "\n```sh\n";
    for (int line = 0; line < 400; ++line) {
        text += "du -sh ~/.cache/app" + std::to_string(line) + " # line " + std::to_string(line) + "\n";
    }
    text += "```\n\n";
    for (int piece = 0; piece < 200; ++piece) {
        text += "abcdefghij";
    }
    return text + "\n\nThat is all.";
}

TEST(ChatView, ALongFinishedReplyScrolledToItsTopAndBackIsDrawnAtEveryStep) {
    const std::string text = longReply();
    ChatWindow chat(WindowForm::companion(), {userRequest("a", 1), reply(text, true)}, QSize(420, 700));
    auto* view = replyView(*chat.view);
    ASSERT_TRUE(view);
    // The whole reply's layout is on screen.
    waitFor([&] {
        for (auto* shown : view->findChildren<RuvoDesignKit::MarkdownTextView*>()) {
            if (shown->layout() && shown->layout()->content() == text && shown->isVisibleTo(view)) {
                return true;
            }
        }
        return false;
    });
    chat.settle();
    const auto areas = view->findChildren<RuvoDesignKit::ScrollWrappedContent*>();
    ASSERT_EQ(areas.size(), 1);
    QScrollBar* bubble = areas.front()->verticalScrollBar();
    ASSERT_GT(bubble->maximum(), 0);
    const auto drawAt = [&](QScrollBar& bar, int value) {
        bar.setValue(value);
        OffscreenApplication::drain();
        // Draws what the window shows there, lines first reached by this scroll among them.
        EXPECT_FALSE(chat.window.grab().isNull());
    };
    // To the top and back in steps of a wheel notch, inside the bubble and then in the transcript.
    for (QScrollBar* bar : {bubble, chat.view->verticalScrollBar()}) {
        const int end = bar->maximum();
        for (int value = end; value > 0; value -= 120) {
            drawAt(*bar, value);
        }
        for (int value = 0; value < end; value += 120) {
            drawAt(*bar, value);
        }
        drawAt(*bar, end);
    }
}

// A reply laid out at its one width only holds a hundred megabytes or more in its layout: farther than a viewport from
// the screen it keeps no widget, where a short reply as far keeps its own until two viewports away, and it is built
// again when it comes near.
TEST(ChatView, ALongReplyFartherThanAViewportKeepsNoWidgetWhereAShortOneKeepsIts) {
    const auto replyWith = [](const std::string& id, const std::string& text) {
        return ChatUIMessage(id, RuvoTextMessageContents(TextStatus::finished(text), std::nullopt), turn(1));
    };
    // 64 KiB, from which a text is laid out at its one width.
    std::string longText;
    while (longText.size() < 64 * 1024) {
        longText += paragraphs(50);
    }
    ChatWindow chat(WindowForm::companion(),
                    {userRequest("a", 1), replyWith("long", longText), replyWith("short", "A short reply.")},
                    QSize(500, 300));
    ASSERT_TRUE(chat.view->rowWidget("long"));
    // Requests below push both up, until the short reply's top, just below the long one, is more than a viewport
    // above the screen.
    QWidget* viewport = chat.view->viewport();
    const auto shortTop = [&] {
        const QWidget* row = chat.view->rowWidget("short");
        return row ? row->mapTo(viewport, QPoint(0, 0)).y() : std::numeric_limits<int>::min();
    };
    for (int index = 0; index < 30 && shortTop() >= -viewport->height(); ++index) {
        chat.deliver({userRequest("later" + std::to_string(index), index)});
    }
    ASSERT_TRUE(chat.view->rowWidget("short")) << "the short reply lies within two viewports";
    EXPECT_LT(shortTop(), -viewport->height());
    EXPECT_FALSE(chat.view->rowWidget("long"));

    // Scrolled up as a reader does, it is built again.
    QScrollBar* bar = chat.view->verticalScrollBar();
    while (!chat.view->rowWidget("long") && bar->value() > 0) {
        bar->setValue(bar->value() - viewport->height() / 2);
        chat.settle();
    }
    EXPECT_TRUE(chat.view->rowWidget("long"));
}

QRect rectIn(const QWidget& inner, const QWidget& outer) {
    return {inner.mapTo(&outer, QPoint(0, 0)), inner.size()};
}

// A long reply built again shows its first part while its whole is laid out, and a window resized while it was far
// gives its bubble other lines: the reader's place inside it is kept through both, whether it was let go far from the
// viewport or every row was built again for a new scheme.
TEST(ChatView, ACappedReplyBuiltAgainKeepsTheReadersPlaceThroughAResize) {
    struct Case {
        const char* name;
        bool atEnd;
        std::optional<QSize> spell;
        bool newScheme;
        bool inView = false;
    };
    const QSize wide(900, 700);
    for (const Case& test : {Case{"at its end through a narrow spell", true, QSize(500, 500), false},
                             Case{"in its middle", false, std::nullopt, false},
                             Case{"at its end through a new scheme", true, std::nullopt, true},
                             Case{"in its middle through a new scheme", false, std::nullopt, true},
                             Case{"at its end through a narrow spell in view", true, QSize(500, 500), false, true}}) {
        SCOPED_TRACE(test.name);
        std::vector<ChatUIMessage> history{userRequest("a", 1), reply(longReply(), true)};
        for (int index = 0; index < 30; ++index) {
            history.push_back(userRequest("m" + std::to_string(index), index));
        }
        ChatWindow chat(WindowForm::classic(false), history, wide);
        QScrollBar* bar = chat.view->verticalScrollBar();
        const auto bubble = [&]() -> QScrollBar* {
            auto* shown = replyView(*chat.view);
            auto* area = shown ? shown->findChild<RuvoDesignKit::ScrollWrappedContent*>() : nullptr;
            return area ? area->verticalScrollBar() : nullptr;
        };
        const auto toTheReply = [&] {
            bar->setValue(0);
            chat.settle();
            waitUntilCurrent(chat);
            ASSERT_TRUE(bubble());
            ASSERT_GT(bubble()->maximum(), 1000);
        };
        toTheReply();
        const int offset = bubble()->maximum() / 2;
        if (test.atEnd) {
            bubble()->triggerAction(QAbstractSlider::SliderToMaximum);
        } else {
            bubble()->setValue(offset);
        }
        chat.settle();

        if (test.newScheme) {
            OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::dark);
            chat.settle();
            OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::light);
            chat.settle();
        } else if (!test.inView) {
            bar->setValue(bar->maximum());
            chat.settle();
            ASSERT_FALSE(chat.view->rowWidget("reply")) << "the reply is let go";
        }
        if (test.spell) {
            chat.window.resize(*test.spell);
            chat.settle();
            chat.window.resize(wide);
            chat.settle();
        }
        toTheReply();
        if (test.atEnd) {
            EXPECT_EQ(bubble()->value(), bubble()->maximum());
        } else {
            EXPECT_EQ(bubble()->value(), offset);
        }
    }
}

// A capped reply places for a reader only the controls it draws: a code block's Copy scrolled out of the bubble, or
// under its vote row, is nowhere on the screen, and where it shows once scrolled back.
TEST(ChatView, ACappedReplyPlacesForAReaderOnlyTheControlsItDraws) {
    const Platform::Views::AccessibilityRecorder reader;
    const auto message = ChatUIMessage::ruvoReplyTextMessage(
        turn(1), TextStatus::finished("Run this first:\n\n```sh\ndu -sh ~/Library/Caches\n```\n\n" + paragraphs(30)),
        std::nullopt);
    ChatViewModel::Callbacks callbacks;
    callbacks.onReplyFeedback = [](const TurnID&, const RuvoDomain::ReplyFeedback&) {};
    ChatWindow chat(WindowForm::classic(false), {userRequest("a", 1), message}, QSize(900, 700), std::move(callbacks),
                    hostsWindow(hostsLimit()));
    const auto view = [&] { return replyView(chat, message); };
    waitFor([&] {
        auto* area = view() ? view()->findChild<RuvoDesignKit::ScrollWrappedContent*>() : nullptr;
        return area && view()->actionBar() && area->verticalScrollBar()->maximum() > 200;
    });
    auto* area = view()->findChild<RuvoDesignKit::ScrollWrappedContent*>();
    // The bubble's lines are drawn above its vote row.
    const QWidget* viewport = area->viewport();
    const QRect bubble = (viewport->mask().isEmpty() ? viewport->rect() : viewport->mask().boundingRect())
                             .translated(viewport->mapToGlobal(QPoint()));
    ASSERT_LT(bubble.height(), viewport->height()) << "the vote row hangs over the bubble's bottom";
    const QRect actions(view()->actionBar()->mapToGlobal(QPoint()), view()->actionBar()->size());
    QAbstractButton* codeCopy = nullptr;
    for (auto* button : area->viewport()->findChildren<QAbstractButton*>()) {
        codeCopy = button->accessibleName().contains(QStringLiteral("sh")) ? button : codeCopy;
    }
    ASSERT_NE(codeCopy, nullptr) << "the code block's Copy";
    std::set<int> placedAt;
    QScrollBar* bar = area->verticalScrollBar();
    for (int offset = 0; offset <= bar->maximum(); offset += 40) {
        SCOPED_TRACE(offset);
        bar->setValue(offset);
        chat.settle();
        QList<QWidget*> controls = area->viewport()->findChildren<QWidget*>();
        controls += view()->actionBar()->findChildren<QWidget*>();
        for (QWidget* control : controls) {
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control);
            const bool presented = !element->text(QAccessible::Name).isEmpty() || element->textInterface();
            if (!control->isVisible() || !presented || element->rect().isEmpty()) {
                continue;
            }
            const bool inBar = view()->actionBar()->isAncestorOf(control);
            EXPECT_TRUE((inBar ? actions : bubble).contains(element->rect()))
                << control->metaObject()->className() << " " << element->text(QAccessible::Name).toStdString()
                << " is placed where the bubble does not draw it";
        }
        if (!QAccessible::queryAccessibleInterface(codeCopy)->rect().isEmpty()) {
            placedAt.insert(offset);
        }
    }
    EXPECT_TRUE(placedAt.contains(0)) << "the code's Copy shows at the reply's top";
    EXPECT_LT(placedAt.size(), std::size_t(bar->maximum() / 40 + 1)) << "it never scrolled out";
    bar->setValue(0);
    chat.settle();
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(codeCopy)->rect().isEmpty()) << "scrolled back";
}

TEST(ChatView, AVoteAndAShorterWindowKeepTheReadersPlaceInACappedReplyAndItsActionsInView) {
    const auto message =
        ChatUIMessage::ruvoReplyTextMessage(turn(1), TextStatus::finished(paragraphs(30)), std::nullopt);
    for (const auto form : {WindowForm::companion(), WindowForm::classic(false)}) {
        SCOPED_TRACE(form.isClassic() ? "classic" : "companion");
        ChatViewModel::Callbacks callbacks;
        std::vector<RuvoDomain::ReplyFeedback> votes;
        callbacks.onReplyFeedback = [&](const TurnID&, const RuvoDomain::ReplyFeedback& vote) {
            votes.push_back(vote);
        };
        const auto calculator = hostsLimit();
        ChatWindow chat(form, {userRequest("a", 1), message}, QSize(900, 700), std::move(callbacks),
                        hostsWindow(calculator));
        const auto view = [&] { return replyView(chat, message); };
        const auto bubble = [&]() -> QScrollBar* {
            auto* shown = view();
            auto* area = shown ? shown->findChild<RuvoDesignKit::ScrollWrappedContent*>() : nullptr;
            return area ? area->verticalScrollBar() : nullptr;
        };
        waitFor([&] { return view() && view()->actionBar() && bubble() && bubble()->maximum() > 200; });
        chat.settle();
        // A finished reply built afresh, as on a chat's load, opens at its top.
        EXPECT_EQ(bubble()->value(), 0);

        const int middle = bubble()->maximum() / 2;
        bubble()->setValue(middle);
        QTest::mouseClick(view()->actionBar()->downButton(), Qt::LeftButton);
        chat.settle();
        ASSERT_EQ(votes.size(), 1U);
        ASSERT_TRUE(view()->feedbackForm());
        EXPECT_EQ(bubble()->value(), middle) << "the vote keeps the reader's place";

        chat.window.resize(900, 560);
        calculator->setWindowMaxHeight(800);
        chat.settle();
        ASSERT_TRUE(view() && view()->feedbackForm() && view()->actionBar());
        EXPECT_EQ(view()->maxBubbleHeight(), 400);
        EXPECT_EQ(bubble()->value(), middle) << "the shorter window keeps the reader's place";
        // Both lie between the transcript's top and bottom edges, above whatever the window puts under it.
        for (const QWidget* part : {static_cast<QWidget*>(view()->actionBar()), view()->feedbackForm()}) {
            const QRect shown = rectIn(*part, *chat.view->viewport());
            EXPECT_GE(shown.top(), 0);
            EXPECT_LE(shown.bottom() + 1, chat.view->viewport()->height());
        }
    }
}

TEST(ChatView, RepliesMadeNarrowAndWideAgainAreLaidOutAsInAWindowThatWasWideAllAlong) {
    const std::string markdown = "## What I found\n\nYour disk has **a few places** where space piles up:\n\n"
                                 "- User caches that apps rebuild\n- Old logs\n- The Trash\n\n"
                                 "| place | typical size |\n|---|---|\n| caches | 1-5 GB |\n| logs | 100 MB |\n\n"
                                 "A quick check from a terminal:\n\n```sh\ndu -sh ~/.cache\n```\n\n"
                                 "Let me scan for junk first, then clean what you choose.";
    // A code block still open: one live tail, long enough that its layouts are prepared.
    std::string openBlock = "```sh\n";
    for (int line = 0; line < 300; ++line) {
        openBlock += "du -sh ~/.cache/app" + std::to_string(line) + " # a line long enough to wrap when narrow\n";
    }
    const QSize wide(900, 700);
    for (const auto& [text, finished] : std::vector<std::pair<std::string, bool>>{
             {markdown, true}, {markdown, false}, {longReply(), true}, {longReply(), false}, {openBlock, false}}) {
        SCOPED_TRACE(text.substr(0, 20) + (finished ? " finished" : " streaming"));
        // A streaming reply gets its second half while the window is narrow.
        const std::string firstHalf = finished ? text : text.substr(0, text.rfind('\n', text.size() / 2) + 1);
        ChatWindow reference(WindowForm::classic(false), {userRequest("a", 1)}, wide);
        showReply(reference, firstHalf, finished);
        showReply(reference, text, finished);
        waitUntilCurrent(reference);
        const auto expected = laidOut(*reference.view);
        // Wide enough that the column, not the text's natural width, bounds the bubble.
        ASSERT_GE(expected.size(), 2U);
        ASSERT_GT(expected.back()[0], 400);

        ChatWindow chat(WindowForm::classic(false), {userRequest("a", 1)}, wide);
        showReply(chat, firstHalf, finished);
        chat.window.resize(320, 420);
        chat.settle();
        showReply(chat, text, finished);
        waitUntilCurrent(chat);
        const auto narrow = laidOut(*chat.view);
        ASSERT_LT(narrow.back()[0], expected.back()[0]);
        for (std::size_t index = 0; index + 1 < narrow.size(); ++index) {
            // Narrow, each text is laid out for the narrow bubble.
            EXPECT_LE(narrow[index][1], narrow.back()[0]) << index;
        }
        chat.window.resize(wide);
        chat.settle();
        waitUntilCurrent(chat);
        EXPECT_EQ(laidOut(*chat.view), expected);
    }
}

/// Counts the environment changes `watched` receives and, past `bound`, swallows them: a switch that would notify
/// without end then returns, with the count showing it.
class BoundedChangeCount final : public QObject {
public:
    static constexpr int bound = 5;
    explicit BoundedChangeCount(QObject& watched) { watched.installEventFilter(this); }
    int changes = 0;

    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == Platform::Views::EnvironmentChange::eventType() && ++changes > bound;
    }
};

/// The text colour of the expanded tool-progress line titled `title`, as its label draws it.
std::optional<QColor> toolRowTextColor(const ChatView& view, const QString& title) {
    for (const auto* label : view.findChildren<QLabel*>()) {
        if (label->text().contains(title) && dynamic_cast<const ToolCallProgressRow*>(label->parentWidget())) {
            return label->palette().color(QPalette::WindowText);
        }
    }
    return std::nullopt;
}

/// The WCAG contrast of `text` drawn over the opaque `background`.
double contrast(const QColor& text, const QColor& background) {
    const auto luminance = [](const QColor& color) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
    };
    const double alpha = text.alphaF();
    const QColor drawn = QColor::fromRgbF(float(text.redF() * alpha + background.redF() * (1 - alpha)),
                                          float(text.greenF() * alpha + background.greenF() * (1 - alpha)),
                                          float(text.blueF() * alpha + background.blueF() * (1 - alpha)));
    const double first = luminance(drawn);
    const double second = luminance(background);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// A code block's language is drawn in the view's own secondary colour of the scheme its strip is drawn in, in a
// classic reply (dark in either scheme, which it takes once its text is built) as in a companion one, at the contrast
// small text needs.
TEST(ChatView, ACodeBlocksLanguageIsDrawnInTheSchemeOfItsStripAtTheContrastOfSmallText) {
    using Platform::Views::ColorScheme;
    const std::string text = "A quick check from a terminal:\n\n```sh\ndu -sh ~/.cache\n```\n";
    for (const auto form : {WindowForm::classic(false), WindowForm::companion()}) {
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            SCOPED_TRACE(std::string(form.isClassic() ? "classic" : "companion") +
                         (scheme == ColorScheme::dark ? " dark" : " light"));
            OffscreenApplication::setColorScheme(scheme);
            ChatWindow chat(form, {userRequest("a", 1), reply(text, true)}, QSize(900, 700));
            waitUntilCurrent(chat);
            const auto headers = chat.view->findChildren<RuvoDesignKit::MarkdownCodeBlockHeader*>();
            ASSERT_EQ(headers.size(), 1);
            const QLabel& label = headers.front()->languageLabel();
            ASSERT_EQ(label.text(), "sh");
            const auto drawn = form.isClassic() ? ColorScheme::dark : scheme;
            const QColor color = label.palette().color(QPalette::WindowText);
            const auto& style =
                form.isClassic() ? RuvoDesignKit::MarkdownStyle::classicRuvo() : RuvoDesignKit::MarkdownStyle::ruvo();
            EXPECT_EQ(color, RuvoDesignKit::toQColor(style.secondaryTextColor(), drawn));
            EXPECT_GE(contrast(color, RuvoDesignKit::toQColor(RuvoDesignKit::AppColor::Window::recessed(), drawn)),
                      4.5);
        }
    }
    OffscreenApplication::setColorScheme(ColorScheme::light);
}

TEST(ChatView, APaletteSwitchWithToolProgressACardAndAReplyOnScreenSettlesAndRedrawsInTheNewScheme) {
    using Platform::Views::ColorScheme;
    using ItemStatus = ToolCallProgressItem::Status;
    for (const auto form : {WindowForm::companion(), WindowForm::classic(false)}) {
        for (const bool finished : {false, true}) {
            SCOPED_TRACE(std::string(form.isClassic() ? "classic" : "companion") +
                         (finished ? " finished" : " running"));
            const auto progress = ChatUIMessage::toolProgressMessage(
                turn(1),
                ToolCallProgressContents(
                    {ToolCallProgressItem(ToolCallProgressItem::ID("1"), "Downloads", "Scanned",
                                          finished ? ItemStatus::success : ItemStatus::inProgress, std::nullopt)},
                    finished, false));
            ChatWindow chat(form, {userRequest("a", 1), progress, cleanupCard(2), reply("Cleaned **2 GB**.", true)},
                            QSize(1100, 760));
            ToolCallProgressView* tools = nullptr;
            for (auto* widget : chat.view->findChildren<QWidget*>()) {
                tools = tools ? tools : dynamic_cast<ToolCallProgressView*>(widget);
            }
            ASSERT_NE(tools, nullptr);
            OffscreenApplication::click(*tools->summaryRow());
            chat.settle();
            for (const auto scheme : {ColorScheme::dark, ColorScheme::light}) {
                BoundedChangeCount count(*chat.view);
                OffscreenApplication::setColorScheme(scheme);
                EXPECT_EQ(count.changes, 1) << "the transcript is notified once per switch";
                chat.settle();
                // The classic card is dark in either scheme.
                const auto drawn = form.isClassic() ? ColorScheme::dark : scheme;
                EXPECT_EQ(toolRowTextColor(*chat.view, "Downloads"),
                          RuvoDesignKit::toQColor(RuvoDesignKit::AppColor::Text::secondary(), drawn));
            }
        }
    }
}

TEST(ChatView, ANewReplyRowIsAnnouncedToAssistiveTools) {
    Platform::Views::AccessibilityRecorder announced;
    ChatWindow chat(WindowForm::classic(false), {userRequest("m0", 0)});
    announced.clear();
    chat.deliver({reply("Your caches hold 2 GB.", true)});
    QWidget* row = chat.view->rowWidget("reply");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(announced.count(QAccessible::ObjectCreated, row), 1);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row);
    EXPECT_GE(element->parent()->indexOfChild(element), 0) << "announced outside the tree";
}

/// What a reader meets walking the tree down from `root`, in order: each shown element's interface.
std::vector<QAccessibleInterface*> readingOrder(QWidget& root) {
    std::vector<QAccessibleInterface*> order;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* element) {
        if (!element || !element->isValid() || element->state().invisible) {
            return;
        }
        order.push_back(element);
        for (int index = 0; index < element->childCount(); ++index) {
            walk(element->child(index));
        }
    };
    walk(QAccessible::queryAccessibleInterface(&root));
    return order;
}

/// The request views of the transcript's rows, top to bottom.
std::vector<UserMessageView*> requestViews(const ChatView& view) {
    std::vector<UserMessageView*> requests;
    for (QWidget* row : view.rowWidgets()) {
        if (auto* wrapper = dynamic_cast<ChatMessageWrapperView*>(row)) {
            if (auto* request = dynamic_cast<UserMessageView*>(wrapper->messageView())) {
                requests.push_back(request);
            }
        }
    }
    return requests;
}

TEST(ChatView, AReaderMeetsEachRequestsCopyControlInsideItsRequestAndNoneOfItsHolders) {
    Platform::Views::AccessibilityRecorder reader;
    ChatWindow chat(WindowForm::classic(false),
                    {userRequest("a", 1), userRequest("b", 0), reply("Your caches hold 2 GB.", true)}, QSize(600, 500));
    const auto requests = requestViews(*chat.view);
    ASSERT_EQ(requests.size(), 2U);
    std::vector<std::string> met;
    for (QAccessibleInterface* element : readingOrder(*chat.view->column())) {
        QObject* object = element->object();
        for (std::size_t index = 0; index < requests.size(); ++index) {
            const std::string name(1, char('a' + index));
            if (object == requests[index]) {
                met.push_back("request " + name);
            } else if (object == requests[index]->copyButton()) {
                met.push_back("copy " + name + " " + element->text(QAccessible::Name).toStdString() + ": " +
                              element->text(QAccessible::Description).toStdString());
                EXPECT_EQ(element->parent()->object(), requests[index]) << "read inside, but not its part";
                EXPECT_EQ(element->parent()->indexOfChild(element), element->parent()->childCount() - 1);
            } else if (object == requests[index]->copyControl() || object == requests[index]->copyHighlightArea()) {
                met.push_back("holder " + name);
            }
        }
        if (object == chat.view->rowWidget("reply")) {
            met.push_back("reply");
        }
    }
    // The copy control is the request's only stop, so a reader hears the request's text there.
    EXPECT_EQ(met, (std::vector<std::string>{"request a", "copy a Copy: Question a", "request b",
                                             "copy b Copy: Question b", "reply"}));
}

/// The texts of the text objects a reader meets below `root`, in order.
std::vector<std::string> textObjects(QWidget& root) {
    std::vector<std::string> texts;
    for (QAccessibleInterface* element : readingOrder(root)) {
        if (auto* text = element->textInterface(); text && element->role() == QAccessible::StaticText) {
            texts.push_back(text->text(0, text->characterCount()).toStdString());
        }
    }
    return texts;
}

/// `texts` run together without their white space, which the views lay out as line and paragraph breaks.
std::string withoutSpacing(const std::vector<std::string>& texts) {
    std::string joined;
    for (const auto& text : texts) {
        std::ranges::copy_if(text, std::back_inserter(joined), [](char each) { return !std::isspace(each); });
    }
    return joined;
}

TEST(ChatView, AReaderMeetsTheRequestAndTheReplyWhileItStreamsAndOnceFinishedAsTheTextsDrawn) {
    Platform::Views::AccessibilityRecorder reader;
    const std::string streamed = "Your caches hold 2 GB, and your logs hold 100 MB.";
    const std::string finished = streamed + "\n\nShall I clear both?";
    for (const auto form : {WindowForm::classic(false), WindowForm::companion()}) {
        SCOPED_TRACE(form.isClassic() ? "classic" : "companion");
        ChatWindow chat(form, {userRequest("a", 1), ChatUIMessage::systemMemorySavedMessage(turn(1))}, QSize(600, 500));
        chat.provider->send({reply(streamed, false)});
        waitFor([&] {
            const auto typewriter = typewriterOf(*chat.view);
            if (typewriter && typewriter->displayedText().get() != streamed && chat.clock->sleeperCount() > 0) {
                chat.clock->advance(pc::Duration::milliseconds(75));
            }
            return typewriter && typewriter->displayedText().get() == streamed;
        });
        chat.settle();
        QWidget* request = chat.view->rowWidget("a");
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(textObjects(*request), (std::vector<std::string>{"Question a"}));
        QWidget* row = chat.view->rowWidget("reply");
        ASSERT_NE(row, nullptr);
        waitFor([&] { return !textObjects(*row).empty(); });
        EXPECT_EQ(withoutSpacing(textObjects(*row)), withoutSpacing({streamed}));
        // A note's label is read as a text too.
        const auto all = textObjects(*chat.view->column());
        EXPECT_NE(std::ranges::find(all, "Memory saved"), all.end());

        // Finished, the reply is read by its label and its text alike; the text stays inside its label's group.
        chat.provider->send({reply(finished, true)});
        waitFor([&] {
            if (chat.clock->sleeperCount() > 0) {
                chat.clock->advance(pc::Duration::milliseconds(75)); // the typewriter reveals the rest
            }
            auto* view = replyView(*chat.view);
            return view && view->bubble() && !view->bubble()->accessibleName().isEmpty();
        });
        chat.settle();
        row = chat.view->rowWidget("reply");
        QAccessibleInterface* bubble = QAccessible::queryAccessibleInterface(replyView(*chat.view)->bubble());
        const auto texts = textObjects(*replyView(*chat.view)->bubble());
        EXPECT_EQ(withoutSpacing(texts), withoutSpacing({finished})) << "the group hides the text inside";
        // The label reads what the text draws, its paragraphs as the text's lines.
        EXPECT_EQ(std::vector<std::string>{bubble->text(QAccessible::Name).toStdString()}, texts);
    }
}

/// The lines the reply's shown texts lay out, each in the transcript viewport's coordinates, with the part of the
/// text's rectangle that the views around it (up to the viewport) let show.
struct LaidOutLine {
    QRectF line;
    QRectF visible;
};
std::vector<LaidOutLine> replyLines(const ChatView& view) {
    std::vector<LaidOutLine> lines;
    auto* reply = replyView(view);
    if (!reply) {
        return lines;
    }
    QWidget* viewport = view.viewport();
    for (auto* text : reply->findChildren<RuvoDesignKit::MarkdownTextView*>()) {
        if (!text->isVisibleTo(reply) || text->rect().isEmpty() || !text->layout()) {
            continue;
        }
        bool transparent = false;
        QRect visible(text->mapTo(viewport, QPoint(0, 0)), text->size());
        for (QWidget* widget = text; widget != viewport; widget = widget->parentWidget()) {
            if (const auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect())) {
                transparent = transparent || effect->opacity() == 0;
            }
            QWidget* parent = widget->parentWidget();
            visible &= QRect(parent->mapTo(viewport, QPoint(0, 0)), parent->size());
        }
        if (transparent) {
            continue;
        }
        const auto* system =
            dynamic_cast<const RuvoDesignKit::MarkdownTextDocument*>(text->layout()->textSystem().get());
        if (!system) {
            continue;
        }
        const QTextDocument& document = system->document();
        const QPointF origin = text->mapTo(viewport, QPoint(0, 0));
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            const QPointF top = document.documentLayout()->blockBoundingRect(block).topLeft() + origin;
            for (int index = 0; layout && index < layout->lineCount(); ++index) {
                const QRectF line = layout->lineAt(index).naturalTextRect().translated(top);
                if (line.width() > 0) {
                    lines.push_back({line, QRectF(visible)});
                }
            }
        }
    }
    return lines;
}

TEST(ChatView, AReplyThatWrapsAtTheLeastWidthShowsEveryLineFinishedStreamingAndNarrowed) {
    const auto form = WindowForm::classic(false);
    const QSize least(int(std::ceil(TranscriptLayout::cardHoldingViewWidth(form))), 420);
    const double column = TranscriptLayout::columnFrame(form, least.width()).width;
    // One paragraph a little wider than the column at the least width, and narrower than the widest bubble: it
    // takes one line in a wide window and two at the least width, whatever the font.
    const std::string words = "The scan is done and I will ask you before anything at all is removed from this disk "
                              "or from any of the folders that you keep your files and pictures in today";
    std::string text;
    for (std::size_t start = 0; start < words.size();) {
        const std::size_t end = std::min(words.find(' ', start), words.size());
        text += (text.empty() ? "" : " ") + words.substr(start, end - start);
        start = end + 1;
        RuvoDesignKit::MarkdownContentView measure(
            {.content = text, .style = RuvoDesignKit::MarkdownStyle::classicRuvo()});
        if (measure.sizeHint().width() > column + 40) {
            break;
        }
    }
    const auto expectEveryLineShown = [&](ChatWindow& chat, const std::string& stage) {
        waitUntilCurrent(chat);
        const auto lines = replyLines(*chat.view);
        ASSERT_EQ(lines.size(), 2U) << stage << ": the reply wraps to two lines";
        for (const auto& [line, visible] : lines) {
            EXPECT_LE(line.right(), column + 1) << stage << ": laid out at the row's width";
            EXPECT_TRUE(visible.adjusted(-0.5, -0.5, 0.5, 0.5).contains(line))
                << stage << ": line at " << line.y() << "-" << line.bottom() << ", shown " << visible.y() << "-"
                << visible.bottom();
        }
    };
    for (const bool finished : {true, false}) {
        const std::string name = finished ? "finished" : "streaming";
        {
            ChatWindow chat(form, {userRequest("a", 1)}, least);
            showReply(chat, text, finished);
            expectEveryLineShown(chat, name + " at the least width");
        }
        ChatWindow chat(form, {userRequest("a", 1)}, QSize(1100, 700));
        showReply(chat, text, finished);
        waitUntilCurrent(chat);
        ASSERT_EQ(replyLines(*chat.view).size(), 1U) << name << ": one line when wide";
        chat.window.resize(least);
        chat.settle();
        expectEveryLineShown(chat, name + " narrowed");
    }
}

/// Moves the pointer to `point` of `window` as the window system does, so the toolkit finds the widget under it.
void movePointer(QWidget& window, QPoint point) {
    QTest::mouseMove(window.windowHandle(), point);
    OffscreenApplication::drain();
}

/// Ends the request's running fades.
void finishFades(UserMessageView& view) {
    for (const char* name : {"copyControl", "copyHighlight"}) {
        if (auto* running = view.animations().running(name)) {
            running->setCurrentTime(running->duration());
        }
    }
    OffscreenApplication::drain();
}

/// The WCAG contrast ratio of two opaque colours.
double contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb colour) {
        const auto linear = [](int channel) {
            const double value = channel / 255.0;
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
    };
    const double first = luminance(a) + 0.05;
    const double second = luminance(b) + 0.05;
    return std::max(first, second) / std::min(first, second);
}

/// The request `text` in a classic transcript on the classic window's dark backdrop, the environment in `scheme`:
/// hovered, its copy control is drawn below the bubble, light on the dark, and reached by the pointer and Tab; a click
/// copies `text`.
void expectCopyControlShownAndCopying(const std::string& text, Platform::Views::ColorScheme scheme) {
    ChatWindow chat(
        WindowForm::classic(false),
        {ChatUIMessage("request", UserMessageContents(text, {}), turn(1)), reply("A reply below it.", true)},
        QSize(900, 600), {}, [scheme](QWidget& window) {
            // The classic window's panel under the transcript, dark in either scheme.
            QPalette backdrop = window.palette();
            backdrop.setColor(QPalette::Window, ClassicWindowBackgroundView::colors(scheme).panel);
            window.setPalette(backdrop);
            window.setAutoFillBackground(true);
        });
    auto* wrapper = dynamic_cast<ChatMessageWrapperView*>(chat.view->rowWidget("request"));
    auto* view = wrapper ? dynamic_cast<UserMessageView*>(wrapper->messageView()) : nullptr;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->copyControl(), nullptr);
    QWidget& window = chat.window;
    const QRect bubble(view->bubble()->mapTo(&window, QPoint(0, 0)), view->bubble()->size());
    const QRect square(view->copyControl()->mapTo(&window, QPoint(0, 0)), QSize(60, 60));
    ASSERT_EQ(square.right(), bubble.right());
    ASSERT_EQ(square.bottom(), bubble.bottom() + 44);
    const QPoint button = view->copyButton()->mapTo(&window, view->copyButton()->rect().center());
    ASSERT_GT(button.y(), bubble.bottom()) << "the button lies below the bubble";
    const QImage before = window.grab().toImage();

    movePointer(window, bubble.center());
    finishFades(*view);
    ASSERT_TRUE(view->isHoveringMessage());
    // Drawn below the corner, over the row that follows.
    const QImage shown = window.grab().toImage();
    int changed = 0;
    double strongest = 1;
    for (int y = bubble.bottom() + 1; y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            changed += shown.pixel(x, y) != before.pixel(x, y);
            strongest = std::max(strongest, contrast(shown.pixel(x, y), before.pixel(x, y)));
        }
    }
    EXPECT_GT(changed, 20) << "the control is drawn below the bubble";
    EXPECT_GE(strongest, 3.0) << "its symbol does not stand out on the transcript";
    // Every part of the square takes the pointer, nothing over it or around it cuts it.
    for (const QPoint point : {square.topLeft(), square.bottomLeft(), square.bottomRight(), button}) {
        const QWidget* under = window.childAt(point);
        EXPECT_TRUE(under == view->copyControl() || view->copyControl()->isAncestorOf(under))
            << point.x() << "," << point.y() << ": " << (under ? under->metaObject()->className() : "nothing");
    }

    // From the bubble into the control: it stays shown.
    movePointer(window, QPoint(button.x(), bubble.bottom() - 2));
    movePointer(window, button);
    finishFades(*view);
    EXPECT_TRUE(view->isHoveringMessage());
    EXPECT_EQ(view->copyControlOpacity(), 1);

    QGuiApplication::clipboard()->setText("earlier");
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
    OffscreenApplication::drain();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);

    // The keyboard reaches it too.
    movePointer(window, QPoint(5, 5));
    finishFades(*view);
    EXPECT_EQ(view->copyControlOpacity(), 0);
    bool reached = false;
    for (int press = 0; press < 20 && !reached; ++press) {
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        OffscreenApplication::drain();
        reached = QApplication::focusWidget() == view->copyButton();
    }
    ASSERT_TRUE(reached) << "Tab reaches the control";
    finishFades(*view);
    EXPECT_EQ(view->copyControlOpacity(), 1);
    view->copyButton()->clearFocus();
    // The copied state's reset sleeps on the button's own clock.
    OffscreenApplication::drain();
}

TEST(ChatView, TheRequestsCopyControlShowsBelowTheBubbleOverTheNextRowAndCopiesTheRequest) {
    const std::string text = "Copy **this** request: 🧹 `~/.cache` and نظّف الملفات المؤقتة";
    for (const auto scheme : {Platform::Views::ColorScheme::dark, Platform::Views::ColorScheme::light}) {
        SCOPED_TRACE(scheme == Platform::Views::ColorScheme::dark ? "dark" : "light");
        OffscreenApplication::setColorScheme(scheme);
        expectCopyControlShownAndCopying(text, scheme);
    }
}

TEST(ChatView, TheRequestsCopyControlStaysOverRowsThatComeInBelowItAfterIt) {
    // Earlier requests stand far above; the newest request's reply and a card come in after it, sliding in.
    std::vector<ChatUIMessage> history;
    for (int index = 0; index < 6; ++index) {
        history.push_back(
            ChatUIMessage("old" + std::to_string(index), UserMessageContents("An older request", {}), turn(index)));
        history.push_back(ChatUIMessage("oldReply" + std::to_string(index),
                                        RuvoTextMessageContents(TextStatus::finished("An older reply"), std::nullopt),
                                        turn(index)));
    }
    history.push_back(ChatUIMessage("request", UserMessageContents("The newest request", {}), turn(9)));
    ChatWindow chat(WindowForm::classic(false), std::move(history), QSize(900, 600));
    chat.deliver({reply("The reply below it, long enough to run under the control's square.", true)});
    auto* wrapper = dynamic_cast<ChatMessageWrapperView*>(chat.view->rowWidget("request"));
    auto* view = wrapper ? dynamic_cast<UserMessageView*>(wrapper->messageView()) : nullptr;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->copyControl(), nullptr);
    const QRect square(view->copyControl()->mapTo(&chat.window, QPoint(0, 0)), view->copyControl()->size());
    for (const QPoint point : {square.topLeft(), square.bottomLeft(), square.bottomRight(), square.center()}) {
        const QWidget* under = chat.window.childAt(point);
        EXPECT_TRUE(under == view->copyControl() || view->copyControl()->isAncestorOf(under))
            << point.x() << "," << point.y() << ": " << (under ? under->metaObject()->className() : "nothing");
    }
}

/// A turn's cleanup case on a card, as a host shows it: nothing ticked until its review, after which the host ticks
/// what it recommends; pending unless `state` says otherwise, and a step that can be skipped with `guided`.
ChatUIMessage junkCard(bool reviewed,
                       RuvoDomain::ConfirmationCard::State state = RuvoDomain::ConfirmationCard::State::pending(),
                       bool guided = false) {
    using Card = RuvoDomain::ConfirmationCard;
    const auto mark = reviewed ? Card::Mark::selected : Card::Mark::deselected;
    std::vector<Card::Row> rows = {{"caches", 0, "User Cache Files", mark, "531 MB", true, std::nullopt, std::nullopt,
                                    std::nullopt, std::nullopt, std::nullopt},
                                   {"logs", 0, "User Log Files", mark, "55 MB", true, std::nullopt, std::nullopt,
                                    std::nullopt, std::nullopt, std::nullopt}};
    const Card::Presentation presentation{
        "junkCleanup", "Cleanup",  "Clean up junk", "Caches and logs that apps make again",     "Cleaning up",
        "Cleaned up",  "Clean Up", std::nullopt,    guided ? std::optional(true) : std::nullopt};
    Card card(RuvoDomain::Phantom<Card, UUID>(*UUID::parse("A1B2C3D4-E5F6-4789-8ABC-DEF012345678")),
              reviewed ? "586.0 MB" : "Zero KB", "System Junk", std::move(state), rows, {}, reviewed, std::nullopt,
              presentation, reviewed ? 1 : 0, Card::Kind::cleanup, true, std::nullopt, {}, {});
    return ChatUIMessage::confirmationCardMessage(turn(1), std::move(card));
}

/// What a reader is told of the focus: the focused element's name and description, and those of each element it
/// lies in, innermost first.
std::vector<std::string> toldOfTheFocus() {
    std::vector<std::string> told;
    for (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(QApplication::focusWidget()); node;
         node = node->parent()) {
        for (const auto kind : {QAccessible::Name, QAccessible::Description}) {
            if (const QString text = node->text(kind); !text.isEmpty()) {
                told.push_back(text.toStdString());
            }
        }
    }
    return told;
}

TEST(ChatView, AReaderOnACardsReviewHearsTheCardAndReachesTheTurnsTextAndReviewHandsTheFocusOn) {
    Platform::Views::AccessibilityRecorder reader;
    const std::string text = "The scan is done. I'll ask you before anything is removed.";
    std::shared_ptr<ChatHistoryProviderMock> provider;
    ChatViewModel::Callbacks callbacks;
    callbacks.onConfirmationCardReview = [&](const auto&, const auto&) { provider->send({junkCard(true)}); };
    ChatWindow chat(WindowForm::classic(false),
                    {userRequest("m0", 1),
                     ChatUIMessage("reply", RuvoTextMessageContents(TextStatus::finished(text), std::nullopt), turn(1)),
                     junkCard(false)},
                    QSize(1000, 760), callbacks);
    provider = chat.provider;
    const auto control = [&](const char* identifier) {
        return OffscreenApplication::findByIdentifier(chat.window, QString::fromLatin1(identifier));
    };
    const auto press = [&](Qt::Key key) {
        OffscreenApplication::keyClick(QApplication::focusWidget() ? *QApplication::focusWidget() : chat.window, key);
        chat.settle();
    };
    for (int step = 0; step < 20 && QApplication::focusWidget() != control("Ruvo.ConfirmationCard.review"); ++step) {
        press(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), control("Ruvo.ConfirmationCard.review"));
    const auto told = toldOfTheFocus();
    for (const std::string heard :
         {"Review", "Choose the items of System Junk", "Clean up junk", "Caches and logs that apps make again"}) {
        EXPECT_NE(std::ranges::find(told, heard), told.end()) << heard << " is not told of the focus on Review";
    }

    // Back from the card, the turn's text is a stop of its own.
    press(Qt::Key_Backtab);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name).toStdString(),
              text);

    // The review the host answers by ticking its rows hands the focus on to the confirmation it enables.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), control("Ruvo.ConfirmationCard.review"));
    press(Qt::Key_Space);
    // While the card takes the host's answer its confirmation may be out of the tree for a moment.
    waitFor([&] {
        const QWidget* confirm = control("Ruvo.ConfirmationCard.confirm");
        return confirm != nullptr && confirm->isEnabled();
    });
    chat.settle();
    EXPECT_EQ(QApplication::focusWidget(), control("Ruvo.ConfirmationCard.confirm"));
    const auto toldOnConfirm = toldOfTheFocus();
    EXPECT_NE(std::ranges::find(toldOnConfirm, "The chosen items of System Junk, 586.0 MB"), toldOnConfirm.end());
}

TEST(ChatView, ReviewHandsTheFocusOnToTheConfirmationItEnablesWhenAnotherUpdateOfTheCardIsDrawnFirst) {
    std::shared_ptr<ChatHistoryProviderMock> provider;
    ChatViewModel::Callbacks callbacks;
    // The card's stored state comes back before the host's answer: the confirmation is still disabled.
    callbacks.onConfirmationCardReview = [&](const auto&, const auto&) {
        provider->send({junkCard(false, RuvoDomain::ConfirmationCard::State::pending(), true)});
    };
    ChatWindow chat(WindowForm::classic(false), {userRequest("m0", 1), junkCard(false)}, QSize(1000, 760), callbacks);
    provider = chat.provider;
    const auto control = [&](const char* identifier) {
        return OffscreenApplication::findByIdentifier(chat.window, QString::fromLatin1(identifier));
    };
    QWidget* review = control("Ruvo.ConfirmationCard.review");
    ASSERT_NE(review, nullptr);
    review->setFocus(Qt::TabFocusReason);
    OffscreenApplication::keyClick(*review, Qt::Key_Space);
    chat.settle();
    EXPECT_EQ(QApplication::focusWidget(), control("Ruvo.ConfirmationCard.review"));
    provider->send({junkCard(true)});
    waitFor([&] {
        const QWidget* confirm = control("Ruvo.ConfirmationCard.confirm");
        return confirm != nullptr && confirm->isEnabled();
    });
    chat.settle();
    EXPECT_EQ(QApplication::focusWidget(), control("Ruvo.ConfirmationCard.confirm"));
}

TEST(ChatView, ACardAnsweredByAKeyKeepsTheFocusAndTellsAReaderThereOfItsOutcome) {
    using State = RuvoDomain::ConfirmationCard::State;
    struct Case {
        const char* button;
        std::optional<State> running;
        State end;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"Ruvo.ConfirmationCard.confirm", State::confirmed(), State::cleaned("586.0 MB"), "Cleaned up 586.0 MB"},
        {"Ruvo.ConfirmationCard.confirm", State::confirmed(), State::failed(),
         "Something went wrong. Nothing was removed."},
        {"Ruvo.ConfirmationCard.skip", std::nullopt, State::cancelled(), "Skipped"},
    };
    for (const Case& each : cases) {
        const std::string& line = each.line;
        SCOPED_TRACE(line);
        Platform::Views::AccessibilityRecorder reader;
        // What a reader speaks as it comes: each new description of the control that holds the focus.
        std::vector<std::string> spoken;
        reader.onEvent([&](QAccessibleEvent& event) {
            if (event.type() == QAccessible::DescriptionChanged && event.object() == QApplication::focusWidget()) {
                spoken.push_back(QApplication::focusWidget()->accessibleDescription().toStdString());
            }
        });
        int answers = 0;
        ChatViewModel::Callbacks callbacks;
        callbacks.onConfirmationCardAnswer = [&](const auto&, bool) { ++answers; };
        ChatWindow chat(WindowForm::classic(false), {userRequest("m0", 1), junkCard(true, State::pending(), true)},
                        QSize(1000, 760), callbacks);
        QWidget* pressed = OffscreenApplication::findByIdentifier(chat.window, QString::fromLatin1(each.button));
        ASSERT_NE(pressed, nullptr);
        pressed->setFocus(Qt::TabFocusReason);
        chat.settle();
        OffscreenApplication::keyClick(*pressed, Qt::Key_Space);
        chat.settle();
        ASSERT_EQ(answers, 1);
        // The host takes a while to run the clean, then reports how it ended.
        if (each.running) {
            chat.provider->send({junkCard(true, *each.running, true)});
            chat.settle();
        }
        chat.provider->send({junkCard(true, each.end, true)});
        waitFor([&] { return OffscreenApplication::accessibleTree(chat.window).find(line) != std::string::npos; });
        chat.settle();

        const auto told = toldOfTheFocus();
        for (const std::string& heard : {std::string("Clean up junk"), line}) {
            EXPECT_NE(std::ranges::find(told, heard), told.end()) << heard << " is not told of the focus";
        }
        EXPECT_NE(std::ranges::find(spoken, line), spoken.end()) << "the outcome is not told as it comes";
    }
}

} // namespace
} // namespace RuvoComponents
