// Run under a virtual X server (see the CMakeLists), where the clipboard and the primary selection belong to the
// program that took them last, or to nobody; on any other platform these cases skip.
#include <RuvoDesignKit/Editor/Widgets/FocusAwareTextView.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;

const QString copiedText = QStringLiteral("copied");
const QString selectedText = QStringLiteral("selected");

bool nobodyOwnsTheClipboardOrTheSelection() {
    for (const auto mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
        if (data != nullptr && !data->formats().isEmpty()) {
            return false;
        }
    }
    return true;
}

/// Another program holding the clipboard (`copiedText`) and the selection (`selectedText`) until it ends.
class OtherOwner {
public:
    OtherOwner() {
        process_.start(QString::fromLocal8Bit(qgetenv("RUVO_SELECTION_OWNER")), {copiedText, selectedText});
        ready_ = process_.waitForStarted(60000) && process_.waitForReadyRead(60000) &&
                 process_.readLine().trimmed() == "owned";
    }
    ~OtherOwner() { end(); }
    OtherOwner(const OtherOwner&) = delete;
    OtherOwner& operator=(const OtherOwner&) = delete;

    [[nodiscard]] bool ready() const { return ready_; }
    /// Ends the program and waits until the server has let go of what it owned.
    void end() {
        if (process_.state() == QProcess::NotRunning) {
            return;
        }
        process_.closeWriteChannel();
        if (!process_.waitForFinished(60000)) {
            process_.kill();
            process_.waitForFinished(60000);
        }
        EXPECT_TRUE(QTest::qWaitFor(nobodyOwnsTheClipboardOrTheSelection, 60000));
    }

private:
    QProcess process_;
    bool ready_ = false;
};

/// One way of pasting into `view`; `meanwhile` runs where the owner may go: after the person started the paste and
/// before it reads the clipboard or the selection.
using PasteWay = std::function<void(QTextEdit& view, const std::function<void()>& meanwhile)>;

struct WayCase {
    const char* name;
    PasteWay paste;
    /// What the way pastes while the other program holds its texts.
    QString fromALivingOwner;
};

const std::vector<WayCase>& pasteWays() {
    static const std::vector<WayCase> ways = {
        {"Ctrl+V",
         [](QTextEdit& view, const std::function<void()>& meanwhile) {
             meanwhile();
             OffscreenApplication::keyClick(view, Qt::Key_V, Qt::ControlModifier);
         },
         copiedText},
        {"Shift+Insert",
         [](QTextEdit& view, const std::function<void()>& meanwhile) {
             meanwhile();
             OffscreenApplication::keyClick(view, Qt::Key_Insert, Qt::ShiftModifier);
         },
         copiedText},
        {"the middle button",
         [](QTextEdit& view, const std::function<void()>& meanwhile) {
             meanwhile();
             QTest::mouseClick(view.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(4, 4));
         },
         selectedText},
        {"the context menu's Paste, the menu opened before",
         [](QTextEdit& view, const std::function<void()>& meanwhile) {
             const std::unique_ptr<QMenu> menu(view.createStandardContextMenu());
             meanwhile();
             auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
             ASSERT_NE(paste, nullptr);
             paste->trigger();
         },
         copiedText},
        {"a drop with an empty payload",
         [](QTextEdit& view, const std::function<void()>& meanwhile) {
             meanwhile();
             QMimeData empty;
             QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &empty, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(view.viewport(), &drop);
         },
         QString()},
    };
    return ways;
}

struct ViewCase {
    const char* name;
    std::function<std::unique_ptr<QTextEdit>()> make;
};

const std::vector<ViewCase>& editableViews() {
    static const std::vector<ViewCase> views = {
        {"the composer's editor", [] { return std::make_unique<NSTextEditorView>(); }},
        {"the attributed text editor", [] { return std::make_unique<FocusAwareTextView>(); }},
    };
    return views;
}

enum class ClipboardOwner { nobody, endsMeanwhile, lives };

/// Pastes each way into each empty editable view, the clipboard and the selection held as `owner` says, and checks
/// that the view is still there holding what the way pastes.
void pasteEachWayIntoEachView(ClipboardOwner owner) {
    for (const auto& viewCase : editableViews()) {
        for (const auto& way : pasteWays()) {
            SCOPED_TRACE(std::string(viewCase.name) + ", " + way.name);
            QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
            QGuiApplication::clipboard()->clear(QClipboard::Selection);
            ASSERT_TRUE(QTest::qWaitFor(nobodyOwnsTheClipboardOrTheSelection, 60000));
            std::optional<OtherOwner> other;
            if (owner != ClipboardOwner::nobody) {
                other.emplace();
                ASSERT_TRUE(other->ready()) << "the other program did not take the clipboard and the selection";
            }
            const std::unique_ptr<QTextEdit> made = viewCase.make();
            const QPointer<QTextEdit> view = made.get();
            view->resize(200, 80);
            OffscreenApplication::show(*view);

            way.paste(*view, [&] {
                if (owner == ClipboardOwner::endsMeanwhile) {
                    other->end();
                }
            });
            OffscreenApplication::drain();

            ASSERT_FALSE(view.isNull());
            EXPECT_EQ(view->toPlainText().toStdString(),
                      (owner == ClipboardOwner::lives ? way.fromALivingOwner : QString()).toStdString());
        }
    }
}

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb") && qEnvironmentVariableIsSet("RUVO_SELECTION_OWNER");
}

TEST(TextViewPasteX11, WhenNobodyEverCopiedEveryWayOfPastingPastesNothing) {
    if (!onX11()) {
        GTEST_SKIP() << "needs an X display and the selection owner: run through its ctest case";
    }
    pasteEachWayIntoEachView(ClipboardOwner::nobody);
}

TEST(TextViewPasteX11, WhenTheProgramThatCopiedHasEndedEveryWayOfPastingPastesNothing) {
    if (!onX11()) {
        GTEST_SKIP() << "needs an X display and the selection owner: run through its ctest case";
    }
    pasteEachWayIntoEachView(ClipboardOwner::endsMeanwhile);
}

TEST(TextViewPasteX11, ALivingOwnersTextStillPastesAndTheMiddleButtonPastesTheSelection) {
    if (!onX11()) {
        GTEST_SKIP() << "needs an X display and the selection owner: run through its ctest case";
    }
    pasteEachWayIntoEachView(ClipboardOwner::lives);
}

} // namespace
} // namespace RuvoDesignKit
