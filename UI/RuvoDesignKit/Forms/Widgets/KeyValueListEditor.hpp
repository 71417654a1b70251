#pragma once

#include <RuvoDesignKit/Forms/KeyValueList.hpp>

#include <Platform/Foundation/UUID.hpp>
#include <Platform/Views/Binding.hpp>

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace RuvoDesignKit {

class InputButton;
class InputTextField;
class SecureInputTextField;

/// One row of the editor: a key field in key-value mode, the value field (masked when the mode's values are
/// secret) and the remove button. Its fields edit the pair with the row's id through the row binding, so a row
/// whose pair is gone writes nothing.
class KeyValueListRow final : public QWidget {
public:
    KeyValueListRow(const Platform::Views::Binding<std::vector<KeyValuePair>>& pairs, Platform::Foundation::UUID id,
                    const KeyValueListMode& mode, const std::string& parameterPrefix, std::function<void()> remove,
                    QWidget* parent = nullptr);

    /// Takes an outside change of the row's pair into its fields.
    void valueChanged();

    [[nodiscard]] const Platform::Foundation::UUID& id() const { return id_; }
    /// None in single-column mode.
    [[nodiscard]] InputTextField* keyField() const { return keyField_; }
    /// The value field when it is not masked, otherwise none.
    [[nodiscard]] InputTextField* valueField() const { return valueField_; }
    /// The value field when it is masked, otherwise none.
    [[nodiscard]] SecureInputTextField* secureValueField() const { return secureValueField_; }
    [[nodiscard]] InputButton& removeButton() const { return *removeButton_; }

private:
    Platform::Foundation::UUID id_;
    InputTextField* keyField_ = nullptr;
    InputTextField* valueField_ = nullptr;
    SecureInputTextField* secureValueField_ = nullptr;
    InputButton* removeButton_ = nullptr;
};

/// An editable list of key-value pairs (or of values alone) bound to the caller's list: a row per pair in list
/// order with a remove button each, then an add button. Every keystroke, addition and removal is written back at
/// once. Rows are kept by the pair's id, so a change of the list leaves the fields (text, focus) of the other rows
/// alone. The caller calls `pairsChanged()` after changing the bound list itself.
class KeyValueListEditor final : public QWidget {
public:
    using Mode = KeyValueListMode;

    KeyValueListEditor(Platform::Views::Binding<std::vector<KeyValuePair>> pairs, Mode mode,
                       std::string parameterPrefix, const QString& addButtonTitle, QWidget* parent = nullptr);

    /// Brings the rows in line with the bound list: new rows for new ids, the rows of gone ids dropped, the kept
    /// rows in the list's order with their fields refreshed.
    void pairsChanged();

    /// The rows in display order.
    [[nodiscard]] const std::vector<KeyValueListRow*>& rows() const { return rows_; }
    [[nodiscard]] QAbstractButton& addButton() const { return *addButton_; }
    [[nodiscard]] QLabel& addButtonTitle() const { return *addButtonTitle_; }

private:
    void remove(const Platform::Foundation::UUID& id);
    void add();

    Platform::Views::Binding<std::vector<KeyValuePair>> pairs_;
    Mode mode_;
    std::string parameterPrefix_;
    QVBoxLayout* layout_;
    std::vector<KeyValueListRow*> rows_;
    QAbstractButton* addButton_ = nullptr;
    QLabel* addButtonTitle_ = nullptr;
};

} // namespace RuvoDesignKit
