#include <RuvoDesignKit/Forms/Widgets/KeyValueListEditor.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Forms/InputFieldLook.hpp>
#include <RuvoDesignKit/Forms/Widgets/InputTextField.hpp>
#include <RuvoDesignKit/Forms/Widgets/SecureInputTextField.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace RuvoDesignKit {

using Platform::Foundation::UUID;
using Platform::Views::Binding;

namespace {

/// A binding to one member of the row's pair, read and written through the row binding.
Binding<std::string> member(const Binding<KeyValuePair>& row, std::string KeyValuePair::* field) {
    return Binding<std::string>([row, field] { return row.get().*field; },
                                [row, field](std::string text) {
                                    auto pair = row.get();
                                    pair.*field = std::move(text);
                                    row.set(std::move(pair));
                                });
}

/// A row field is one line high: 40 points, or one line of the field's font and the look's insets where the
/// font's line is taller than 40 allows (the kit's point sizes become pixels at 96 dots per inch here), so that a
/// line is never cut.
double rowFieldMaxHeight() {
    static const double height = [] {
        QTextDocument line;
        line.setDocumentMargin(0);
        line.setDefaultFont(toQFont(Typography::nsBody4()));
        line.setPlainText(QStringLiteral("X"));
        const InputFieldLook look{10, 12, 11, std::nullopt};
        return std::max(40.0, std::ceil(line.size().height()) + 2 * look.verticalPadding());
    }();
    return height;
}

InputTextField* textField(Binding<std::string> text, const std::string& prompt, const std::string& parameterID) {
    auto* field = new InputTextField(std::move(text), QString::fromStdString(prompt), std::nullopt, parameterID,
                                     Binding<bool>::constant(true), rowFieldMaxHeight(), false);
    Platform::Views::setAccessibilityIdentifier(*field, QString::fromStdString(parameterID));
    return field;
}

/// A plain button around its label: no face, no bezel; the label takes the clicks' place.
class PlainLabelButton final : public QAbstractButton {
public:
    explicit PlainLabelButton(QWidget* label) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override { return layout()->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

// MARK: - KeyValueListRow

KeyValueListRow::KeyValueListRow(const Binding<std::vector<KeyValuePair>>& pairs, UUID id,
                                 const KeyValueListMode& mode, const std::string& parameterPrefix,
                                 std::function<void()> remove, QWidget* parent)
    : QWidget(parent), id_(id) {
    const auto row = KeyValueList::rowBinding(pairs, id_);
    const auto keyID = KeyValueList::parameterID(parameterPrefix, id_, true);
    const auto valueID = KeyValueList::parameterID(parameterPrefix, id_, false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    if (const auto* keyValue = std::get_if<KeyValueListMode::KeyValue>(&mode.value)) {
        keyField_ = textField(member(row, &KeyValuePair::key), keyValue->keyPrompt, keyID);
        layout->addWidget(keyField_, 1, Qt::AlignVCenter);
        if (keyValue->isSecret) {
            secureValueField_ = new SecureInputTextField(member(row, &KeyValuePair::value),
                                                         QString::fromStdString(keyValue->valuePrompt),
                                                         QString::fromStdString(valueID));
        } else {
            valueField_ = textField(member(row, &KeyValuePair::value), keyValue->valuePrompt, valueID);
        }
    } else {
        const auto& single = std::get<KeyValueListMode::SingleColumn>(mode.value);
        valueField_ = textField(member(row, &KeyValuePair::value), single.valuePrompt, valueID);
    }
    layout->addWidget(valueField_ ? static_cast<QWidget*>(valueField_) : secureValueField_, 1, Qt::AlignVCenter);

    removeButton_ = new InputButton(SFSymbol::trash, InputButtonSize::medium, std::move(remove));
    layout->addWidget(removeButton_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void KeyValueListRow::valueChanged() {
    if (keyField_) {
        keyField_->valueChanged();
    }
    if (valueField_) {
        valueField_->valueChanged();
    }
    if (secureValueField_) {
        secureValueField_->valueChanged();
    }
}

// MARK: - KeyValueListEditor

KeyValueListEditor::KeyValueListEditor(Binding<std::vector<KeyValuePair>> pairs, Mode mode,
                                       std::string parameterPrefix, const QString& addButtonTitle, QWidget* parent)
    : QWidget(parent), pairs_(std::move(pairs)), mode_(std::move(mode)), parameterPrefix_(std::move(parameterPrefix)),
      layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(5);

    auto* label = new QWidget;
    auto* labelLayout = new QHBoxLayout(label);
    labelLayout->setContentsMargins(0, 4, 0, 4);
    labelLayout->setSpacing(5);
    labelLayout->addWidget(new SFImage(SFSymbol::plus, 11, 4, Platform::RichText::FontWeight::medium), 0,
                           Qt::AlignVCenter);
    addButtonTitle_ = new QLabel(addButtonTitle);
    addButtonTitle_->setTextFormat(Qt::PlainText);
    addButtonTitle_->setFont(toQFont(Typography::body3()));
    labelLayout->addWidget(addButtonTitle_, 0, Qt::AlignVCenter);
    foregroundStyle(*label, AppColor::Text::secondary());
    addButton_ = new PlainLabelButton(label);
    QObject::connect(addButton_, &QAbstractButton::clicked, this, [this] { add(); });
    layout_->addWidget(addButton_, 0, Qt::AlignLeft);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pairsChanged();
}

void KeyValueListEditor::pairsChanged() {
    const auto list = pairs_.get();
    // Each pair takes the first kept row of its id that no earlier pair took; what is left over is gone.
    std::vector<KeyValueListRow*> unclaimed = rows_;
    std::vector<KeyValueListRow*> next;
    next.reserve(list.size());
    for (const auto& pair : list) {
        const auto kept = std::find_if(unclaimed.begin(), unclaimed.end(),
                                       [&](const KeyValueListRow* row) { return row && row->id() == pair.id; });
        if (kept != unclaimed.end()) {
            next.push_back(*kept);
            *kept = nullptr;
        } else {
            const auto id = pair.id;
            next.push_back(new KeyValueListRow(pairs_, id, mode_, parameterPrefix_, [this, id] { remove(id); }, this));
        }
    }
    for (KeyValueListRow* gone : unclaimed) {
        if (gone) {
            layout_->removeWidget(gone);
            gone->hide();
            // Later: the removal may come from the row's own remove button, still inside its click.
            gone->deleteLater();
        }
    }

    if (next != rows_) {
        for (KeyValueListRow* row : next) {
            layout_->removeWidget(row);
        }
        for (std::size_t index = 0; index < next.size(); ++index) {
            layout_->insertWidget(static_cast<int>(index), next[index]);
        }
        rows_ = std::move(next);
    }
    for (KeyValueListRow* row : rows_) {
        row->valueChanged();
    }
}

void KeyValueListEditor::remove(const UUID& id) {
    KeyValueList::remove(pairs_, id);
    pairsChanged();
}

void KeyValueListEditor::add() {
    KeyValueList::add(pairs_);
    pairsChanged();
}

} // namespace RuvoDesignKit
