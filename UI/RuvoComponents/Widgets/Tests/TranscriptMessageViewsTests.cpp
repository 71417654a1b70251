/*
 * Checks the transcript's message views as laid out and drawn offscreen: a user's request with its
 * copy control, attachments and height cap, the line for a saved memory with its background, and
 * the card for output files. A fixture shows a request in a 600-wide window and runs its copy
 * button's reset on a manual clock. Tests change the model, the environment or the pointer, drain
 * the event loop where layout must settle, and end fades by jumping to their last frame. Widgets
 * are fetched from the view again after a change, since it can build them anew. Thumbnail loading
 * must be idle and sleeping resets woken before a test's objects go.
 */
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/Transcript/RuvoFileOutputMessageViewModel.hpp>
#include <RuvoComponents/Transcript/SystemMessageViewModel.hpp>
#include <RuvoComponents/Transcript/UserMessageViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ClassicWindowBackgroundView.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoFileOutputMessage.hpp>
#include <RuvoComponents/Transcript/Widgets/SystemMessageView.hpp>
#include <RuvoComponents/Transcript/Widgets/UserMessageView.hpp>

#include <RuvoDesignKit/Attachments/Widgets/AttachmentItemView.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentThumbnailLoader.hpp>
#include <RuvoDesignKit/Files/Widgets/SummaryCard.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>
#include <RuvoDesignKit/Materials/BackgroundStyle.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>
#include <RuvoDesignKit/Windows/DynamicWindowContentCalculator.hpp>
#include <RuvoDesignKit/Windows/Widgets/ScrollWrappedContent.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/ColorSchemePalette.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/AccessibleTextLines.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace RuvoComponents {
namespace {

using Platform::Concurrency::Duration;
using Platform::Views::ColorScheme;
using Platform::Views::OffscreenApplication;
using RuvoDesignKit::WindowForm;

/// The copy buttons' reset on a manual clock, woken at the end so its thread can be joined.
struct ManualTiming {
    // This body runs before the members are destroyed, and the executor, declared after the clock,
    // goes first. A reset asleep on the clock is therefore woken, and its thread ends, while the
    // clock still exists.
    ~ManualTiming() { clock.advance(Duration::seconds(std::int64_t{3600})); }
    Platform::Concurrency::ManualClock clock;
    Platform::Concurrency::ConcurrentExecutor sleeper{"copy-reset", 1};
    // The result points into this object, so it has to outlive any button that was given it.
    RuvoDesignKit::CopyButton::Timing timing() { return {&clock, &sleeper, &OffscreenApplication::executor()}; }
};

/// A file to attach, made once in a folder of the test process.
URL sampleFile(const std::string& name) {
    // Made on the first call and kept for the rest of the process. The process id in the name
    // keeps test processes running side by side out of each other's folder.
    static const auto folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("ruvo-user-message-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before its URL is handed out. The same name used again overwrites the file with the same
    // contents.
    std::ofstream(folder / name) << "contents";
    return URL::fileURL(folder / name);
}

// A count of 2 makes file0.txt and file1.txt. A count of 0 gives an empty list and writes nothing,
// which is what a request with text alone uses.
std::vector<MessageAttachment> attachments(int count) {
    std::vector<MessageAttachment> made;
    for (int index = 0; index < count; ++index) {
        made.emplace_back(MessageAttachment::AttachmentType::file(sampleFile("file" + std::to_string(index) + ".txt")));
    }
    return made;
}

/// Finishes a running fade of `view` at once.
void finish(UserMessageView& view, const char* name) {
    // With no fade of that name running this does nothing, so tests may call it whether or not the
    // last event started one. Otherwise the jump to the full duration, 200 for the copy control,
    // applies the end value and stops the animation.
    if (auto* running = view.animations().running(name)) {
        running->setCurrentTime(running->duration());
    }
}

/// The width of the first attachment chip of the row.
int chipWidth(const UserMessageView& view) {
    // The row must exist, so callers check it first. A row without chips gives 0.
    const auto chips = view.thumbnailRow()->widget()->findChildren<RuvoDesignKit::AttachmentItemView*>();
    return chips.isEmpty() ? 0 : chips.front()->width();
}

/// A request's view in a window of the given form, 600 wide.
struct Request {
    Request(WindowForm form, std::string text, int attachmentCount = 0) {
        RuvoDesignKit::setWindowForm(window, form);
        // The turn is new for each request while the message id is "request" throughout, so a
        // message set later under that id is an edit of the same request.
        model = std::make_shared<UserMessageViewModel>(ChatUIMessage(
            "request", UserMessageContents(std::move(text), attachments(attachmentCount)), TurnID(UUID())));
        UserMessageViewOptions options;
        // With the animation off, the text's size and pixels are final once the events are
        // drained, which the geometry and ink checks depend on.
        options.markdown.animates = false;
        options.copyTiming = timing.timing();
        auto* column = new QVBoxLayout(&window);
        // Without margins the bubble can reach the window's edge, so distances measured in window
        // coordinates belong to the view alone.
        column->setContentsMargins(0, 0, 0, 0);
        view = new UserMessageView(model, options, &window);
        column->addWidget(view);
        // The stretch takes the height left over, so the view keeps the height it asks for and is
        // not pulled to 500.
        column->addStretch();
        window.resize(600, 500);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }

    /// Thumbnails still loading would outlive the test's statics.
    ~Request() { RuvoDesignKit::AttachmentThumbnailLoader::waitUntilIdle(); }

    // Mapped into the window so that rectangles of widgets with different parents can be compared.
    // The right and bottom of a QRect are the last pixel inside it, so a bubble at the edge of a
    // 600-wide window ends at 599.
    [[nodiscard]] QRect bubbleInWindow() const {
        return QRect(view->bubble()->mapTo(&window, QPoint(0, 0)), view->bubble()->size());
    }
    [[nodiscard]] QRect inWindow(QWidget& widget) const {
        return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    }

    // Declared before the window and so destroyed after it: the copy button inside the window
    // holds pointers to this clock and executor.
    ManualTiming timing;
    QWidget window;
    std::shared_ptr<UserMessageViewModel> model;
    UserMessageView* view = nullptr;
};

TEST(UserMessageView, TheBubbleSitsAtTheTrailingEdgeWithinTheFormsWidthBounds) {
    // 400 letters without a space cannot be wrapped between words, so the bubble keeps its bounds
    // only if the text also breaks inside a word.
    const std::string longText(400, 'w');
    struct Case {
        const char* name;
        WindowForm form;
        std::string text;
        int minWidth;
        int maxWidth;
    };
    // The classic upper bound is the whole window. The companion's 380 is narrower, so its widest
    // bubble would span 220 to 599.
    const Case cases[] = {
        {"classic short", WindowForm::classic(false), "Hi", 61, 600},
        {"classic long", WindowForm::classic(true), "Long words " + longText, 61, 600},
        {"companion short", WindowForm::companion(), "Hi", 0, 380},
        {"companion long", WindowForm::companion(), "Long words " + longText, 0, 380},
    };
    for (const auto& c : cases) {
        Request request(c.form, c.text);
        const QRect bubble = request.bubbleInWindow();
        EXPECT_GE(bubble.width(), c.minWidth) << c.name;
        EXPECT_LE(bubble.width(), c.maxWidth) << c.name;
        // The trailing edge is the same for short and long texts: a narrow bubble moves to the
        // right instead of starting at the left.
        EXPECT_EQ(bubble.right(), request.window.width() - 1) << c.name;
        EXPECT_GT(request.view->textWidth(), 0) << c.name;
        // Wrapped within the bubble and given the height of all its lines.
        auto* text = request.view->textView();
        EXPECT_LE(request.inWindow(*text).right(), bubble.right()) << c.name;
        // The height must be what the text asks for at its wrapped width. Less would cut off lines
        // and more would leave a gap in the bubble.
        EXPECT_EQ(text->height(), text->heightForWidth(text->width())) << c.name;
    }
}

TEST(UserMessageView, TheClassicCopyControlHangsBelowTheBubbleAndFollowsThePointer) {
    Request request(WindowForm::classic(false), "Find my largest files");
    auto& view = *request.view;
    QWidget* control = view.copyControl();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(view.copyButton(), nullptr);
    // The control is hidden by opacity alone. A widget that was really hidden would get no enter
    // event, and the pointer could not keep it shown.
    EXPECT_EQ(view.copyControlOpacity(), 0);
    EXPECT_TRUE(control->isVisible()); // transparent, but there to take the pointer

    const QRect bubble = request.bubbleInWindow();
    const QRect square = request.inWindow(*control);
    EXPECT_EQ(square.size(), QSize(60, 60));
    EXPECT_EQ(square.right(), bubble.right());
    // The square is 60 high and hangs 44 below the bubble, so 16 rows overlap. With the bubble's
    // bottom at 99 the square runs from 84 to 143 and shares rows 84 to 99, leaving no gap for the
    // pointer to fall into.
    EXPECT_EQ(square.bottom(), bubble.bottom() + 44);
    EXPECT_EQ(square.top(), bubble.bottom() + 1 - 16);
    // The button with its 5-point trailing padding, at the square's trailing edge.
    const QRect area = request.inWindow(*view.copyHighlightArea());
    EXPECT_EQ(area.right(), square.right());
    EXPECT_EQ(area.size(), QSize(29, 24));

    OffscreenApplication::hoverEnter(*view.bubble());
    EXPECT_TRUE(view.isHoveringMessage());
    // The fade is looked up while it runs, before it is finished, because its duration can be read
    // only from a running one.
    ASSERT_NE(view.animations().running("copyControl"), nullptr);
    EXPECT_EQ(view.animations().running("copyControl")->duration(), 200);
    finish(view, "copyControl");
    EXPECT_EQ(view.copyControlOpacity(), 1);
    // Being over the message and being over the button are separate states: the first shows the
    // control, the second lights up its background.
    EXPECT_FALSE(view.isHoveringCopyButton());

    // Onto the square: the bubble's leave and the square's enter keep it shown.
    OffscreenApplication::hoverLeave(*view.bubble());
    // The leave and the enter come one after the other with no events drained between, as when a
    // pointer crosses from the bubble to the square.
    OffscreenApplication::hoverEnter(*control);
    finish(view, "copyControl");
    EXPECT_TRUE(view.isHoveringMessage());
    EXPECT_EQ(view.copyControlOpacity(), 1);
    EXPECT_EQ(view.copyHighlightOpacity(), 0);

    OffscreenApplication::hoverEnter(*view.copyHighlightArea());
    finish(view, "copyHighlight");
    EXPECT_TRUE(view.isHoveringCopyButton());
    EXPECT_EQ(view.copyHighlightOpacity(), 1);
    // The pointer leaves the inner area but not the square around it, so the highlight goes while
    // the control itself stays.
    OffscreenApplication::hoverLeave(*view.copyHighlightArea());
    finish(view, "copyHighlight");
    EXPECT_EQ(view.copyHighlightOpacity(), 0);

    // The pointer is now over neither the bubble nor the square, and this last leave is what fades
    // the control out.
    OffscreenApplication::hoverLeave(*control);
    finish(view, "copyControl");
    EXPECT_FALSE(view.isHoveringMessage());
    EXPECT_EQ(view.copyControlOpacity(), 0);
}

TEST(UserMessageView, TheCompanionCopyButtonSitsAtTheBottomTrailingCornerWithoutHover) {
    Request request(WindowForm::companion(), "Find my largest files");
    auto& view = *request.view;
    EXPECT_EQ(view.copyControl(), nullptr);
    ASSERT_NE(view.copyButton(), nullptr);
    // The row holding the button is the scroll container's bottom content, apart from the scrolled
    // text, so the button keeps its place when the text moves.
    EXPECT_EQ(view.scrollContainer()->bottomContent(), view.copyButton()->parentWidget());
    const QRect bubble = request.bubbleInWindow();
    const QRect button = request.inWindow(*view.copyButton());
    EXPECT_EQ(bubble.right() - button.right(), 20);
    EXPECT_EQ(bubble.bottom() - button.bottom(), 20);
    // The content is padded under the row, so the text ends above the button.
    EXPECT_LE(request.inWindow(*view.textView()).bottom(), button.top());

    OffscreenApplication::hoverEnter(*view.bubble());
    // The companion form has no control to fade, so entering the bubble changes no state and
    // starts no animation.
    EXPECT_FALSE(view.isHoveringMessage());
    EXPECT_EQ(view.animations().running("copyControl"), nullptr);
}

TEST(UserMessageView, TheCompanionTextAndCopySymbolReadOnTheLightBubbleAndTheClassicTextStaysWhite) {
    using Platform::Views::BuiltInEnvironment;
    const auto schemeOf = [](const QWidget& widget) {
        return Platform::Views::environment(widget).get(BuiltInEnvironment::colorScheme);
    };
    Request companion(WindowForm::companion(), "Find my largest files");
    Request classic(WindowForm::classic(false), "Find my largest files");
    // Light comes twice, so the change from dark back to light is covered too: the inverting
    // effect has to be taken off again, not just added.
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark, ColorScheme::light}) {
        for (QWidget* window : {&companion.window, &classic.window}) {
            // The scheme is set on the windows and reaches the texts and buttons by inheritance,
            // so a widget with a scheme of its own, like the classic text, shows up by not
            // following.
            Platform::Views::setEnvironmentValue(*window, BuiltInEnvironment::colorScheme, scheme);
        }
        OffscreenApplication::drain();
        ASSERT_NE(companion.view->textView(), nullptr);
        EXPECT_EQ(schemeOf(*companion.view->textView()), scheme);
        ASSERT_NE(companion.view->copyButton(), nullptr);
        // Inverted into white only for the dark bubble.
        EXPECT_EQ(companion.view->copyButton()->graphicsEffect() != nullptr, scheme == ColorScheme::dark);
        // The classic bubble lies on the classic window, dark in either scheme.
        ASSERT_NE(classic.view->textView(), nullptr);
        EXPECT_EQ(schemeOf(*classic.view->textView()), ColorScheme::dark);
    }
}

/// Swallows the paint events of the widgets it watches, so that a picture shows what lies behind them.
class PaintSwallower final : public QObject {
protected:
    // Returning true ends a paint event here. Other kinds get false and go on to the widget, so it
    // still handles layout and hover as usual.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Paint; }
};

/// How far the copy symbol, as `request` shows it now, stands out on what lies behind it: the strongest contrast of
/// a pixel of the button's square against the same pixel drawn without the button.
double copySymbolContrast(Request& request) {
    // The button is used unchecked, so the caller asserts beforehand that it exists. In the
    // classic form the control must also be shown, or the two pictures would be alike.
    QWidget& button = *request.view->copyButton();
    const QRect square = request.inWindow(button);
    // The focus ring would stand out in the symbol's place.
    button.clearFocus();
    OffscreenApplication::drain();
    PaintSwallower swallower;
    // The filter is on for the first picture and off for the second. Both cover the same square of
    // the window, so equal coordinates are the same spot with and without the button.
    button.installEventFilter(&swallower);
    const QImage behind = request.window.grab(square).toImage();
    button.removeEventFilter(&swallower);
    const QImage shown = request.window.grab(square).toImage();
    // Two equal colours have a contrast of 1, so a symbol that cannot be told from its background
    // gives that.
    double strongest = 1;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // The comparison goes pixel by pixel, because what lies behind may vary over the
            // square, for instance where the bubble ends and the window begins.
            strongest =
                std::max(strongest, RuvoDesignKit::contrastRatio(shown.pixelColor(x, y), behind.pixelColor(x, y)));
        }
    }
    return strongest;
}

TEST(UserMessageView, TheCopySymbolStandsOutOnWhatLiesBehindItInEitherFormAndScheme) {
    struct Case {
        const char* name;
        WindowForm form;
        ColorScheme scheme;
    };
    const Case cases[] = {
        {"classic light", WindowForm::classic(false), ColorScheme::light},
        {"classic dark", WindowForm::classic(false), ColorScheme::dark},
        {"companion light", WindowForm::companion(), ColorScheme::light},
        {"companion dark", WindowForm::companion(), ColorScheme::dark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Request request(c.form, "Find my largest files");
        // The classic window is dark whatever the scheme; the companion's glass follows it.
        QPalette backdrop = request.window.palette();
        // The classic window takes its own panel colour for the scheme, the companion the plain
        // window colour of that scheme's palette.
        backdrop.setColor(QPalette::Window,
                          c.form.isClassic() ? ClassicWindowBackgroundView::colors(c.scheme).panel
                                             : Platform::Views::colorSchemePalette(c.scheme).color(QPalette::Window));
        request.window.setPalette(backdrop);
        // The fill puts the chosen colour into the grabbed picture, so the symbol is measured
        // against a known ground.
        request.window.setAutoFillBackground(true);
        Platform::Views::setEnvironmentValue(request.window, Platform::Views::BuiltInEnvironment::colorScheme,
                                             c.scheme);
        OffscreenApplication::drain();
        ASSERT_NE(request.view->copyButton(), nullptr);
        // The classic control has to be brought out before it can be measured. For the companion
        // this changes nothing, and finishing the fade finds none running.
        OffscreenApplication::hoverEnter(*request.view->bubble());
        finish(*request.view, "copyControl");
        OffscreenApplication::drain();
        EXPECT_GE(copySymbolContrast(request), RuvoDesignKit::symbolContrast);
    }
}

TEST(UserMessageView, EitherCopyButtonPutsTheTextOnTheClipboard) {
    for (const auto form : {WindowForm::companion(), WindowForm::classic(false)}) {
        // The clipboard outlives a pass, so it is overwritten first. Otherwise the second form
        // could pass on the text the first one left behind.
        QGuiApplication::clipboard()->setText("earlier");
        Request request(form, "Copy **this** request");
        ASSERT_NE(request.view->copyButton(), nullptr);
        OffscreenApplication::click(*request.view->copyButton());
        // The asterisks are still there: the copy is the request's source, not the text as drawn.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Copy **this** request") << form.isClassic();
        EXPECT_TRUE(request.view->copyButton()->didCopyText());
        // The copied state's reset is asleep on this request's own clock, so the clock can wake it at the end.
        request.timing.clock.waitForSleepers(1);
    }
}

TEST(UserMessageView, EitherFormsCopyStopIsReadWithTheRequestsTextAsDrawnAndStillCopiesItsSource) {
    Platform::Views::AccessibilityRecorder reader;
    // The text mixes bold marks, an emoji, code marks and right-to-left words, so a reading that
    // drops or reorders characters would differ from the drawn text.
    const std::string text = "Copy **this** request: 🧹 `~/.cache` and نظّف الملفات المؤقتة";
    const std::string drawn = "Copy this request: 🧹 ~/.cache and نظّف الملفات المؤقتة";
    const std::string edited = "Only the *downloads*, please";
    for (const auto form : {WindowForm::companion(), WindowForm::classic(false)}) {
        SCOPED_TRACE(form.isClassic() ? "classic" : "companion");
        Request request(form, text);
        ASSERT_NE(request.view->copyButton(), nullptr);
        EXPECT_TRUE(request.view->copyButton()->focusPolicy() & Qt::TabFocus) << "the request's stop";
        QAccessibleInterface* stop = QAccessible::queryAccessibleInterface(request.view->copyButton());
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->role(), QAccessible::Button);
        EXPECT_EQ(stop->text(QAccessible::Name), "Copy");
        // Read without the markdown's marks, as the request's text object reads what it draws.
        EXPECT_EQ(stop->text(QAccessible::Description).toStdString(), drawn);
        const auto texts = request.view->textView()->findChildren<RuvoDesignKit::MarkdownTextView*>();
        // One paragraph is expected to make one text widget. With more, the first would hold just
        // a part of the text and the comparison below would mean nothing.
        ASSERT_EQ(texts.size(), 1);
        const auto& shown = Platform::Views::textInterfaceOf(*texts.front());
        // The range runs from 0 to the widget's own character count, so the whole text is compared
        // and an extra character at the end would be noticed.
        EXPECT_EQ(shown.text(0, shown.characterCount()).toStdString(), drawn);

        // Pressed as a reader presses it, it copies the request as typed.
        QGuiApplication::clipboard()->setText("earlier");
        ASSERT_NE(stop->actionInterface(), nullptr);
        // The press goes through the accessibility action and not a mouse event, which is the way
        // a screen reader triggers the button.
        stop->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The toolkit's button interface presses with a short animated click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return request.view->copyButton()->didCopyText(); }, 10000));
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
        request.timing.clock.waitForSleepers(1);

        // An edited request's stop reads the new text.
        request.model->setMessage(ChatUIMessage("request", UserMessageContents(edited, {}), TurnID(UUID())));
        OffscreenApplication::drain();
        ASSERT_NE(request.view->copyButton(), nullptr);
        // The interface is fetched again because the edit may have replaced the button, and an
        // interface belongs to one widget.
        stop = QAccessible::queryAccessibleInterface(request.view->copyButton());
        EXPECT_EQ(stop->text(QAccessible::Name), "Copy");
        EXPECT_EQ(stop->text(QAccessible::Description).toStdString(), "Only the downloads, please");
    }
}

// The classic copy control is faded out until the pointer or the focus comes to it: a review of the screen meets
// its stop nowhere meanwhile, as it meets nothing else that is not drawn, while Tab still reaches it and a reader
// is told of it there; once it shows, it lies where it is drawn.
TEST(UserMessageView, TheClassicCopyStopIsNowhereWhileFadedOutAndWhereItShowsOnceReached) {
    // Set up before the request so that it is already recording when the button gets its focus
    // event.
    Platform::Views::AccessibilityRecorder reader;
    Request request(WindowForm::classic(false), "Find my largest files");
    auto& view = *request.view;
    ASSERT_NE(view.copyButton(), nullptr);
    QWidget& button = *view.copyButton();
    QAccessibleInterface* stop = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(stop, nullptr);
    // Measured while the control is still transparent. Layout has already placed it, so this is
    // also where it has to be reported once it shows.
    const QRect shown(button.mapToGlobal(QPoint(0, 0)), button.size());
    ASSERT_EQ(view.copyControlOpacity(), 0);
    // The rectangle is empty and lies off the screen, so no point a reader explores can hit it.
    EXPECT_EQ(stop->rect(), QRect(-1, -1, 0, 0)) << "read where nothing of it is drawn";
    // Marked invisible, the button could be passed over by a reader even when Tab brings the focus
    // to it.
    EXPECT_FALSE(stop->state().invisible) << "its states are a shown control's";

    button.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(button.hasFocus());
    // Exactly one focus event: none would leave the reader silent, and a second would have it read
    // the button twice.
    EXPECT_EQ(reader.count(QAccessible::Focus, &button), 1);
    finish(view, "copyControl");
    EXPECT_EQ(stop->rect(), shown);

    // With no pointer over the message, the focus was all that kept the control shown, so losing
    // it fades the control out again.
    button.clearFocus();
    finish(view, "copyControl");
    EXPECT_EQ(stop->rect(), QRect(-1, -1, 0, 0));
    OffscreenApplication::hoverEnter(*view.bubble());
    finish(view, "copyControl");
    EXPECT_EQ(stop->rect(), shown) << "shown under the pointer";
}

TEST(UserMessageView, ARequestBuiltAgainKeepsTheTextItsCopyStopIsReadWithInEitherForm) {
    // One calculator serves both passes. Each pass has a new window, so setting it is still a
    // change there and causes the rebuild.
    auto calculator = std::make_shared<RuvoDesignKit::DynamicWindowContentCalculator>(
        RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout(), 300);
    for (const auto form : {WindowForm::companion(), WindowForm::classic(false)}) {
        SCOPED_TRACE(form.isClassic() ? "classic" : "companion");
        Request request(form, "Clean **my** downloads");
        ASSERT_NE(request.view->copyButton(), nullptr);
        // A QPointer turns null when its widget is destroyed, which is how the test knows that the
        // rebuild took place.
        const QPointer<QWidget> first = request.view->copyButton();
        // Held, so that text read anew could not be given this one's storage.
        const QString read = first->accessibleDescription();
        // A new height cap builds the request's widgets again around the same text.
        Platform::Views::setEnvironmentValue(request.window, RuvoDesignKit::DynamicWindowContentCalculatorKey::key,
                                             calculator);
        OffscreenApplication::drain();
        ASSERT_TRUE(first.isNull()) << "the request was not built again";
        ASSERT_NE(request.view->copyButton(), nullptr);
        const QString again = request.view->copyButton()->accessibleDescription();
        EXPECT_EQ(again, "Clean my downloads");
        // Equal contents would not be enough. Two QStrings share storage only when one was copied
        // from the other, so this shows that the text was carried over and not drawn up a second
        // time.
        EXPECT_TRUE(again.isSharedWith(read)) << "the drawn text was made again";

        // A new text is read anew.
        request.model->setMessage(ChatUIMessage("request", UserMessageContents("Only *logs*", {}), TurnID(UUID())));
        OffscreenApplication::drain();
        ASSERT_NE(request.view->copyButton(), nullptr);
        EXPECT_EQ(request.view->copyButton()->accessibleDescription(), "Only logs");
    }
}

TEST(UserMessageView, AnAttachmentsOnlyRequestHasNoTextAndNoCopyControlInEitherForm) {
    for (const auto form : {WindowForm::companion(), WindowForm::classic(false)}) {
        Request request(form, "", 2);
        auto& view = *request.view;
        // With empty text the text view and the copy widgets do not exist, so code that uses them
        // has to allow for null.
        EXPECT_EQ(view.textView(), nullptr);
        EXPECT_EQ(view.copyButton(), nullptr);
        EXPECT_EQ(view.copyControl(), nullptr);
        EXPECT_EQ(view.scrollContainer()->bottomContent(), nullptr);
        ASSERT_NE(view.thumbnailRow(), nullptr);
        // Two chips 5 apart (a file's icon label keeps its trailing inset), and no text width yet.
        const int chip = chipWidth(view);
        EXPECT_EQ(view.textWidth(), 0);
        // Chips of 100 would make 205. The content's width and the row's width are equal here,
        // since two chips stay under the cap.
        EXPECT_EQ(view.attachmentsWidth(), 2 * chip + 5);
        EXPECT_EQ(view.thumbnailRow()->width(), 2 * chip + 5);
        EXPECT_EQ(view.thumbnailRow()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Companion: the 20-point bottom inset below the thumbnails.
        const int inset = form.isClassic() ? 16 : 20;
        // Both bottoms name the last row inside, so their difference is the number of rows left
        // below the thumbnails.
        EXPECT_EQ(request.bubbleInWindow().bottom() - request.inWindow(*view.thumbnailRow()).bottom(), inset);
    }
}

TEST(UserMessageView, ManyThumbnailsScrollWithinTheWiderOfTextAndRowCappedAt340) {
    Request request(WindowForm::companion(), "Sort these", 8);
    auto& view = *request.view;
    ASSERT_NE(view.thumbnailRow(), nullptr);
    // Eight chips have seven gaps, 35 in all. This width is that of the whole content and goes
    // past the cap, while the row itself stops at 340 and scrolls the rest.
    EXPECT_EQ(view.attachmentsWidth(), 8 * chipWidth(view) + 7 * 5);
    EXPECT_EQ(view.thumbnailRow()->width(), 340);

    // The text goes, its last measured width stays and still widens nothing past the row.
    const double textWidth = view.textWidth();
    EXPECT_GT(textWidth, 0);
    // The model's own attachments are passed back in, so the text is the one thing that changes.
    request.model->setMessage(
        ChatUIMessage("request", UserMessageContents("", request.model->attachments().get()), TurnID(UUID())));
    OffscreenApplication::drain();
    EXPECT_EQ(view.textView(), nullptr);
    // The last measured width is kept after the text view is gone, so a width above 0 does not
    // mean that there is text.
    EXPECT_EQ(view.textWidth(), textWidth);
}

TEST(UserMessageView, ATallRequestIsCappedAtHalfTheWindowsMaximumHeight) {
    // The maximum height of 300 gives a cap of 150, half of it.
    auto calculator = std::make_shared<RuvoDesignKit::DynamicWindowContentCalculator>(
        RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout(), 300);
    std::string text;
    for (int line = 0; line < 6; ++line) {
        // The blank line after each makes six paragraphs, whose height goes past 150.
        text += "Line " + std::to_string(line) + "\n\n";
    }
    Request request(WindowForm::companion(), text);
    // Without a calculator in the environment there is no cap, so the same text does not count as
    // expandable yet.
    EXPECT_FALSE(request.model->isExpandable().get());
    Platform::Views::setEnvironmentValue(request.window, RuvoDesignKit::DynamicWindowContentCalculatorKey::key,
                                         calculator);
    OffscreenApplication::drain();
    EXPECT_LE(request.view->scrollContainer()->height(), 150);
    EXPECT_TRUE(request.model->isExpandable().get());
}

TEST(UserMessageView, ACappedRequestEndsOnAWholeLineWithTheCopyButtonBelowIt) {
    const std::string text =
        "Please look through my whole home folder and tell me what takes the most room. I keep running out of space "
        "every week, even after emptying the trash.\n\nI think it could be the photo library, old virtual machines, "
        "the download folder or the caches of the browsers I use for work.";
    auto calculator = std::make_shared<RuvoDesignKit::DynamicWindowContentCalculator>(
        RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout(), 300);
    for (const auto form : {WindowForm::companion(), WindowForm::classic(false)}) {
        SCOPED_TRACE(form.isClassic() ? "classic" : "companion");
        Request request(form, text);
        Platform::Views::setEnvironmentValue(request.window, RuvoDesignKit::DynamicWindowContentCalculatorKey::key,
                                             calculator);
        OffscreenApplication::drain();
        // Checked first, because a text that fitted would have no cut and the rest of the test
        // would have nothing to examine.
        ASSERT_TRUE(request.model->isExpandable().get());
        auto* scroll = request.view->scrollContainer();
        EXPECT_LE(scroll->height(), 150);
        QWidget* textView = request.view->textView();
        // The text as drawn, and how far down the viewport shows it.
        QImage ink(textView->size(), QImage::Format_ARGB32_Premultiplied);
        ink.fill(Qt::transparent);
        // Drawing the children without the widget's background leaves every pixel transparent that
        // no glyph covers, so alpha alone tells ink from empty space.
        textView->render(&ink, QPoint(), QRegion(), QWidget::DrawChildren);
        // A row counts as inked with a single pixel that is not fully transparent, so the faint
        // edge of a letter is enough.
        const auto inked = [&ink](int y) {
            for (int x = 0; x < ink.width(); ++x) {
                if (qAlpha(ink.pixel(x, y)) != 0) {
                    return true;
                }
            }
            return false;
        };
        QWidget* viewport = scroll->viewport();
        // A mask, where there is one, ends the visible part above the viewport's own bottom. Its
        // bottom row is inclusive, hence the 1: a mask over rows 0 to 131 shows 132 rows.
        const int shownBottom =
            viewport->mask().isEmpty() ? viewport->height() : viewport->mask().boundingRect().bottom() + 1;
        // Turns the end of the visible part into a row of the text. With the text starting at 20
        // in the viewport and 132 rows shown, the cut is 112: row 111 is the last one seen and row
        // 112 the first one hidden.
        const int cut = shownBottom - textView->mapTo(viewport, QPoint()).y();
        ASSERT_GT(cut, 0);
        // The cut has to fall inside the picture, since the rows on both sides of it are read
        // next. It also means that some of the text really is hidden.
        ASSERT_LT(cut, ink.height());
        // Ink on both sides of the cut means it runs through letters. Between two lines at least
        // one of the two rows is empty.
        EXPECT_FALSE(inked(cut - 1) && inked(cut)) << "a line cut through at " << cut;
        // The classic button is left out because its control hangs below the bubble and is not
        // placed inside the scroll container.
        if (auto* copy = request.view->copyButton(); copy != nullptr && !form.isClassic()) {
            // The visible height counts from the viewport's top, the button's position from the
            // container's. Adding the viewport's offset brings both to the same origin.
            EXPECT_GE(copy->mapTo(scroll, QPoint()).y(), viewport->geometry().top() + shownBottom)
                << "the copy button lies below the text";
        }
    }
    // A request that does not overflow keeps the container's own height, thumbnails and the copy row's padding
    // included: nothing of it lies under the copy row where no scroll reaches.
    Request fits(WindowForm::companion(), "What is in these?", 2);
    Platform::Views::setEnvironmentValue(fits.window, RuvoDesignKit::DynamicWindowContentCalculatorKey::key,
                                         calculator);
    OffscreenApplication::drain();
    EXPECT_FALSE(fits.model->isExpandable().get());
    // A mask exists to hide a line that would be cut. Where everything fits there must be none, or
    // it would hide content that has room.
    EXPECT_TRUE(fits.view->scrollContainer()->viewport()->mask().isEmpty());
    auto* holder = fits.view->scrollContainer()->widget();
    // The viewport is exactly as high as its content asks for at this width, so nothing is left to
    // scroll.
    EXPECT_EQ(fits.view->scrollContainer()->viewport()->height(), holder->heightForWidth(holder->width()));
}

TEST(SystemMessageView, ShowsThePinAndTheResourceTextOnOneLineInEitherForm) {
    const auto& text = RuvoComponentsStrings::Chat::memorySaved();
    EXPECT_EQ(text, "Memory saved");
    for (const auto form : {WindowForm::companion(), WindowForm::classic(false)}) {
        QWidget window;
        RuvoDesignKit::setWindowForm(window, form);
        auto* column = new QVBoxLayout(&window);
        auto* view = new SystemMessageView(
            std::make_shared<SystemMessageViewModel>(ChatUIMessage::systemMemorySavedMessage(TurnID(UUID()))));
        column->addWidget(view, 0, Qt::AlignLeft);
        OffscreenApplication::show(window);
        ASSERT_NE(view->line(), nullptr);
        EXPECT_EQ(view->line()->isClassic(), form.isClassic());
        EXPECT_EQ(view->line()->emoji()->text(), QString::fromUtf8("\U0001F4CC"));
        EXPECT_EQ(view->line()->text()->text().toStdString(), text);
        // The right edge is the last pixel of the emoji, hence the 1: an emoji ending at 15 and a
        // text starting at 22 leave the 6 pixels 16 to 21.
        EXPECT_EQ(view->line()->text()->geometry().left() - view->line()->emoji()->geometry().right() - 1, 6);
        EXPECT_EQ(view->line()->text()->shownText().toStdString(), text);
        // Taken before the view is narrowed, so that the unchanged height and emoji width can show
        // that the text alone gives way.
        const int height = view->height();
        const int emojiWidth = view->line()->emoji()->width();

        // Narrower than the text: cut at its end with an ellipsis, never through a letter.
        view->setFixedWidth(80);
        OffscreenApplication::drain();
        // Had the text wrapped at 80, the line would have grown taller.
        EXPECT_EQ(view->height(), height);
        EXPECT_FALSE(view->line()->text()->wordWrap());
        EXPECT_EQ(view->line()->emoji()->width(), emojiWidth);
        const auto* label = view->line()->text();
        EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026))) << label->shownText().toStdString();
        // The shortened text is measured with the label's own font, so it has to fit together with
        // its ellipsis and not be clipped at the edge.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->shownText()), label->contentsRect().width());
        // The label keeps the full text and shortens just what it shows, so widening it again can
        // bring the words back.
        EXPECT_EQ(label->text().toStdString(), text);
    }
}

TEST(SystemMessageBackgroundModifier, PadsAndFillsByLookAndScheme) {
    using namespace RuvoDesignKit;
    using Padding = SystemMessageBackgroundModifier::Padding;
    // The outer parentheses are needed: the macro would take the commas inside the braces as
    // separators between its arguments.
    EXPECT_EQ((SystemMessageBackgroundModifier{true, ColorScheme::dark}.padding()), (Padding{6.5, 8.5, 6.5, 6.5}));
    EXPECT_EQ((SystemMessageBackgroundModifier{false, ColorScheme::dark}.padding()), (Padding{6, 6, 6, 6}));

    // Colour components run from 0 to 1, so 30 of 255 becomes about 0.118.
    const double grey = 30.0 / 255.0;
    struct Case {
        ColorScheme scheme;
        Platform::RichText::Color fill;
        double opacity;
    };
    for (const auto& c : {Case{ColorScheme::dark, Platform::RichText::Color::sRGB(grey, grey, grey), 0.5},
                          Case{ColorScheme::light, Platform::RichText::Color::sRGB(1, 1, 1), 0.8}}) {
        const auto treatment = SystemMessageBackgroundModifier{true, c.scheme}.treatment();
        const auto fills = treatment.all<SurfaceFill>();
        // A count other than one stops the test here, before the first fill is indexed.
        ASSERT_EQ(fills.size(), 1u);
        // A fill's source is either a colour or a material, so the expected colour is wrapped in
        // the same variant. A material in its place then compares as unequal.
        EXPECT_EQ(fills[0].paint.source, (std::variant<Platform::RichText::Color, SurfaceMaterial>(c.fill)));
        EXPECT_EQ(fills[0].opacity, c.opacity);
        EXPECT_EQ(fills[0].shape.cornerRadius, 20);
        const auto strokes = treatment.all<SurfaceStroke>();
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0].width, 0.5);
        EXPECT_EQ(strokes[0].opacity, 0.1);
        // The stroke has the fill's radius of 20, so the thin line follows the edge of the filled
        // shape around the corners.
        EXPECT_EQ(strokes[0].shape.cornerRadius, 20);
    }

    // Companion: the message material at 22 and the window stroke along the same corners.
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        // The expected treatment is put together from the design kit's own builders, so a change
        // to the material there changes both sides, while the radius, the stroke and their order
        // are held here.
        auto expected = backgroundStyle(BackgroundMaterialType::ruvoMessage, 22, std::nullopt, false, false, scheme);
        expected.append(strokeBorder(AppColor::Stroke::window(), 0, SurfaceShape{22}, 0.5).treatment());
        EXPECT_EQ(SystemMessageBackgroundModifier({false, scheme}).treatment(), expected);
    }
}

TEST(RuvoFileOutputMessage, TheCardIsAtMost375WideAtTheLeadingEdgeAndFollowsTheList) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // Without margins an x of 0 in the window is the view's own leading edge.
    column->setContentsMargins(0, 0, 0, 0);
    auto model = std::make_shared<RuvoFileOutputMessageViewModel>(
        ChatUIMessage::ruvoReplyAttachmentMessage(TurnID(UUID()), sampleFile("report.txt")),
        ChatTrackerType::ChatID(UUID()));
    auto* view = new RuvoFileOutputMessage(model);
    column->addWidget(view);
    // 800 leaves more than twice the card's limit of 375, so the card would be wider if it filled
    // the view.
    window.resize(800, 400);
    OffscreenApplication::show(window);
    ASSERT_NE(view->card(), nullptr);
    // Compared with the model's list and not with the file made above, so the card has to show
    // whatever the model holds.
    EXPECT_EQ(view->card()->urls(), model->fileURLs().get());
    const QPoint origin = view->card()->mapTo(&window, QPoint(0, 0));
    EXPECT_EQ(origin.x(), 0);
    EXPECT_LE(view->card()->width(), 375);

    // One file becomes two in a view that is already shown, so the card must follow the model and
    // not just its first state.
    model->setFileURLs({sampleFile("a.txt"), sampleFile("b.txt")});
    OffscreenApplication::drain();
    // Fetched again, since a new list may have built a new card.
    ASSERT_NE(view->card(), nullptr);
    EXPECT_EQ(view->card()->urls().size(), 2u);
    EXPECT_LE(view->card()->width(), 375);
    EXPECT_EQ(view->card()->mapTo(&window, QPoint(0, 0)).x(), 0);
    // There is no request fixture here whose destructor would wait, so the test itself lets the
    // loader finish before its objects go.
    RuvoDesignKit::AttachmentThumbnailLoader::waitUntilIdle();
}

} // namespace
} // namespace RuvoComponents
