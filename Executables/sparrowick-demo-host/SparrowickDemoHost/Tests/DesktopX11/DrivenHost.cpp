// The desktop program with a stand-in user: once the window shows, it accepts the agreements and sends the text of
// RUVO_TEST_MESSAGE as a user would, with the pointer and the keyboard; everything else is the program's own
// window mode, its ending included.
#include <SparrowickDemoHost/DemoHost.hpp>
#include <SparrowickDemoHost/Desktop/Widgets/DesktopProgram.hpp>

#include <QAbstractButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>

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
            until(
                [&window] {
                    QWidget* accept = shown(window, "Ruvo.Terms.accept");
                    if (accept != nullptr) {
                        QTest::mouseClick(accept, Qt::LeftButton);
                    }
                    return accept != nullptr;
                },
                [&window, text] {
                    until([&window] { return shown(window, "Ruvo.Input.field") != nullptr; },
                          [&window, text] {
                              QWidget* field = shown(window, "Ruvo.Input.field");
                              auto* editor = qobject_cast<QTextEdit*>(field);
                              if (editor == nullptr) {
                                  editor = field->findChild<QTextEdit*>();
                              }
                              editor->setFocus();
                              QTest::keyClicks(editor, text);
                              QTest::keyClick(editor, Qt::Key_Return);
                          });
                });
        });
}

} // namespace

int main(int argc, char** argv) {
    return SparrowickDemoHost::DesktopProgram::run(argc, argv, &SparrowickDemoHost::DemoHost::log,
                                                   [](SparrowickDemoHost::DesktopWindow& window) { drive(window); });
}
