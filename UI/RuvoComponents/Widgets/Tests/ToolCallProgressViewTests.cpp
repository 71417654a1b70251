/*
 * Drives the tool call progress card through real widgets on an offscreen application and checks
 * its size, expansion, accessibility and phrase fade. A fixture couples a view model holding one
 * successful and one failed item to a view in a shown window. Input goes in as mouse clicks, key
 * presses or accessibility actions, and the outcome is read from the model's state, the widgets
 * and their accessibility interfaces. After input the tests drain the event loop before they look,
 * and fetch rows again by object name. Two tests leave the card out: one measures a status icon's
 * pixels, the other a phrase against its font's metrics.
 */
#include <RuvoComponents/ToolProgress/ToolCallProgressViewModel.hpp>
#include <RuvoComponents/ToolProgress/Widgets/ToolCallProgressView.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include "../../Tests/TranscriptFixtures.hpp"

#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <vector>
#include <cmath>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoDesignKit::WindowForm;
using ItemStatus = ToolCallProgressItem::Status;

// The text "Scanned" is the same whatever the item, so tests tell items apart by id and title. A
// failure text is left out unless given, which the fixture does for its failed item.
ToolCallProgressItem item(std::string id, std::string title, ItemStatus status,
                          std::optional<std::string> failure = std::nullopt) {
    return ToolCallProgressItem(ToolCallProgressItem::ID(std::move(id)), std::move(title), "Scanned", status,
                                std::move(failure));
}

// The window owns the view through its layout, so the raw pointer is not deleted here. Members go
// in reverse order: the window and its view first, then this share of the model.
struct ProgressCard {
    ProgressCard(WindowForm form, bool finished = true)
        : model(ToolCallProgressViewModel::make(
              ChatUIMessage::toolProgressMessage(
                  Testing::turnA(),
                  ToolCallProgressContents({item("ok", "Downloads", ItemStatus::success),
                                            item("bad", "Library", ItemStatus::failed, "Permission denied")},
                                           finished, false)),
              std::make_shared<Platform::Concurrency::ManualClock>())) {
        // The form is set on the window before the view exists. The view is made without a parent
        // and comes under the window when the layout takes it in.
        RuvoDesignKit::setWindowForm(window, form);
        view = new ToolCallProgressView(model);
        auto* column = new QVBoxLayout(&window);
        // The alignment lets the card take its own size. Without it the layout would stretch the
        // card over the cell and the width checks would measure the window instead.
        column->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch();
        // 700 is wider than both caps checked below, 480 and 375, so a card within its cap is held
        // there by its own limit and not by lack of room.
        window.resize(700, 500);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }

    std::shared_ptr<ToolCallProgressViewModel> model;
    QWidget window;
    ToolCallProgressView* view = nullptr;
};

// Searches at any depth: the id "bad" looks for the object name "Ruvo.ToolCallCard.row.bad". The
// result is null while the group is closed or when no row has that id.
ToolCallProgressRow* rowNamed(QWidget& root, const QString& id) {
    return root.findChild<ToolCallProgressRow*>("Ruvo.ToolCallCard.row." + id);
}

TEST(ToolCallProgressView, ClassicCardOnTheDarkSurfaceWithTheChevronInA20Square) {
    ProgressCard card(WindowForm::classic(false));
    EXPECT_LE(card.view->width(), 480);
    // The cap is checked on its own as well, because the short titles here could leave the card
    // under 480 wide even without one.
    EXPECT_EQ(card.view->maximumWidth(), 480);
    EXPECT_GE(card.view->height(), 52);
    // The scheme is read from the environment of the card itself. The fixture sets no scheme, so
    // the dark value comes with the classic form.
    EXPECT_EQ(Platform::Views::environment(*card.view->card()).get(Platform::Views::BuiltInEnvironment::colorScheme),
              Platform::Views::ColorScheme::dark);
    EXPECT_EQ(card.view->summaryRow()->chevron()->size(), QSize(20, 20));
    EXPECT_TRUE(card.view->summaryRow()->phrase()->isSplit()) << "verb and title are two texts";
    // While the group is closed its rows do not exist at all, which is a stronger condition than
    // being hidden.
    EXPECT_EQ(card.view->rowsBlock(), nullptr);
}

TEST(ToolCallStatusIcon, TheCancelledSymbolStandsOutFromItsGroundInEitherScheme) {
    using Platform::Views::ColorScheme;
    // Two schemes times two grounds give four cases. Each paints a 16-pixel icon on a filled host
    // and looks for the pixel that differs most from the ground.
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        OffscreenApplication::setColorScheme(scheme);
        // The scheme's window, and the classic window's dark surface.
        for (const QColor& ground : {QApplication::palette().color(QPalette::Window), QColor(0x1c, 0x1c, 0x1e)}) {
            SCOPED_TRACE(ground.name().toStdString() + (scheme == ColorScheme::dark ? " dark" : " light"));
            QWidget host;
            host.setAutoFillBackground(true);
            QPalette palette = host.palette();
            palette.setColor(QPalette::Window, ground);
            host.setPalette(palette);
            auto* icon = new ToolCallStatusIcon(ItemStatus::cancelled, Qt::white, 16, &host);
            host.resize(16, 16);
            OffscreenApplication::show(host);
            const QImage image = host.grab().toImage();
            // 1 is the contrast of a colour with itself, the lowest a ratio can be. An icon that
            // painted nothing would leave it there.
            double best = 1;
            // The icon lies at the host's origin, so its own coordinates can index the host's
            // picture directly.
            for (int y = 0; y < icon->height(); ++y) {
                for (int x = 0; x < icon->width(); ++x) {
                    // The strongest pixel counts, not the average, because smoothed edges blend
                    // into the ground and would pull an average down.
                    best = std::max(best, RuvoDesignKit::contrastRatio(image.pixelColor(x, y), ground));
                }
            }
            EXPECT_GE(best, RuvoDesignKit::symbolContrast);
        }
    }
    // The scheme belongs to the whole application, so it is put back to light before other tests
    // run.
    OffscreenApplication::setColorScheme(ColorScheme::light);
}

TEST(ToolCallPhrase, ASplitVerbKeepsItsWordSpaceBeforeTheGap) {
    const QFont font = RuvoDesignKit::toQFont(RuvoDesignKit::Typography::body4());
    const QFontMetricsF metrics(font);
    // The phrase is neither shown nor given a parent. Its size hints come from the font and the
    // texts, so no event loop is needed.
    const ToolCallPhrase phrase(std::string("Sorted"), "Old logs", 2.0, font, Qt::white);
    // The verb's room, which it keeps, and the whole phrase: the gap alone ran the two words together.
    const double verb = metrics.horizontalAdvance(QStringLiteral("Sorted ")) + 2;
    // The smallest width is the verb's room alone, so a narrow card takes space from the title and
    // leaves the verb whole.
    EXPECT_EQ(phrase.minimumSizeHint().width(), int(std::ceil(verb)));
    // The sum is rounded up once. With a verb's room of 43.3 and a title of 50.4 that makes 94,
    // while rounding each part would make 95.
    EXPECT_EQ(phrase.sizeHint().width(), int(std::ceil(verb + metrics.horizontalAdvance(QStringLiteral("Old logs")))));
}

TEST(ToolCallProgressView, CompanionCardOnTheCardMaterialAtRadius29) {
    ProgressCard card(WindowForm::companion());
    EXPECT_EQ(card.view->maximumWidth(), 375);
    EXPECT_GE(card.view->height(), 40);
    // The card is handed out as a more general type, so the cast also checks that it is a surface
    // frame. The assertion must stop the test, as the next step dereferences the result.
    auto* frame = dynamic_cast<RuvoDesignKit::SurfaceFrame*>(card.view->card());
    ASSERT_NE(frame, nullptr);
    // The radius is read from the first clip in the frame's current treatment. It is a value the
    // frame was given, not one measured on drawn pixels.
    const auto fills = frame->currentTreatment().all<RuvoDesignKit::SurfaceClip>();
    ASSERT_FALSE(fills.empty());
    EXPECT_DOUBLE_EQ(fills.front().shape.cornerRadius, 29);
    EXPECT_FALSE(card.view->summaryRow()->phrase()->isSplit()) << "verb and title are one text";
}

TEST(ToolCallProgressView, TappingTheHeaderExpandsAndOnlyAFailedRowOpensItsText) {
    ProgressCard card(WindowForm::companion());
    auto* header = QAccessible::queryAccessibleInterface(card.view->summaryRow());
    EXPECT_EQ(card.view->summaryRow()->objectName(), "Ruvo.ToolCallCard");
    EXPECT_EQ(header->role(), QAccessible::Button);
    EXPECT_EQ(header->text(QAccessible::Value), "finished");
    EXPECT_FALSE(header->text(QAccessible::Description).isEmpty());

    QTest::mouseClick(card.view->summaryRow(), Qt::LeftButton);
    // The click is sent at once, but the rows are looked for only after the pending events have
    // run.
    OffscreenApplication::drain();
    EXPECT_TRUE(card.model->isExpanded().get());
    ASSERT_NE(card.view->rowsBlock(), nullptr);

    auto* ok = rowNamed(*card.view, "ok");
    ASSERT_NE(ok, nullptr);
    // A successful row has nothing to open, so it shows no chevron, and the click that follows
    // must leave the set of opened failures empty.
    EXPECT_EQ(ok->chevron(), nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    OffscreenApplication::drain();
    EXPECT_TRUE(card.model->expandedFailureIDs().get().empty());

    auto* bad = rowNamed(*card.view, "bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_NE(bad->chevron(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bad)->role(), QAccessible::Button);
    QTest::mouseClick(bad, Qt::LeftButton);
    OffscreenApplication::drain();
    // The row is looked up again because opening its text may have replaced the widget the old
    // pointer refers to.
    bad = rowNamed(*card.view, "bad");
    ASSERT_NE(bad, nullptr);
    ASSERT_NE(bad->failureText(), nullptr);
    EXPECT_EQ(bad->failureText()->text(), "Permission denied");
    EXPECT_EQ(bad->failureText()->contentsMargins().left(), 26);
    // Once open, the failure text is also the row's accessible value, so a reader gets it without
    // a separate element for the label.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bad)->text(QAccessible::Value), "Permission denied");
}

// The fixture's two items have already ended in both cards. Nothing but the group's finished flag
// differs, so the spinner and the spoken value must follow that flag and not the items' states.
TEST(ToolCallProgressView, ARunningGroupSpinsAndSaysRunning) {
    ProgressCard card(WindowForm::companion(), false);
    EXPECT_NE(card.view->summaryRow()->spinner(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card.view->summaryRow())->text(QAccessible::Value), "running");
    ProgressCard finished(WindowForm::companion(), true);
    EXPECT_EQ(finished.view->summaryRow()->spinner(), nullptr);
}

/// Every painter, graphics effect and opacity in the card's widgets, as drawn: a phrase change paints no
/// effect inside the card's own press effect, which Qt cannot nest (the offscreen fixture fails on its warnings).
TEST(ToolCallProgressView, ANewShownPhraseFadesInAndPaintsWithoutNestedEffects) {
    // The same expectations hold with reduced motion on and off: the phrase fades in either way.
    for (const bool reduceMotion : {true, false}) {
        auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
        // The item keeps the id "1" and the turn stays the same, so a second message changes the
        // shown title of one item instead of adding another.
        const auto message = [](std::string title) {
            return ChatUIMessage::toolProgressMessage(
                Testing::turnA(),
                ToolCallProgressContents({item("1", std::move(title), ItemStatus::inProgress)}, false, false));
        };
        auto model = ToolCallProgressViewModel::make(message("Downloads"), clock);
        QWidget window;
        // Set before the view is built, so the card has the setting from the start and not as a
        // later change.
        Platform::Views::setEnvironmentValue(window, RuvoDesignKit::AccessibilityReduceMotionKey::key,
                                             std::optional(reduceMotion));
        auto* view = new ToolCallProgressView(model);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(view);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
        EXPECT_DOUBLE_EQ(view->summaryRow()->phrase()->opacity(), 1);

        model->setMessage(message("Desktop"));
        // One pass over the pending events is enough to deliver the new message and start the
        // fade, yet leaves it unfinished, so the opacity can be caught below 1.
        QCoreApplication::processEvents();
        auto* phrase = view->summaryRow()->phrase();
        EXPECT_LT(phrase->opacity(), 1) << reduceMotion;
        // An effect may stay attached as long as it is disabled, since a disabled one does not
        // take part in painting.
        for (auto* widget : window.findChildren<QWidget*>()) {
            const auto* effect = widget->graphicsEffect();
            EXPECT_TRUE(effect == nullptr || !effect->isEnabled()) << widget->metaObject()->className();
        }
        // The old phrase's picture fades over the new one; both paint while the fades run.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !view->summaryRow()->findChildren<FadingPicture*>().empty(); }, 10000));
        // A repaint draws immediately. Two of them with an event pass between paint the card while
        // the old picture still exists, which is when a nested effect would raise Qt's warnings.
        window.repaint();
        QCoreApplication::processEvents();
        window.repaint();
        // The 10000 milliseconds only bound a failing run; the wait ends as soon as the opacity
        // reaches exactly 1.
        ASSERT_TRUE(QTest::qWaitFor([&] { return phrase->opacity() == 1; }, 10000)) << reduceMotion;
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->summaryRow()->findChildren<FadingPicture*>().empty(); }, 10000));
        // The hold ends on the clock; the view goes before it does.
        delete view;
        // The hold must be asleep on the clock before the clock moves. Advanced too early, the
        // clock would pass before the sleeper had joined it, and the loop below could wait without
        // end.
        clock->waitForSleepers(1);
        clock->advance(Platform::Concurrency::Duration::milliseconds(1000));
        // The count is shared by all models, so it has to reach zero here or a hold of this pass
        // would reach into the next one.
        while (ToolCallProgressViewModel::holdsInFlight() > 0) {
            OffscreenApplication::drain();
        }
    }
}

/// Every object a reader reaches by walking down from `root`'s interface.
std::set<QObject*> reachedObjects(QWidget& root) {
    // The set is the result and also the record of what was visited. A stack of pending interfaces
    // replaces recursion.
    std::set<QObject*> reached;
    std::vector<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(&root)};
    while (!pending.empty()) {
        QAccessibleInterface* element = pending.back();
        pending.pop_back();
        // Null and invalid interfaces are skipped. An object met before fails the insertion, so
        // its children are not pushed again and a cycle ends. Interfaces without an object share
        // one null entry, and the first of them is the one walked into.
        if (element && element->isValid() && reached.insert(element->object()).second) {
            for (int index = 0; index < element->childCount(); ++index) {
                pending.push_back(element->child(index));
            }
        }
    }
    return reached;
}

TEST(ToolCallProgressView, AReaderOpensAndClosesTheGroupByItsPressActionAndMeetsNoDivider) {
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished" : "running");
        ProgressCard card(WindowForm::classic(false), finished);
        // The first pass opens the group and the second closes the same card again, so both
        // directions of the one press action are covered.
        for (const bool opens : {true, false}) {
            QAccessibleInterface* header = QAccessible::queryAccessibleInterface(card.view->summaryRow());
            ASSERT_NE(header->actionInterface(), nullptr);
            EXPECT_EQ(header->text(QAccessible::Value), finished ? "finished" : "running");
            EXPECT_TRUE(header->state().expandable);
            // These describe the state before the press: on the opening pass the header must still
            // be collapsed, on the closing pass expanded.
            EXPECT_EQ(header->state().expanded, !opens);
            EXPECT_EQ(header->state().collapsed, opens);
            EXPECT_EQ(header->childCount(), 0) << "the phrase is read again inside the header";
            ASSERT_TRUE(header->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            OffscreenApplication::drain();
            EXPECT_EQ(card.model->isExpanded().get(), opens);
            EXPECT_EQ(card.view->rowsBlock() != nullptr, opens);
            if (opens) {
                const auto reached = reachedObjects(card.window);
                // The divider is the first item in the block's layout, found by position. A new
                // item placed before it would make this check look at the wrong widget.
                QWidget* divider = card.view->rowsBlock()->layout()->itemAt(0)->widget();
                ASSERT_NE(divider, nullptr);
                EXPECT_EQ(divider->height(), 1);
                EXPECT_FALSE(reached.contains(divider)) << "the divider is an element";
                auto* bad = rowNamed(*card.view, "bad");
                // Finding the failed row shows that the walk got as far as the rows, so the
                // missing divider is not just the result of a walk that stopped early.
                ASSERT_TRUE(reached.contains(bad));
                QAccessibleInterface* row = QAccessible::queryAccessibleInterface(bad);
                EXPECT_EQ(row->childCount(), 0) << "the row's phrase is read again inside it";
                // A failed row opens its text by its press action as well.
                ASSERT_NE(row->actionInterface(), nullptr);
                row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                OffscreenApplication::drain();
                EXPECT_EQ(QAccessible::queryAccessibleInterface(rowNamed(*card.view, "bad"))->text(QAccessible::Value),
                          "Permission denied");
            }
        }
    }
}

TEST(ToolCallProgressView, TheHeadersHintSaysWhatSpaceDoesAndTabThenReadsEachStepOfTheOpenGroup) {
    ProgressCard card(WindowForm::classic(false));
    const auto description = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    };
    QWidget* header = card.view->summaryRow();
    EXPECT_EQ(description(header), "Press Space to show the steps");
    // The key press needs a focused header, and the Tab steps further down start from this focus.
    header->setFocus(Qt::TabFocusReason);
    OffscreenApplication::keyClick(*header, Qt::Key_Space);
    OffscreenApplication::drain();
    ASSERT_TRUE(card.model->isExpanded().get());

    // Open, the header that keeps the focus no longer offers to show the steps.
    header = card.view->summaryRow();
    // Opening the group must leave the focus on the header; otherwise the first Tab would set out
    // from somewhere else.
    ASSERT_EQ(QApplication::focusWidget(), header);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(header)->state().expanded);
    EXPECT_FALSE(description(header).contains("show", Qt::CaseInsensitive)) << description(header).toStdString();
    // Each step is a stop of its own, told by its phrase and status as the focus reaches it.
    for (const char* id : {"ok", "bad"}) {
        // The key goes to whichever widget has the focus now, so the path runs from the header to
        // "ok" and from there to "bad".
        OffscreenApplication::keyClick(*QApplication::focusWidget(), Qt::Key_Tab);
        OffscreenApplication::drain();
        ToolCallProgressRow* step = rowNamed(*card.view, id);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), step) << id;
        const QString told = QAccessible::queryAccessibleInterface(step)->text(QAccessible::Name);
        // The id is a plain character pointer, so one side is made a string to compare the text
        // and not the addresses.
        EXPECT_TRUE(told.contains(id == std::string("ok") ? "Downloads" : "Library")) << told.toStdString();
    }
}

} // namespace
} // namespace RuvoComponents
