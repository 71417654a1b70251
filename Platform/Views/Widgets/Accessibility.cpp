#include <Platform/Views/Widgets/Accessibility.hpp>

#include <Platform/Views/Widgets/AccessibleTextBoundaries.hpp>
#include <Platform/Views/Widgets/DrawnAccessibleWidget.hpp>
#include <Platform/Views/Widgets/LabelTextLayout.hpp>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Platform::Views {

namespace {

constexpr const char* valueProperty = "ruvo.accessibilityValue";
constexpr const char* textProperty = "ruvo.accessibilityText";
constexpr const char* ownedProperty = "ruvo.accessibilityOwned";
constexpr const char* holderProperty = "ruvo.accessibilityHolder";
constexpr const char* ownsProperty = "ruvo.accessibilityOwns";
constexpr const char* hostsProperty = "ruvo.accessibilityHosts";
constexpr const char* labelsAsTextProperty = "ruvo.accessibilityLabelsAsText";
constexpr const char* quietProperty = "ruvo.accessibilityQuiet";
constexpr const char* linksProperty = "ruvo.accessibilityLinks";
constexpr const char* coveredTopProperty = "ruvo.accessibilityCoveredTop";
constexpr const char* hiddenProperty = "ruvo.accessibilityHidden";

/// Whether `widget` lies below a widget that reads its labels as text.
bool readsAsDrawn(const QWidget& widget) {
    for (const QWidget* holder = widget.parentWidget(); holder; holder = holder->parentWidget()) {
        if (holder->property(labelsAsTextProperty).toBool()) {
            return true;
        }
    }
    return false;
}

/// A label below a widget that reads its labels as text.
const QLabel* textLabel(const QWidget& widget) {
    const auto* label = qobject_cast<const QLabel*>(&widget);
    return label && readsAsDrawn(*label) ? label : nullptr;
}

/// A button or a slider below a widget that reads its labels as text, which is placed where it is drawn.
bool isDrawnControl(const QWidget& widget) {
    return (qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QAbstractSlider*>(&widget)) &&
           readsAsDrawn(widget);
}

/// What a label shows, as plain text.
QString labelText(const QLabel& label) {
    return LabelTextLayout::shownText(label);
}

/// The text a widget draws and where, for its text interface; a child of the widget, so it goes with it.
class TextSource final : public QObject {
public:
    TextSource(AccessibilityTextSource source, QObject* parent) : QObject(parent), source_(std::move(source)) {}
    [[nodiscard]] const AccessibilityTextSource& source() const noexcept { return source_; }

private:
    AccessibilityTextSource source_;
};

/// The part a control laid elsewhere is read in; a child of the control.
class OwnerLink final : public QObject {
public:
    using QObject::QObject;
    QPointer<QWidget> owner;
};

/// The controls read as the last children of a part; a child of the part.
class OwnedControls final : public QObject {
public:
    using QObject::QObject;
    std::vector<QPointer<QWidget>> controls;
};

template <typename Part> Part* partOf(const QObject& object) {
    for (QObject* child : object.children()) {
        if (auto* part = dynamic_cast<Part*>(child)) {
            return part;
        }
    }
    return nullptr;
}

/// One link of a label's rich text, as an element of its own: no widget, a child of the label's element.
class LinkElement final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    LinkElement(QLabel& label, QString text, QString href, int start, int end)
        : label_(&label), text_(std::move(text)), href_(std::move(href)), start_(start), end_(end) {}

    [[nodiscard]] bool contains(int position) const { return position >= start_ && position < end_; }

    bool isValid() const override { return !label_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return label_ ? label_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return label_ ? QAccessible::queryAccessibleInterface(label_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    /// Where the link's first character is drawn, on the screen, with no size: a review of the screen reads the link
    /// in the label's own text, and would read a link that takes room a second time.
    QRect rect() const override {
        if (!label_) {
            return {};
        }
        const LabelTextLayout layout(*label_);
        const QPointF start = layout.source().characterRect(start_).topLeft();
        return {label_->mapToGlobal(start).toPoint(), QSize(0, 0)};
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && label_) {
            // A copy: the label's owner may delete it, and this element with it.
            const QString href = href_;
            Q_EMIT label_->linkActivated(href);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QLabel> label_;
    QString text_;
    QString href_;
    int start_;
    int end_;
};

/// The links of a label read as elements, made again when its text changes, and the one readers were last told
/// holds the focus; a child of the label.
class LabelLinks final : public QObject {
public:
    explicit LabelLinks(QLabel& label) : QObject(&label), label_(label) { label.installEventFilter(this); }
    ~LabelLinks() override { clear(); }
    LabelLinks(const LabelLinks&) = delete;
    LabelLinks& operator=(const LabelLinks&) = delete;

    [[nodiscard]] const std::vector<LinkElement*>& elements() {
        if (label_.text() != text_) {
            make();
        }
        return links_;
    }
    /// The link under the label's keyboard focus: the one its text cursor selects while it holds the focus.
    [[nodiscard]] LinkElement* focused() {
        const int position = label_.hasFocus() ? label_.selectionStart() : -1;
        if (position < 0) {
            return nullptr;
        }
        const auto& links = elements();
        const auto found =
            std::ranges::find_if(links, [&](const LinkElement* link) { return link->contains(position); });
        return found == links.end() ? nullptr : *found;
    }
    /// The focused link, taken as told; none when the focus is on no link.
    LinkElement* takeFocused() {
        told_ = focused();
        return told_;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            told_ = nullptr;
        } else if (event->type() == QEvent::KeyPress) {
            // A key the label takes moves its focus from link to link without a focus change of the widget; read
            // where it is once the label has handled it.
            QMetaObject::invokeMethod(
                this, [this] { tellFocus(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void tellFocus() {
        LinkElement* now = focused();
        if (now == nullptr || now == told_) {
            return;
        }
        told_ = now;
        QAccessibleEvent event(now, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }

    void make() {
        clear();
        text_ = label_.text();
        QTextDocument document;
        if (label_.textFormat() == Qt::RichText ||
            (label_.textFormat() == Qt::AutoText && Qt::mightBeRichText(text_))) {
            document.setHtml(text_);
        } else {
            document.setPlainText(text_);
        }
        struct Found {
            QString name;
            QString href;
            int start = 0;
            int end = 0;
        };
        std::vector<Found> found;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextFragment piece = fragment.fragment();
                const QTextCharFormat format = piece.charFormat();
                if (!piece.isValid() || !format.isAnchor() || format.anchorHref().isEmpty()) {
                    continue;
                }
                const int start = piece.position();
                // One link set in several formats is one element.
                if (!found.empty() && found.back().href == format.anchorHref() && found.back().end == start) {
                    found.back().name += piece.text();
                    found.back().end = start + piece.length();
                    continue;
                }
                found.push_back({piece.text(), format.anchorHref(), start, start + piece.length()});
            }
        }
        for (const Found& link : found) {
            links_.push_back(new LinkElement(label_, link.name, link.href, link.start, link.end));
            ids_.push_back(QAccessible::registerAccessibleInterface(links_.back())); // the cache owns it
        }
    }

    void clear() {
        for (const QAccessible::Id id : ids_) {
            QAccessible::deleteAccessibleInterface(id);
        }
        ids_.clear();
        links_.clear();
        told_ = nullptr;
    }

    QLabel& label_;
    QString text_;
    std::vector<LinkElement*> links_;
    std::vector<QAccessible::Id> ids_;
    LinkElement* told_ = nullptr;
};

QAccessible::State LinkElement::state() const {
    QAccessible::State state;
    state.focusable = true;
    if (!label_) {
        state.invalid = true;
        return state;
    }
    state.invisible = !label_->isVisible();
    state.disabled = !label_->isEnabled();
    state.focused = label_->hasFocus() && contains(label_->selectionStart());
    return state;
}

/// The handler of events that was installed before ours, and the sink that takes the events passed on instead of
/// the bridge. Main thread only, as every accessibility call.
QAccessible::UpdateHandler nextHandler = nullptr;
AccessibilityEventSink eventSink = nullptr;

/// Whether an event is about something no reader can reach, or that a view keeps quiet.
bool isQuiet(const QAccessibleEvent& event) {
    const QObject* object = event.object();
    if (const auto* widget = qobject_cast<const QWidget*>(object)) {
        // In no window yet: a view being made, before it has a place. It is told about once it shows.
        if (!widget->window()->testAttribute(Qt::WA_WState_Created)) {
            return true;
        }
        // The holders of a control read elsewhere are never read themselves.
        if (widget->property(holderProperty).toBool()) {
            return true;
        }
    }
    while (object) {
        if (object->property(quietProperty).toBool()) {
            return true;
        }
        // A control read elsewhere than where it is laid is quiet with the part it is read in.
        const auto* link = object->property(ownedProperty).toBool() ? partOf<OwnerLink>(*object) : nullptr;
        object = link && link->owner ? link->owner.data() : object->parent();
    }
    return false;
}

void passOn(QAccessibleEvent* event) {
    if (isQuiet(*event)) {
        return;
    }
    // A label that takes the focus onto one of its links read as elements: readers are told of the link.
    if (auto* label = event->type() == QAccessible::Focus ? qobject_cast<QLabel*>(event->object()) : nullptr) {
        if (auto* links = partOf<LabelLinks>(*label)) {
            if (LinkElement* link = links->takeFocused()) {
                QAccessibleEvent onLink(link, QAccessible::Focus);
                passOn(&onLink);
                return;
            }
        }
    }
    if (eventSink) {
        eventSink(event);
    } else if (nextHandler) {
        nextHandler(event);
    } else {
        // To the platform's bridge, which the toolkit calls when no handler is installed.
        const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(self);
    }
}

void installQuietFilter() {
    static const bool installed = [] {
        nextHandler = QAccessible::installUpdateHandler(&passOn);
        return true;
    }();
    (void)installed;
}

QAccessible::Role roleOf(const QWidget& widget) {
    if (widget.property(textProperty).toBool()) {
        return QAccessible::StaticText;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        if (button->isCheckable()) {
            return button->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        }
        return QAccessible::Button;
    }
    if (qobject_cast<const QAbstractSlider*>(&widget)) {
        return qobject_cast<const QScrollBar*>(&widget) ? QAccessible::ScrollBar : QAccessible::Slider;
    }
    if (qobject_cast<const QLabel*>(&widget)) {
        return QAccessible::StaticText;
    }
    if (qobject_cast<const QLineEdit*>(&widget)) {
        return QAccessible::EditableText;
    }
    if (qobject_cast<const QProgressBar*>(&widget)) {
        return QAccessible::ProgressBar;
    }
    return widget.isWindow() ? QAccessible::Window : QAccessible::Client;
}

/// The interface of a widget that carries a value text, draws a text of its own, takes part in a control read
/// elsewhere than where it is laid, or is a control placed where it is drawn; name and description come from the
/// widget as usual.
class PlatformAccessible final : public DrawnAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleValueInterface {
public:
    explicit PlatformAccessible(QWidget* widget) : DrawnAccessibleWidget(widget, roleOf(*widget)) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && (partOf<TextSource>(*widget()) || textLabel(*widget()))) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::ValueInterface && slider()) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return accessibilityValue(*widget());
        }
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            if (auto* label = qobject_cast<const QLabel*>(widget())) {
                return textLabel(*label) ? labelText(*label) : label->text();
            }
            if (auto* button = qobject_cast<const QAbstractButton*>(widget())) {
                return button->text();
            }
        }
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) {
            state.pressed = button->isDown();
            state.checkable = button->isCheckable();
            state.checked = button->isChecked();
        }
        state.invisible = state.invisible || widget()->property(hiddenProperty).toBool();
        return state;
    }

    QAccessibleInterface* parent() const override {
        if (const auto* link = partOf<OwnerLink>(*widget()); link && link->owner) {
            return QAccessible::queryAccessibleInterface(link->owner.data());
        }
        return QAccessibleWidget::parent();
    }
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto shown = children();
        return index >= 0 && index < int(shown.size()) ? shown[std::size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto shown = children();
        const auto found = std::ranges::find(shown, child);
        return found == shown.end() ? -1 : int(found - shown.begin());
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget()); button && button->isEnabled()) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString& name) override {
        if (auto* button = qobject_cast<QAbstractButton*>(widget()); button && name == pressAction()) {
            if (button->isEnabled()) {
                button->click(); // as a click: the button's own handler runs
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    // The text of a text object: what it draws, read by its parts where it draws them; it has no caret and no
    // selection of its own. Rectangles and points are on the screen.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString whole = drawnText();
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, whole.size());
        const qsizetype end = endOffset < 0 ? whole.size() : std::clamp<qsizetype>(endOffset, start, whole.size());
        return whole.mid(start, end - start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return stretch(&AccessibleTextBoundaries::before, offset, boundary, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return stretch(&AccessibleTextBoundaries::at, offset, boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return stretch(&AccessibleTextBoundaries::after, offset, boundary, startOffset, endOffset);
    }
    int characterCount() const override { return int(drawnText().size()); }
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) {
            return {};
        }
        const auto* source = drawnSource();
        const QRect rect =
            (source->characterRect ? source->characterRect(offset) : QRectF(widget()->rect())).toAlignedRect();
        // A character scrolled out of its viewport, or under what covers it, is nowhere on the screen.
        if (!drawnRegion(*widget()).contains(rect.center())) {
            return {};
        }
        return rect.translated(widget()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const int count = characterCount();
        const QPointF inWidget = widget()->mapFromGlobal(QPointF(point));
        if (count == 0 || !QRectF(widget()->rect()).contains(inWidget)) {
            return -1; // the widget draws nothing outside itself
        }
        if (const auto* source = drawnSource(); source->characterAt) {
            const int offset = source->characterAt(inWidget);
            return offset >= 0 && offset < count ? offset : -1;
        }
        return 0;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // The value of a slider.
    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    [[nodiscard]] QAbstractSlider* slider() const { return qobject_cast<QAbstractSlider*>(widget()); }
    /// What the widget draws and where: its own text source, or its label's text as laid out; none for a widget
    /// that is no text object.
    [[nodiscard]] const AccessibilityTextSource* drawnSource() const {
        if (const auto* source = partOf<TextSource>(*widget())) {
            return &source->source();
        }
        if (const QLabel* label = textLabel(*widget())) {
            if (!labelLayout_ || !labelLayout_->matches(*label)) {
                labelLayout_ = std::make_unique<LabelTextLayout>(*label);
            }
            return &labelLayout_->source();
        }
        return nullptr;
    }
    [[nodiscard]] QString drawnText() const {
        const auto* source = drawnSource();
        return source && source->text ? source->text() : QString();
    }
    /// The stretch of the drawn text that `side` of the boundaries reads at `offset`.
    template <typename Side>
    QString stretch(Side side, int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                    int* endOffset) const {
        const auto* source = drawnSource();
        const QString whole = source && source->text ? source->text() : QString();
        const AccessibleTextBoundaries boundaries(whole, source ? source->lineAt : nullptr);
        const auto [first, next] = (boundaries.*side)(boundary, offset);
        *startOffset = first;
        *endOffset = next;
        return whole.mid(first, next - first);
    }

    /// The widget's children as the toolkit lists them, less the holders of controls read elsewhere, and then the
    /// controls read here.
    [[nodiscard]] std::vector<QAccessibleInterface*> children() const {
        std::vector<QAccessibleInterface*> shown;
        for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
            QAccessibleInterface* child = QAccessibleWidget::child(index);
            const QObject* object = child ? child->object() : nullptr;
            if (child &&
                !(object && (object->property(holderProperty).toBool() || object->property(ownedProperty).toBool()))) {
                shown.push_back(child);
            }
        }
        if (const auto* owned = partOf<OwnedControls>(*widget())) {
            for (const auto& control : owned->controls) {
                const auto* link = control ? partOf<OwnerLink>(*control) : nullptr;
                if (link && link->owner == widget()) {
                    shown.push_back(QAccessible::queryAccessibleInterface(control.data()));
                }
            }
        }
        if (auto* links = partOf<LabelLinks>(*widget())) {
            const auto& elements = links->elements();
            shown.insert(shown.end(), elements.begin(), elements.end());
        }
        return shown;
    }

    /// The layout of the label read as text, made again when the label draws it otherwise.
    mutable std::unique_ptr<LabelTextLayout> labelLayout_;
};

bool isOurs(const QWidget& widget) {
    for (const char* property : {valueProperty, textProperty, ownedProperty, holderProperty, ownsProperty,
                                 hostsProperty, linksProperty, hiddenProperty}) {
        if (widget.property(property).isValid()) {
            return true;
        }
    }
    return false;
}

QAccessibleInterface* platformFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !(isOurs(*widget) || textLabel(*widget) || isDrawnControl(*widget))) {
        return nullptr;
    }
    return new PlatformAccessible(widget); // the accessibility cache owns it
}

void installPlatformFactory() {
    // Installed once, after the toolkit's own factories, so it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(platformFactory);
        return true;
    }();
    (void)installed;
    installQuietFilter();
}

/// Marks `widget` with `property` and, when an interface the toolkit made is cached for it, drops that one so that
/// the next query asks ours.
void markForOurInterface(QWidget& widget, const char* property) {
    installPlatformFactory();
    if (widget.property(property).toBool()) {
        return;
    }
    widget.setProperty(property, true);
    if (auto* existing = QAccessible::queryAccessibleInterface(&widget);
        existing && !dynamic_cast<PlatformAccessible*>(existing)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}

} // namespace

void setAccessibilityIdentifier(QWidget& widget, const QString& identifier) {
    widget.setObjectName(identifier);
}

void setAccessibilityValue(QWidget& widget, const QString& value) {
    installPlatformFactory();
    const bool hadValue = widget.property(valueProperty).isValid();
    widget.setProperty(valueProperty, value);
    if (!hadValue) {
        // An interface made before the widget had a value is the toolkit's; drop it so the next query asks ours.
        if (auto* existing = QAccessible::queryAccessibleInterface(&widget);
            existing && !dynamic_cast<PlatformAccessible*>(existing)) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
        }
    }
    QAccessibleValueChangeEvent event(&widget, value);
    QAccessible::updateAccessibility(&event);
}

void setAccessibilityText(QWidget& widget, std::function<QString()> text) {
    AccessibilityTextSource source;
    source.text = std::move(text);
    setAccessibilityText(widget, std::move(source));
}

void setAccessibilityText(QWidget& widget, AccessibilityTextSource source) {
    installPlatformFactory();
    delete partOf<TextSource>(widget);
    new TextSource(std::move(source), &widget); // owned by the widget
    markForOurInterface(widget, textProperty);
}

/// Gives a label its text interface, and a control its place where it is drawn, once it shows below a root that
/// reads its labels as text: a widget made while a reader listens is known to the toolkit from its first text,
/// before it has a place, and keeps the toolkit's interface made then.
class LabelWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !QAccessible::isActive() || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (textLabel(*widget) || isDrawnControl(*widget)) {
            if (auto* existing = QAccessible::queryAccessibleInterface(widget);
                existing && !dynamic_cast<PlatformAccessible*>(existing)) {
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
            }
        }
        return false;
    }
};

void readLabelsAsText(QWidget& root) {
    installPlatformFactory();
    static const bool watching = [] {
        qApp->installEventFilter(new LabelWatch(qApp));
        return true;
    }();
    (void)watching;
    root.setProperty(labelsAsTextProperty, true);
}

void readLinksAsElements(QLabel& label) {
    if (!partOf<LabelLinks>(label)) {
        new LabelLinks(label); // owned by the label
    }
    markForOurInterface(label, linksProperty);
}

void setAccessibilityOwner(QWidget& control, QWidget& owner, QWidget& host) {
    auto* link = partOf<OwnerLink>(control);
    if (link && link->owner == &owner && host.property(hostsProperty).toBool() && control.parentWidget() &&
        control.parentWidget()->property(holderProperty).toBool()) {
        return; // as it was: placing the control again on every move costs nothing here
    }
    if (!link) {
        link = new OwnerLink(&control);
    }
    link->owner = &owner;
    auto* owned = partOf<OwnedControls>(owner);
    if (!owned) {
        owned = new OwnedControls(&owner);
    }
    std::erase_if(owned->controls, [](const QPointer<QWidget>& each) { return each.isNull(); });
    if (std::ranges::find(owned->controls, QPointer<QWidget>(&control)) == owned->controls.end()) {
        owned->controls.emplace_back(&control);
    }
    for (QWidget* holder = control.parentWidget(); holder && holder != &host; holder = holder->parentWidget()) {
        markForOurInterface(*holder, holderProperty);
    }
    markForOurInterface(control, ownedProperty);
    markForOurInterface(owner, ownsProperty);
    markForOurInterface(host, hostsProperty);
}

void setAccessibilityHidden(QWidget& widget) {
    markForOurInterface(widget, hiddenProperty);
}

void setAccessibilityCoveredTop(QWidget& area, int height) {
    area.setProperty(coveredTopProperty, height > 0 ? QVariant(height) : QVariant());
}

QRegion drawnRegion(const QWidget& widget) {
    if (!widget.isVisible()) {
        return {};
    }
    QRegion drawn(widget.rect());
    for (const QWidget* holder = &widget; holder && !drawn.isEmpty(); holder = holder->parentWidget()) {
        const QPoint origin = widget.mapTo(holder, QPoint(0, 0));
        drawn &= QRegion(holder->rect()).translated(-origin);
        if (!holder->mask().isEmpty()) {
            drawn &= holder->mask().translated(-origin);
        }
        if (const int covered = holder->property(coveredTopProperty).toInt(); covered > 0) {
            drawn -= QRegion(0, 0, holder->width(), covered).translated(-origin);
        }
        // Faded out wholly, a widget draws nothing of itself or of what it holds.
        if (const auto* fade = qobject_cast<const QGraphicsOpacityEffect*>(holder->graphicsEffect());
            fade && fade->isEnabled() && qFuzzyIsNull(fade->opacity())) {
            return {};
        }
        if (holder->isWindow()) {
            break;
        }
    }
    return drawn;
}

QRect drawnScreenRect(const QWidget& widget) {
    const QRect drawn = drawnRegion(widget).boundingRect();
    return drawn.isEmpty() ? QRect(-1, -1, 0, 0) : drawn.translated(widget.mapToGlobal(QPoint(0, 0)));
}

void installAccessibility() {
    installPlatformFactory();
}

QString accessibilityValue(const QWidget& widget) {
    return widget.property(valueProperty).toString();
}

void announceAdded(QWidget& widget) {
    // Queued behind the layout's own show of the widget; a widget gone or not shown by then is never read.
    QMetaObject::invokeMethod(
        &widget,
        [target = &widget] {
            if (target->isVisible()) {
                QAccessibleEvent event(target, QAccessible::ObjectCreated);
                QAccessible::updateAccessibility(&event);
            }
        },
        Qt::QueuedConnection);
}

void announceRemoved(QWidget& widget) {
    if (widget.isVisible()) {
        QAccessibleEvent event(&widget, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&event);
    }
}

void setAccessibilityQuiet(QWidget& widget, bool quiet) {
    installQuietFilter();
    if (quiet) {
        widget.setProperty(quietProperty, true);
    } else if (widget.property(quietProperty).isValid()) {
        widget.setProperty(quietProperty, QVariant());
    }
}

bool isAccessibilityQuiet(const QWidget& widget) {
    return widget.property(quietProperty).toBool();
}

AccessibilityEventSink setAccessibilityEventSink(AccessibilityEventSink sink) {
    installQuietFilter();
    return std::exchange(eventSink, sink);
}

} // namespace Platform::Views
