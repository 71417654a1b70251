/*
 * Builds two offscreen pages for screenshots: the chat header in three variants and the question
 * asked before clearing a chat. Each function returns an entry with a name, a size and a closure
 * that creates the widgets when it is called. The root widget is returned as the owner, and what
 * is added to its layout becomes its child, hence the plain `new`.
 */
#include <RuvoModule/ChatScreen/Widgets/ChatHeaderScreenshot.hpp>

#include <RuvoModule/ChatScreen/RuvoHeaderViewModel.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoHeaderIconButton.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByHeader.hpp>

#include <RuvoComponents/Transcript/Widgets/ClearChatQuestion.hpp>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMessageBox>
#include <QVBoxLayout>

namespace RuvoModule {

// Three rows without margins or spacing fill 3 * fixedHeight exactly; another row needs a larger
// factor.
Platform::Views::ScreenshotEntry chatHeaderScreenshot() {
    return {"chat-header", QSize(560, 3 * RuvoPoweredByHeader::fixedHeight), [] {
                auto root = std::make_unique<QWidget>();
                root->setAutoFillBackground(true);
                QPalette dark = root->palette();
                dark.setColor(QPalette::Window, QColor(22, 20, 28));
                root->setPalette(dark);
                auto* layout = new QVBoxLayout(root.get());
                layout->setContentsMargins(0, 0, 0, 0);
                layout->setSpacing(0);
                // Never observing: the button follows `isChatEmpty` alone.
                const auto model = std::make_shared<RuvoHeaderViewModel>(nullptr, [](const auto&) {});
                // The model's store is null and startObserving would dereference it, so nothing
                // here may start it. Its canClearChat therefore stays at the initial true.
                for (const bool hovered : {false, true}) {
                    auto* header = new RuvoPoweredByHeader(model, false, [] { return std::size_t{12}; });
                    if (hovered) {
                        // Stands in for a real pointer, which an offscreen page lacks. sendEvent
                        // delivers before it returns, so the event can live on the stack.
                        QEnterEvent enter(QPointF(16, 16), QPointF(16, 16), QPointF(16, 16));
                        QCoreApplication::sendEvent(header->clearButton(), &enter);
                    }
                    layout->addWidget(header);
                }
                // The empty-chat variant, with a count of 0 to match.
                layout->addWidget(new RuvoPoweredByHeader(model, true, [] { return std::size_t{0}; }));
                return root;
            }};
}

Platform::Views::ScreenshotEntry chatClearQuestionScreenshot() {
    return {"chat-clear-question", QSize(460, 200), [] {
                auto root = std::make_unique<Platform::Views::ScreenshotPage>();
                auto* layout = new QVBoxLayout(root.get());
                QMessageBox* question = RuvoComponents::makeClearChatQuestion(12, root.get());
                // Laid in the page, as the dialog's window would draw it.
                question->setWindowFlags(Qt::Widget);
                // A layout gives no room to a widget that is a window, so the flags have to change
                // before this.
                layout->addWidget(question, 0, Qt::AlignCenter);
                return root;
            }};
}

} // namespace RuvoModule
