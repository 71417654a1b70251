/*
 * Builds a page of four input bars, each in a different state, for one picture. Every bar gets its
 * own store and session, and the state is put into the session either through the store or by
 * calls on the model. The page owns the bars through its layout, and each bar owns a holder that
 * keeps its session alive.
 */
#include <RuvoModule/Input/Widgets/InputScreenshots.hpp>

#include <RuvoModule/ChatScreen/Widgets/RuvoSuggestionChips.hpp>
#include <RuvoModule/Input/DynamicInputViewModel.hpp>
#include <RuvoModule/Input/Widgets/TextInputContentView.hpp>

#include <RuvoApplication/Store/AssistantStore.hpp>

#include <DXRedux/Store.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QCoreApplication>
#include <QPalette>
#include <QVBoxLayout>

namespace RuvoModule {

namespace {

using RuvoApplication::AssistantState;

/// A store that keeps the state it was made with.
std::shared_ptr<RuvoApplication::AssistantStore> storeWith(AssistantState state) {
    // The reducer returns the state unchanged and there is no middleware, so no dispatched action
    // can alter what the picture shows.
    auto store = std::make_shared<DXRedux::Store<AssistantState>>(
        std::move(state), [](AssistantState current, const DXRedux::ActionType&) { return current; },
        std::vector<DXRedux::MiddlewareFunction<AssistantState>>{});
    return std::make_shared<RuvoApplication::AssistantStore>(std::move(store));
}

/// Keeps the session alive as long as its view.
class SessionHolder final : public QObject {
public:
    // As a child of the view, the holder is deleted by the view's base destructor. The session
    // therefore outlasts the view's own destructor.
    SessionHolder(std::shared_ptr<DynamicInputViewModel> model, QObject* parent)
        : QObject(parent), model_(std::move(model)) {}

private:
    std::shared_ptr<DynamicInputViewModel> model_;
};

} // namespace

Platform::Views::ScreenshotEntry chatInputScreenshot() {
    return {
        "chat-input", QSize(560, 480), [] {
            auto page = std::make_unique<QWidget>();
            // The companion window's dark glass the bar stands on.
            page->setAutoFillBackground(true);
            // The palette is copied, changed in one role and set back, so its other colours stay
            // as they were.
            QPalette glass = page->palette();
            glass.setColor(QPalette::Window, QColor(0x2a, 0x2c, 0x34));
            page->setPalette(glass);
            Platform::Views::setEnvironmentValue(*page, Platform::Views::BuiltInEnvironment::colorScheme,
                                                 Platform::Views::ColorScheme::dark);
            auto* column = new QVBoxLayout(page.get());
            column->setContentsMargins(20, 20, 20, 20);
            column->setSpacing(20);
            column->setSizeConstraint(QLayout::SetNoConstraint); // the page keeps its entry's size
            // All four sessions share this id without affecting each other, since each has a store
            // of its own.
            const auto chat = DynamicInputViewModel::ChatID(Platform::Foundation::UUID());
            AssistantState dictating;
            dictating.voiceInput.isRunning = true;
            dictating.voiceInput.equalizerData = {0.3F, 0.7F, 0.9F, 0.5F, 0.6F, 0.2F};
            dictating.voiceInput.transcription = "Find the biggest files in my Downloads";
            for (const int form : {0, 1, 2, 3}) {
                auto model = DynamicInputViewModel::make(storeWith(form == 3 ? dictating : AssistantState{}), chat,
                                                         Platform::Concurrency::Duration::milliseconds(200));
                if (form == 1) {
                    model->queryInputState()->setText("How much space do the caches take?");
                } else if (form == 2) {
                    model->beginSending(); // submitted, its turn not shown yet: the stop square
                } else if (form == 3) {
                    // The session takes in the dictation before the bar shows: no button fades in the picture.
                    while (model->appliedStates() == 0) {
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    }
                }
                // Made without a parent; addWidget below hands it to the page, which then deletes
                // it.
                auto* view = new TextInputContentView(model);
                // The local `model` goes at the end of this pass, while the view lives on until
                // the page is deleted.
                new SessionHolder(model, view);
                column->addWidget(view);
                if (form == 0) {
                    // The suggested requests under the empty bar.
                    using AgentAbilitiesCore::CleanupCase::ID;
                    column->addWidget(new RuvoSuggestionChips(
                        {{ID::systemJunk, "Clean up system junk"}, {ID::trashBins, "Empty the trash"}}, 0, true, {}));
                }
            }
            // The stretch takes the height left over, so the bars stay together at the top.
            column->addStretch();
            return page;
        }};
}

} // namespace RuvoModule
