/*
 * Sets up one QApplication for a whole test program and gives the tests ways to show widgets, feed
 * them input and read their accessibility tree. SetUp fixes the process environment first, then
 * makes the application, the main executor and the event counter, and publishes them through
 * current_ last. The members that need the executor or the counter fetch them through state(),
 * which throws outside that span. drain is the common end of show and setColorScheme: it
 * alternates event delivery with a look at the counter and the executor's jobs until both are
 * quiet. TearDown takes everything down in an order that matters.
 */
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/RichText/Testing/StandardFontConfiguration.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ApplicationFonts.hpp>
#include <Platform/Views/Widgets/ColorSchemePalette.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/Testing/LeakCheck.hpp>
#include <Platform/Views/Widgets/ToolkitStyle.hpp>

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QLayout>
#include <QMetaEnum>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Platform::Views {

namespace {

/// Counts the events delivered in the application, so `drain` knows when a pass delivered none.
class DeliveryCounter final : public QObject {
public:
    using QObject::QObject;
    // Installed on the application object, so it sees events before their receivers do; returning
    // false lets each go on.
    bool eventFilter(QObject*, QEvent*) override {
        ++delivered;
        return false;
    }
    std::size_t delivered = 0;
};

// The handler that SetUp replaced: failOnToolkitMisuse passes messages on to it and TearDown puts
// it back.
QtMessageHandler previousHandler = nullptr;

/// Painter warnings mean a nested or broken paint, which corrupts Qt's heap in optimised builds where the
/// sanitizers cannot see into Qt, and a timer refused to a thread the toolkit did not start means one of its objects
/// was made or used off the thread it belongs to: both fail the running test. Everything else goes on to Qt's own
/// handler.
void failOnToolkitMisuse(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg &&
        (message.contains(QLatin1String("QPainter::")) ||
         message.contains(QLatin1String("can only be used with threads started with QThread")))) {
        ADD_FAILURE() << "Qt: " << message.toStdString();
    }
    if (previousHandler) {
        previousHandler(type, context, message);
    }
}

// QPoint(-1, -1) is the default of click and hoverEnter, so that one point cannot be asked for
// itself. A 100 by 40 widget gives (49, 19).
QPoint centreUnlessGiven(const QWidget& widget, QPoint position) {
    return position == QPoint(-1, -1) ? widget.rect().center() : position;
}

// Writes an element before its children, so a label one level down reads as two spaces, then
// StaticText "Copy" id=copy. A null or invalid element leaves out its whole branch.
void appendTree(QAccessibleInterface* element, int depth, std::string& out) {
    if (!element || !element->isValid()) {
        return;
    }
    static const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    const char* role = roles.valueToKey(element->role());
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    // A role without a key in the enum is written as its number.
    line += role ? role : std::to_string(element->role());
    auto appendQuoted = [&line](const char* prefix, const QString& text) {
        line.append(prefix).append(1, '"').append(text.toStdString()).append(1, '"');
    };
    if (const QString name = element->text(QAccessible::Name); !name.isEmpty()) {
        appendQuoted(" ", name);
    }
    if (const QString value = element->text(QAccessible::Value); !value.isEmpty()) {
        appendQuoted(" value=", value);
    }
    if (QObject* object = element->object(); object && !object->objectName().isEmpty()) {
        line.append(" id=").append(object->objectName().toStdString());
    }
    out.append(line).append(1, '\n');
    for (int i = 0; i < element->childCount(); ++i) {
        appendTree(element->child(i), depth + 1, out);
    }
}

} // namespace

// What lives from SetUp to TearDown, kept out of the header so that it needs only forward
// declarations.
struct OffscreenApplication::State {
    std::filesystem::path runtimeFolder;
    std::unique_ptr<QApplication> application;
    std::shared_ptr<QtMainExecutor> executor;
    // A child of the application, so it is valid only while that lives.
    DeliveryCounter* counter = nullptr;
};

// Set only between the end of SetUp and the start of TearDown.
OffscreenApplication::State* OffscreenApplication::current_ = nullptr;

OffscreenApplication::State& OffscreenApplication::state() {
    if (!current_) {
        throw std::logic_error("the offscreen application is not set up");
    }
    return *current_;
}

// QApplication keeps a reference to argc and needs argv for its whole life, so both are kept as
// members.
OffscreenApplication::OffscreenApplication(int argc, char** argv) : argc_(argc), argv_(argv) {}

// Defined here because destroying state_ needs the complete State.
OffscreenApplication::~OffscreenApplication() = default;

void OffscreenApplication::SetUp() {
    state_ = std::make_unique<State>();
    // The last argument 0 keeps a platform already chosen in the environment; the settings below
    // replace what they find. All of it has to precede the QApplication, which reads it as it is
    // constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    setenv("QT_FONT_DPI", "96", 1);
    unsetenv("RUVO_COLOR_SCHEME");
    // English texts and numbers whatever the machine's locale; a test of another language sets LANG itself.
    for (const char* name :
         {"LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES",
          "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"}) {
        unsetenv(name);
    }
    // LANG counts only where LANGUAGE, LC_ALL and the single categories are unset, hence the loop
    // before it.
    setenv("LANG", "en_US.UTF-8", 1);
    // Qt keeps its sockets and caches there; a private folder keeps parallel test programs apart.
    std::string folder = (std::filesystem::temp_directory_path() / "ruvo-offscreen-XXXXXX").string();
    // mkdtemp writes the name it made over the X's in folder, so from here on folder is the real
    // path.
    if (!mkdtemp(folder.data())) {
        throw std::runtime_error("cannot make a runtime folder for the offscreen application");
    }
    state_->runtimeFolder = folder;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    // Before Qt or any view resolves a family through fontconfig.
    RichText::Testing::useStandardFontConfiguration(folder);

    // Installed before the application exists, so that messages from its construction are checked
    // too.
    previousHandler = qInstallMessageHandler(failOnToolkitMisuse);
    state_->application = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setStyle(Platform::Views::createToolkitStyle());
    state_->executor = std::make_shared<QtMainExecutor>(*state_->application);
    Platform::Concurrency::MainActor::setExecutor(state_->executor);
    useStandardFonts();
    applyColorScheme(ColorScheme::light);
    state_->counter = new DeliveryCounter(state_->application.get()); // the application owns it
    state_->application->installEventFilter(state_->counter);
    // Last, so that a setup that threw on the way leaves the static members refusing to work.
    current_ = state_.get();
}

void OffscreenApplication::TearDown() {
    current_ = nullptr;
    if (!state_) {
        return;
    }
    // Jobs run before the deferred deletions, since a job may itself call deleteLater.
    state_->executor->runPendingJobs();
    // Objects handed to deleteLater since the last test (by those jobs, or with no test listener to delete them)
    // would otherwise outlive the application and show as leaks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    checkForLeaksWhileTheToolkitRuns();
    state_->application.reset();
    // After the application has gone, so that warnings from its destruction still count as
    // failures.
    qInstallMessageHandler(previousHandler);
    std::error_code ignored;
    // The folder goes after the application that used it; an error in removing it is ignored.
    std::filesystem::remove_all(state_->runtimeFolder, ignored);
}

QtMainExecutor& OffscreenApplication::executor() {
    return *state().executor;
}

void OffscreenApplication::show(QWidget& widget) {
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget, 60000)) {
        ADD_FAILURE() << "the widget was not exposed";
    }
    // Settles the geometry now, so that callers can rely on positions and sizes as soon as show
    // returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (auto* layout = widget.layout()) {
        layout->activate();
    }
    drain();
}

void OffscreenApplication::drain() {
    auto& s = state();
    constexpr int passes = 10000;
    for (int pass = 0; pass < passes; ++pass) {
        // If a pass raises the count from 5 to 8, another pass must leave it at 8 before drain
        // returns. Timers not yet due are not waited for.
        const std::size_t before = s.counter->delivered;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Deferred deletions otherwise wait for control to return to an event loop, so they are
        // asked for by type.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (s.counter->delivered == before && s.executor->pendingJobs() == 0) {
            return;
        }
    }
    // The limit turns endless work, such as a widget that posts a new event for each one it gets,
    // into a failure instead of a hang.
    ADD_FAILURE() << "events kept coming after " << passes << " passes; " << s.executor->pendingJobs()
                  << " jobs pending";
}

void OffscreenApplication::setColorScheme(ColorScheme scheme) {
    applyColorScheme(scheme);
    drain();
}

void OffscreenApplication::keyClick(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(&widget, key, modifiers);
}

void OffscreenApplication::keyClicks(QWidget& widget, const QString& text) {
    QTest::keyClicks(&widget, text);
}

void OffscreenApplication::click(QWidget& widget, QPoint position, Qt::MouseButton button,
                                 Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(&widget, button, modifiers, centreUnlessGiven(widget, position));
}

void OffscreenApplication::hoverEnter(QWidget& widget, QPoint position) {
    const QPointF local = centreUnlessGiven(widget, position);
    const QPointF global = widget.mapToGlobal(local);
    // The position in the window: for a widget at (20, 30) in it, local (5, 5) becomes (25, 35).
    const QPointF scene = widget.window()->mapFromGlobal(global);
    // Set before the events go out, so that their handlers already find the widget under the
    // mouse. The real cursor does not move.
    widget.setAttribute(Qt::WA_UnderMouse, true);
    QEnterEvent enter(local, scene, global);
    QCoreApplication::sendEvent(&widget, &enter);
    // Qt gives hover events only to widgets with this attribute.
    if (widget.testAttribute(Qt::WA_Hover)) {
        // A widget reads a hover event's position in its own coordinates.
        QHoverEvent hover(QEvent::HoverEnter, local, global, QPointF(-1, -1));
        QCoreApplication::sendEvent(&widget, &hover);
    }
    // Only schedules a repaint; it happens when events are next processed, for instance in drain.
    widget.update();
}

void OffscreenApplication::hoverLeave(QWidget& widget) {
    widget.setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
    if (widget.testAttribute(Qt::WA_Hover)) {
        QHoverEvent hover(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(-1, -1));
        QCoreApplication::sendEvent(&widget, &hover);
    }
    widget.update();
}

QWidget* OffscreenApplication::findByIdentifier(QWidget& root, const QString& identifier) {
    // findChild looks only below root, so root itself is compared first.
    if (root.objectName() == identifier) {
        return &root;
    }
    return root.findChild<QWidget*>(identifier);
}

std::string OffscreenApplication::accessibleTree(QWidget& root) {
    std::string out;
    appendTree(QAccessible::queryAccessibleInterface(&root), 0, out);
    return out;
}

} // namespace Platform::Views
