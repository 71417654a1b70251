/*
 * Checks the terms screen in layers: the terms view alone, fed one access value at a time through
 * ViewHarness; the view controller over a scripted FakeAgreements; and the actions object called
 * directly. Expected screens are whole accessibility trees, put together as text by small helpers
 * that take a depth, and controls are found by identifier. AgreementsScreen gathers analytics,
 * navigation and calls to the fake in one log, so a test compares their order as well as their
 * number. The helpers drain the event loop after a click or a change, so that queued work is done
 * before a test looks at the result.
 */
#include <RuvoModule/Agreements/AgreementsScreenActions.hpp>
#include <RuvoModule/Agreements/AgreementsScreenAnalytics.hpp>
#include <RuvoModule/Agreements/Widgets/RuvoAgreementsViewController.hpp>
#include <RuvoModule/Agreements/Widgets/RuvoTermsView.hpp>
#include <RuvoModule/ChatScreen/PoweredBy.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByLabel.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>
#include <RuvoModule/Widgets/Tests/FocusTrail.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <RuvoDesignKit/Controls/Widgets/Tests/FocusRingPicture.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/ColorSchemePalette.hpp>
#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace RuvoModule;
using Platform::Views::OffscreenApplication;
using RuvoApplication::AcceptanceOutcome;
using RuvoApplication::AgreementsFailure;
using RuvoApplication::PlatformAccess;
using RuvoModuleInterface::RuvoAnalyticsEvent;
namespace Strings = RuvoModuleStrings::Access;

// Entries differ by id alone, so two lists from the same ids have equal content. Tests rely on
// this: {"a"} given twice counts as the same agreements, {"a", "b"} as new ones.
PlatformAccess::Agreements agreements(std::initializer_list<const char*> ids) {
    PlatformAccess::Agreements list;
    for (const char* id : ids) {
        list.push_back({id, DravixPlatformService::Agreement::Kind::termsOfUse, id, "", {}});
    }
    return list;
}

// Throws instead of returning null, so callers can use the reference directly. GoogleTest reports
// the exception as a failure of the running test, and the message carries the whole tree to show
// what was there instead.
QWidget& find(QWidget& root, const char* identifier) {
    QWidget* found = OffscreenApplication::findByIdentifier(root, QString::fromLatin1(identifier));
    if (!found) {
        throw std::runtime_error(std::string("no element ") + identifier + " in\n" +
                                 OffscreenApplication::accessibleTree(root));
    }
    return *found;
}

// For checks that an element is absent, where `find` would throw.
bool has(QWidget& root, const char* identifier) {
    return OffscreenApplication::findByIdentifier(root, QString::fromLatin1(identifier)) != nullptr;
}

void click(QWidget& root, const char* identifier) {
    // The element is looked up afresh for each click and not used after the drain, since a click
    // may lead the controller to replace the whole view.
    OffscreenApplication::click(find(root, identifier));
    OffscreenApplication::drain();
}

/// A link click in the label named `identifier`, as the label reports it.
void clickLink(QWidget& root, const char* identifier, const char* url) {
    auto* label = find(root, identifier).findChild<QLabel*>();
    // The identifier may belong to a container or to the label itself. The child search covers the
    // first case; this cast covers the second and takes precedence.
    if (auto* own = qobject_cast<QLabel*>(&find(root, identifier))) {
        label = own;
    }
    // A fatal assertion leaves just this helper, not the calling test, and it compiles here
    // because the function returns void.
    ASSERT_TRUE(label) << identifier;
    // Emitting the signal replaces a mouse click at the link's position, so the test needs no text
    // geometry and can also send addresses that do not occur in the text.
    Q_EMIT label->linkActivated(QString::fromLatin1(url));
    OffscreenApplication::drain();
}

/// The checkbox's sentence: the label beside the box.
QLabel& sentence(QWidget& root) {
    // Goes through the box's parent because the sentence is a sibling of the box, not part of it,
    // and has no identifier used here.
    auto* label = find(root, "Ruvo.Terms.agree").parentWidget()->findChild<QLabel*>();
    if (!label) {
        throw std::runtime_error("no sentence");
    }
    return *label;
}

// MARK: - The terms view, one state at a time

struct ViewHarness {
    explicit ViewHarness(PlatformAccess access, std::shared_ptr<RuvoAgreementsFormState> state = nullptr)
        : view(
              std::move(access), [this](const RuvoTermsEvent& event) { events.push_back(event); }, std::move(state)) {
        view.resize(800, 760);
        OffscreenApplication::show(view);
    }

    // Declared before the view, so it exists before the view's callback can run and is destroyed
    // after the view.
    std::vector<RuvoTermsEvent> events;
    RuvoTermsView view;
};

// Two spaces a level and a closing newline: line(2, "Link") gives four spaces, "Link" and the line
// end. The pieces can therefore be joined with a plain +.
std::string line(int depth, const std::string& text) {
    return std::string(static_cast<std::size_t>(depth) * 2, ' ') + text + "\n";
}
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

/// The whole tree: the column with the title and `content` (at depth 2), then the powered-by corner.
std::string tree(const std::string& content) {
    // `content` must bring its own indentation and line ends, as it is inserted unchanged between
    // the title and the corner. An empty string describes the screen with no form, button or note.
    return line(0, "Client") + line(1, "Client") + line(2, "StaticText " + quoted(Strings::Terms::title())) + content +
           line(1, "Client") + line(2, "Client") +
           line(3, "StaticText " + quoted(RuvoModuleStrings::Home::poweredBy())) + line(3, "Graphic") +
           line(3, "StaticText \"Ruvo\"") +
           line(2, "StaticText " + quoted(RuvoModuleStrings::Home::subtitle()) + " id=ruvo-header-subtitle");
}

// The sentence without its link markup. It is expected in two places, as the accessible name of
// the checkbox and as the text of the label beside it.
const std::string agreeSentence = "I agree to the Terms of Use and the Privacy Policy.";
const std::string noteText = "Your conversations help us improve Ruvo. You can turn this off at any time in Settings.";

std::string note() {
    // The link is a child of the note's label and so stands one level deeper than it.
    return line(2, "StaticText " + quoted(noteText) + " id=Ruvo.Terms.conversationsNote") +
           line(3, "Link \"Settings\"");
}

// `afterCheckbox` is placed inside the agreements container, so its lines must start at depth 3.
// States without this container have their buttons and messages at depth 2.
std::string form(const std::string& afterCheckbox) {
    return line(2, "Client id=Ruvo.Terms.agreements") + line(3, "Client") +
           line(4, "CheckBox " + quoted(agreeSentence) + " id=Ruvo.Terms.agree") +
           line(4, "StaticText " + quoted(agreeSentence)) + line(5, "Link \"Terms of Use\"") +
           line(5, "Link \"Privacy Policy\"") + afterCheckbox;
}

// The depth is a parameter because the message sits inside the form after a failed acceptance (3)
// but directly in the column after a failed load (2).
std::string failure(int depth, const std::string& text) {
    return line(depth, "Client id=Ruvo.Terms.failure") + line(depth + 1, "StaticText " + quoted(text));
}

std::string button(int depth, const std::string& title, const char* identifier) {
    return line(depth, "Button " + quoted(title) + " id=" + identifier);
}

// Compares the complete text, so an element that is extra, missing, renamed or in another order
// fails the test, not just a wrong one.
void expectTree(ViewHarness& harness, const std::string& expected) {
    EXPECT_EQ(OffscreenApplication::accessibleTree(harness.view), expected);
}

// Gives tests access to the enabled and checked states, and throws if the identifier belongs to
// something other than a button.
QAbstractButton& buttonNamed(QWidget& root, const char* identifier) {
    auto* found = qobject_cast<QAbstractButton*>(&find(root, identifier));
    if (!found) {
        throw std::runtime_error(std::string("not a button: ") + identifier);
    }
    return *found;
}

TEST(RuvoTermsView, LoadingShowsTheSkeletonAndAnInertActivateButton) {
    ViewHarness harness(PlatformAccess::loading());
    expectTree(harness, tree(line(2, "Client id=Ruvo.Terms.loading") +
                             button(2, Strings::Terms::activate(), "Ruvo.Terms.accept") + note()));
    EXPECT_FALSE(buttonNamed(harness.view, "Ruvo.Terms.accept").isEnabled());
    // The click is sent to the disabled button on purpose: it must produce no event at all.
    click(harness.view, "Ruvo.Terms.accept");
    EXPECT_TRUE(harness.events.empty());
}

TEST(RuvoTermsView, PendingActivatesOnlyOnceChecked) {
    ViewHarness harness(PlatformAccess::pending(agreements({"a"})));
    expectTree(harness, tree(form(button(3, Strings::Terms::activate(), "Ruvo.Terms.accept")) + note()));
    auto& accept = buttonNamed(harness.view, "Ruvo.Terms.accept");
    EXPECT_FALSE(accept.isEnabled());
    click(harness.view, "Ruvo.Terms.accept");
    EXPECT_TRUE(harness.events.empty()) << "the unchecked activate button does not react";

    click(harness.view, "Ruvo.Terms.agree");
    EXPECT_TRUE(accept.isEnabled());
    click(harness.view, "Ruvo.Terms.accept");
    // The view just reports Accept and keeps the access it was built with. With no controller here
    // to move it to accepting, the box can still be unticked afterwards.
    click(harness.view, "Ruvo.Terms.agree");
    EXPECT_FALSE(accept.isEnabled());
    // The order matters as much as the content: tick, activate, untick. The first click on the
    // disabled button has left no trace.
    EXPECT_EQ(harness.events, (std::vector<RuvoTermsEvent>{RuvoTermsEvent::Agree{true}, RuvoTermsEvent::Accept{},
                                                           RuvoTermsEvent::Agree{false}}));
}

TEST(RuvoTermsView, AReadersToggleActionAgreesAsAClickDoes) {
    ViewHarness harness(PlatformAccess::pending(agreements({"a"})));
    auto& box = buttonNamed(harness.view, "Ruvo.Terms.agree");
    auto& accept = buttonNamed(harness.view, "Ruvo.Terms.accept");
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->actionInterface(), nullptr);
    ASSERT_TRUE(reader->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // Takes the accessibility route instead of the mouse. The view must learn of the change either
    // way, or the box would look ticked while the activate button stayed disabled.
    reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    OffscreenApplication::drain();
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(accept.isEnabled());
    // A click after it is taken once.
    click(harness.view, "Ruvo.Terms.agree");
    OffscreenApplication::drain();
    EXPECT_FALSE(accept.isEnabled());
    // Exactly one event for each change. Were the reader's toggle reported twice or not at all,
    // the list would not read true, then false.
    EXPECT_EQ(harness.events, (std::vector<RuvoTermsEvent>{RuvoTermsEvent::Agree{true}, RuvoTermsEvent::Agree{false}}));
}

TEST(RuvoTermsView, ReturnPressesTheFocusedControlAsSpaceDoes) {
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // Each key gets a fresh view, so a tick made with one key cannot carry over to the next.
        ViewHarness harness(PlatformAccess::pending(agreements({"a"})));
        auto& box = buttonNamed(harness.view, "Ruvo.Terms.agree");
        auto& accept = buttonNamed(harness.view, "Ruvo.Terms.accept");
        box.setFocus(Qt::TabFocusReason);
        OffscreenApplication::drain();
        ASSERT_TRUE(box.hasFocus());
        OffscreenApplication::keyClick(box, key);
        OffscreenApplication::drain();
        EXPECT_TRUE(box.isChecked());
        // The links of the sentence are tab stops between the box and the button, so one Tab is
        // not enough. The limit of ten keeps a broken focus chain from looping for ever; the
        // assertion below then reports it.
        for (int step = 0; step < 10 && !accept.hasFocus(); ++step) {
            OffscreenApplication::keyClick(*QApplication::focusWidget(), Qt::Key_Tab);
            OffscreenApplication::drain();
        }
        ASSERT_TRUE(accept.hasFocus()) << "Tab never reaches the activate button";
        OffscreenApplication::keyClick(accept, key);
        OffscreenApplication::drain();
        EXPECT_EQ(harness.events, (std::vector<RuvoTermsEvent>{RuvoTermsEvent::Agree{true}, RuvoTermsEvent::Accept{}}));
    }
}

TEST(RuvoTermsView, TheViewOutlivesWhatItsOwnEventsDoToIt) {
    struct Case {
        const char* name;
        std::function<void(QWidget& view)> act;
        std::size_t reactingEvent; // the host reacts to this event, counted from 0
        bool deletes;              // the view, else the host disables it
    };
    const auto agree = [](QWidget& view) { OffscreenApplication::click(find(view, "Ruvo.Terms.agree")); };
    const Case cases[] = {
        {"the agreement deletes the view", agree, 0, true},
        {"the agreement disables the view", agree, 0, false},
        {"a link deletes the view",
         [](QWidget& view) { Q_EMIT sentence(view).linkActivated(QStringLiteral("ruvo-agreement://terms")); }, 0, true},
        {"activating deletes the view",
         [](QWidget& view) {
             OffscreenApplication::click(find(view, "Ruvo.Terms.agree"));
             OffscreenApplication::click(find(view, "Ruvo.Terms.accept"));
         },
         1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // A QPointer becomes null when the view is deleted, which is how the test can tell
        // afterwards whether the view still exists.
        QPointer<RuvoTermsView> view;
        // The host reads its own captures after its reaction: they must still be there.
        auto events = std::make_shared<std::vector<RuvoTermsEvent>>();
        view = new RuvoTermsView(PlatformAccess::pending(agreements({"a"})), [&, events](const RuvoTermsEvent& event) {
            // The event is stored after this check, so the size is the index of the event now
            // being handled. In the activating case Agree arrives at size 0 and is just stored;
            // Accept arrives at size 1 and deletes the view.
            if (events->size() == c.reactingEvent) {
                if (c.deletes) {
                    delete view.data();
                } else {
                    view->setEnabled(false);
                }
            }
            events->push_back(event);
        });
        column->addWidget(view);
        window.resize(800, 760);
        OffscreenApplication::show(window);
        c.act(*view);
        OffscreenApplication::drain();
        EXPECT_EQ(bool(view), !c.deletes);
        // One more than the index of the reacting event: 1 for the cases that react to event 0, 2
        // for the activating case. A further event sent after the reaction, or a reaction cut
        // short before it stored its event, would change the count.
        EXPECT_EQ(events->size(), c.reactingEvent + 1);
    }
}

TEST(RuvoTermsView, LinksInTheTextsOpenOnlyAgreementLinks) {
    ViewHarness harness(PlatformAccess::pending(agreements({"a"})));
    auto& checkboxLabel = sentence(harness.view);
    // Of these five just the first and the last are accepted. The others have the right host under
    // another scheme, an unknown host, and no host.
    for (const char* url : {"ruvo-agreement://terms", "https://terms/", "ruvo-agreement://help",
                            "ruvo-agreement:", "ruvo-agreement://privacy"}) {
        Q_EMIT checkboxLabel.linkActivated(QString::fromLatin1(url));
    }
    // The note's label is tried as well: its settings link is reported, and a file address is
    // dropped without an event.
    clickLink(harness.view, "Ruvo.Terms.conversationsNote", "ruvo-agreement://settings");
    clickLink(harness.view, "Ruvo.Terms.conversationsNote", "file:///etc/passwd");
    EXPECT_EQ(harness.events, (std::vector<RuvoTermsEvent>{RuvoTermsEvent::Open{RuvoAgreementLink::terms},
                                                           RuvoTermsEvent::Open{RuvoAgreementLink::privacy},
                                                           RuvoTermsEvent::Open{RuvoAgreementLink::settings}}));
    // While this is off, QLabel emits `linkActivated` instead of opening the address itself, so
    // each link passes through the view's own check.
    EXPECT_FALSE(checkboxLabel.openExternalLinks());
    EXPECT_TRUE(checkboxLabel.text().contains(QStringLiteral("href=\"ruvo-agreement://terms\"")));
}

TEST(RuvoTermsView, AReaderNamesEachLinkTheFocusReachesAndPressesIt) {
    Platform::Views::AccessibilityRecorder recorder;
    std::vector<std::string> told;
    // Notes what a reader would be told at each focus change. The "link " prefix separates a link
    // inside a label from the label as a whole.
    recorder.onEvent([&](QAccessibleEvent& event) {
        if (QAccessibleInterface* focused =
                event.type() == QAccessible::Focus ? event.accessibleInterface() : nullptr) {
            const char* role = focused->role() == QAccessible::Link ? "link " : "";
            told.push_back(role + focused->text(QAccessible::Name).toStdString());
        }
    });
    ViewHarness harness(PlatformAccess::pending(agreements({"a"})));
    // The box is ticked first because a disabled activate button cannot take the focus and would
    // be missing from the round.
    click(harness.view, "Ruvo.Terms.agree");
    auto& box = buttonNamed(harness.view, "Ruvo.Terms.agree");
    box.setFocus(Qt::TabFocusReason);
    OffscreenApplication::drain();
    // Round the screen once: the sentence's two links, the activate button, the note's link and the box again.
    std::vector<QAccessibleInterface*> links;
    for (int step = 0; step < 5; ++step) {
        OffscreenApplication::keyClick(*QApplication::focusWidget(), Qt::Key_Tab);
        OffscreenApplication::drain();
        if (QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget())) {
            for (int index = 0; index < focused->childCount(); ++index) {
                // Inside a label the focused widget stays the label itself, and the link is found
                // as the child that says it is focused. The activate button and the box add
                // nothing here, which leaves three links.
                if (focused->child(index)->state().focused) {
                    links.push_back(focused->child(index));
                }
            }
        }
    }
    EXPECT_EQ(told, (std::vector<std::string>{agreeSentence, "link Terms of Use", "link Privacy Policy",
                                              Strings::Terms::activate(), "link Settings", agreeSentence}));
    // What each link's element does when a reader presses it: it opens that link.
    ASSERT_EQ(links.size(), 3U);
    // Drops the Agree event of the tick above, so that the comparison below sees nothing but the
    // presses.
    harness.events.clear();
    for (QAccessibleInterface* link : links) {
        ASSERT_NE(link->actionInterface(), nullptr);
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    OffscreenApplication::drain();
    EXPECT_EQ(harness.events, (std::vector<RuvoTermsEvent>{RuvoTermsEvent::Open{RuvoAgreementLink::terms},
                                                           RuvoTermsEvent::Open{RuvoAgreementLink::privacy},
                                                           RuvoTermsEvent::Open{RuvoAgreementLink::settings}}));
}

TEST(RuvoTermsView, AcceptingKeepsTheCheckAndShowsTheBusyButton) {
    auto state = std::make_shared<RuvoAgreementsFormState>();
    // The state is shown the agreements before it is marked as agreed, because a list that is new
    // to it starts unchecked. The view below then brings the same list and finds the tick in
    // place.
    state->show(PlatformAccess::pending(agreements({"a"})));
    state->setAgreed(true);
    ViewHarness harness(PlatformAccess::accepting(agreements({"a"})), state);
    expectTree(harness, tree(form(button(3, Strings::Terms::activating(), "Ruvo.Terms.accept")) + note()));
    auto& box = buttonNamed(harness.view, "Ruvo.Terms.agree");
    EXPECT_TRUE(box.isChecked());
    EXPECT_FALSE(box.isEnabled());
    // The busy button ignores the mouse, so a second press cannot start another acceptance while
    // one is under way.
    EXPECT_TRUE(find(harness.view, "Ruvo.Terms.accept").testAttribute(Qt::WA_TransparentForMouseEvents));
    click(harness.view, "Ruvo.Terms.agree");
    EXPECT_TRUE(harness.events.empty());
}

TEST(RuvoTermsView, EmailInUseOffersContactSupportUnchecked) {
    ViewHarness harness(PlatformAccess::acceptFailed(agreements({"a"}), AgreementsFailure::emailInUse));
    expectTree(harness, tree(form(failure(3, Strings::Failure::emailInUse()) +
                                  button(3, Strings::Failure::contactSupport(), "Ruvo.Terms.contactSupport")) +
                             note()));
    // Pressed without ticking the box: contacting support needs no agreement, unlike trying again.
    click(harness.view, "Ruvo.Terms.contactSupport");
    EXPECT_EQ(harness.events, (std::vector<RuvoTermsEvent>{RuvoTermsEvent::ContactSupport{}}));
}

TEST(RuvoTermsView, NetworkFailureRetriesTheAcceptanceOnlyWhenChecked) {
    ViewHarness harness(PlatformAccess::acceptFailed(agreements({"a"}), AgreementsFailure::noConnection));
    expectTree(harness, tree(form(failure(3, Strings::Failure::network()) +
                                  button(3, Strings::Failure::retry(), "Ruvo.Terms.retry")) +
                             note()));
    // First pressed while the box is unticked, which must do nothing: trying again is a new
    // acceptance and needs the tick just as the first one does.
    click(harness.view, "Ruvo.Terms.retry");
    EXPECT_TRUE(harness.events.empty());
    click(harness.view, "Ruvo.Terms.agree");
    click(harness.view, "Ruvo.Terms.retry");
    // AcceptAgain carries the failure it follows, which lets the receiver tell a retry after a
    // lost connection from one after another error.
    EXPECT_EQ(harness.events,
              (std::vector<RuvoTermsEvent>{RuvoTermsEvent::Agree{true},
                                           RuvoTermsEvent::AcceptAgain{AgreementsFailure::noConnection}}));
}

TEST(RuvoTermsView, FailedLoadShowsTheSkeletonTheMessageAndRetry) {
    ViewHarness harness(PlatformAccess::failed(AgreementsFailure::unexpected));
    expectTree(harness, tree(line(2, "Client") + failure(2, Strings::Failure::unexpected()) +
                             button(2, Strings::Failure::retry(), "Ruvo.Terms.retry") + note()));
    EXPECT_FALSE(has(harness.view, "Ruvo.Terms.agree"));
    click(harness.view, "Ruvo.Terms.retry");
    // The button has the same identifier as the one after a failed acceptance, but here it sends
    // Retry, which loads the agreements again, and works without a tick because there is nothing
    // to agree to yet.
    EXPECT_EQ(harness.events, (std::vector<RuvoTermsEvent>{RuvoTermsEvent::Retry{}}));
}

TEST(RuvoTermsView, AcceptedShowsOnlyTheHeroAndTitle) {
    ViewHarness harness(PlatformAccess::accepted());
    // No form, no button and no note: the title and the powered-by corner are all that remains.
    expectTree(harness, tree(""));
}

TEST(RuvoTermsView, ANewListOfAgreementsStartsUnchecked) {
    auto state = std::make_shared<RuvoAgreementsFormState>();
    {
        // The scope destroys the first view before the next is made, so the tick can survive only
        // in the shared state.
        ViewHarness first(PlatformAccess::pending(agreements({"a"})), state);
        click(first.view, "Ruvo.Terms.agree");
    }
    {
        // Another access kind but the same agreements, so the tick stays and the retry button
        // works at once.
        ViewHarness same(PlatformAccess::acceptFailed(agreements({"a"}), AgreementsFailure::unexpected), state);
        EXPECT_TRUE(buttonNamed(same.view, "Ruvo.Terms.agree").isChecked());
        EXPECT_TRUE(buttonNamed(same.view, "Ruvo.Terms.retry").isEnabled());
    }
    // {"a", "b"} is not the list that was agreed to. The tick must go, or the user would accept an
    // agreement they have not seen.
    ViewHarness changed(PlatformAccess::pending(agreements({"a", "b"})), state);
    EXPECT_FALSE(buttonNamed(changed.view, "Ruvo.Terms.agree").isChecked());
    EXPECT_FALSE(buttonNamed(changed.view, "Ruvo.Terms.accept").isEnabled());
    EXPECT_TRUE(changed.events.empty()) << "the first display sends no agree";
}

/// The links of the labels shown under `root`.
int shownLinks(QWidget& root) {
    int links = 0;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        // Hidden labels and labels whose links the keyboard cannot reach are left out, as they add
        // no tab stop.
        if (label->isVisible() && (label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard) != 0) {
            // Counts opening anchor tags: a sentence with two links gives 2.
            links += static_cast<int>(label->text().count(QStringLiteral("<a ")));
        }
    }
    return links;
}

TEST(RuvoTermsView, EveryStopShowsItsRingOnTheDarkScreenInEitherScheme) {
    for (const auto scheme : {Platform::Views::ColorScheme::light, Platform::Views::ColorScheme::dark}) {
        SCOPED_TRACE(scheme == Platform::Views::ColorScheme::dark ? "dark" : "light");
        // The host's window under the screen: dark, as the screen is drawn for, whatever the scheme.
        QWidget window;
        window.setPalette(Platform::Views::colorSchemePalette(Platform::Views::ColorScheme::dark));
        window.setAutoFillBackground(true);
        Platform::Views::setEnvironmentValue(window, Platform::Views::BuiltInEnvironment::colorScheme, scheme);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new RuvoTermsView(PlatformAccess::pending(agreements({"a"})), [](const RuvoTermsEvent&) {});
        layout->addWidget(view);
        window.resize(800, 760);
        OffscreenApplication::show(window);
        // Enables the activate button, so that it becomes a tab stop and its ring is looked at
        // too.
        click(*view, "Ruvo.Terms.agree");
        // The plain picture is the basis for finding the rings, so nothing may have the focus when
        // it is taken.
        if (QWidget* shown = QApplication::focusWidget()) {
            shown->clearFocus();
        }
        const QImage plain = window.grab().toImage();
        auto& box = find(*view, "Ruvo.Terms.agree");
        box.setFocus(Qt::TabFocusReason);

        std::vector<std::string> stops;
        // Ends when the focus is back on the box. The limit of 20 stops the loop if the round
        // never closes, and the count of stops below then fails.
        for (int step = 0; step < 20; ++step) {
            QWidget& stop = *QApplication::focusWidget();
            SCOPED_TRACE(stop.metaObject()->className() + std::string(" ") + stop.objectName().toStdString());
            const auto ring = RuvoDesignKit::Testing::ringPicture(stop, plain);
            stops.push_back(stop.objectName().toStdString());
            if (qobject_cast<QLabel*>(&stop)) {
                // A link in running text is marked where it stands in the label.
                EXPECT_FALSE(ring.bounds.isEmpty()) << "a link under the focus shows nothing";
                EXPECT_TRUE(stop.rect().contains(ring.bounds)) << ring.describe();
            } else {
                // A control's ring must show on all four sides, as the weakest one is measured,
                // and may reach at most one pixel beyond the widget.
                EXPECT_GE(ring.weakestSide(), 0.9) << ring.describe();
                EXPECT_TRUE(stop.rect().adjusted(-1, -1, 1, 1).contains(ring.bounds)) << ring.describe();
            }
            OffscreenApplication::keyClick(stop, Qt::Key_Tab);
            OffscreenApplication::drain();
            if (QApplication::focusWidget() == &box) {
                break;
            }
        }
        // The box, the activate button and one stop a link.
        EXPECT_EQ(stops.size(), static_cast<std::size_t>(2 + shownLinks(*view)));
        EXPECT_EQ(std::ranges::count(stops, "Ruvo.Terms.accept"), 1);
    }
}

TEST(RuvoPoweredByLabel, ShowsTheLabelTheGlowingIconAndTheName) {
    const auto glow = RuvoDesignKit::toQColor(poweredByGlowColor(), Platform::Views::ColorScheme::dark);
    EXPECT_EQ(glow, QColor::fromRgbF(235.0F / 255, 67.0F / 255, 209.0F / 255, 0.2F));
    EXPECT_EQ(poweredByAssistantName(), "Ruvo") << "the test program's bundle has no entry, so the key shows";

    RuvoPoweredByLabel label;
    // The indexes below depend on `findChildren` returning the labels in the order they were added
    // to their parent: caption, icon, name.
    const auto texts = label.findChildren<QLabel*>();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0]->text().toStdString(), RuvoModuleStrings::Home::poweredBy());
    EXPECT_FALSE(texts[1]->pixmap().isNull());
    EXPECT_EQ(texts[1]->size(), QSize(16, 16));
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(texts[1]->graphicsEffect());
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color(), glow);
    EXPECT_EQ(shadow->offset(), QPointF(0, -2)) << "2 points up";
    EXPECT_EQ(texts[2]->text(), QStringLiteral("Ruvo"));
}

// MARK: - The view controller

/// The agreements controller as the screen sees it, with scripted acceptance outcomes that move `access` the way
/// the real controller does.
class FakeAgreements final : public AgreementsAccess {
public:
    // Keeps a reference to the log, which must therefore outlive the fake.
    explicit FakeAgreements(std::vector<std::string>& log) : log_(log) {}

    [[nodiscard]] PlatformAccess access() const override { return state.get(); }
    void set(PlatformAccess access) { state.set(std::move(access)); }

    std::optional<AcceptanceOutcome> accept() override {
        // Logged before the state is looked at, so a press that is refused still shows up as a
        // call.
        log_.push_back("accept");
        // A copy taken before the state moves on: its agreements are needed again for the
        // accepting and the failed state.
        const auto current = state.get();
        if (current.kind() != PlatformAccess::Case::pending && current.kind() != PlatformAccess::Case::acceptFailed) {
            return std::nullopt;
        }
        set(PlatformAccess::accepting(current.agreements()));
        // With nothing scripted the acceptance succeeds, as a default outcome is of the accepted
        // kind. Scripted outcomes are used up from the front, one for each acceptance that starts.
        const auto outcome = outcomes.empty() ? AcceptanceOutcome{} : outcomes.front();
        if (!outcomes.empty()) {
            outcomes.pop_front();
        }
        // A scripted `failed` outcome must carry its failure, since it is read here without a
        // check; `failedWith` makes such an outcome.
        switch (outcome.kind) {
        case AcceptanceOutcome::Case::failed:
            set(PlatformAccess::acceptFailed(current.agreements(), *outcome.failure));
            break;
        case AcceptanceOutcome::Case::accepted:
            set(PlatformAccess::accepted());
            break;
        case AcceptanceOutcome::Case::agreementsChanged:
            set(PlatformAccess::pending(agreements({"changed"})));
            break;
        }
        return outcome;
    }

    void retry() override {
        log_.push_back("retry");
        // Loading starts again only after a failed load; in another state the call is logged and
        // changes nothing.
        if (state.get().kind() == PlatformAccess::Case::failed) {
            set(PlatformAccess::loading());
        }
    }

    std::deque<AcceptanceOutcome> outcomes;

private:
    // Observed, so that the controller hears of each change a test makes, and loading at first, as
    // a screen finds it before anything has arrived.
    Platform::Concurrency::Observed<PlatformAccess> state{PlatformAccess::loading()};
    std::vector<std::string>& log_;
};

// Turns an event into a short text for the shared log, together with the one value that tests care
// about, such as "termsToggled(on)".
std::string describe(const RuvoAnalyticsEvent& event) {
    using E = RuvoAnalyticsEvent;
    const auto activation = [](E::Activation value) {
        switch (value) {
        case E::Activation::success:
            return "success";
        case E::Activation::noConnection:
            return "noConnection";
        case E::Activation::emailInUse:
            return "emailInUse";
        case E::Activation::error:
            // Leaves the switch for the return below, so the function returns a value on each
            // path.
            break;
        }
        return "error";
    };
    return std::visit(
        [&]<typename Record>(const Record& value) -> std::string {
            // Chosen at compile time for the type held by the variant. Types not named here end up
            // as "other event", so an unexpected event still spoils the comparison instead of
            // passing unnoticed.
            if constexpr (std::is_same_v<Record, E::TermsShown>) {
                return "termsShown";
            } else if constexpr (std::is_same_v<Record, E::TermsToggled>) {
                return value.isOn ? "termsToggled(on)" : "termsToggled(off)";
            } else if constexpr (std::is_same_v<Record, E::ActivateClicked>) {
                return value.sharesConversations ? "activateClicked(sharing)" : "activateClicked(not sharing)";
            } else if constexpr (std::is_same_v<Record, E::Activated>) {
                return std::string("activated(") + activation(value.outcome) + ")";
            } else if constexpr (std::is_same_v<Record, E::TryAgainClicked>) {
                return value.after == E::RetriedFailure::noConnection ? "tryAgainClicked(noConnection)"
                                                                      : "tryAgainClicked(error)";
            } else if constexpr (std::is_same_v<Record, E::ContactSupportClicked>) {
                return "contactSupportClicked";
            } else {
                return "other event";
            }
        },
        event.value());
}

/// One screen over the fake, with every analytics event, navigation action and platform call in one log.
struct AgreementsScreen {
    // The default runner does each job on the spot, so an acceptance is over by the time a tap
    // returns. A test that needs the time in between passes a runner that keeps the jobs.
    explicit AgreementsScreen(
        bool sharing = false,
        AgreementsScreenActions::BackgroundRunner runner = [](std::function<void()> job) { job(); })
        : isSharing(sharing), platform(std::make_shared<FakeAgreements>(log)) {
        // Both closures go through `this`: the sharing flag is read when an event is made, and the
        // screen object must stay where it was built.
        auto analytics = std::make_shared<AgreementsScreenAnalytics>(
            [this](const RuvoAnalyticsEvent& event) { log.push_back(describe(event)); }, [this] { return isSharing; });
        RuvoModuleInterface::RuvoAgreementsNavigation navigation{
            [this] { log.push_back("openTermsOfService"); }, [this] { log.push_back("openPrivacyPolicy"); },
            [this] { log.push_back("openSettings"); }, [this] { log.push_back("contactSupport"); }};
        controller = std::make_unique<RuvoAgreementsViewController>(platform, navigation, analytics, std::move(runner));
        controller->resize(800, 760);
    }

    void set(PlatformAccess access) {
        // Draining afterwards lets the controller react to the change before the test goes on.
        platform->set(std::move(access));
        OffscreenApplication::drain();
    }
    void show() {
        OffscreenApplication::show(*controller);
        OffscreenApplication::drain();
    }
    void hide() {
        controller->hide();
        OffscreenApplication::drain();
    }
    void tap(const char* identifier) { click(*controller, identifier); }
    void link(const char* url) { clickLink(*controller, "Ruvo.Terms.conversationsNote", url); }

    bool isSharing;
    // Declared before `platform`, whose fake binds a reference to it during construction. The
    // controller comes last and is therefore destroyed first, while the log and the fake still
    // exist.
    std::vector<std::string> log;
    std::shared_ptr<FakeAgreements> platform;
    std::unique_ptr<RuvoAgreementsViewController> controller;
};

TEST(RuvoAgreementsViewController, TurnsEventsIntoAcceptanceNavigationAndAnalytics) {
    const auto list = agreements({"terms", "privacy"});
    const struct {
        const char* name;
        bool sharing;
        std::vector<AcceptanceOutcome> outcomes;
        std::function<void(AgreementsScreen&)> steps;
        std::vector<std::string> log;
    } rows[] = {
        {"on screen in loading, then pending, accepting, acceptFailed: one termsShown",
         false,
         {},
         [&](AgreementsScreen& s) {
             // Loading alone reports nothing, as the failed-load row below also shows; the event
             // comes with the agreements. The later changes from pending to accepting and
             // acceptFailed belong to the same visit and add no second one.
             s.show();
             s.set(PlatformAccess::pending(list));
             s.set(PlatformAccess::accepting(list));
             s.set(PlatformAccess::acceptFailed(list, AgreementsFailure::noConnection));
         },
         {"termsShown"}},
        {"leaving and coming back while pending: termsShown again",
         false,
         {},
         [&](AgreementsScreen& s) {
             s.set(PlatformAccess::pending(list));
             s.show();
             // Hiding ends the visit, so the next show counts as a new one although the access has
             // not changed.
             s.hide();
             s.show();
         },
         {"termsShown", "termsShown"}},
        {"accept in pending with sharing on, then success",
         true,
         {AcceptanceOutcome{}},
         [&](AgreementsScreen& s) {
             // The expected order is the click, the call to the platform, then the outcome. The
             // click carries the sharing flag that the row sets to true.
             s.set(PlatformAccess::pending(list));
             s.show();
             s.tap("Ruvo.Terms.agree");
             s.tap("Ruvo.Terms.accept");
         },
         {"termsShown", "termsToggled(on)", "activateClicked(sharing)", "accept", "activated(success)"}},
        {"unexpected failure, then try again",
         false,
         {AcceptanceOutcome::failedWith(AgreementsFailure::unexpected), AcceptanceOutcome{}},
         [&](AgreementsScreen& s) {
             s.set(PlatformAccess::pending(list));
             s.show();
             s.tap("Ruvo.Terms.agree");
             s.tap("Ruvo.Terms.accept");
             // No second tick is needed: the failure brings the same agreements back, so the box
             // is still ticked. The new attempt is reported as trying again and not as another
             // activation click, and takes the second scripted outcome.
             s.tap("Ruvo.Terms.retry");
         },
         {"termsShown", "termsToggled(on)", "activateClicked(not sharing)", "accept", "activated(error)",
          "tryAgainClicked(error)", "accept", "activated(success)"}},
        {"try again after no connection",
         false,
         {AcceptanceOutcome::failedWith(AgreementsFailure::noConnection)},
         [&](AgreementsScreen& s) {
             // Starts in the failed state with an unticked box, so the tick has to come before the
             // retry button reacts.
             s.set(PlatformAccess::acceptFailed(list, AgreementsFailure::noConnection));
             s.show();
             s.tap("Ruvo.Terms.agree");
             s.tap("Ruvo.Terms.retry");
         },
         {"termsShown", "termsToggled(on)", "tryAgainClicked(noConnection)", "accept", "activated(noConnection)"}},
        {"changed agreements send no activated and show unchecked",
         false,
         {AcceptanceOutcome{AcceptanceOutcome::Case::agreementsChanged, std::nullopt}},
         [&](AgreementsScreen& s) {
             s.set(PlatformAccess::pending(list));
             s.show();
             s.tap("Ruvo.Terms.agree");
             s.tap("Ruvo.Terms.accept");
             // The fake has replaced the list by one with the id "changed", so the earlier tick no
             // longer counts and the button is disabled again.
             EXPECT_FALSE(buttonNamed(*s.controller, "Ruvo.Terms.agree").isChecked());
             EXPECT_FALSE(buttonNamed(*s.controller, "Ruvo.Terms.accept").isEnabled());
         },
         {"termsShown", "termsToggled(on)", "activateClicked(not sharing)", "accept"}},
        {"retry after a failed load: no event, back to loading",
         false,
         {},
         [&](AgreementsScreen& s) {
             s.set(PlatformAccess::failed(AgreementsFailure::unexpected));
             s.show();
             s.tap("Ruvo.Terms.retry");
             // The fake moves from failed to loading on retry, and the next line checks that the
             // screen has followed.
             EXPECT_EQ(s.platform->access(), PlatformAccess::loading());
             EXPECT_TRUE(has(*s.controller, "Ruvo.Terms.loading"));
         },
         {"retry"}},
        {"contact support: the event before the host's action",
         false,
         {},
         [&](AgreementsScreen& s) {
             s.set(PlatformAccess::acceptFailed(list, AgreementsFailure::emailInUse));
             s.show();
             // The log must show the analytics event ahead of the navigation call, so it is
             // recorded even if the host then leaves the screen.
             s.tap("Ruvo.Terms.contactSupport");
         },
         {"termsShown", "contactSupportClicked", "contactSupport"}},
        {"links call the navigation and send nothing",
         false,
         {},
         [&](AgreementsScreen& s) {
             s.set(PlatformAccess::pending(list));
             s.show();
             s.link("ruvo-agreement://settings");
             Q_EMIT sentence(*s.controller).linkActivated(QStringLiteral("ruvo-agreement://terms"));
             Q_EMIT sentence(*s.controller).linkActivated(QStringLiteral("ruvo-agreement://privacy"));
             // The host "terms" under another scheme must leave no entry in the log.
             s.link("https://terms/");
         },
         {"termsShown", "openSettings", "openTermsOfService", "openPrivacyPolicy"}},
        {"the checkbox reports both ways",
         false,
         {},
         [&](AgreementsScreen& s) {
             // This screen is never shown, which is why no termsShown is expected, while the taps
             // still reach the checkbox.
             s.set(PlatformAccess::pending(list));
             s.tap("Ruvo.Terms.agree");
             s.tap("Ruvo.Terms.agree");
         },
         {"termsToggled(on)", "termsToggled(off)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new screen for each row, with its outcomes scripted before the steps run, so no log,
        // tick or leftover outcome passes between rows.
        AgreementsScreen screen(row.sharing);
        screen.platform->outcomes.assign(row.outcomes.begin(), row.outcomes.end());
        row.steps(screen);
        EXPECT_EQ(screen.log, row.log);
    }
}

// States where no acceptance can start: the press still asks the controller, which answers nothing, and no click
// or outcome is reported.
TEST(AgreementsScreenActions, PressesWithoutAPossibleAcceptanceSendNoAnalytics) {
    for (const auto& access : {PlatformAccess::accepting(agreements({"a"})), PlatformAccess::loading(),
                               PlatformAccess::failed(AgreementsFailure::unexpected), PlatformAccess::accepted()}) {
        AgreementsScreen screen(true);
        // An outcome lies ready on purpose: if the fake let one of these presses through,
        // "activated(success)" would appear in the log.
        screen.platform->outcomes.push_back(AcceptanceOutcome{});
        screen.platform->set(access);
        // Made directly, next to the screen's own controller, because in these states the view
        // offers no button that would send the events. The navigation is left empty, so opening a
        // link has nothing to call and must simply pass.
        AgreementsScreenActions actions(
            screen.platform, {},
            std::make_shared<AgreementsScreenAnalytics>(
                [&](const RuvoAnalyticsEvent& event) { screen.log.push_back(describe(event)); }, [] { return true; }),
            [](std::function<void()> job) { job(); });
        actions.handle(RuvoTermsEvent::Accept{});
        actions.handle(RuvoTermsEvent::AcceptAgain{AgreementsFailure::noConnection});
        actions.handle(RuvoTermsEvent::Open{RuvoAgreementLink::terms});
        OffscreenApplication::drain();
        // Two calls for the two acceptance presses and no analytics between or after them.
        EXPECT_EQ(screen.log, (std::vector<std::string>{"accept", "accept"})) << static_cast<int>(access.kind());
    }
}

TEST(RuvoAgreementsViewController, ShowsEveryChangeInANewView) {
    AgreementsScreen screen;
    auto* first = screen.controller->termsView();
    ASSERT_TRUE(first);
    // The controller has a view from the start, before it is shown, with the loading state that
    // the fake begins in.
    EXPECT_EQ(first->access(), PlatformAccess::loading());
    screen.set(PlatformAccess::pending(agreements({"a"})));
    EXPECT_NE(screen.controller->termsView(), first);
    EXPECT_EQ(screen.controller->termsView()->access(), PlatformAccess::pending(agreements({"a"})));
    screen.show();
    EXPECT_EQ(screen.controller->termsView()->geometry(), screen.controller->rect()) << "the view fills the screen";
}

TEST(RuvoAgreementsViewController, ANavigationMayCloseTheScreenItCameFrom) {
    // Each navigation closes the screen and then reads its own captures: they must still be there.
    struct Case {
        const char* url;
        bool inNote; // the conversations note, else the agreement sentence
        std::string opened;
    };
    const Case cases[] = {{"ruvo-agreement://terms", false, "terms"},
                          {"ruvo-agreement://privacy", false, "privacy"},
                          {"ruvo-agreement://settings", true, "settings"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<std::string> log;
        auto platform = std::make_shared<FakeAgreements>(log);
        auto analytics =
            std::make_shared<AgreementsScreenAnalytics>([](const RuvoAnalyticsEvent&) {}, [] { return false; });
        // The closures below capture this pointer by reference, as the controller is assigned
        // after they are made. It becomes null when the controller is deleted.
        QPointer<RuvoAgreementsViewController> controller;
        auto opened = std::make_shared<std::vector<std::string>>();
        // Makes one navigation call. `opened` and `what` are copied into the closure and read
        // after the delete, so the entry is written correctly only if the closure outlives the
        // controller it was given to.
        const auto closing = [&controller, opened](std::string what) {
            return [&controller, opened, what] {
                delete controller.data();
                opened->push_back(what);
            };
        };
        RuvoModuleInterface::RuvoAgreementsNavigation navigation{closing("terms"), closing("privacy"),
                                                                 closing("settings"), closing("support")};
        controller =
            new RuvoAgreementsViewController(platform, navigation, analytics, [](std::function<void()> job) { job(); });
        controller->resize(800, 760);
        platform->set(PlatformAccess::pending(agreements({"a"})));
        OffscreenApplication::show(*controller);
        OffscreenApplication::drain();
        if (c.inNote) {
            clickLink(*controller, "Ruvo.Terms.conversationsNote", c.url);
        } else {
            // Sent to the sentence directly, as it has no identifier that `clickLink` could look
            // up here.
            Q_EMIT sentence(*controller).linkActivated(QString::fromLatin1(c.url));
        }
        OffscreenApplication::drain();
        EXPECT_FALSE(controller);
        // Exactly one entry, the one for this link: the right navigation ran, ran once and got to
        // its end.
        EXPECT_EQ(*opened, std::vector<std::string>{c.opened});
    }
}

TEST(RuvoAgreementsViewController, TheFocusStaysInTheScreenDrawnAnewAndNeverStopsOnTheHostOnTheWay) {
    const auto list = agreements({"a"});
    struct Case {
        const char* name;
        const char* focused;
        std::vector<PlatformAccess> changes;
        const char* after; // the control of the new view that holds the focus, or none
    };
    const std::vector<Case> cases = {
        {"activating", "Ruvo.Terms.accept", {PlatformAccess::accepting(list), PlatformAccess::accepted()}, nullptr},
        {"new agreements", "Ruvo.Terms.agree", {PlatformAccess::pending(agreements({"changed"}))}, "Ruvo.Terms.agree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        // A focusable neighbour in front of the screen, where Qt could put the focus when the
        // focused control disappears.
        auto* sidebar = new QCheckBox("Ruvo Assistant", &window);
        // Declared after the window, so it goes first and deletes the controller while the window
        // still lives. In the other order the window would delete the controller as its child, and
        // the unique pointer would delete it again.
        AgreementsScreen screen;
        auto* row = new QHBoxLayout(&window);
        row->addWidget(sidebar);
        row->addWidget(screen.controller.get());
        screen.set(PlatformAccess::pending(list));
        OffscreenApplication::show(window);
        // Ticked in both cases: the activate button can take the focus only when enabled.
        screen.tap("Ruvo.Terms.agree");
        QWidget* focused = OffscreenApplication::findByIdentifier(*screen.controller, c.focused);
        ASSERT_NE(focused, nullptr);
        focused->setFocus(Qt::TabFocusReason);
        OffscreenApplication::drain();
        ASSERT_EQ(QApplication::focusWidget(), focused);

        // Made once the focus is in place, because what it reports is compared with the screen's
        // own widgets and earlier moves are of no interest.
        const RuvoModule::Testing::FocusTrail trail;
        for (const PlatformAccess& change : c.changes) {
            // Each change is drained by itself, so the screen is also drawn for the accepting
            // state in between and not just for the last one.
            screen.set(change);
        }
        EXPECT_TRUE(std::ranges::all_of(trail.reached(), [&](QWidget* at) { return screen.controller->isAncestorOf(at); }))
            << "the focus went out of the screen";
        QWidget* now = QApplication::focusWidget();
        if (c.after) {
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(now->objectName(), c.after);
            EXPECT_TRUE(screen.controller->termsView()->isAncestorOf(now));
        } else {
            // The accepted screen has no control to hold the focus. It must then rest nowhere, and
            // not on the sidebar.
            EXPECT_EQ(now, nullptr);
        }
    }
}

TEST(RuvoAgreementsViewController, TheAcceptanceOutlivesTheScreenButEventsDoNot) {
    std::vector<std::function<void()>> jobs;
    // Keeps the jobs instead of running them, so the test can take the screen away between the
    // press and the acceptance.
    AgreementsScreen screen(false, [&](std::function<void()> job) { jobs.push_back(std::move(job)); });
    screen.set(PlatformAccess::pending(agreements({"a"})));
    screen.tap("Ruvo.Terms.agree");
    screen.tap("Ruvo.Terms.accept");
    // The press has handed over its work, but the fake has not been asked yet, so the access is
    // still pending and the view still has its activate button.
    ASSERT_EQ(jobs.size(), 1U);

    // A view kept past its screen: its events go nowhere.
    auto* view = screen.controller->termsView();
    // Taken out of the controller so that the controller's end does not delete it; the unique
    // pointer below becomes its owner. Qt hides a widget when its parent changes, hence the new
    // show further down.
    view->setParent(nullptr);
    std::unique_ptr<RuvoTermsView> kept(view);
    screen.controller.reset();
    OffscreenApplication::show(*kept);
    click(*kept, "Ruvo.Terms.accept");
    // Still the one job from before: the press on the orphaned view has started nothing.
    EXPECT_EQ(jobs.size(), 1U);

    // Runs with the controller already gone. The fake and the log belong to `screen` and are still
    // there to take the call and its outcome.
    jobs.front()();
    OffscreenApplication::drain();
    // The outcome is reported although no screen is left, and there is no second activateClicked
    // from the kept view. No termsShown appears because the controller was never shown.
    EXPECT_EQ(screen.log, (std::vector<std::string>{"termsToggled(on)", "activateClicked(not sharing)", "accept",
                                                    "activated(success)"}));
}

} // namespace
