#include "DesktopFixture.hpp"

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/Testing/AccessibleTextLines.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>

#include <fstream>
#include <vector>

namespace SparrowickDemoHost::Testing {
namespace {

using Platform::Views::OffscreenApplication;

/// The module's English text of `key`, from the bundle staged beside the program.
std::string moduleText(const std::string& key) {
    std::ifstream file(std::filesystem::path(DEMO_HOST_PROGRAM).parent_path() / "RuvoModule.resources" / "Localizable" /
                       "en.json");
    return nlohmann::json::parse(file).at(key).get<std::string>();
}

/// Types `text` into the chat's input and sends it with Return.
void send(const DesktopScene& scene, const QString& text) {
    QWidget* field = nullptr;
    ASSERT_TRUE(eventually([&] { return (field = scene.shown(QStringLiteral("Ruvo.Input.field"))) != nullptr; }));
    auto* editor = qobject_cast<QTextEdit*>(field);
    if (editor == nullptr) {
        editor = field->findChild<QTextEdit*>();
    }
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    OffscreenApplication::keyClicks(*editor, text);
    OffscreenApplication::keyClick(*editor, Qt::Key_Return);
}

/// Whether the window's accessibility tree holds `text` anywhere.
bool shows(const DesktopScene& scene, const std::string& text) {
    return OffscreenApplication::accessibleTree(*scene.window).find(text) != std::string::npos;
}

/// The streams of a clean-up turn: the scan with its card, the clean-up once the card is confirmed, the last answer.
std::vector<std::string> cleanupTurn() {
    return {ScriptedGateway::stream("scan-cleanup"), ScriptedGateway::stream("clean-up"),
            ScriptedGateway::stream("final-answer")};
}

/// Sends a clean-up request and waits for its card to ask: whether it did.
bool askForACard(const DesktopScene& scene) {
    send(scene, QStringLiteral("clean my caches"));
    // A card may show before it takes an answer: its buttons are dimmed until then.
    return eventually([&] {
        const QWidget* review = scene.shown(QStringLiteral("Ruvo.ConfirmationCard.review"));
        return review != nullptr && review->isEnabled();
    });
}

TEST(Desktop, WithoutAKeyASentMessageEndsAsARefusedTurnAndNothingIsSent) {
    DesktopScene scene(std::nullopt, {ScriptedGateway::stream("final-answer")});
    ASSERT_TRUE(scene.accept());
    send(scene, QStringLiteral("hello"));
    const auto failure = moduleText("chat.failure.authentication");
    EXPECT_TRUE(eventually([&] { return shows(scene, failure); }))
        << OffscreenApplication::accessibleTree(*scene.window);
    EXPECT_TRUE(scene.gateway.requests().empty());
}

TEST(Desktop, ARequestRefusedForItsSizeSaysTheConversationHasGrownTooLongAndHowToGoOn) {
    DesktopScene scene("sk-demo-key", {ScriptedGateway::stream("final-answer")});
    scene.gateway.refuseBodiesOver(1);
    ASSERT_TRUE(scene.accept());
    send(scene, QStringLiteral("hello"));
    const auto failure = moduleText("chat.failure.token-budget");
    EXPECT_TRUE(eventually([&] { return shows(scene, failure); }))
        << OffscreenApplication::accessibleTree(*scene.window);
    EXPECT_EQ(scene.gateway.requests().size(), 1U) << "a refusal for size is not tried again";
}

std::size_t cleans(const DesktopScene& scene) {
    std::size_t count = 0;
    using Operation = CapabilityFront::FakeCleaningEngine::Operation;
    for (const auto& call : scene.ports->cleaningEngine()->calls()) {
        count += call.operation == Operation::clean || call.operation == Operation::cleanAcceptingGroups ? 1 : 0;
    }
    return count;
}

TEST(Desktop, ACleanAsksOnTheCardAndRemovesOnlyWhatTheUserConfirmed) {
    DesktopScene scene("sk-demo-key", cleanupTurn());
    ASSERT_TRUE(scene.accept());
    send(scene, QStringLiteral("clean my caches"));

    ASSERT_TRUE(eventually([&] { return !scene.gateway.requests().empty(); }));
    const auto first = scene.gateway.requests().front();
    EXPECT_EQ(first.header("Authorization"), "Bearer sk-demo-key");
    EXPECT_EQ(first.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(first.header("X-Ai-Feature"), "chat");
    EXPECT_NE(first.body.find("clean my caches"), std::string::npos);

    // The scan's answer went back and the clean asks on its card; nothing is ticked, so nothing can go yet.
    ASSERT_TRUE(eventually([&] { return scene.shown(QStringLiteral("Ruvo.ConfirmationCard.review")) != nullptr; }))
        << OffscreenApplication::accessibleTree(*scene.window);
    EXPECT_EQ(scene.gateway.requests().size(), 2U);
    // The progress row's phrase moves from the running scan to its result on the header's paced hold, while the
    // card appears: no painter may nest in that (the fixture fails the test on Qt's painter warnings).
    EXPECT_TRUE(eventually([&] { return shows(scene, "Checked system junk"); }))
        << OffscreenApplication::accessibleTree(*scene.window);
    // Reviewing ticks the demo host's recommendation, so the card can be confirmed.
    QWidget* review = scene.awaitShown(QStringLiteral("Ruvo.ConfirmationCard.review"));
    ASSERT_NE(review, nullptr);
    OffscreenApplication::click(*review);
    QWidget* confirm = nullptr;
    ASSERT_TRUE(eventually([&] {
        confirm = scene.shown(QStringLiteral("Ruvo.ConfirmationCard.confirm"));
        return confirm != nullptr && confirm->isEnabled();
    })) << OffscreenApplication::accessibleTree(*scene.window);
    EXPECT_EQ(cleans(scene), 0U);
    EXPECT_EQ(scene.gateway.requests().size(), 2U);

    OffscreenApplication::click(*confirm);
    ASSERT_TRUE(eventually([&] { return scene.gateway.requests().size() == 3U; }));
    EXPECT_EQ(cleans(scene), 1U);
    // The third request answers the clean-up call with the clean's result.
    const auto requests = scene.gateway.requests();
    const auto& messages = requests[2].json.at("messages");
    const auto& answer = messages.back().at("content");
    const auto result = std::ranges::find_if(answer, [](const nlohmann::json& block) {
        return block.value("type", "") == "tool_result" && block.value("tool_use_id", "") == "toolu_demo_clean";
    });
    ASSERT_NE(result, answer.end()) << messages.back().dump();
    EXPECT_NE(result->dump().find("cleaned"), std::string::npos) << result->dump();

    // The transcript ends with the reply; the scanned junk is gone from the demo data, the unscanned Trash is not.
    EXPECT_TRUE(eventually([&] { return shows(scene, "Done: the caches you confirmed are cleaned."); }))
        << OffscreenApplication::accessibleTree(*scene.window);
    const auto after = scene.ports->cleaningEngine()->scan(
        {AgentAbilitiesCore::CleanupTreeCategory::systemJunk, AgentAbilitiesCore::CleanupTreeCategory::trashBins},
        CapabilityFront::CleanupTreeItems{}, {});
    ASSERT_TRUE(after.has_value());
    std::vector<std::string> rows;
    for (const auto& category : after->categories) {
        for (const auto& row : category.children) {
            rows.push_back(row.id);
        }
    }
    EXPECT_EQ(rows, std::vector<std::string>{"junk.trash.user"});
}

/// What a reader is told of the focus: the focused element's name and description, and those of each element it
/// lies in, innermost first.
std::vector<QString> toldOfTheFocus() {
    std::vector<QString> told;
    for (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(QApplication::focusWidget()); node;
         node = node->parent()) {
        for (const auto kind : {QAccessible::Name, QAccessible::Description}) {
            if (const QString text = node->text(kind); !text.isEmpty()) {
                told.push_back(text);
            }
        }
    }
    return told;
}

TEST(Desktop, ACardAnsweredByKeysKeepsTheFocusWhereAReaderHearsHowTheCleanEndedAndEscapeGoesOnToTheComposer) {
    DesktopScene scene("sk-demo-key", cleanupTurn());
    ASSERT_TRUE(scene.accept());
    ASSERT_TRUE(askForACard(scene)) << OffscreenApplication::accessibleTree(*scene.window);
    // The composer, made anew with the card's prompt, takes the focus back on a later turn of the event loop; the
    // user's move to the card comes after that.
    ASSERT_TRUE(eventually([&] {
        return QApplication::focusWidget() != nullptr &&
               QApplication::focusWidget()->objectName() == QStringLiteral("Ruvo.Input.field");
    }));
    // The card may be drawn anew meanwhile: the key goes to the Review that holds the focus when it is pressed.
    ASSERT_TRUE(eventually([&] {
        QWidget* review = scene.shown(QStringLiteral("Ruvo.ConfirmationCard.review"));
        if (review != nullptr && QApplication::focusWidget() != review) {
            review->setFocus(Qt::TabFocusReason);
        }
        return review != nullptr && QApplication::focusWidget() == review;
    }));
    OffscreenApplication::keyClick(*QApplication::focusWidget(), Qt::Key_Space);
    // The review hands the focus on to Clean Up once it has ticked the recommendation.
    QWidget* confirm = nullptr;
    ASSERT_TRUE(eventually([&] {
        confirm = scene.shown(QStringLiteral("Ruvo.ConfirmationCard.confirm"));
        return confirm != nullptr && confirm->isEnabled() && QApplication::focusWidget() == confirm;
    })) << "Clean Up "
        << (confirm == nullptr     ? "missing"
            : confirm->isEnabled() ? "enabled"
                                   : "disabled")
        << ", the focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing") << "\n"
        << OffscreenApplication::accessibleTree(*scene.window);
    OffscreenApplication::keyClick(*confirm, Qt::Key_Space);

    // The turn goes on to its last answer well after the card has shown how the clean ended.
    ASSERT_TRUE(eventually([&] { return shows(scene, "Done: the caches you confirmed are cleaned."); }))
        << OffscreenApplication::accessibleTree(*scene.window);
    const auto* status = qobject_cast<QLabel*>(scene.shown(QStringLiteral("Ruvo.CleanupCaseCard.status")));
    ASSERT_NE(status, nullptr) << OffscreenApplication::accessibleTree(*scene.window);
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Cleaned up "))) << status->text().toStdString();
    const auto told = toldOfTheFocus();
    EXPECT_NE(std::ranges::find(told, status->text()), told.end())
        << QStringList(told.begin(), told.end()).join(QStringLiteral(" | ")).toStdString();

    // From the card Escape goes back to the composer, as from any control of the transcript.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    OffscreenApplication::keyClick(*QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(eventually([&] {
        const QWidget* field = scene.shown(QStringLiteral("Ruvo.Input.field"));
        const QWidget* focused = QApplication::focusWidget();
        return field != nullptr && focused != nullptr && (focused == field || field->isAncestorOf(focused));
    }));
}

/// Counts the environment changes that reach `window` and, past `bound`, swallows every change: a palette switch
/// that would notify without end then returns, with the count showing it.
class BoundedChangeCount final : public QObject {
public:
    static constexpr int bound = 5;
    explicit BoundedChangeCount(const QWidget& window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int changes = 0;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != Platform::Views::EnvironmentChange::eventType()) {
            return false;
        }
        changes += receiver == &window_ ? 1 : 0;
        return changes > bound;
    }

private:
    const QWidget& window_;
};

TEST(Desktop, APaletteSwitchWithTheToolProgressRowAndTheCardOnScreenSettlesAndKeepsThemShown) {
    DesktopScene scene("sk-demo-key", cleanupTurn());
    ASSERT_TRUE(scene.accept());
    ASSERT_TRUE(askForACard(scene)) << OffscreenApplication::accessibleTree(*scene.window);
    ASSERT_TRUE(eventually([&] { return shows(scene, "Checked system junk"); }))
        << OffscreenApplication::accessibleTree(*scene.window);
    // Each on screen before the switches, which must keep them there.
    for (const char* identifier : {"Ruvo.ToolCallCard", "Ruvo.ConfirmationCard.review", "Ruvo.Input.field"}) {
        ASSERT_NE(scene.awaitShown(QString::fromLatin1(identifier)), nullptr) << identifier;
    }
    for (const auto scheme : {Platform::Views::ColorScheme::dark, Platform::Views::ColorScheme::light}) {
        const std::string name = scheme == Platform::Views::ColorScheme::dark ? "dark" : "light";
        {
            BoundedChangeCount count(*scene.window);
            OffscreenApplication::setColorScheme(scheme);
            EXPECT_EQ(count.changes, 1) << name << ": the window is notified once per switch";
        }
        OffscreenApplication::drain();
        EXPECT_EQ(Platform::Views::environment(*scene.window).get(Platform::Views::BuiltInEnvironment::colorScheme),
                  scheme);
        EXPECT_NE(scene.shown(QStringLiteral("Ruvo.ToolCallCard")), nullptr) << name;
        EXPECT_NE(scene.shown(QStringLiteral("Ruvo.ConfirmationCard.review")), nullptr) << name;
        EXPECT_NE(scene.shown(QStringLiteral("Ruvo.Input.field")), nullptr) << name;
        EXPECT_TRUE(shows(scene, "Checked system junk")) << name;
    }
}

/// What of `widget` the window shows: its rectangle in the window's coordinates, cut by the window's and every
/// ancestor's; with `acrossOnly`, cut only at the sides.
QRect shownPart(const QWidget& widget, const QWidget& window, bool acrossOnly) {
    const QRect full(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    QRect shown = full;
    const auto cut = [&](const QRect& frame) {
        shown &= acrossOnly ? QRect(frame.left(), full.top(), frame.width(), full.height()) : frame;
    };
    for (const QWidget* ancestor = widget.parentWidget(); ancestor != nullptr && ancestor != &window;
         ancestor = ancestor->parentWidget()) {
        cut(QRect(ancestor->mapTo(&window, QPoint(0, 0)), ancestor->size()));
    }
    cut(window.rect());
    return shown;
}

/// Whether `widget` is a label or a button whose own rectangle cuts its text: a wrapped label shorter than its
/// lines, a single line narrower than its text.
bool cutsItsText(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty()) {
            return false;
        }
        return label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                 : label->minimumSizeHint().width() > label->width();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return !button->text().isEmpty() &&
               button->fontMetrics().horizontalAdvance(button->text()) > button->contentsRect().width();
    }
    return false;
}

/// `root` and the labels and buttons below it that are drawn cut: by their own rectangle, or by the window or an
/// ancestor across their lines, or, when `whole`, also along them (a card scrolled partly out of the transcript is
/// not cut but scrolled away). Each as its text and its rectangle in the window.
std::vector<std::string> cutParts(const QWidget& root, const QWidget& window, bool whole) {
    std::vector<const QWidget*> parts{&root};
    for (const QWidget* child : root.findChildren<QWidget*>()) {
        if (qobject_cast<const QLabel*>(child) || qobject_cast<const QAbstractButton*>(child)) {
            parts.push_back(child);
        }
    }
    std::vector<std::string> cut;
    for (const QWidget* part : parts) {
        if (!part->isVisibleTo(&window) || part->size().isEmpty()) {
            continue;
        }
        const QRect full(part->mapTo(&window, QPoint(0, 0)), part->size());
        const QRect shown = shownPart(*part, window, !whole);
        if (cutsItsText(*part) || shown != full) {
            const auto* label = qobject_cast<const QLabel*>(part);
            const auto* button = qobject_cast<const QAbstractButton*>(part);
            const QString text = label ? label->text() : button ? button->text() : part->accessibleName();
            cut.push_back(text.toStdString() + " at " + describe(full) + ", shown " + describe(shown));
        }
    }
    return cut;
}

/// The card's labels and buttons that lie, wholly or in part, outside what the transcript shows: each is sampled at
/// its corners and its centre, and each point must reach the card, not the header over the transcript, the composer
/// under it or nothing. Each as its text and the first point that misses.
std::vector<std::string> partsOutOfView(const QWidget& card, QWidget& window) {
    std::vector<std::string> missed;
    for (const QWidget* part : card.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(part);
        const auto* button = qobject_cast<const QAbstractButton*>(part);
        if ((!label && !button) || !part->isVisibleTo(&window) || part->size().isEmpty()) {
            continue;
        }
        const QRect rect(part->mapTo(&window, QPoint(0, 0)), part->size());
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        for (const QPoint point :
             {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight(), inner.center()}) {
            const QWidget* under = window.childAt(point);
            if (under != &card && !card.isAncestorOf(under)) {
                const QString text = label ? label->text() : button->text();
                missed.push_back(
                    text.toStdString() + " at " + std::to_string(point.x()) + "," + std::to_string(point.y()) +
                    " reaches " +
                    (under ? under->metaObject()->className() + std::string(" ") + under->objectName().toStdString()
                           : std::string("nothing")));
                break;
            }
        }
    }
    return missed;
}

/// Makes `window` as small as it lets itself be made and answers its least size: twice, as what the first size lays
/// out anew may lower the least size once more.
QSize makeSmallest(DesktopWindow& window) {
    for (int time = 0; time < 2; ++time) {
        window.resize(1, 1);
        OffscreenApplication::drain();
    }
    return window.minimumSize();
}

TEST(Desktop, AtItsSmallestTheWindowShowsTheCardTheComposerAndItsNoteWhole) {
    for (const auto scheme : {Platform::Views::ColorScheme::light, Platform::Views::ColorScheme::dark}) {
        const std::string name = scheme == Platform::Views::ColorScheme::dark ? "dark" : "light";
        OffscreenApplication::setColorScheme(scheme);
        DesktopScene scene("sk-demo-key", cleanupTurn());
        ASSERT_TRUE(scene.accept());
        DesktopWindow& window = *scene.window;
        ASSERT_TRUE(askForACard(scene)) << OffscreenApplication::accessibleTree(window);
        // Still smaller than it opens.
        const QSize least = makeSmallest(window);
        ASSERT_EQ(window.size(), least) << name;
        EXPECT_LT(least.width(), DesktopWindow::width) << name;
        EXPECT_LT(least.height(), DesktopWindow::height) << name;
        // Made smaller still by the window system (a tiling manager's tile), it keeps that size: its least size is
        // a hint to the managers that apply it. Given its least size again, it is laid out as before.
        window.windowHandle()->resize(520, 420);
        EXPECT_TRUE(eventually([&] { return window.size() == QSize(520, 420); })) << name;
        window.resize(least);
        EXPECT_TRUE(eventually([&] { return window.size() == least; })) << name;

        const auto expectWhole = [&](const std::string& stage, bool asking) {
            OffscreenApplication::drain();
            QWidget* card = scene.awaitShown(QStringLiteral("Ruvo.ConfirmationCard"));
            ASSERT_NE(card, nullptr) << stage;
            EXPECT_EQ(cutParts(*card, window, false), std::vector<std::string>{}) << stage;
            if (asking) {
                // While it asks, the whole card is in the transcript's view at once: its title, its text and its
                // buttons, none under the header or the composer, once the transcript has scrolled to its newest row
                // and its rows have settled.
                std::vector<std::string> missed;
                EXPECT_TRUE(eventually([&] {
                    missed = partsOutOfView(*card, window);
                    return missed.empty();
                })) << stage
                    << ": " << (missed.empty() ? std::string() : missed.front());
            }
            // The composer, the prompt over it and, while the card asks, the note under it (which gives way to the
            // tips once the card is answered).
            std::vector<QString> parts{QStringLiteral("Ruvo.Input.field"), QStringLiteral("Placeholder Text")};
            if (asking) {
                parts.emplace_back(QStringLiteral("Ruvo.Input.disclaimer"));
            }
            for (const QString& part : parts) {
                QWidget* shown = scene.awaitShown(part);
                ASSERT_NE(shown, nullptr) << stage << ": " << part.toStdString();
                EXPECT_EQ(cutParts(*shown, window, true), std::vector<std::string>{})
                    << stage << ": " << part.toStdString();
            }
        };
        expectWhole("waiting, " + name, true);
        QWidget* review = scene.awaitShown(QStringLiteral("Ruvo.ConfirmationCard.review"));
        ASSERT_NE(review, nullptr) << name;
        OffscreenApplication::click(*review);
        QWidget* confirm = nullptr;
        ASSERT_TRUE(eventually([&] {
            confirm = scene.shown(QStringLiteral("Ruvo.ConfirmationCard.confirm"));
            return confirm != nullptr && confirm->isEnabled();
        })) << OffscreenApplication::accessibleTree(window);
        expectWhole("reviewed, " + name, true);
        OffscreenApplication::click(*confirm);
        ASSERT_TRUE(eventually([&] { return shows(scene, "Done: the caches you confirmed are cleaned."); }))
            << OffscreenApplication::accessibleTree(window);
        expectWhole("cleaned, " + name, false);
    }
}

/// The rectangles, in `frame`'s coordinates, of the text views inside `bubble` that draw something: not empty and
/// not the complete render that waits unseen at zero height.
std::vector<QRect> textRects(QWidget& bubble, const QWidget& frame) {
    std::vector<QRect> rects;
    for (auto* text : bubble.findChildren<QWidget*>()) {
        if (!text->inherits("RuvoDesignKit::MarkdownTextView") || !text->isVisibleTo(&bubble) ||
            text->rect().isEmpty() || text->visibleRegion().isEmpty()) {
            continue;
        }
        rects.emplace_back(text->mapTo(&frame, QPoint(0, 0)), text->size());
    }
    return rects;
}

/// The newest reply's bubble and the transcript's viewport around it.
struct NewestReply {
    QWidget* bubble = nullptr;
    QWidget* viewport = nullptr;
};
NewestReply newestReply(const DesktopScene& scene) {
    NewestReply found;
    for (auto* widget : scene.window->findChildren<QWidget*>()) {
        if (widget->objectName() == QStringLiteral("Ruvo.AssistantMessage") && widget->isVisible() &&
            (!found.bubble || widget->mapTo(scene.window.get(), QPoint(0, 0)).y() >
                                  found.bubble->mapTo(scene.window.get(), QPoint(0, 0)).y())) {
            found.bubble = widget;
        }
    }
    for (QWidget* widget = found.bubble; widget; widget = widget->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && area->viewport() != nullptr &&
                                                                     area->viewport()->isAncestorOf(found.bubble) &&
                                                                     widget->objectName() != "Ruvo.AssistantMessage") {
            found.viewport = area->viewport();
        }
    }
    return found;
}

TEST(Desktop, TheCardsTitleIsDrawnWholeOrEndsWithAnEllipsisAtEveryWidthFromTheLeastTo1600) {
    DesktopScene scene("sk-demo-key", cleanupTurn());
    ASSERT_TRUE(scene.accept());
    DesktopWindow& window = *scene.window;
    ASSERT_TRUE(askForACard(scene)) << OffscreenApplication::accessibleTree(window);
    const QSize least = makeSmallest(window);
    std::vector<QSize> sizes{least, QSize(DesktopWindow::width, DesktopWindow::height)};
    for (int width = least.width(); width <= 1600; width += 85) {
        sizes.emplace_back(width, DesktopWindow::height);
    }
    sizes.emplace_back(1600, DesktopWindow::height);
    for (const QSize size : sizes) {
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
        window.resize(size);
        ASSERT_TRUE(eventually([&] { return window.size() == size; })) << name;
        OffscreenApplication::drain();
        QWidget* card = scene.awaitShown(QStringLiteral("Ruvo.ConfirmationCard"));
        ASSERT_NE(card, nullptr) << name;
        QWidget* title = nullptr;
        for (QWidget* part : card->findChildren<QWidget*>()) {
            if (part->accessibleName() == QStringLiteral("Clean up junk") && part->isVisibleTo(&window)) {
                title = part;
            }
        }
        ASSERT_NE(title, nullptr) << name;
        // A card that has just come in fades in from nothing drawn.
        ASSERT_TRUE(eventually([&] { return !Platform::Views::drawnRegion(*title).isEmpty(); })) << name;
        // Every character of every line it lays out is drawn inside it (those cut away where its ellipsis is): the
        // title is whole, or ends with the ellipsis.
        const auto& text = Platform::Views::textInterfaceOf(*title);
        EXPECT_EQ(text.text(0, text.characterCount()), QStringLiteral("Clean up junk")) << name;
        EXPECT_TRUE(Platform::Views::placesCharactersAsDrawn(text, Platform::Views::screenRect(*title))) << name;
    }
}

TEST(Desktop, AFinishedReplyHoldsItsWholeTextAboveItsActionRow) {
    DesktopScene scene("sk-demo-key", {ScriptedGateway::stream("markdown-reply")});
    ASSERT_TRUE(scene.accept());
    send(scene, QStringLiteral("hello"));
    QWidget* actions = nullptr;
    ASSERT_TRUE(eventually([&] { return (actions = scene.shown(QStringLiteral("Ruvo.MessageActionBar"))) != nullptr; }))
        << OffscreenApplication::accessibleTree(*scene.window);
    OffscreenApplication::drain();
    const auto reply = newestReply(scene);
    ASSERT_NE(reply.bubble, nullptr);
    ASSERT_TRUE(reply.bubble->isAncestorOf(actions));
    const auto texts = textRects(*reply.bubble, *reply.bubble);
    ASSERT_FALSE(texts.empty());
    const QRect row(actions->mapTo(reply.bubble, QPoint(0, 0)), actions->size());
    for (const auto& text : texts) {
        EXPECT_TRUE(reply.bubble->rect().contains(text)) << text.y() << "+" << text.height();
        // The last line ends above the vote and copy row.
        EXPECT_LE(text.bottom(), row.top()) << text.bottom() << " " << row.top();
    }
    EXPECT_LE(row.bottom(), reply.bubble->rect().bottom());
}

TEST(Desktop, TheFailureAppendedWhenTheStreamIsCutInAToolCallsArgumentsIsScrolledIntoView) {
    DesktopScene scene("sk-demo-key", {ScriptedGateway::stream("cut-in-tool-arguments")});
    ASSERT_TRUE(scene.accept());
    send(scene, QStringLiteral("clean my caches"));
    // The answer ends cleanly before its closing event: the reply could not be finished.
    const auto failure = moduleText("chat.failure.generic");
    ASSERT_TRUE(eventually([&] { return shows(scene, failure); }))
        << OffscreenApplication::accessibleTree(*scene.window);
    // Once the transcript has taken the failure's lines, the reply's last line lies inside its bubble, which follows
    // the end of a reply it caps, and inside the transcript's viewport.
    EXPECT_TRUE(eventually([&] {
        const auto reply = newestReply(scene);
        if (!reply.bubble || !reply.viewport) {
            return false;
        }
        const auto texts = textRects(*reply.bubble, *reply.bubble);
        if (texts.empty()) {
            return false;
        }
        const QPoint lastLine(reply.bubble->width() / 2,
                              std::ranges::max(texts, {}, [](const QRect& text) { return text.bottom(); }).bottom());
        return reply.bubble->rect().contains(lastLine) &&
               reply.viewport->rect().contains(reply.bubble->mapTo(reply.viewport, lastLine));
    })) << OffscreenApplication::accessibleTree(*scene.window);
}

/// The transcript's rows as they lie in its viewport, each that reaches past the viewport's sides as its class, its
/// name and its rectangle.
std::vector<std::string> rowsPastTheSides(const QAbstractScrollArea& transcript) {
    std::vector<std::string> past;
    const QWidget* viewport = transcript.viewport();
    const QWidget* column = viewport->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget* row : column->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!row->isVisibleTo(column) || row->size().isEmpty()) {
            continue;
        }
        const QRect rect(row->mapTo(viewport, QPoint(0, 0)), row->size());
        if (rect.left() < 0 || rect.right() >= viewport->width()) {
            past.push_back(std::string(row->metaObject()->className()) + " " + row->objectName().toStdString() +
                           " at " + std::to_string(rect.x()) + " " + std::to_string(rect.width()) + " wide in " +
                           std::to_string(viewport->width()));
        }
    }
    return past;
}

TEST(Desktop, GivenLessWidthThanItsLeastSizeTheWindowLaysTheChatOutAtTheWidthItHas) {
    DesktopScene scene("sk-demo-key", {ScriptedGateway::stream("markdown-reply")});
    ASSERT_TRUE(scene.accept());
    DesktopWindow& window = *scene.window;
    send(scene, QStringLiteral("What takes space on my disk, and what of it can go?"));
    ASSERT_TRUE(eventually([&] { return scene.shown(QStringLiteral("Ruvo.MessageActionBar")) != nullptr; }))
        << OffscreenApplication::accessibleTree(window);
    // As a tiling manager gives the window a tile beside one and beside two other windows, whatever its least size.
    for (const int width : {796, 530}) {
        const std::string name = std::to_string(width) + " wide";
        window.windowHandle()->resize(width, 700);
        ASSERT_TRUE(eventually([&] { return window.size() == QSize(width, 700); })) << name;
        OffscreenApplication::drain();
        const int room = width - DesktopWindow::sidebarWidth;
        EXPECT_EQ(scene.chatHost()->width(), room) << name;
        const auto reply = newestReply(scene);
        ASSERT_NE(reply.viewport, nullptr) << name;
        const auto* transcript = qobject_cast<const QAbstractScrollArea*>(reply.viewport->parentWidget());
        ASSERT_NE(transcript, nullptr) << name;
        EXPECT_EQ(reply.viewport->width(), room) << name;
        // Every row lies inside the transcript's width, nothing in it needs scrolling across, and no text or
        // control in a row, nor the composer, is cut at its sides.
        EXPECT_TRUE(eventually([&] { return rowsPastTheSides(*transcript).empty(); }))
            << name << ": " << rowsPastTheSides(*transcript).front();
        EXPECT_EQ(transcript->horizontalScrollBar()->maximum(), 0) << name;
        EXPECT_EQ(cutParts(*reply.viewport, window, false), std::vector<std::string>{}) << name;
        for (const QRect& text : textRects(*reply.bubble, *reply.viewport)) {
            EXPECT_GE(text.left(), 0) << name;
            EXPECT_LT(text.right(), reply.viewport->width()) << name;
        }
        QWidget* field = scene.awaitShown(QStringLiteral("Ruvo.Input.field"));
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(cutParts(*field, window, true), std::vector<std::string>{}) << name;
        EXPECT_LT(QRect(field->mapTo(&window, QPoint(0, 0)), field->size()).right(), width) << name;
    }
}

TEST(Desktop, ACardWiderThanANarrowWindowsTranscriptScrollsAcrossIntoReach) {
    DesktopScene scene("sk-demo-key", cleanupTurn());
    ASSERT_TRUE(scene.accept());
    DesktopWindow& window = *scene.window;
    ASSERT_TRUE(askForACard(scene)) << OffscreenApplication::accessibleTree(window);
    window.windowHandle()->resize(530, 700);
    ASSERT_TRUE(eventually([&] { return window.size() == QSize(530, 700); }));
    OffscreenApplication::drain();
    QWidget* card = scene.awaitShown(QStringLiteral("Ruvo.ConfirmationCard"));
    ASSERT_NE(card, nullptr);
    QAbstractScrollArea* transcript = nullptr;
    for (QWidget* widget = card->parentWidget(); widget && !transcript; widget = widget->parentWidget()) {
        transcript = qobject_cast<QAbstractScrollArea*>(widget);
    }
    ASSERT_NE(transcript, nullptr);
    QWidget* viewport = transcript->viewport();
    ASSERT_LT(viewport->width(), card->width());
    // The card starts at the transcript's leading edge, and scrolled across, its trailing edge and its buttons come
    // into the viewport.
    QScrollBar& across = *transcript->horizontalScrollBar();
    const auto inViewport = [&](const QWidget& widget) {
        return QRect(widget.mapTo(viewport, QPoint(0, 0)), widget.size());
    };
    EXPECT_TRUE(eventually([&] { return across.maximum() > 0 && inViewport(*card).left() == 0; }))
        << across.maximum() << " " << inViewport(*card).left();
    across.setValue(across.maximum());
    OffscreenApplication::drain();
    EXPECT_LE(inViewport(*card).right(), viewport->width() - 1);
    // The composer's prompt while the card asks and the note under it are longer than the composer is wide: they
    // wrap, and each is as high as its lines.
    for (const QString& identifier : {QStringLiteral("Placeholder Text"), QStringLiteral("Ruvo.Input.disclaimer")}) {
        QWidget* part = scene.awaitShown(identifier);
        ASSERT_NE(part, nullptr) << identifier.toStdString();
        EXPECT_EQ(cutParts(*part, window, true), std::vector<std::string>{}) << identifier.toStdString();
    }
    // The transcript glides to its newest row, the card, and rests there.
    QScrollBar& down = *transcript->verticalScrollBar();
    EXPECT_TRUE(eventually([&] { return down.value() == down.maximum(); })) << down.value() << "/" << down.maximum();
    for (const QString& identifier :
         {QStringLiteral("Ruvo.ConfirmationCard.review"), QStringLiteral("Ruvo.ConfirmationCard.skip")}) {
        if (QWidget* button = scene.shown(identifier)) {
            EXPECT_TRUE(viewport->rect().contains(inViewport(*button).topRight())) << identifier.toStdString();
        }
    }
}

TEST(Desktop, ALongReplyScrolledUpAndDownIsDrawnAtEveryStep) {
    DesktopScene scene("sk-demo-key", {ScriptedGateway::stream("long-reply")});
    ASSERT_TRUE(scene.accept());
    send(scene, QStringLiteral("tell me everything"));
    // The whole reply (a 300-row table, a 400-line code block and a 2,000-character word) laid out on screen, its
    // loading placeholder gone.
    NewestReply reply;
    ASSERT_TRUE(eventually([&] {
        if (scene.shown(QStringLiteral("Ruvo.MessageActionBar")) == nullptr) {
            return false;
        }
        reply = newestReply(scene);
        if (!reply.bubble) {
            return false;
        }
        const auto placeholders = reply.bubble->findChildren<QWidget*>();
        if (std::ranges::any_of(placeholders, [&](const QWidget* widget) {
                return widget->inherits("RuvoDesignKit::MarkdownLoadingPlaceholder") &&
                       widget->isVisibleTo(reply.bubble);
            })) {
            return false;
        }
        const auto texts = textRects(*reply.bubble, *reply.bubble);
        return std::ranges::any_of(texts, [](const QRect& text) { return text.height() > 10000; });
    })) << OffscreenApplication::accessibleTree(*scene.window);
    // The reply settles: its complete render replaces the streamed blocks, and the bubble's scroll range stays put
    // for a second.
    QAbstractScrollArea* area = nullptr;
    int range = -1;
    auto steadySince = std::chrono::steady_clock::now();
    ASSERT_TRUE(eventually([&] {
        reply = newestReply(scene);
        area = reply.bubble ? reply.bubble->findChild<QAbstractScrollArea*>() : nullptr;
        const bool loading =
            reply.bubble && std::ranges::any_of(reply.bubble->findChildren<QWidget*>(), [&](auto* w) {
                return w->inherits("RuvoDesignKit::MarkdownLoadingPlaceholder") && w->isVisibleTo(reply.bubble);
            });
        const int now = area ? area->verticalScrollBar()->maximum() : -1;
        if (loading || now != range || now <= 0) {
            range = now;
            steadySince = std::chrono::steady_clock::now();
            return false;
        }
        return std::chrono::steady_clock::now() - steadySince > std::chrono::seconds(1);
    }));
    // Thirty wheel notches up inside the reply, then ten down, the window drawn after each: every step reaches lines
    // no earlier one drew.
    QScrollBar& bar = *area->verticalScrollBar();
    const int notch = 3 * bar.singleStep();
    for (const int direction : {-1, 1}) {
        for (int step = 0; step < (direction < 0 ? 30 : 10); ++step) {
            bar.setValue(bar.value() + direction * notch);
            OffscreenApplication::drain();
            ASSERT_FALSE(scene.window->grab().isNull());
        }
    }
    EXPECT_EQ(bar.value(), std::max(0, range - 20 * notch));
}

/// Every paint of a reply's text once the reply has settled (its action row is in): how wide the text was drawn
/// and how wide its bubble was.
class SettledTextPaints final : public QObject {
public:
    SettledTextPaints() { QCoreApplication::instance()->installEventFilter(this); }
    ~SettledTextPaints() override { QCoreApplication::instance()->removeEventFilter(this); }
    SettledTextPaints(const SettledTextPaints&) = delete;
    SettledTextPaints& operator=(const SettledTextPaints&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->inherits("RuvoDesignKit::MarkdownTextView")) {
            return false;
        }
        auto* text = static_cast<QWidget*>(watched);
        for (QWidget* bubble = text->parentWidget(); bubble; bubble = bubble->parentWidget()) {
            if (bubble->objectName() == QStringLiteral("Ruvo.AssistantMessage")) {
                if (bubble->parentWidget() && OffscreenApplication::findByIdentifier(
                                                  *bubble->parentWidget(), QStringLiteral("Ruvo.MessageActionBar"))) {
                    paints.emplace_back(text->width(), bubble->width());
                }
                break;
            }
        }
        return false;
    }

    std::vector<std::pair<int, int>> paints;
};

TEST(Desktop, ALongReplyIsDrawnAtItsBubblesWidthFromItsFirstFrameOnceItSettles) {
    DesktopScene scene("sk-demo-key", {ScriptedGateway::stream("long-reply")});
    ASSERT_TRUE(scene.accept());
    SettledTextPaints recorded;
    send(scene, QStringLiteral("tell me everything"));
    ASSERT_TRUE(eventually([&] {
        const auto& paints = recorded.paints;
        return std::ranges::any_of(paints, [](const auto& paint) { return paint.first > 300; });
    })) << OffscreenApplication::accessibleTree(*scene.window);
    OffscreenApplication::drain();
    // The text fills its bubble but for the padding: never a narrow column of it, however briefly.
    for (const auto& [text, bubble] : recorded.paints) {
        EXPECT_GT(2 * text, bubble) << "text " << text << " in a bubble " << bubble;
    }
}

} // namespace
} // namespace SparrowickDemoHost::Testing
