#include <RuvoModule/Input/Widgets/TextInputContentView.hpp>

#include <RuvoModule/Input/RuvoInputMotion.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>
#include <RuvoModule/Voice/Widgets/VoiceInputButton.hpp>

#include <RuvoApplication/Store/AssistantStore.hpp>
#include <RuvoApplication/Store/VoiceInput.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Input/Widgets/InputBorderGlow.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Input/Widgets/QueryInput.hpp>
#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QResizeEvent>

namespace RuvoModule {

namespace {

using ActionButton = DynamicInputViewModel::ActionButton;
using Platform::RichText::Color;
using RuvoApplication::VoiceInputAction;

constexpr int panelPadding = 12;
constexpr int rowSpacing = 10;
constexpr int fieldVerticalPadding = 2;
constexpr double glowBorderWidth = 4;

/// The stop square: a 14-point rounded square in white at 0.9.
class StopSquare final : public QWidget {
public:
    StopSquare() { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.9));
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
    }
};

/// The outgoing button's last look, drawn over the slot while it fades out.
class FadingSnapshot final : public QWidget {
public:
    FadingSnapshot(QPixmap image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
    }
    [[nodiscard]] double opacity() const { return opacity_; }
    void setOpacity(double opacity) {
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(opacity_);
        painter.drawPixmap(0, 0, image_);
    }

private:
    QPixmap image_;
    double opacity_ = 1;
};

/// `source`'s children as drawn now, on clear ground, so the panel shows through around them.
QPixmap lookOf(QWidget& source) {
    const qreal ratio = source.devicePixelRatioF();
    QPixmap image(source.size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    source.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void identify(QWidget& widget, const char* identifier) {
    Platform::Views::setAccessibilityIdentifier(widget, QString::fromLatin1(identifier));
    widget.setObjectName(QString::fromLatin1(identifier));
}

void dispatchVoiceStop(RuvoApplication::AssistantStore& store) {
    store.dispatch(VoiceInputAction(VoiceInputAction::Case::stopRecognitionIfNeeded));
}

} // namespace

const RuvoDesignKit::QueryInputStyle& TextInputContentView::inputStyle() {
    static const RuvoDesignKit::QueryInputStyle style{
        *RuvoDesignKit::markdownFontSystem().systemFont(14, Platform::RichText::FontWeight::regular),
        *RuvoDesignKit::markdownFontSystem().systemFont(14, Platform::RichText::FontWeight::regular),
        Color::sRGB(1, 1, 1, 0.6), Color::sRGB(0.8, 49.0 / 255.0, 178.0 / 255.0, 1), 0};
    return style;
}

TextInputContentView::TextInputContentView(std::shared_ptr<DynamicInputViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), row_(new QWidget(this)), slot_(new QWidget) {
    setMaximumWidth(maxWidth);
    setMinimumHeight(minHeight);
    setMaximumHeight(maxHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The panel is dark in either appearance: what it holds takes the dark scheme's colours.
    Platform::Views::setEnvironmentValue(*this, Platform::Views::BuiltInEnvironment::colorScheme,
                                         Platform::Views::ColorScheme::dark);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    outer->addWidget(row_);
    auto* row = new QHBoxLayout(row_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rowSpacing);
    slot_->setFixedSize(slotSide, slotSide);
    row->addWidget(slot_, 0, Qt::AlignBottom);
    refresh();
    observe();
    followTextReplacements();
}

TextInputContentView::~TextInputContentView() {
    dispatchVoiceStop(*viewModel_->store());
}

void TextInputContentView::observe() {
    Platform::Views::observeChanges(
        *this,
        [this] {
            (void)viewModel_->actionButton();
            (void)viewModel_->canSubmit();
            (void)viewModel_->equalizerData().get();
            (void)viewModel_->borderAnimationTrigger().get();
            (void)currentFieldShape();
        },
        [this] { refresh(); });
}

void TextInputContentView::followTextReplacements() {
    // At once rather than in a later pass of the event loop as the rest of the bar: the editor would still show
    // the replaced text (the one just sent, say), and a key handled in between would write it back.
    auto replaced = [alive = QPointer<TextInputContentView>(this)] {
        if (!alive) {
            return;
        }
        alive->followTextReplacements();
        if (auto* field = alive->field_) {
            field->textChanged();
        }
    };
    Platform::Concurrency::withObservationTracking([this] { (void)viewModel_->textRevision().get(); },
                                                   std::move(replaced));
}

TextInputContentView::FieldShape TextInputContentView::currentFieldShape() const {
    const bool offersKey = viewModel_->suggestedReply().get() && !viewModel_->awaitsConfirmation().get();
    return {viewModel_->prompt(), offersKey ? std::optional<std::string>(suggestionKeyHint) : std::nullopt,
            viewModel_->suggestionAccessibilityHint()};
}

void TextInputContentView::refresh() {
    const auto shape = currentFieldShape();
    if (!fieldShape_ || !(*fieldShape_ == shape)) {
        rebuildField(shape);
    }
    const auto button = viewModel_->actionButton();
    if (shown_ != button) {
        showButton(button);
    }
    if (button == ActionButton::send) {
        button_->setEnabled(viewModel_->canSubmit());
    } else if (button == ActionButton::listening) {
        static_cast<VoiceInputButton*>(button_)->bindingsChanged();
    }
    updateGlow();
}

void TextInputContentView::rebuildField(const FieldShape& shape) {
    // The field takes its prompt when it is made: a new prompt or hint makes it anew over the same bound text.
    const bool hadFocus = field_ && RuvoDesignKit::holdsWindowFocus(field_->editorView());
    if (auto* old = std::exchange(field_, nullptr)) {
        // Its editor sends events while it goes; none of them may reach the filter.
        old->editorView().removeEventFilter(this);
        delete old;
        viewModel_->setComposing(false);
    }
    fieldShape_ = shape;
    auto state = viewModel_->queryInputState();
    std::weak_ptr<QueryInputState> weakState = state;
    std::weak_ptr<DynamicInputViewModel> weak = viewModel_;
    field_ = new RuvoDesignKit::QueryInput(
        state->textBinding(), int(viewModel_->textRevision().get()), inputID, "", state->textPositionBinding(),
        shape.prompt, shape.keyHint, viewModel_->focusSubject().subscribe(), [] { return true; }, nullptr, nullptr,
        [weakState](std::size_t location) {
            if (const auto held = weakState.lock()) {
                held->setSelectionLocation(std::int64_t(location));
            }
        },
        inputStyle(), "Ruvo.Input.field",
        [weak] {
            if (const auto model = weak.lock()) {
                model->send();
            }
        });
    field_->setOnCompositionChange([weak](bool composing) {
        if (const auto model = weak.lock()) {
            model->setComposing(composing);
        }
    });
    field_->setContentsMargins(0, fieldVerticalPadding, 0, fieldVerticalPadding);
    // The panel's own fill shows through the editor.
    QPalette clear = field_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(clear);
    // The editor is what a reader meets: the field names it by its prompt, the hint tells of the offered suggestion.
    field_->editorView().setAccessibleDescription(QString::fromStdString(shape.hint.value_or("")));
    // Tab takes a shown suggestion here first; else the field passes the focus on.
    field_->editorView().installEventFilter(this);
    // The panel is the field's box: it shows the editor's focus as the other stops show theirs.
    RuvoDesignKit::ringFocusOf(field_->editorView(), *this, cornerRadius);
    static_cast<QHBoxLayout*>(row_->layout())->insertWidget(0, field_, 1);
    if (hadFocus) {
        viewModel_->focusSubject().send({});
    }
}

void TextInputContentView::showButton(ActionButton button) {
    // A replaced button on screen fades out over its successor.
    QPixmap outgoing;
    if (button_ && slot_->isVisible()) {
        outgoing = lookOf(*slot_);
    }
    delete outgoing_.data();
    // A key that pressed the button (Stop, a send) leaves the focus on the one that takes its place, also when the
    // turn ends while another window is active.
    const bool hadFocus = button_ && RuvoDesignKit::holdsWindowFocus(*button_);
    delete button_;
    shown_ = button;
    std::weak_ptr<DynamicInputViewModel> weak = viewModel_;
    const auto command = [weak](void (DynamicInputViewModel::*member)()) {
        return [weak, member] {
            if (const auto model = weak.lock()) {
                ((*model).*member)();
            }
        };
    };
    switch (button) {
    case ActionButton::mic:
        button_ = new VoiceInputButton(
            Platform::Views::Binding<bool>::constant(false),
            Platform::Views::Binding<std::vector<float>>::constant(RuvoApplication::silentEqualizer), 14,
            command(&DynamicInputViewModel::toggleListening));
        identify(*button_, "Ruvo.Input.mic");
        break;
    case ActionButton::listening:
        button_ =
            new VoiceInputButton(Platform::Views::Binding<bool>::constant(true),
                                 Platform::Views::Binding<std::vector<float>>(
                                     [weak] {
                                         const auto model = weak.lock();
                                         return model ? model->equalizerData().get() : RuvoApplication::silentEqualizer;
                                     },
                                     [](std::vector<float>) {}),
                                 14, [store = viewModel_->store()] { dispatchVoiceStop(*store); });
        identify(*button_, "Ruvo.Input.listening");
        break;
    case ActionButton::send: {
        auto* symbol = new RuvoDesignKit::SFImage(RuvoDesignKit::SFSymbol::arrowUpCircleFill, 16, 0);
        RuvoDesignKit::foregroundStyle(*symbol, Color::sRGB(1, 1, 1, 0.9));
        // The text being composed goes out with the rest.
        button_ = new RuvoDesignKit::InputButton(symbol, [this, send = command(&DynamicInputViewModel::send)] {
            if (field_) {
                field_->commitComposition();
            }
            send();
        });
        identify(*button_, "Ruvo.Input.send");
        button_->setAccessibleName(QString::fromStdString(RuvoModuleStrings::Home::Input::Send::accessibility()));
        break;
    }
    case ActionButton::stop:
        button_ = new RuvoDesignKit::InputButton(new StopSquare, command(&DynamicInputViewModel::stop));
        identify(*button_, "Ruvo.Input.stop");
        button_->setAccessibleName(QString::fromStdString(RuvoModuleStrings::Home::Input::Stop::accessibility()));
        break;
    }
    button_->setParent(slot_);
    // A symbol button takes the whole slot round its centred symbol, so that its focus ring goes round the symbol
    // rather than over it.
    const QSize size = dynamic_cast<RuvoDesignKit::InputButton*>(button_)
                           ? slot_->size()
                           : button_->sizeHint().boundedTo(slot_->size());
    button_->setGeometry(QRect(QPoint((slotSide - size.width()) / 2, (slotSide - size.height()) / 2), size));
    button_->show();
    if (hadFocus) {
        // On the control itself: the microphone's form, not its unnamed holder.
        RuvoDesignKit::handFocusTo(*button_);
    }
    if (!outgoing.isNull()) {
        outgoing_ =
            fadeOut(std::move(outgoing), *slot_, QStringLiteral("slot fade %1").arg(++fades_), RuvoInputMotion::fade());
    }
}

QWidget* TextInputContentView::fadeOut(QPixmap look, QWidget& over, const QString& name,
                                       const Platform::Views::Animation& animation) {
    auto* snapshot = new FadingSnapshot(std::move(look), &over);
    snapshot->show();
    snapshot->raise();
    // Each fade is its own: a later one drops this snapshot, whose steps then land nowhere.
    animations_.animate(name, 1.0, 0.0, animation, [held = QPointer<QWidget>(snapshot)](const QVariant& value) {
        if (auto* shown = static_cast<FadingSnapshot*>(held.data())) {
            shown->setOpacity(value.toDouble());
            if (value.toDouble() <= 0) {
                shown->deleteLater();
            }
        }
    });
    return snapshot;
}

double TextInputContentView::outgoingButtonOpacity() const {
    return outgoing_ ? static_cast<const FadingSnapshot*>(outgoing_.data())->opacity() : 0;
}

void TextInputContentView::updateGlow() {
    const bool idle = !viewModel_->hasActiveTurn().get() && !viewModel_->isSending().get();
    const bool reduceMotion = RuvoDesignKit::accessibilityReduceMotion(Platform::Views::environment(*this));
    const bool shows = idle && !reduceMotion;
    if (!shows) {
        if (glow_ && glow_->isVisible() && !reduceMotion) {
            // Going busy, the glow fades out over 0.2 s.
            delete fadingGlow_.data();
            fadingGlow_ = fadeOut(lookOf(*glow_), *this, QStringLiteral("glow fade %1").arg(++glowFades_),
                                  Platform::Views::Animation::easeOut(0.2));
        }
        delete glow_.data();
        return;
    }
    delete fadingGlow_.data();
    const int trigger = int(viewModel_->borderAnimationTrigger().get());
    if (!glow_) {
        glow_ = new RuvoDesignKit::InputBorderGlow(
            fieldSize_, cornerRadius, RuvoDesignKit::RoundedCornerStyle::continuous, glowBorderWidth, trigger, this);
        glow_->setAttribute(Qt::WA_TransparentForMouseEvents);
        glow_->setAccessibleName(QString());
        glow_->setGeometry(rect());
        glow_->show();
    } else {
        glow_->setTrigger(trigger);
    }
    glow_->raise();
}

RuvoDesignKit::InputBorderGlow* TextInputContentView::borderGlow() const {
    return glow_;
}

QSize TextInputContentView::sizeHint() const {
    const QSize natural = QWidget::sizeHint();
    return {natural.width(), std::clamp(natural.height(), minHeight, maxHeight)};
}

QSize TextInputContentView::minimumSizeHint() const {
    const QSize natural = QWidget::minimumSizeHint();
    return {natural.width(), minHeight};
}

bool TextInputContentView::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        updateGlow();
    } else if (event->type() == QEvent::LayoutRequest) {
        // The field grew or shrank: the panel keeps its ideal height within its bounds.
        if (const int wanted = sizeHint().height(); wanted != height() || minimumHeight() != maximumHeight()) {
            setFixedHeight(wanted);
        }
    }
    return QWidget::event(event);
}

bool TextInputContentView::eventFilter(QObject* watched, QEvent* event) {
    if (field_ && watched == static_cast<QObject*>(&field_->editorView()) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab) {
            const auto flags = key->modifiers();
            KeyModifiers modifiers;
            modifiers.shift = flags.testFlag(Qt::ShiftModifier);
            modifiers.control = flags.testFlag(Qt::ControlModifier);
            modifiers.option = flags.testFlag(Qt::AltModifier);
            modifiers.command = flags.testFlag(Qt::MetaModifier);
            if (viewModel_->acceptSuggestion(modifiers)) {
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextInputContentView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.08));
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

void TextInputContentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fieldSize_ = {double(width()), double(height())};
    if (glow_) {
        glow_->setGeometry(rect());
        glow_->setSize(fieldSize_);
    }
}

void TextInputContentView::mousePressEvent(QMouseEvent* event) {
    // A press anywhere in the panel off the editor (its padding, the field's margins, beside the button) puts the
    // focus in the text as a press on the editor would: the focus must not stay on a control elsewhere, which the
    // next key typed would press.
    if (field_ && event->button() == Qt::LeftButton) {
        field_->editorView().setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TextInputContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!hasAppeared_) {
        hasAppeared_ = true;
        viewModel_->focusSubject().send({});
        viewModel_->playBorderAnimation();
    }
}

} // namespace RuvoModule
