// The desktop program with a stand-in user: once the window shows, it accepts the agreements and sends the text of
// RUVO_TEST_MESSAGE as a user would, with the pointer and the keyboard (on Wayland as an input method would, below);
// everything else is the program's own window mode, its ending included. With RUVO_TEST_REPORT_REPLY set it then
// tells, in one line on standard error, how the reply is drawn once it has settled.
#include <SparrowickDemoHost/DemoHost.hpp>
#include <SparrowickDemoHost/Desktop/Widgets/DesktopProgram.hpp>

#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QRawFont>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

/// The shown and enabled widget named `identifier`, or none.
QWidget* shown(QWidget& window, const char* identifier) {
    QWidget* widget = window.findChild<QWidget*>(QString::fromLatin1(identifier));
    return widget != nullptr && widget->isVisible() && widget->isEnabled() ? widget : nullptr;
}

/// Runs `step` on the event loop until it answers true, looking again at each turn of a short timer.
void until(std::function<bool()> step, std::function<void()> then) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step), then = std::move(then)] {
        if (step()) {
            timer->stop();
            timer->deleteLater();
            then();
        }
    });
    timer->start();
}

/// The newest reply's bubble: the lowest one in the window.
QWidget* newestReply(QWidget& window) {
    QWidget* newest = nullptr;
    for (auto* widget : window.findChildren<QWidget*>(QStringLiteral("Ruvo.AssistantMessage"))) {
        if (widget->isVisible() &&
            (!newest || widget->mapTo(&window, QPoint(0, 0)).y() > newest->mapTo(&window, QPoint(0, 0)).y())) {
            newest = widget;
        }
    }
    return newest;
}

/// The text views of `bubble` that draw something.
std::vector<RuvoDesignKit::MarkdownTextView*> drawnTexts(QWidget& bubble) {
    std::vector<RuvoDesignKit::MarkdownTextView*> drawn;
    for (auto* text : bubble.findChildren<RuvoDesignKit::MarkdownTextView*>()) {
        if (text->isVisibleTo(&bubble) && !text->rect().isEmpty() && !text->visibleRegion().isEmpty()) {
            drawn.push_back(text);
        }
    }
    return drawn;
}

/// Settled: its action row shown, and its whole text drawn by one view, the streamed pieces gone.
bool settled(QWidget& window) {
    QWidget* bubble = newestReply(window);
    if (bubble == nullptr) {
        return false;
    }
    auto* actions = bubble->findChild<QWidget*>(QStringLiteral("Ruvo.MessageActionBar"));
    return actions != nullptr && actions->isVisible() && drawnTexts(*bubble).size() == 1;
}

/// Delivers what is pending until a pass delivers nothing: the layouts and frames that the last changes posted.
void drain() {
    struct Counter final : QObject {
        bool eventFilter(QObject*, QEvent*) override {
            ++delivered;
            return false;
        }
        std::size_t delivered = 0;
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    for (int pass = 0; pass < 10000; ++pass) {
        const std::size_t before = counter.delivered;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (counter.delivered == before) {
            break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
}

/// Where the settled reply's text starts in the view of the bubble that scrolls it, how many scroll bars the bubble
/// shows, and how many of the text's glyph runs are shaped at another size than their point size gives at the
/// resolution of the view that draws them.
void reportReply(QWidget& window) {
    QWidget* bubble = newestReply(window);
    const auto drawn = bubble != nullptr ? drawnTexts(*bubble) : std::vector<RuvoDesignKit::MarkdownTextView*>{};
    if (drawn.size() != 1) {
        std::fprintf(stderr, "desktop-driven-host: the settled reply has %zu text views drawn\n", drawn.size());
        return;
    }
    auto* text = drawn.front();
    QWidget* view = bubble;
    for (QWidget* widget = text->parentWidget(); widget != nullptr && widget != bubble->parentWidget();
         widget = widget->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            view = area->viewport();
            break;
        }
    }
    int bars = 0;
    for (auto* bar : bubble->findChildren<QScrollBar*>()) {
        bars += bar->isVisible() ? 1 : 0;
    }
    int runs = 0;
    int off = 0;
    const auto* document = dynamic_cast<const RuvoDesignKit::MarkdownTextDocument*>(text->layout()->textSystem().get());
    for (QTextBlock block = document->document().begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const double expected = fragment.fragment().charFormat().font().pointSizeF() * text->logicalDpiY() / 72;
            for (const QGlyphRun& run : fragment.fragment().glyphRuns()) {
                ++runs;
                off += std::abs(run.rawFont().pixelSize() - expected) > 0.5 ? 1 : 0;
            }
        }
    }
    std::fprintf(stderr,
                 "desktop-driven-host: settled reply: text at %d in a view of %d, %d scroll bars shown, %d of %d glyph "
                 "runs off the view's resolution\n",
                 text->mapTo(view, QPoint(0, 0)).y(), view->height(), bars, off, runs);
}

/// Clicks the control named `name` once it is shown, then `then`.
void clickWhenShown(QWidget& window, const char* name, std::function<void()> then) {
    until(
        [&window, name] {
            QWidget* control = shown(window, name);
            if (control != nullptr) {
                QTest::mouseClick(control, Qt::LeftButton);
            }
            return control != nullptr;
        },
        std::move(then));
}

/// Sends `text` from the composer's `editor`, typed with the keyboard and Return; on Wayland committed as an input
/// method would and sent with the pointer on Send, for the tests' compositor has no seat and the toolkit's Wayland
/// plug-in reaches for the missing keyboard when a key release opens the input panel. Then `then`.
void send(QWidget& window, QTextEdit& editor, const QString& text, std::function<void()> then) {
    editor.setFocus();
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        QTest::keyClicks(&editor, text);
        QTest::keyClick(&editor, Qt::Key_Return);
        then();
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(&editor, &commit);
    clickWhenShown(window, "Ruvo.Input.send", std::move(then));
}

void drive(QWidget& window) {
    const char* message = std::getenv("RUVO_TEST_MESSAGE");
    const QString text = QString::fromUtf8(message != nullptr ? message : "hello");
    until(
        [&window] {
            QWidget* agree = shown(window, "Ruvo.Terms.agree");
            if (agree != nullptr && !static_cast<QAbstractButton*>(agree)->isChecked()) {
                QTest::mouseClick(agree, Qt::LeftButton);
            }
            return agree != nullptr && static_cast<QAbstractButton*>(agree)->isChecked();
        },
        [&window, text] {
            clickWhenShown(window, "Ruvo.Terms.accept", [&window, text] {
                until([&window] { return shown(window, "Ruvo.Input.field") != nullptr; },
                      [&window, text] {
                          QWidget* field = shown(window, "Ruvo.Input.field");
                          auto* editor = qobject_cast<QTextEdit*>(field);
                          if (editor == nullptr) {
                              editor = field->findChild<QTextEdit*>();
                          }
                          send(window, *editor, text, [&window] {
                              if (std::getenv("RUVO_TEST_REPORT_REPLY") != nullptr) {
                                  until([&window] { return settled(window); },
                                        [&window] {
                                            drain();
                                            reportReply(window);
                                        });
                              }
                          });
                      });
            });
        });
}

} // namespace

int main(int argc, char** argv) {
    return SparrowickDemoHost::DesktopProgram::run(argc, argv, &SparrowickDemoHost::DemoHost::log,
                                                   [](SparrowickDemoHost::DesktopWindow& window) { drive(window); });
}
