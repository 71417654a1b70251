#include <RuvoDesignKit/Swipe/Widgets/SwipeActionsScreenshot.hpp>

#include <RuvoDesignKit/Swipe/Widgets/SwipeActionButton.hpp>

#include <QGridLayout>

#include <latch>
#include <memory>

namespace RuvoDesignKit {

namespace {

/// The page; the running action waits until the page goes.
class SwipeBackdrop final : public Platform::Views::ScreenshotPage {
public:
    ~SwipeBackdrop() override { release->count_down(); }
    std::shared_ptr<std::latch> release = std::make_shared<std::latch>(1);
};

} // namespace

Platform::Views::ScreenshotEntry swipeActionButtonsScreenshot() {
    return {"swipe-action-buttons", QSize(700, 240), [] {
                auto root = std::make_unique<SwipeBackdrop>();
                auto* layout = new QGridLayout(root.get());
                layout->setContentsMargins(20, 20, 20, 20);
                layout->setHorizontalSpacing(8);
                layout->setVerticalSpacing(16);
                const auto done = [] { return true; };
                const std::vector<SwipeListAction> actions = {
                    SwipeListAction::ignore(done),
                    SwipeListAction::pin(done),
                    SwipeListAction::unpin(done),
                    SwipeListAction::share(done),
                    SwipeListAction::delete_(done),
                    SwipeListAction::markAsRead(done),
                    SwipeListAction::markAsUnread(done),
                    SwipeListAction::open("Files", SFSymbol::folder, done),
                    SwipeListAction::archive("Mail", done),
                    SwipeListAction::unarchive("Mail", done),
                    SwipeListAction::summarize("Ruvo", SFSymbol::sparkles2, done),
                    SwipeListAction::share([release = root->release] {
                        release->wait();
                        return true;
                    }),
                };
                for (int index = 0; index < int(actions.size()); ++index) {
                    auto* button = new SwipeActionButton(actions[std::size_t(index)]);
                    // Wide enough for the longest caption: the caption is cut to the button's width.
                    button->setFixedWidth(150);
                    layout->addWidget(button, index / 4, index % 4);
                    if (index == int(actions.size()) - 1) {
                        button->click();
                    }
                }
                layout->setRowStretch(3, 1);
                return root;
            }};
}

} // namespace RuvoDesignKit
