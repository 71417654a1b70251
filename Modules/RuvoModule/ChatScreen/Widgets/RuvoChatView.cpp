#include <RuvoModule/ChatScreen/Widgets/RuvoChatView.hpp>

#include <RuvoModule/ChatScreen/ChatViewModelFactory.hpp>
#include <RuvoModule/ChatScreen/RuvoChatAvailability.hpp>
#include <RuvoModule/ChatScreen/RuvoHeaderViewModel.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoChatIntroView.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoInputFooter.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByHeader.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoSuggestionChips.hpp>
#include <RuvoModule/ChatScreen/Widgets/TipChipMeasure.hpp>
#include <RuvoModule/Input/ChatInputSessionRegistry.hpp>
#include <RuvoModule/Input/Widgets/TextInputContentView.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>
#include <RuvoModule/Tips/CleanupCaseTipsViewModel.hpp>

#include <RuvoApplication/Store/AssistantStore.hpp>
#include <RuvoApplication/Store/UserInputAction.hpp>

#include <RuvoComponents/Transcript/ChatViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>
#include <RuvoComponents/Transcript/TranscriptLayout.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatView.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Input/Widgets/QueryInput.hpp>
#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/AnimationDriver.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace RuvoModule {

namespace {

using Platform::Concurrency::MainActor;

/// Covers the top of the content in the window colour as `RuvoChatView::topCover` says, at its own height or a
/// shorter one. (Covering stands in for masking: Qt draws no nested graphics effects, and the transcript's rows use
/// their own.)
class TopFade final : public QWidget {
public:
    explicit TopFade(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor cover = palette().color(QPalette::Window);
        QColor clear = cover;
        clear.setAlpha(0);
        // In points from the top, so that a fade cut short by a low screen keeps its solid part whole.
        QLinearGradient gradient(0, RuvoChatView::fadeClear, 0, RuvoChatView::fadeHeight);
        gradient.setColorAt(0, cover);
        gradient.setColorAt(1, clear);
        QPainter painter(this);
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

/// The area above the input: lays its overlays out whenever its size changes.
class RuvoChatView::Stage final : public QWidget {
public:
    Stage(std::function<void()> layOut, QWidget* parent) : QWidget(parent), layOut_(std::move(layOut)) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        layOut_();
    }

private:
    std::function<void()> layOut_;
};

RuvoChatView::RuvoChatView(std::shared_ptr<RuvoApplication::AssistantStore> store,
                           std::shared_ptr<ChatViewModelFactory> chatViewModelFactory,
                           std::shared_ptr<PickedCleanupCasesStore> pickedCases,
                           std::shared_ptr<RuvoChatAvailability> availability,
                           std::shared_ptr<const Platform::Concurrency::Clock> clock, QWidget* parent)
    : QWidget(parent), store_(std::move(store)),
      coordinator_(DynamicSceneCoordinator::make(
          store_, std::make_shared<DynamicSceneStrategyBuilder>(store_, chatViewModelFactory))),
      registry_(std::make_unique<ChatInputSessionRegistry>(store_, clock)),
      headerViewModel_(std::make_shared<RuvoHeaderViewModel>(
          store_,
          [weak = std::weak_ptr<ChatViewModelFactory>(chatViewModelFactory)](const ChatID& chat) {
              if (const auto factory = weak.lock()) {
                  factory->clearChat(chat);
              }
          })),
      tips_(std::make_unique<CleanupCaseTipsViewModel>(
          std::move(pickedCases), CleanupCaseTipsLine::standard(
                                      [](const CleanupCaseTips::Tip& tip) { return measuredTipWidth(tip.request); }))),
      availability_(std::move(availability)), chatViewModelFactory_(std::move(chatViewModelFactory)),
      clock_(clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared()),
      stage_(new Stage([this] { layOutStage(); }, this)),
      animations_(std::make_unique<Platform::Views::AnimationDriver>()) {
    MainActor::assertIsolated("RuvoChatView");
    headerViewModel_->startObserving();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(stage_, 1);

    Platform::Views::setEnvironmentValue(*this, RuvoComponents::ShowsReplyFeedbackKey::key,
                                         availability_->showsReplyFeedback().get());
    Platform::Views::observeChanges(
        *stage_, [this] { (void)availability_->showsReplyFeedback().get(); },
        [this] {
            Platform::Views::setEnvironmentValue(*this, RuvoComponents::ShowsReplyFeedbackKey::key,
                                                 availability_->showsReplyFeedback().get());
        });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            availability_->refresh();
        }
    });

    rebuild();
    followScene();
    followFocus();
    coordinator_->setOnChatsGone([this](const std::vector<ChatID>& chats) { forgetChats(chats); });
}

RuvoChatView::~RuvoChatView() {
    coordinator_->setOnChatsGone(nullptr);
    stopRefreshing();
    // The views and their observations go before the states they read.
    delete inputArea_.data();
    delete stage_;
}

double RuvoChatView::topCover(double y) {
    return std::clamp((fadeHeight - y) / (fadeHeight - fadeClear), 0.0, 1.0);
}

bool RuvoChatView::isChatEmpty() const {
    return !activeChat_ || chatViewModelFactory_->viewModel(*activeChat_)->showsEmptyState().get();
}

double RuvoChatView::introOpacity() const {
    return introOpacity_ ? introOpacity_->opacity() : 0;
}

void RuvoChatView::followScene() {
    Platform::Views::observeChanges(
        *stage_, [this] { (void)coordinator_->dynamicScene().get(); },
        [this] {
            if (coordinator_->dynamicScene().get().chatID() != activeChat_) {
                rebuild();
            }
        });
}

void RuvoChatView::forgetChats(const std::vector<ChatID>& chats) {
    // A cleared chat is deleted after its successor is selected: each cache lets it go, which ends its follow-up
    // of the store and of the chat. The one on screen waits for the next chat to take its place.
    for (const auto& chat : chats) {
        if (chat == activeChat_) {
            goneWhileShown_.push_back(chat);
            continue;
        }
        coordinator_->forget(chat);
        registry_->forget(chat);
        chatViewModelFactory_->forget(chat);
        // The layouts the process keeps of its texts for a row built again go too: each holds a whole rendered
        // document, and no row of a gone chat comes back.
        RuvoDesignKit::MarkdownContentLayout::layoutCache().removeAll();
    }
}

void RuvoChatView::followFocus() {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && input_ && input_->isAncestorOf(now)) {
            now->installEventFilter(this); // the page keys; installing again only moves the filter first
        }
        // The host's keys move the focus on by the window's chain: once the focus leaves the screen, the screen's
        // stops are put back in their order there.
        if (old && isAncestorOf(old) && !(now && isAncestorOf(now))) {
            orderFocusChainLater();
        }
        if (now && content_ && content_->isAncestorOf(now)) {
            transcriptFocus_ = now;
            return;
        }
        if (!old || old != transcriptFocus_.data() || !activeChat_) {
            return;
        }
        // The focus left a control of the transcript. Only a control that went (a card that goes once answered, a
        // row drawn anew) hands it on: one still shown lost it to a key or to another window, and gets it back on
        // return. A row drawn anew puts the focus back on the next turn; if nothing in the transcript took it by the
        // turn after, the composer does.
        QMetaObject::invokeMethod(
            this,
            [this, left = transcriptFocus_] {
                QMetaObject::invokeMethod(
                    this,
                    [this, left] {
                        if (left && left->isVisible() && left->isEnabled()) {
                            return;
                        }
                        QWidget* focused = window()->focusWidget();
                        if (focused && content_ && content_->isAncestorOf(focused)) {
                            return;
                        }
                        if (isVisible() && activeChat_) {
                            registry_->session(*activeChat_)->focusSubject().send({});
                        }
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    });
}

namespace {

/// Whether Tab stops at `widget`: the control itself, not one that hands its focus on.
bool isTabStop(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) != 0 && !widget.focusProxy();
}

/// The viewport `widget` is of an area that scrolls it, if it is one.
bool isScrolledViewport(const QWidget& widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area && area->viewport() == &widget;
}

/// A stop of a part, or a scrolled area inside it whose stops go where the area stands.
struct Placed {
    QRect place;
    QWidget* stop = nullptr;
    const QWidget* viewport = nullptr;
};

void placeStops(const QWidget& part, const QWidget& holder, std::vector<Placed>& placed, const QWidget* skipped);

/// Places `widget`, a descendant of `part`, and the stops inside it; nothing inside `skipped`.
void placeStop(const QWidget& part, QWidget& widget, std::vector<Placed>& placed, const QWidget* skipped) {
    const QRect place(widget.mapTo(&part, QPoint(0, 0)), widget.size());
    if (isScrolledViewport(widget)) {
        placed.push_back({place, nullptr, &widget});
        return;
    }
    if (isTabStop(widget)) {
        placed.push_back({place, &widget, nullptr});
    }
    placeStops(part, widget, placed, skipped);
}

void placeStops(const QWidget& part, const QWidget& holder, std::vector<Placed>& placed, const QWidget* skipped) {
    for (QObject* child : holder.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || widget == skipped) {
            continue;
        }
        placeStop(part, *widget, placed, skipped);
    }
}

/// The placed stops in reading order: line by line from the top, each line from the left. A stop whose top lies
/// above the middle of the line's first one is on that line. A scrolled area inside stands as one, and its own stops
/// follow in their order at its place, wherever it has scrolled them.
void orderStops(std::vector<Placed>& placed, std::vector<QWidget*>& stops, const QWidget* skipped);

/// The stops of `part` in reading order, leaving out those inside `skipped`.
void collectTabStops(const QWidget& part, std::vector<QWidget*>& stops, const QWidget* skipped = nullptr) {
    std::vector<Placed> placed;
    placeStops(part, part, placed, skipped);
    orderStops(placed, stops, skipped);
}

void orderStops(std::vector<Placed>& placed, std::vector<QWidget*>& stops, const QWidget* skipped) {
    std::ranges::stable_sort(placed, {}, [](const Placed& entry) { return entry.place.y(); });
    for (auto line = placed.begin(); line != placed.end();) {
        const int middle = line->place.center().y();
        const auto end =
            std::find_if(line + 1, placed.end(), [middle](const Placed& entry) { return entry.place.y() > middle; });
        std::stable_sort(line, end, [](const Placed& a, const Placed& b) { return a.place.x() < b.place.x(); });
        for (auto entry = line; entry != end; ++entry) {
            if (entry->stop) {
                stops.push_back(entry->stop);
            } else {
                collectTabStops(*entry->viewport, stops, skipped);
            }
        }
        line = end;
    }
}

/// Whether Tab may move the focus to `stop` now, as the toolkit decides it.
bool takesTabFocus(const QWidget& stop) {
    return stop.isEnabled() && (stop.focusPolicy() & Qt::TabFocus) != 0 && stop.isVisibleTo(stop.window());
}

/// The stops of the transcript's `column` that lie in the band from `top` to `bottom`, in reading order: the
/// column's children outside the band are passed over whole, so a long transcript costs what its band holds.
std::vector<QWidget*> stopsInBand(const QWidget& column, int top, int bottom) {
    std::vector<Placed> placed;
    for (QObject* child : column.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow()) {
            continue;
        }
        const QRect place = widget->geometry();
        if (place.bottom() < top || place.top() > bottom) {
            continue;
        }
        placeStop(column, *widget, placed, nullptr);
    }
    std::vector<QWidget*> stops;
    orderStops(placed, stops, nullptr);
    return stops;
}

} // namespace

std::vector<QWidget*> RuvoChatView::tabStops() const {
    // The header, the transcript's rows from the top, then the composer and the footer under it.
    std::vector<QWidget*> stops;
    if (header_) {
        collectTabStops(*header_, stops);
    }
    RuvoComponents::ChatView* area = transcript();
    QWidget* rows = area ? area->column() : nullptr;
    if (rows) {
        collectTabStops(*rows, stops);
    }
    if (content_) {
        // What the scene lays beside the rows comes after them.
        collectTabStops(*content_, stops, rows);
    }
    if (inputArea_) {
        collectTabStops(*inputArea_, stops);
    }
    return stops;
}

void RuvoChatView::orderFocusChain() {
    // Rows drawn anew join the window's chain at its end; the screen's order is put back each time, the screen's
    // stops kept together so that the host's own stops come before or after them.
    const std::vector<QWidget*> stops = tabStops();
    for (std::size_t index = 1; index < stops.size(); ++index) {
        QWidget::setTabOrder(stops[index - 1], stops[index]);
    }
}

void RuvoChatView::orderFocusChainLater() {
    if (std::exchange(isChainOrderQueued_, true)) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            isChainOrderQueued_ = false;
            orderFocusChain();
        },
        Qt::QueuedConnection);
}

std::vector<QWidget*> RuvoChatView::partStops(Part part) const {
    std::vector<QWidget*> stops;
    switch (part) {
    case Part::header:
        if (header_) {
            collectTabStops(*header_, stops);
        }
        break;
    case Part::rows:
        break;
    case Part::beside:
        if (content_) {
            const RuvoComponents::ChatView* area = transcript();
            collectTabStops(*content_, stops, area ? area->column() : nullptr);
        }
        break;
    case Part::input:
        if (inputArea_) {
            collectTabStops(*inputArea_, stops);
        }
        break;
    }
    return stops;
}

QWidget* RuvoChatView::stopBeside(bool next) const {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused)) {
        return nullptr;
    }
    RuvoComponents::ChatView* area = transcript();
    QWidget* rows = area ? area->column() : nullptr;
    const auto holds = [focused](const QWidget* part) { return part && part->isAncestorOf(focused); };
    std::optional<Part> part;
    if (holds(header_)) {
        part = Part::header;
    } else if (holds(rows)) {
        part = Part::rows;
    } else if (holds(inputArea_)) {
        part = Part::input;
    } else if (holds(content_)) {
        part = Part::beside;
    }
    if (!part) {
        return nullptr;
    }
    // The first stop Tab may move to in `stops` after `from` (or before it, backwards), its index; from none: from
    // the start (or the end).
    const auto firstTaking = [next](const std::vector<QWidget*>& stops,
                                    std::optional<std::size_t> from) -> std::optional<std::size_t> {
        const auto count = std::ptrdiff_t(stops.size());
        auto index = from ? std::ptrdiff_t(*from) + (next ? 1 : -1) : (next ? 0 : count - 1);
        for (; index >= 0 && index < count; index += next ? 1 : -1) {
            if (takesTabFocus(*stops[std::size_t(index)])) {
                return std::size_t(index);
            }
        }
        return std::nullopt;
    };
    // The rows are read in a band around the place Tab leaves from, which grows until it holds the stop Tab moves
    // to whole, or reaches the end of the transcript.
    const auto inRows = [&](QWidget* from) -> std::optional<QWidget*> {
        const int length = rows->height();
        const int step = std::max(1, area->viewport()->height());
        // From the column's child that holds the focus: a stop in a scrolled bubble may lie outside it.
        const QWidget* held = from;
        while (held && held->parentWidget() != rows) {
            held = held->parentWidget();
        }
        int top = (held ? held->geometry().top() : (next ? 0 : length)) - step;
        int bottom = (held ? held->geometry().bottom() : (next ? 0 : length)) + step;
        for (int grow = step;; grow *= 2) {
            // Rows far from the viewport have no widgets until a key comes near them.
            area->attachRowsWithin(top, bottom);
            const std::vector<QWidget*> stops = stopsInBand(*rows, top, bottom);
            std::optional<std::size_t> start;
            if (from) {
                const auto found = std::ranges::find(stops, from);
                if (found == stops.end()) {
                    return std::nullopt;
                }
                start = std::size_t(found - stops.begin());
            }
            if (const auto index = firstTaking(stops, start)) {
                QWidget* row = stops[*index];
                while (row->parentWidget() != rows) {
                    row = row->parentWidget();
                }
                if (row->geometry().top() >= top && row->geometry().bottom() <= bottom) {
                    return stops[*index];
                }
                top = std::min(top, row->geometry().top());
                bottom = std::max(bottom, row->geometry().bottom());
                continue;
            }
            if (next ? bottom >= length : top <= 0) {
                return nullptr;
            }
            (next ? bottom : top) += next ? grow : -grow;
        }
    };
    constexpr std::array order{Part::header, Part::rows, Part::beside, Part::input};
    auto position = std::ptrdiff_t(std::ranges::find(order, *part) - order.begin());
    QWidget* from = focused;
    for (; position >= 0 && position < std::ptrdiff_t(order.size()); position += next ? 1 : -1) {
        const Part current = order[std::size_t(position)];
        if (current == Part::rows) {
            if (!rows) {
                continue;
            }
            const auto found = inRows(from);
            if (!found) {
                return nullptr; // the focus is on no stop of the rows
            }
            if (*found) {
                return *found;
            }
        } else {
            const std::vector<QWidget*> stops = partStops(current);
            std::optional<std::size_t> start;
            if (from) {
                const auto found = std::ranges::find(stops, from);
                if (found == stops.end()) {
                    return nullptr;
                }
                start = std::size_t(found - stops.begin());
            }
            if (const auto index = firstTaking(stops, start)) {
                return stops[*index];
            }
        }
        from = nullptr;
    }
    return nullptr;
}

bool RuvoChatView::focusNextPrevChild(bool next) {
    // Within the screen's stops Tab moves by their order on the screen, looked up around the focus; past them the
    // window's chain, with the screen's stops in that order, decides.
    if (QWidget* target = stopBeside(next)) {
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    orderFocusChain();
    return QWidget::focusNextPrevChild(next);
}

RuvoComponents::ChatView* RuvoChatView::transcript() const {
    if (!content_) {
        return nullptr;
    }
    if (transcript_ && content_->isAncestorOf(transcript_)) {
        return transcript_;
    }
    if (auto* view = dynamic_cast<RuvoComponents::ChatView*>(content_)) {
        return transcript_ = view;
    }
    for (QWidget* child : content_->findChildren<QWidget*>()) {
        if (auto* view = dynamic_cast<RuvoComponents::ChatView*>(child)) {
            return transcript_ = view;
        }
    }
    return nullptr;
}

void RuvoChatView::keyPressEvent(QKeyEvent* event) {
    // Escape comes here only when the focused control of the transcript and all that holds it let it pass (a button
    // held down takes it to let go, a panel to close): the composer takes the focus back, its caret where it was,
    // however far back in the history the control lies.
    const QWidget* focused = QApplication::focusWidget();
    if (event->matches(QKeySequence::Cancel) && focused && content_ && content_->isAncestorOf(focused) && input_ &&
        input_->field()) {
        input_->field()->editorView().setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool RuvoChatView::eventFilter(QObject* watched, QEvent* event) {
    // Page Up and Page Down in the composer page the transcript; the composer keeps the focus and its caret.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && input_ &&
        input_->isAncestorOf(static_cast<QWidget*>(watched))) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
            if (RuvoComponents::ChatView* area = transcript()) {
                area->scrollByPage(key->key() == Qt::Key_PageUp);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RuvoChatView::rebuild() {
    const DynamicScene scene = coordinator_->dynamicScene().get();
    activeChat_ = scene.chatID();
    delete inputArea_.data();
    input_ = nullptr;
    footer_ = nullptr;
    chips_ = nullptr;
    disclaimer_ = nullptr;
    for (QWidget* child : {content_, fade_, static_cast<QWidget*>(intro_), static_cast<QWidget*>(header_)}) {
        delete child;
    }
    fade_ = nullptr;
    intro_ = nullptr;
    introOpacity_ = nullptr;

    content_ = coordinator_->content(scene).release();
    content_->setParent(stage_);
    content_->show();
    if (activeChat_) {
        fade_ = new TopFade(stage_);
        fade_->show();
        intro_ = new RuvoChatIntroView(stage_);
        intro_->setAttribute(Qt::WA_TransparentForMouseEvents);
        introOpacity_ = new QGraphicsOpacityEffect(intro_);
        intro_->setGraphicsEffect(introOpacity_);
    }
    header_ = new RuvoPoweredByHeader(
        headerViewModel_, true,
        [this] {
            return activeChat_
                       ? chatViewModelFactory_->viewModel(*activeChat_)->messages().read([](const auto& messages) {
                             return messages.size();
                         })
                       : 0;
        },
        stage_);
    header_->show();
    if (activeChat_) {
        shownEmpty_ = isChatEmpty();
        applyEmptiness(false);
        followChat();
        buildInputArea(*activeChat_);
    }
    layOutStage();
    // The least size counts the input area.
    updateGeometry();
    orderFocusChainLater();
    if (!goneWhileShown_.empty()) {
        forgetChats(std::exchange(goneWhileShown_, {}));
    }
}

void RuvoChatView::followChat() {
    const auto viewModel = chatViewModelFactory_->viewModel(*activeChat_);
    Platform::Views::observeChanges(
        *content_, [viewModel] { (void)viewModel->showsEmptyState().get(); },
        [this] {
            if (isChatEmpty() != shownEmpty_) {
                shownEmpty_ = !shownEmpty_;
                applyEmptiness(true);
            }
        });
}

void RuvoChatView::applyEmptiness(bool animated) {
    header_->setChatEmpty(shownEmpty_);
    const double target = shownEmpty_ ? 1 : 0;
    if (shownEmpty_) {
        intro_->show();
    }
    const QPointer<RuvoChatIntroView> intro = intro_;
    const auto apply = [intro, target](const QVariant& value) {
        if (!intro) {
            return;
        }
        static_cast<QGraphicsOpacityEffect*>(intro->graphicsEffect())->setOpacity(value.toDouble());
        if (target == 0 && value.toDouble() <= 0) {
            intro->hide(); // gone, also for assistive tools
        }
    };
    if (!animated) {
        apply(target);
        return;
    }
    animations_->animate(QStringLiteral("intro"), introOpacity_->opacity(), target,
                         Platform::Views::Animation::easeOut(introFadeSeconds), apply);
}

void RuvoChatView::buildInputArea(const ChatID& chat) {
    const std::shared_ptr<DynamicInputViewModel> session = registry_->session(chat);
    auto* area = new QWidget(this);
    inputArea_ = area;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(inputPadding, 0, inputPadding, inputPadding);
    column->setSpacing(inputSpacing);

    input_ = new TextInputContentView(session, area);
    input_->setMaximumWidth(inputMaxWidth);
    column->addWidget(input_);

    RuvoSuggestionChips::Actions actions;
    actions.onSubmit = [this, session, chat](const std::string& request) {
        tips_->submit(request);
        session->beginSending();
        store_->dispatch(RuvoApplication::UserInputAction::SubmitQuery(
            chat, RuvoApplication::UserInputFields{request, {}, std::nullopt, RuvoDomain::ChatRequestSource::tip}));
    };
    actions.onRefresh = [this] { tips_->refresh(); };
    actions.onWidth = [this](double width) { tips_->widthMeasured(width); };
    chips_ = new RuvoSuggestionChips(tips_->page().get(), tips_->refreshedPages().get(), tips_->canRefresh().get(),
                                     std::move(actions));

    disclaimer_ = new QLabel(QString::fromStdString(RuvoModuleStrings::Home::Input::disclaimer()));
    Platform::Views::setAccessibilityIdentifier(*disclaimer_, QStringLiteral("Ruvo.Input.disclaimer"));
    QFont font = disclaimer_->font();
    font.setPointSizeF(12);
    font.setWeight(QFont::Normal);
    disclaimer_->setFont(font);
    QPalette palette = disclaimer_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(1, 1, 1, 0.5));
    disclaimer_->setPalette(palette);
    disclaimer_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    disclaimer_->setWordWrap(true);
    disclaimer_->setMinimumHeight(40);

    sessionHadActiveTurn_ = session->hasActiveTurn().get();
    sessionWasEngaged_ = session->isEngaged();
    footer_ = new RuvoInputFooter(sessionWasEngaged_, chips_, disclaimer_, area);
    footer_->setMaximumWidth(inputMaxWidth);
    column->addWidget(footer_);
    static_cast<QVBoxLayout*>(layout())->addWidget(area);
    fitInputArea();

    tips_->setIsShown(!sessionWasEngaged_);
    if (!sessionWasEngaged_ && tips_->replyPending()) {
        tips_->replyArrived();
    }
    followSession(session);
    followTips();
}

void RuvoChatView::followSession(const std::shared_ptr<DynamicInputViewModel>& session) {
    const std::weak_ptr<DynamicInputViewModel> weak = session;
    Platform::Views::observeChanges(
        *inputArea_,
        [weak] {
            if (const auto session = weak.lock()) {
                (void)session->hasActiveTurn().get();
                (void)session->isEngaged();
            }
        },
        [this, weak] {
            const auto session = weak.lock();
            if (!session) {
                return;
            }
            // A turn ended: the tips move on now when they are shown, else once they are.
            const bool hasActiveTurn = session->hasActiveTurn().get();
            if (sessionHadActiveTurn_ && !hasActiveTurn) {
                tips_->setReplyPending(true);
                if (tips_->isShown()) {
                    tips_->replyArrived();
                }
            }
            sessionHadActiveTurn_ = hasActiveTurn;
            const bool engaged = session->isEngaged();
            if (engaged != sessionWasEngaged_) {
                sessionWasEngaged_ = engaged;
                footer_->setShowsDisclaimer(engaged);
                tips_->setIsShown(!engaged);
                if (!engaged && tips_->replyPending()) {
                    tips_->replyArrived();
                }
            }
        });
}

void RuvoChatView::followTips() {
    Platform::Views::observeChanges(
        *chips_,
        [this] {
            (void)tips_->page().get();
            (void)tips_->refreshedPages().get();
            (void)tips_->canRefresh().get();
        },
        [this] { chips_->update(tips_->page().get(), tips_->refreshedPages().get(), tips_->canRefresh().get()); });
}

void RuvoChatView::layOutStage() {
    if (!content_ || !header_) {
        return;
    }
    const int width = stage_->width();
    const int height = stage_->height();
    const int headerHeight = RuvoPoweredByHeader::fixedHeight;
    header_->setGeometry(0, 0, width, headerHeight);
    if (!activeChat_) {
        content_->setGeometry(0, headerHeight, width, std::max(0, height - headerHeight));
        content_->setProperty(RuvoDesignKit::FocusRing::coveredTopProperty, 0);
        Platform::Views::setAccessibilityCoveredTop(*content_, 0);
        return;
    }
    // The content runs under the header, which floats over its faded top.
    content_->setGeometry(0, 0, width, height);
    content_->setProperty(RuvoDesignKit::FocusRing::coveredTopProperty, fadeHeight);
    // What the header's solid part hides is not read either.
    Platform::Views::setAccessibilityCoveredTop(*content_, fadeClear);
    fade_->setGeometry(0, 0, width, std::min(fadeHeight, height));
    intro_->setGeometry(inputPadding, headerHeight, std::max(0, width - 2 * inputPadding),
                        std::max(0, height - headerHeight));
    fade_->raise();
    intro_->raise();
    header_->raise();
}

QSize RuvoChatView::minimumSizeHint() const {
    // The header over the transcript and the input area under it. The transcript gives up what the window does not
    // have, down to nothing, and scrolls what it no longer shows; a wider row than it has room for scrolls across.
    // The header is placed by hand, outside the layout: its own least width counts too.
    const QSize laidOut = QWidget::minimumSizeHint().expandedTo(QSize(0, 0));
    const int headerWidth = header_ ? header_->minimumSizeHint().width() : 0;
    return {std::max(laidOut.width(), headerWidth), laidOut.height() + RuvoPoweredByHeader::fixedHeight};
}

void RuvoChatView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitInputArea();
    layOutStage();
}

void RuvoChatView::fitInputArea() {
    if (!inputArea_) {
        return;
    }
    // Centred at its widest: what is wider than 728 points goes to the sides.
    const int side = std::max(inputPadding, (width() - inputMaxWidth) / 2);
    inputArea_->layout()->setContentsMargins(side, 0, side, inputPadding);
}

void RuvoChatView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    availability_->refresh();
    startRefreshing();
}

void RuvoChatView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stopRefreshing();
}

void RuvoChatView::startRefreshing() {
    stopRefreshing();
    showing_ = std::make_shared<int>(0);
    refreshTask_ =
        Platform::Concurrency::Task<void>([clock = clock_, showing = std::weak_ptr<int>(showing_),
                                           availability = std::weak_ptr<RuvoChatAvailability>(availability_)] {
            while (!Platform::Concurrency::isCancelled()) {
                try {
                    clock->sleepFor(availabilityInterval);
                } catch (...) {
                    // A failed or cancelled sleep is no error; only the cancellation ends the loop.
                }
                if (Platform::Concurrency::isCancelled()) {
                    return;
                }
                MainActor::enqueue([showing, availability] {
                    const auto stillShowing = showing.lock();
                    const auto target = availability.lock();
                    if (stillShowing && target) {
                        target->refresh();
                    }
                });
            }
        });
}

void RuvoChatView::stopRefreshing() {
    showing_.reset();
    if (refreshTask_) {
        refreshTask_->cancel();
        // It only sleeps, so it ends at once; waiting keeps it from outliving the screen.
        (void)refreshTask_->result();
        refreshTask_.reset();
    }
}

} // namespace RuvoModule
