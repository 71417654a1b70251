#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Forms/FocusCoordinator.hpp>
#include <RuvoDesignKit/Forms/Widgets/InputFieldStyle.hpp>
#include <RuvoDesignKit/Forms/Widgets/InputTextField.hpp>
#include <RuvoDesignKit/Forms/Widgets/KeyValueListEditor.hpp>
#include <RuvoDesignKit/Forms/Widgets/SecureInputTextField.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::UUID;
using Platform::Views::Binding;
using Platform::Views::OffscreenApplication;
using Pairs = std::vector<KeyValuePair>;

UUID uuid(const char* text) {
    return *UUID::parse(text);
}

const UUID a = uuid("0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d");
const UUID b = uuid("11111111-2222-3333-4444-555555555555");
const UUID c = uuid("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");

const auto headers = KeyValueListMode::keyValue("Name", "Value", false);

/// An editor bound to `pairs`, counting the writes, shown in a window (with a coordinator when one is given).
struct Editor {
    explicit Editor(Pairs initial, const KeyValueListMode& mode = headers,
                    std::shared_ptr<FocusCoordinator> coordinator = nullptr)
        : pairs(std::move(initial)) {
        auto* layout = new QVBoxLayout(&window);
        editor = new KeyValueListEditor(Binding<Pairs>([this] { return pairs; },
                                                       [this](Pairs list) {
                                                           pairs = std::move(list);
                                                           ++writes;
                                                       }),
                                        mode, "headers", "Add header");
        layout->addWidget(editor);
        layout->addStretch();
        if (coordinator) {
            Platform::Views::setEnvironmentValue(window, FocusCoordinatorKey::key, std::move(coordinator));
        }
        window.resize(420, 320);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }

    KeyValueListRow& row(std::size_t index) const { return *editor->rows().at(index); }
    std::vector<UUID> rowIDs() const {
        std::vector<UUID> ids;
        for (const auto* row : editor->rows()) {
            ids.push_back(row->id());
        }
        return ids;
    }

    Pairs pairs;
    int writes = 0;
    QWidget window;
    KeyValueListEditor* editor = nullptr;
};

/// Types `text` at the end of the field's editor.
void typeAtEnd(InputTextField& field, const QString& text) {
    auto& view = field.editorView();
    view.setFocus();
    view.moveCursor(QTextCursor::End);
    OffscreenApplication::keyClicks(view, text);
    OffscreenApplication::drain();
}

std::string shown(const InputTextField& field) {
    return field.editorView().toPlainText().toStdString();
}

TEST(KeyValueListEditor, AnEmptyListShowsTheAddButtonWhichAppendsEmptyRows) {
    Editor editor({});
    EXPECT_TRUE(editor.editor->rows().empty());
    EXPECT_TRUE(editor.editor->addButton().isVisible());
    EXPECT_EQ(editor.editor->addButtonTitle().text(), "Add header");

    OffscreenApplication::click(editor.editor->addButton());
    OffscreenApplication::drain();
    ASSERT_EQ(editor.pairs.size(), 1U);
    EXPECT_EQ(editor.writes, 1);
    EXPECT_EQ(editor.pairs[0].key, "");
    EXPECT_EQ(editor.pairs[0].value, "");
    ASSERT_EQ(editor.rowIDs(), std::vector{editor.pairs[0].id});
    auto& row = editor.row(0);
    EXPECT_TRUE(row.isVisible());
    EXPECT_TRUE(row.keyField()->style().placeholder().isVisible()) << "a new row shows its prompts";
    EXPECT_TRUE(row.valueField()->style().placeholder().isVisible());
    EXPECT_LT(row.geometry().bottom(), editor.editor->addButton().geometry().top()) << "the add button comes last";

    OffscreenApplication::click(editor.editor->addButton());
    OffscreenApplication::drain();
    ASSERT_EQ(editor.pairs.size(), 2U);
    EXPECT_NE(editor.pairs[1].id, editor.pairs[0].id);
    EXPECT_EQ(&editor.row(0), &row) << "adding keeps the existing row";
    EXPECT_EQ(editor.rowIDs(), (std::vector{editor.pairs[0].id, editor.pairs[1].id}));
}

TEST(KeyValueListEditor, TypingUpdatesExactlyThatPairOnEveryKeystroke) {
    const Pairs initial{{a, "k1", "v1"}, {b, "k2", "v2"}, {c, "k3", "v3"}};
    Editor editor(initial);
    typeAtEnd(*editor.row(1).valueField(), "xy");
    EXPECT_EQ(editor.writes, 2) << "one write per keystroke";
    EXPECT_EQ(editor.pairs, (Pairs{{a, "k1", "v1"}, {b, "k2", "v2xy"}, {c, "k3", "v3"}}));
    typeAtEnd(*editor.row(2).keyField(), "z");
    EXPECT_EQ(editor.pairs, (Pairs{{a, "k1", "v1"}, {b, "k2", "v2xy"}, {c, "k3z", "v3"}}));

    Editor single(initial, KeyValueListMode::singleColumn("Value"));
    typeAtEnd(*single.row(0).valueField(), "!");
    EXPECT_EQ(single.pairs, (Pairs{{a, "k1", "v1!"}, {b, "k2", "v2"}, {c, "k3", "v3"}}))
        << "single-column rows keep the key they were given";
}

TEST(KeyValueListEditor, RemoveDropsEveryPairOfTheIdKeepsTheOrderAndTheOldRowGoesQuiet) {
    Editor editor({{a, "k1", "v1"}, {b, "k2", "v2"}, {c, "k3", "v3"}, {b, "again", "dup"}});
    ASSERT_EQ(editor.editor->rows().size(), 4U);
    auto* rowA = &editor.row(0);
    auto* rowC = &editor.row(2);
    QPointer<InputTextField> removedField = editor.row(1).valueField();

    OffscreenApplication::click(editor.row(1).removeButton());
    EXPECT_EQ(editor.pairs, (Pairs{{a, "k1", "v1"}, {c, "k3", "v3"}}));
    EXPECT_EQ(editor.writes, 1);
    EXPECT_EQ(editor.editor->rows(), (std::vector{rowA, rowC})) << "the other rows are kept, in order";

    ASSERT_TRUE(removedField) << "still waiting for its deletion";
    removedField->editorView().setPlainText("late");
    EXPECT_EQ(editor.pairs, (Pairs{{a, "k1", "v1"}, {c, "k3", "v3"}})) << "a removed row's field writes nothing";
    EXPECT_EQ(editor.writes, 1);
    OffscreenApplication::drain();
    EXPECT_FALSE(removedField);
}

TEST(KeyValueListEditor, OnlySecretKeyValueRowsMaskTheValue) {
    struct Case {
        const char* name;
        KeyValueListMode mode;
        bool hasKey;
        bool masked;
    };
    for (const auto& [name, mode, hasKey, masked] : {
             Case{"secret", KeyValueListMode::keyValue("Name", "Token", true), true, true},
             Case{"plain", KeyValueListMode::keyValue("Name", "Value", false), true, false},
             Case{"single column", KeyValueListMode::singleColumn("Value"), false, false},
         }) {
        SCOPED_TRACE(name);
        Editor editor({{a, "Authorization", "hunter2"}}, mode);
        auto& row = editor.row(0);
        ASSERT_EQ(row.keyField() != nullptr, hasKey);
        if (hasKey) {
            EXPECT_EQ(shown(*row.keyField()), "Authorization") << "the key is never masked";
        }
        ASSERT_EQ(row.secureValueField() != nullptr, masked);
        ASSERT_EQ(row.valueField() != nullptr, !masked);
        if (masked) {
            auto& line = row.secureValueField()->lineEdit();
            EXPECT_EQ(line.echoMode(), QLineEdit::Password);
            EXPECT_EQ(line.text(), "hunter2");
            line.setFocus();
            line.end(false);
            OffscreenApplication::keyClicks(line, "!");
            EXPECT_EQ(editor.pairs, (Pairs{{a, "Authorization", "hunter2!"}}));
        } else {
            EXPECT_EQ(shown(*row.valueField()), "hunter2");
        }
    }
}

TEST(KeyValueListEditor, FieldsAreNamedWithTheUppercaseIdAndFocusTheCoordinator) {
    const std::string upper = "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D";
    const std::string keyID = "headers." + upper + ".key";
    const std::string valueID = "headers." + upper + ".value";
    auto coordinator = std::make_shared<FocusCoordinator>(
        std::vector{AnyHashableID(keyID), AnyHashableID(valueID)});
    Editor editor({{a, "", ""}}, headers, coordinator);
    auto& row = editor.row(0);
    EXPECT_EQ(OffscreenApplication::findByIdentifier(editor.window, QString::fromStdString(keyID)), row.keyField());
    EXPECT_EQ(OffscreenApplication::findByIdentifier(editor.window, QString::fromStdString(valueID)),
              row.valueField());

    OffscreenApplication::click(*row.valueField()->editorView().viewport());
    OffscreenApplication::drain();
    EXPECT_EQ(coordinator->currentFocusedID(), AnyHashableID(valueID));
    OffscreenApplication::click(*row.keyField()->editorView().viewport());
    OffscreenApplication::drain();
    EXPECT_EQ(coordinator->currentFocusedID(), AnyHashableID(keyID));

    Editor secret({{a, "", ""}}, KeyValueListMode::keyValue("Name", "Token", true));
    EXPECT_EQ(OffscreenApplication::findByIdentifier(secret.window,
                                                     QString::fromStdString("SecureInputTextField." + valueID)),
              secret.row(0).secureValueField());
}

TEST(KeyValueListEditor, RowsAreKeptByIdAcrossAnOutsideUpdate) {
    Editor editor({{a, "k1", "v1"}, {b, "k2", "v2"}});
    auto* rowA = &editor.row(0);
    auto* rowB = &editor.row(1);
    auto& focused = rowA->keyField()->editorView();
    focused.setFocus();
    OffscreenApplication::drain();
    ASSERT_TRUE(focused.hasFocus());

    editor.pairs = {{c, "k3", "v3"}, {b, "k2", "changed outside"}, {a, "k1", "v1"}};
    editor.editor->pairsChanged();
    OffscreenApplication::drain();
    EXPECT_EQ(editor.rowIDs(), (std::vector{c, b, a}));
    EXPECT_EQ(&editor.row(1), rowB);
    EXPECT_EQ(&editor.row(2), rowA);
    EXPECT_EQ(shown(*rowB->valueField()), "changed outside");
    EXPECT_EQ(shown(*editor.row(0).keyField()), "k3");
    EXPECT_TRUE(focused.hasFocus()) << "the kept row's field keeps its focus";
    EXPECT_LT(editor.row(0).geometry().top(), rowB->geometry().top()) << "shown in the list's order";
    EXPECT_LT(rowB->geometry().top(), rowA->geometry().top());
    EXPECT_EQ(editor.writes, 0) << "taking an outside change writes nothing back";
}

} // namespace
} // namespace RuvoDesignKit
