/*
 * Stacks three intros of falling height on one dark page, so that a single picture shows how the
 * intro gives up its parts.
 */
#include <RuvoModule/ChatScreen/Widgets/IntroScreenshot.hpp>

#include <RuvoModule/ChatScreen/Widgets/RuvoChatIntroView.hpp>

#include <QPalette>
#include <QVBoxLayout>

namespace RuvoModule {

Platform::Views::ScreenshotEntry chatIntroScreenshot() {
    return {"chat-intro", QSize(460, 770), [] {
                auto page = std::make_unique<QWidget>();
                // The companion window's dark glass the intro stands on.
                page->setAutoFillBackground(true);
                QPalette glass = page->palette();
                glass.setColor(QPalette::Window, QColor(0x2a, 0x2c, 0x34));
                page->setPalette(glass);
                auto* column = new QVBoxLayout(page.get());
                column->setContentsMargins(20, 20, 20, 20);
                column->setSpacing(20);
                // The entry's size follows from these: 400 + 230 + 60, two gaps of 20 and margins
                // of 20 above and below make 770, and 420 plus the side margins makes 460.
                // Changing a height means changing the size too.
                for (const int height : {400, 230, 60}) {
                    auto* intro = new RuvoChatIntroView;
                    intro->setFixedSize(420, height);
                    column->addWidget(intro);
                }
                column->addStretch();
                return page;
            }};
}

} // namespace RuvoModule
