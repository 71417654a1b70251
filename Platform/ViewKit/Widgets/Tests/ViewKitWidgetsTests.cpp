/*
 * Builds the kit's widgets, drives them with clicks and calls, and reads back their state or the
 * pixels they draw. Many tests loop over a table of cases and name the current one with a scoped
 * trace. The colour scheme is shared by the whole application, so a test that changes it sets
 * light again at its end. Deferred work, such as the release of a finished modal, needs an
 * explicit turn of the event queue before its outcome can be checked. Several tests delete or
 * replace an object from within its own callback, which makes the lifetime of captures and the
 * order of destruction part of what they check.
 */
#include <Platform/ViewKit/Widgets/AwesomeButton.hpp>
#include <Platform/ViewKit/Widgets/BorderedMaterialView.hpp>
#include <Platform/ViewKit/Widgets/Controls.hpp>
#include <Platform/ViewKit/Widgets/FadingScrollView.hpp>
#include <Platform/ViewKit/Widgets/GradientBorderView.hpp>
#include <Platform/ViewKit/Widgets/ModalCarouselViewController.hpp>
#include <Platform/ViewKit/Widgets/ModalPresenters.hpp>
#include <Platform/ViewKit/Widgets/ModalSheetPresenter.hpp>
#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>
#include <Platform/ViewKit/Widgets/SimpleViews.hpp>
#include <Platform/ViewKit/Widgets/StyleProxy.hpp>
#include <Platform/ViewKit/Widgets/TextLabel.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::ViewKit {
namespace {

using Views::OffscreenApplication;
using HookOrder = NiblessView::HookOrder;

// Keeps the hooks' names in call order, so one comparison covers the order as well as the number
// of runs.
class HookRecordingView : public NiblessView {
public:
    std::vector<std::string> calls;

protected:
    void setupAppearance() override { calls.push_back("setupAppearance"); }
    void buildUI() override { calls.push_back("buildUI"); }
    void buildLayout() override { calls.push_back("buildLayout"); }
};

TEST(NiblessViewTest, HooksRunOnceWithBuildUIBeforeBuildLayout) {
    const auto view = NiblessView::create<HookRecordingView>();
    EXPECT_EQ(view->calls, (std::vector<std::string>{"setupAppearance", "buildUI", "buildLayout"}));
    // The default frame is a null `QRect`, whose size is 0 by 0; without it Qt would give the
    // widget a size of its own.
    EXPECT_EQ(view->geometry().size(), QSize(0, 0));
    view->resize(40, 40);
    // Showing polishes the view, which is the second way into the hooks. The flag set by `create`
    // has to stop it, or the list would grow to six.
    OffscreenApplication::show(*view);
    EXPECT_EQ(view->calls.size(), 3U) << "showing runs no hook again";

    // A view made without `create` runs its hooks when first polished, before it shows.
    HookRecordingView plain;
    EXPECT_TRUE(plain.calls.empty());
    // Sends the polish event without showing the view. This path uses `appearanceFirst`, so the
    // list equals the one from `create`.
    plain.ensurePolished();
    EXPECT_EQ(plain.calls, (std::vector<std::string>{"setupAppearance", "buildUI", "buildLayout"}));

    const auto last = NiblessView::createWithHookOrder<HookRecordingView>(HookOrder::appearanceLast);
    EXPECT_EQ(last->calls, (std::vector<std::string>{"buildUI", "buildLayout", "setupAppearance"}));
}

TEST(NiblessViewTest, KitViewsComeOutAlikeWhereverSetupAppearanceFalls) {
    for (const auto order : {HookOrder::appearanceFirst, HookOrder::appearanceBetween, HookOrder::appearanceLast}) {
        SCOPED_TRACE(static_cast<int>(order));
        const auto button = NiblessView::createWithHookOrder<AwesomeButton>(order);
        button->setTitle("Continue");
        // The title may add just its own width to the hint of an untitled button. The 0 says that
        // the height stays the same, so a line of text is allowed for from the start.
        EXPECT_EQ(button->sizeHint(),
                  NiblessView::create<AwesomeButton>()->sizeHint() +
                      QSize(QFontMetrics(qFont(FontStyle::semibold14())).horizontalAdvance("Continue"), 0));
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
        const auto tag = NiblessView::createWithHookOrder<NewLabelView>(order, NewLabelView::Type::outlined);
        tag->updateTitle("New");
        EXPECT_EQ(tag->titleView().stringValue(), "New");
        EXPECT_EQ(tag->titleView().font().pixelSize(), 11);
        // Locals go in reverse order, so `content` is destroyed first. It has to release its child
        // by then, or Qt would delete the web view and `web` would delete it again.
        const auto web = std::make_unique<QWidget>(); // its maker's: it outlives the content view
        const auto content = NiblessView::createWithHookOrder<ModalWebContentView>(order, web.get());
        EXPECT_EQ(web->parentWidget(), content.get());
        const auto carousel = NiblessView::createWithHookOrder<ModalCarouselView>(order);
        EXPECT_EQ(carousel->button().parentWidget(), carousel.get());
    }
}

class ClippedLabel final : public TextLabel {};
class UnclippedLabel final : public TextLabel {
public:
    // The one difference between the two labels; `ClippedLabel` keeps the default.
    [[nodiscard]] bool wantsDefaultClipping() const override { return false; }
};

TEST(TextLabelTest, ClippingCutsTheLineAtTheBoundsUnlessTheLabelOptsOut) {
    const QString text = "A description longer than the label is wide";
    ClippedLabel clipped;
    UnclippedLabel unclipped;
    for (TextLabel* label : {static_cast<TextLabel*>(&clipped), static_cast<TextLabel*>(&unclipped)}) {
        label->setStringValue(text);
        label->resize(80, 20);
    }
    EXPECT_NE(clipped.displayedText(), text);
    // U+2026 is the ellipsis as a single character, not three dots.
    EXPECT_TRUE(clipped.displayedText().endsWith(QChar(0x2026)));
    // A label that cuts its text may shrink to nothing. One that does not cut has to ask for the
    // full width, so that a layout does not squeeze it below its text.
    EXPECT_EQ(clipped.minimumSizeHint().width(), 0);
    EXPECT_EQ(unclipped.displayedText(), text);
    EXPECT_GE(unclipped.minimumSizeHint().width(), unclipped.fontMetrics().horizontalAdvance(text));

    // Wide enough: nothing is cut either way.
    clipped.resize(clipped.sizeHint().width() + 10, 20);
    EXPECT_EQ(clipped.displayedText(), text);
}

TEST(TextLabelTest, ALineLimitCapsTheHeight) {
    TextLabel label("One two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen");
    // The proxy hands a `TextLabel` the whole style. The height limit comes from the label itself,
    // as the path for other widgets sets the wrapping alone.
    StyleProxy(label).apply(StyleBuilder().multiline(TextAlignment::left, 2).text(FontStyle::regular14()).build());
    EXPECT_TRUE(label.wordWrap());
    EXPECT_EQ(label.maximumHeight(), 2 * label.fontMetrics().lineSpacing());
    // A count of 0 means no limit. The label has to lift the earlier cap of two lines, not just
    // leave the height as it was; `QWIDGETSIZE_MAX` is Qt's value for an unlimited size.
    StyleProxy(label).apply(StyleBuilder().multiline(TextAlignment::left, 0).build());
    EXPECT_EQ(label.maximumHeight(), QWIDGETSIZE_MAX);
}

TEST(TextLabelTest, AStyledLabelTakesTheNewSchemesColours) {
    TextLabel label("Title");
    StyleProxy(label).apply(StyleBuilder().text(FontStyle::semibold18()).textColor(ColorPalette::pink2()).build());
    EXPECT_EQ(label.font().pixelSize(), 18);
    EXPECT_EQ(label.palette().color(QPalette::WindowText),
              qColor(ColorPalette::pink2().color(Views::ColorScheme::light)));
    // No style is applied again after this: the label keeps the one it was given and has to
    // resolve the palette colour anew when the scheme changes. The drain lets that change arrive
    // before the colour is read.
    OffscreenApplication::setColorScheme(Views::ColorScheme::dark);
    OffscreenApplication::drain();
    EXPECT_EQ(label.palette().color(QPalette::WindowText),
              qColor(ColorPalette::pink2().color(Views::ColorScheme::dark)));
    // Later tests expect the light scheme. A failed `EXPECT` does not leave the test, so this runs
    // after a mismatch as well.
    OffscreenApplication::setColorScheme(Views::ColorScheme::light);
}

TEST(FadingScrollViewTest, TheMaskFollowsTheFadeMapAndItsReplacement) {
    FadingScrollView view(
        {{0, AlphaColor::clear}, {0.03, AlphaColor::opaque}, {0.9, AlphaColor::opaque}, {1, AlphaColor::clear}});
    // Positions carry over unchanged, and the named alphas become numbers: `clear` is 0 and
    // `opaque` is 1.
    const std::vector<FadeStop> edges = {{0, 0}, {0.03, 1}, {0.9, 1}, {1, 0}};
    EXPECT_EQ(view.maskStops(), edges);
    view.updateFadeoutMap({{0, AlphaColor::opaque}, {1, AlphaColor::opaque}});
    // The new map replaces the old one whole: two stops are left, none of the earlier four.
    EXPECT_EQ(view.maskStops(), (std::vector<FadeStop>{{0, 1}, {1, 1}}));
    EXPECT_EQ(view.fadeoutMap().size(), 2U);
}

/// A ground of `colour` holding a fading scroll view over twelve rows of the notification panels, inset from its
/// sides.
std::unique_ptr<QWidget> fadingRows(const QColor& colour) {
    // The ground is a palette colour with automatic fill, so it is painted beneath the scroll view
    // and shows wherever the mask fades the rows out.
    auto root = std::make_unique<QWidget>();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, colour);
    root->setPalette(palette);
    auto* layout = new QVBoxLayout(root.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new FadingScrollView({{0, AlphaColor::opaque}, {0.9, AlphaColor::opaque}, {1, AlphaColor::clear}});
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The side margin of 16 keeps the columns 0 to 15 free of rows; the test looks for the bare
    // ground there.
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    // At their least height the rows need 12 * 44 + 11 * 8 + 24 = 640 pixels. That is more than
    // the 300 of the root, so there is content inside the fade band at the bottom.
    for (int index = 0; index < 12; ++index) {
        auto row = NiblessView::create<BorderedMaterialView>();
        row->setMinimumHeight(44);
        column->addWidget(row.release());
    }
    scroll->setWidget(content);
    layout->addWidget(scroll);
    root->resize(200, 300);
    return root;
}

TEST(FadingScrollViewTest, TheFadeBandShowsTheGroundBeneathWhateverWasDrawnBefore) {
    // Blending and rounding shift the colours slightly, so each channel may be off by up to 6.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
               std::abs(a.blue() - b.blue()) <= 6;
    };
    // Twice over different grounds: nothing of the first picture may show through the second's band.
    for (const QColor& ground : {QColor(0xE0, 0x30, 0xA0), QColor(0x1B, 0x17, 0x22)}) {
        SCOPED_TRACE(ground.name().toStdString());
        const auto root = fadingRows(ground);
        OffscreenApplication::show(*root);
        const QImage image = root->grab().toImage();
        // The coordinates below assume one image pixel for each unit of the widget. An image of
        // another size would make them meaningless, so the test stops here.
        ASSERT_EQ(image.size(), QSize(200, 300));
        for (int x = 0; x < 190; ++x) {
            // The band's last line, where the content is almost gone.
            EXPECT_TRUE(near(image.pixelColor(x, 299), ground))
                << x << " " << image.pixelColor(x, 299).name().toStdString();
            // Left of the rows, the ground all the way down the band.
            for (int y = 270; x < 16 && y < 300; ++y) {
                // An `ASSERT` ends the test at the first bad pixel. The strip has 16 * 30 = 480 of
                // them for each ground, and a broken band would report them one by one.
                ASSERT_TRUE(near(image.pixelColor(x, y), ground)) << x << "," << y;
            }
        }
    }
}

TEST(ModalSheetPresenterTest, ButtonsStandInOrderAndConfirmAnswersOK) {
    struct Case {
        const char* pressed;
        ModalResponse response;
    };
    // The position in the object name is the order of adding, so 0 is the confirm button and 1 the
    // cancel button.
    for (const auto& c : {Case{"alertButton0", modalResponseOK}, Case{"alertButton1", modalResponseCancel}}) {
        Alert alert;
        alert.messageText = "Cancel connecting?";
        alert.addConfirmButton("Try again");
        alert.addCancelButton("Cancel");
        ASSERT_EQ(alert.buttons(), (std::vector<Alert::Button>{{"Try again", 1}, {"Cancel", 0}}));
        ModalSheetPresenter presenter;
        std::vector<QString> onScreen;
        // Called from the dialog's own event loop, while `run` is still waiting. The callback has
        // to end in a click that closes the dialog, or `run` would not return.
        presenter.onDialogShown = [&](QDialog& dialog) {
            auto buttons = dialog.findChildren<QPushButton*>();
            // `findChildren` follows the object tree, not the screen. Sorting by the x position
            // within the window gives the order a user sees from left to right.
            std::ranges::sort(buttons, {}, [](QPushButton* b) { return b->mapTo(b->window(), QPoint()).x(); });
            for (auto* button : buttons) {
                onScreen.push_back(button->text());
            }
            EXPECT_TRUE(dialog.findChild<QPushButton*>("alertButton0")->isDefault());
            dialog.findChild<QPushButton*>(c.pressed)->click();
        };
        EXPECT_EQ(presenter.run(alert), c.response) << c.pressed;
        // The default button stands rightmost, the others to its left in the order they were added.
        EXPECT_EQ(onScreen, (std::vector<QString>{"Cancel", "Try again"}));
    }
}

TEST(ModalSheetPresenterTest, AnAlertWhoseWindowIsDeletedWhileItRunsAnswersCancel) {
    // On the heap because the callback deletes it; a window on the stack would be destroyed a
    // second time at the end of the test.
    auto* window = new QWidget;
    window->show();
    Alert alert;
    alert.addConfirmButton("Try again");
    alert.addCancelButton("Cancel");
    ModalSheetPresenter presenter(window);
    // The dialog is a child of the window and goes with it, which ends its loop. No button was
    // pressed, so `run` returns the cancel response it started with. The callback must not touch
    // its dialog argument after the delete.
    presenter.onDialogShown = [window](QDialog&) { delete window; };
    EXPECT_EQ(presenter.run(alert), modalResponseCancel);
}

class LabelController final : public NiblessViewController<TextLabel> {
public:
    int loads = 0;

protected:
    // Counts loads, which tells a view that was kept from one that was built again.
    void viewDidLoad() override { ++loads; }
};

TEST(NiblessViewControllerTest, LoadsItsViewOnceOnFirstUse) {
    LabelController controller;
    EXPECT_FALSE(controller.isViewLoaded());
    // `rootView()` goes through `view()`, so this first use is what loads the label.
    controller.rootView().setStringValue("x");
    EXPECT_TRUE(controller.isViewLoaded());
    (void)controller.view();
    EXPECT_EQ(controller.loads, 1);
    // Once its new owner lets the view go, the next use loads a fresh one.
    controller.takeView().reset();
    EXPECT_FALSE(controller.isViewLoaded());
    EXPECT_EQ(controller.rootView().stringValue(), "");
    EXPECT_EQ(controller.loads, 2);
}

TEST(ModalPresenterTest, ShowsOneAtATimeByPriorityAndRunsDismissHandlersOnce) {
    QWidget window;
    window.resize(400, 300);
    ModalPresenter presenter(window);
    auto first = std::make_shared<LabelController>();
    auto low = std::make_shared<LabelController>();
    auto high = std::make_shared<LabelController>();
    std::vector<std::string> dismissed;
    // Nothing is up yet, so this one is shown at once. The two that follow have to wait, even the
    // one of high priority: a modal on show is not pushed aside.
    presenter.enqueue(first, ModalContainerConfig::lightCloseButton, [&] { dismissed.push_back("first"); });
    presenter.enqueue(low, ModalPresenterPriority::low, [&] { dismissed.push_back("low"); });
    presenter.enqueue(high, ModalPresenterPriority::high, [&] { dismissed.push_back("high"); });
    EXPECT_EQ(presenter.presented(), first.get());
    presenter.dismiss(*first);
    // `high` overtakes `low`, though `low` was queued before it.
    EXPECT_EQ(presenter.presented(), high.get());
    // Still in the queue and not shown so far. Its dismiss handler runs all the same.
    presenter.dismiss(*low);
    EXPECT_EQ(presenter.queuedCount(), 0U);
    presenter.dismiss(*high);
    // By now the controller is neither up nor queued, so the second call does nothing and "high"
    // is recorded once.
    presenter.dismiss(*high);
    // The order in which they were dismissed, which differs from the order of adding and from the
    // priorities.
    EXPECT_EQ(dismissed, (std::vector<std::string>{"first", "low", "high"}));
    EXPECT_EQ(presenter.presented(), nullptr);
}

/// A modal whose view is one button; its click runs `onClick`, then the controller counts it.
class ButtonController final : public NiblessViewController<QPushButton> {
public:
    std::function<void(ButtonController&)> onClick;
    int handledClicks = 0;

protected:
    void viewDidLoad() override {
        // Connected without a context object, so the connection lasts as long as the button does.
        // The lambda uses the controller through `this`, which therefore has to stay alive until
        // the click is over.
        QObject::connect(&rootView(), &QPushButton::clicked, [this] {
            if (onClick) {
                onClick(*this);
            }
            ++handledClicks; // still the controller's: it outlives its own click
        });
    }
};

/// A presenter over a window, owned so that a callback may drop it, recording which dismiss handlers ran.
struct PresenterFixture {
    PresenterFixture() {
        window.resize(400, 300);
        window.show();
    }
    ~PresenterFixture() { presenter.reset(); } // its dismiss handlers write here
    // The handlers given to the presenter capture `this`, so a copied fixture would be written to
    // through the wrong object.
    PresenterFixture(const PresenterFixture&) = delete;
    PresenterFixture& operator=(const PresenterFixture&) = delete;

    // The presenter shares the controller. A caller that drops the result leaves the presenter as
    // its last owner, and the first case below relies on that.
    std::shared_ptr<ButtonController> enqueue(const std::string& name,
                                              ModalContainerConfig config = ModalContainerConfig::plain) {
        auto controller = std::make_shared<ButtonController>();
        presenter->enqueue(controller, config, [this, name] {
            // Recorded before the hook runs. The hook may drop the presenter, which runs further
            // handlers at once, and their names have to come after this one.
            dismissed.push_back(name);
            if (onDismiss) {
                onDismiss(name);
            }
        });
        return controller;
    }

    QWidget window;
    // Needs `window` to be built first. Members are destroyed in reverse, so `onDismiss` and
    // `dismissed` would be gone before the presenter; the destructor resets it early for that
    // reason.
    std::unique_ptr<ModalPresenter> presenter = std::make_unique<ModalPresenter>(window);
    std::vector<std::string> dismissed;
    // Runs for each dismissed name, also while the presenter is being dropped. Hooks meant for one
    // modal therefore compare the name.
    std::function<void(const std::string&)> onDismiss;
};

TEST(ModalPresenterTest, AModalsOwnCallbacksMayDismissItAgainOrDropThePresenter) {
    const struct Case {
        const char* name;
        /// Shows "first" (and queues "second" and "third"), then acts from one of their callbacks.
        std::function<void(PresenterFixture&)> run;
        // The names expected once `run` and one turn of the event queue are over, in order.
        std::vector<std::string> dismissed;
    } cases[] = {
        {"its own button dismisses it and goes on",
         [](PresenterFixture& fixture) {
             // The returned shared pointer ends with this statement, so a weak one can tell when
             // the presenter lets the controller go.
             std::weak_ptr<ButtonController> first = fixture.enqueue("first");
             first.lock()->onClick = [&fixture](ButtonController& self) { fixture.presenter->dismiss(self); };
             first.lock()->rootView().click();
             // The presenter held the last reference: it goes on the next turn, after its click.
             EXPECT_FALSE(first.expired());
             // The count is raised after `onClick` returns, so 1 proves that the handler went on
             // past the dismissal.
             EXPECT_EQ(first.lock()->handledClicks, 1);
             // Delivers the posted release; no event loop is running here to do it.
             QCoreApplication::sendPostedEvents();
             EXPECT_TRUE(first.expired());
         },
         {"first"}},
        {"its close button clicked, then the presenter dropped before the click is handled",
         [](PresenterFixture& fixture) {
             (void)fixture.enqueue("first", ModalContainerConfig::darkCloseButton);
             QPushButton* close = nullptr;
             for (auto* button : fixture.window.findChildren<QPushButton*>()) {
                 // The modal's own view is a `QPushButton` as well, so the close button is told
                 // apart by its accessible name.
                 close = button->accessibleName() == "Close" ? button : close;
             }
             // Leaves just this lambda, not the test: the checks after `run` still happen.
             ASSERT_NE(close, nullptr);
             // The click only queues the close handler. The presenter is dropped before that call
             // is delivered, and its destructor runs the dismiss handler. The queued call must
             // then find its handler gone, or it would reach a deleted presenter.
             close->click();
             fixture.presenter.reset();
             QCoreApplication::sendPostedEvents();
         },
         {"first"}},
        {"its dismiss handler dismisses it again",
         [](PresenterFixture& fixture) {
             const auto first = fixture.enqueue("first");
             // Dismisses the modal from inside its own dismiss handler. With the two calls below
             // that makes three dismissals for a single recorded name.
             fixture.onDismiss = [&fixture, &first](const std::string&) { fixture.presenter->dismiss(*first); };
             fixture.presenter->dismiss(*first);
             fixture.presenter->dismiss(*first);
         },
         {"first"}},
        {"its dismiss handler shows the next one and dismisses a queued one",
         [](PresenterFixture& fixture) {
             const auto first = fixture.enqueue("first");
             const auto third = fixture.enqueue("third");
             fixture.onDismiss = [&](const std::string& name) {
                 if (name == "first") {
                     // Takes "third" from the queue while "first" is still being finished. Its
                     // handler runs inside this one and passes the name check without adding
                     // anything more.
                     fixture.presenter->dismiss(*third);
                     (void)fixture.enqueue("second");
                 }
             };
             fixture.presenter->dismiss(*first);
             // "second" is up and "third" was removed, so nothing waits. "second" is not among the
             // expected names because it has not been dismissed when they are compared.
             EXPECT_NE(fixture.presenter->presented(), nullptr);
             EXPECT_EQ(fixture.presenter->queuedCount(), 0U);
         },
         {"first", "third"}},
        {"its dismiss handler drops the presenter",
         [](PresenterFixture& fixture) {
             const auto first = fixture.enqueue("first");
             (void)fixture.enqueue("second");
             fixture.onDismiss = [&](const std::string& name) {
                 if (name == "first") {
                     // Deletes the presenter while its own `dismiss` is on the call stack. The
                     // destructor runs the handler of "second" right here, and on return `dismiss`
                     // must not touch its members any more.
                     fixture.presenter.reset();
                 }
             };
             fixture.presenter->dismiss(*first);
         },
         {"first", "second"}},
        {"the presenter dropped with one up and two queued",
         [](PresenterFixture& fixture) {
             (void)fixture.enqueue("first");
             (void)fixture.enqueue("second");
             (void)fixture.enqueue("third");
             // The modal on show comes first, then the queue in its order.
             fixture.presenter.reset();
         },
         {"first", "second", "third"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each case gets its own window, presenter and record, so nothing left open by one reaches
        // the next.
        PresenterFixture fixture;
        row.run(fixture);
        // Runs the deferred releases while the fixture still exists.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(fixture.dismissed, row.dismissed);
        // The hooks hold references to locals of `run`, which has returned. The fixture's
        // destructor can still run dismiss handlers, as it does for a modal that was left up, and
        // they must not reach those locals.
        fixture.onDismiss = nullptr;
    }
}

TEST(ModalCarouselTest, TheButtonMovesOnThenActs) {
    ModalCarouselViewController carousel({{"page1", {}, "One", "First"}, {"page2", {}, "Two", "Second"}}, "Next",
                                         "Connect", std::nullopt, {"EmailCleanupOnboarding", "connectEmailButton"});
    std::vector<std::string> events;
    carousel.onNext = [&](int index) { events.push_back("next " + std::to_string(index)); };
    carousel.onAction = [&](int index) { events.push_back("action " + std::to_string(index)); };
    EXPECT_EQ(carousel.rootView().button().title(), "Next");
    // The first press is on page 0 of two, so it moves on and reports the index of the page it
    // left. The second is on the last page, where the button has its other title and acts: "next
    // 0", then "action 1".
    carousel.rootView().button().performClick();
    EXPECT_EQ(carousel.rootView().button().title(), "Connect");
    carousel.rootView().button().performClick();
    EXPECT_EQ(events, (std::vector<std::string>{"next 0", "action 1"}));
    // The two parts given to the constructor are joined with a dot to form the button's
    // identifier.
    EXPECT_EQ(OffscreenApplication::findByIdentifier(carousel.rootView(), "EmailCleanupOnboarding.connectEmailButton"),
              &carousel.rootView().button());
}

TEST(ViewKitCallbacksTest, AButtonsOrCarouselsActionMayDeleteOrReSetWhatRunsIt) {
    // Each action touches its own captures after what it did: a closure destroyed under it would show.
    const struct Case {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"a button's action deletes the button",
         [] {
             // On the heap, since the action deletes it and the button with it. The release below
             // hands the button over to this parent, so that it has one owner.
             auto* parent = new QWidget;
             auto button = NiblessView::create<AwesomeButton>();
             auto* raw = button.release();
             raw->setParent(parent);
             int activations = 0;
             QObject::connect(raw, &AwesomeButton::activated, [&] { ++activations; });
             raw->setAction([parent, count = std::make_shared<int>(0)] {
                 delete parent;
                 ++*count;
             });
             raw->performClick();
             // The button is gone when its action returns, so its signal must not be sent from the
             // deleted object.
             EXPECT_EQ(activations, 0);
         }},
        {"a button's action gives it another action",
         [] {
             const auto button = NiblessView::create<AwesomeButton>();
             int later = 0;
             button->setAction([&button, &later, count = std::make_shared<int>(0)] {
                 // Replaces the stored action while that action is running. The first click ran
                 // the old one and the second runs this one, hence a `later` of 1.
                 button->setAction([&later] { ++later; });
                 ++*count;
             });
             button->performClick();
             button->performClick();
             EXPECT_EQ(later, 1);
         }},
        {"an image button's action gives it another action",
         [] {
             ImageButton button;
             int later = 0;
             button.setAction([&later, count = std::make_shared<int>(0)](ImageButton& self) {
                 // The same replacement through the reference that an image button passes to its
                 // action.
                 self.setAction([&later](ImageButton&) { ++later; });
                 ++*count;
             });
             button.click();
             button.click();
             EXPECT_EQ(later, 1);
         }},
        {"a carousel's action sets new handlers",
         [] {
             // With a single page the first press is already on the last one, so it runs
             // `onAction` instead of moving on.
             ModalCarouselViewController carousel({{"page1", {}, "One", "First"}}, "Next", "Connect");
             int later = 0;
             carousel.onAction = [&carousel, &later, count = std::make_shared<int>(0)](int) {
                 // Assigns to the handler that is being called; the call in progress needs its
                 // closure to stay alive until it returns.
                 carousel.onAction = [&later](int) { ++later; };
                 ++*count;
             };
             carousel.rootView().button().performClick();
             carousel.rootView().button().performClick();
             EXPECT_EQ(later, 1);
         }},
        {"a carousel dropped while its view stays, then its button pressed",
         [] {
             int actions = 0;
             auto carousel = std::make_unique<ModalCarouselViewController>(
                 std::vector<ModalCarouselViewController::Page>{{"page1", {}, "One", "First"}}, "Next", "Connect");
             carousel->onAction = [&](int) { ++actions; };
             // The test now owns the view, which outlives its controller. The button still works
             // as a widget, but its press must no longer reach the deleted carousel or its
             // handler.
             const auto view = carousel->takeView();
             carousel.reset();
             view->findChild<AwesomeButton*>()->performClick();
             EXPECT_EQ(actions, 0);
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        row.run();
    }
}

TEST(AwesomeButtonTest, ActsOnlyWhenEnabledAndNotBusy) {
    const auto button = NiblessView::create<AwesomeButton>();
    // Gives the untitled button an area of at least 80 by 32 for the clicks to land on.
    button->resize(button->sizeHint().expandedTo(QSize(80, 32)));
    int actions = 0;
    button->setAction([&] { ++actions; });
    OffscreenApplication::show(*button);
    OffscreenApplication::click(*button);
    button->setBusy(true);
    OffscreenApplication::click(*button);
    // Busy is cleared first, so that the last click is stopped by the disabled state alone.
    button->setBusy(false);
    button->setEnabled(false);
    OffscreenApplication::click(*button);
    // Three clicks were sent, and only the first found the button enabled and idle.
    EXPECT_EQ(actions, 1);
}

// A button on a ground that stays light draws a dark title even where the scheme's button text is light.
TEST(AwesomeButtonTest, OnALightGroundTheTitleIsDarkWhateverTheScheme) {
    const auto darkestTitle = [](AwesomeButtonAppearance appearance) {
        const auto button = NiblessView::create<AwesomeButton>();
        QPalette palette = button->palette();
        // A fixed white text colour makes the outcome independent of the platform's palette.
        palette.setColor(QPalette::ButtonText, Qt::white);
        button->setPalette(palette);
        button->setKind(AwesomeButtonStyle::Kind::secondary);
        button->setAppearance(appearance);
        button->setTitle("Try Again");
        button->resize(button->sizeHint());
        const QImage image = button->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Counts opaque pixels only. A fully transparent one has a colour of 0, so its
                // gray value would win as the darkest each time.
                if (pixel.alpha() > 200) {
                    darkest = std::min(darkest, qGray(pixel.rgb()));
                }
            }
        }
        return darkest;
    };
    EXPECT_LT(darkestTitle(AwesomeButtonAppearance::onLight), 100);
    // Even the darkest opaque pixel stays above 150, so the title kept the light colour of the
    // palette.
    EXPECT_GT(darkestTitle(AwesomeButtonAppearance::automatic), 150) << "the scheme's light text";
}

TEST(AwesomeButtonTest, AWhiteGlyphOnTheTranslucentTileOfALightWindowTakesTheTitleColour) {
    // A white glyph with a coloured picture beside it: only the one-colour glyph is recoloured. A button standing
    // on a dark card of the light window, and told so, keeps its white glyph.
    struct Case {
        Views::ColorScheme scheme;
        QColor glyph;
        // Invalid when the button stands on the window itself.
        QColor card;
        bool recoloured;
    };
    const QColor none;
    const QColor dark(0x40, 0x3B, 0x47);
    // The first row is the one where the glyph changes colour. Each of the others differs from it
    // in one condition: a dark scheme, a picture in two colours, or a dark card beneath the
    // button.
    for (const auto& c : {Case{Views::ColorScheme::light, Qt::white, none, true},
                          Case{Views::ColorScheme::dark, Qt::white, none, false},
                          Case{Views::ColorScheme::light, QColor(0x20, 0x80, 0xF0), none, false},
                          Case{Views::ColorScheme::light, Qt::white, dark, false}}) {
        OffscreenApplication::setColorScheme(c.scheme);
        QWidget ground;
        ground.setAutoFillBackground(true);
        if (c.card.isValid()) {
            auto* card = new QWidget(&ground);
            QPalette palette = card->palette();
            palette.setColor(QPalette::Window, c.card);
            card->setPalette(palette);
            card->setAutoFillBackground(true);
            card->resize(32, 32);
        }
        auto button = NiblessView::create<AwesomeButton>();
        button->setParent(&ground);
        button->setKind(AwesomeButtonStyle::Kind::translucent);
        button->setLayoutConfiguration({32, 7, 7, 7, FontStyle::regular18(), 12});
        if (c.card.isValid()) {
            // The button does not look for the card by itself; it is told the ground through this
            // callback. The colour is captured by value.
            button->setGroundColor([card = c.card] { return card; });
        }
        QPixmap glyph(16, 16);
        glyph.fill(c.glyph);
        // True for the picture alone. Its right half, from x 8 to 15, gets a second colour; the
        // left half keeps the first, which is the one compared below.
        if (!c.recoloured && c.glyph != Qt::white) {
            QPainter picture(&glyph);
            picture.fillRect(8, 0, 8, 16, QColor(0xF0, 0x90, 0x20));
        }
        button->setImage(QIcon(glyph));
        button->resize(32, 32);
        button->raise();
        ground.resize(32, 32);
        OffscreenApplication::show(ground);
        const QImage image = ground.grab().toImage();
        // Near the left edge at half height, to read the tile beside the glyph.
        const QColor tile = image.pixelColor(3, 16);
        // Three pixels in from the image's left edge, which lies in the first colour for the
        // picture too. The button sits at the window's origin, so its own coordinates fit the
        // grabbed image.
        const QColor drawn = image.pixelColor(button->imageRect().topLeft() + QPoint(3, 8));
        EXPECT_EQ(drawn != c.glyph, c.recoloured) << drawn.name().toStdString();
        if (c.recoloured) {
            const auto luminance = [](const QColor& color) { return qGray(color.rgb()); };
            // Being different is not enough: the new glyph has to be clearly darker than the tile
            // around it, by more than 120 of 255.
            EXPECT_GT(luminance(tile) - luminance(drawn), 120) << tile.name().toStdString();
        }
        // From here on the button belongs to `ground`, its parent, alone.
        button.release();
    }
    OffscreenApplication::setColorScheme(Views::ColorScheme::light);
}

TEST(AwesomeButtonTest, ItsImageStandsBeforeOrAfterTheTitle) {
    const auto button = NiblessView::create<AwesomeButton>();
    button->setLayoutConfiguration(AwesomeButtonStyle::LayoutConfiguration::medium());
    EXPECT_EQ(button->imageRect(), QRect()) << "no image, no place";
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::black);
    button->setImage(QIcon(pixmap));
    button->setTitle("Open in Browser");
    button->resize(button->sizeHint());
    const int textWidth = QFontMetrics(qFont(FontStyle::semibold14())).horizontalAdvance(button->title());
    // Medium: 16 padding on each side, 6 between image and title.
    EXPECT_EQ(button->imageRect(), QRect(16, 12, 16, 16));
    // Cast from the number on purpose: the next line pins `trailing` to the value 1.
    button->setImagePosition(static_cast<AwesomeButtonImagePosition>(1));
    EXPECT_EQ(button->imagePosition(), AwesomeButtonImagePosition::trailing);
    // The text now starts at the padding, so the image follows after 16, the text's width and the
    // gap of 6.
    EXPECT_EQ(button->imageRect(), QRect(16 + textWidth + 6, 12, 16, 16));
    // `QRect::right()` is the last column inside the rectangle, one less than left plus width,
    // hence the 1.
    EXPECT_EQ(button->imageRect().right() + 1, button->width() - 16);
    // Too narrow for both: the image keeps its place inside the trailing padding.
    button->resize(100, 40);
    // The text would push the image out of a width of 100. It is held at 100 - 16 - 16 = 68
    // instead and covers 68 to 83, which leaves the padding of 16 free.
    EXPECT_EQ(button->imageRect(), QRect(100 - 16 - 16, 12, 16, 16));
}

TEST(GradientBorderTest, FollowsItsViewAndLetsClicksThrough) {
    QWidget card;
    card.resize(100, 50);
    auto& border = addGradientBorder(card, 1, 16);
    border.setColors({Qt::white, Qt::transparent});
    OffscreenApplication::show(card);
    // Resized after the border was added, which therefore has to follow the new size on its own.
    card.resize(200, 80);
    OffscreenApplication::drain();
    EXPECT_EQ(border.geometry(), card.rect());
    EXPECT_TRUE(border.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(border.colors().size(), 2U);

    // Made on its own, it follows the parent it is given later.
    auto* badgeBorder = new GradientBorderView(1, 8);
    QWidget badge;
    badge.resize(60, 20);
    badgeBorder->setParent(&badge);
    // Checked without a turn of the event queue: the border takes the parent's size as soon as it
    // is given one, though the badge was resized earlier.
    EXPECT_EQ(badgeBorder->geometry(), badge.rect());
    // Covers the bundled symbol as well: a missing or unreadable SVG would give no icon.
    EXPECT_TRUE(arrowUp().has_value());
}

} // namespace
} // namespace Platform::ViewKit
