/*
 * Checks a card's checkbox, which asks its owner to toggle rather than changing its own mark, and
 * the lookup of module icons set on a widget tree. The checkbox cases build a row that shows
 * itself on construction, then compare the mark, the callback's count and the presses the row
 * receives. An empty callback makes the box read-only, and setValue can make the same box
 * interactive later.
 */
#include <RuvoComponents/Cards/Widgets/CardCheckbox.hpp>
#include <RuvoComponents/Cards/Widgets/HostCardModuleIcon.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMouseEvent>
#include <QTest>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using Mark = RuvoDomain::ConfirmationCard::Mark;

/// A row that counts the presses reaching it, with a checkbox on it.
class CheckboxRow final : public QWidget {
public:
    // The box is a child of the row, so it lives only as long as the row does. An empty onToggle
    // makes it read-only.
    explicit CheckboxRow(std::function<void()> onToggle, Mark mark = Mark::mixed) {
        box = new CardCheckbox(mark, QStringLiteral("Caches"), std::move(onToggle), this);
        box->move(10, 10);
        resize(200, 60);
        OffscreenApplication::show(*this);
    }
    CardCheckbox* box;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(CardCheckbox, ShowsTheMarkWithoutTextOrDisablingAndTakesTabFocusOnlyWhenInteractive) {
    for (const auto& [mark, state] :
         {std::pair{Mark::selected, Qt::Checked}, std::pair{Mark::mixed, Qt::PartiallyChecked},
          std::pair{Mark::deselected, Qt::Unchecked}}) {
        for (const bool interactive : {true, false}) {
            CheckboxRow row(interactive ? std::function<void()>([] {}) : nullptr, mark);
            EXPECT_EQ(row.box->checkState(), state);
            EXPECT_TRUE(row.box->text().isEmpty());
            EXPECT_EQ(row.box->accessibleName(), "Caches");
            EXPECT_EQ(row.box->objectName(), "Ruvo.ConfirmationCard.checkbox");
            EXPECT_EQ(row.box->focusPolicy(), interactive ? Qt::TabFocus : Qt::NoFocus);
            EXPECT_TRUE(row.box->isEnabled()) << "read-only only ignores input";
        }
    }
}

TEST(CardCheckbox, AClickAsksOnceAndKeepsTheOldMarkUntilANewOneIsSet) {
    int toggles = 0;
    CheckboxRow row([&] { ++toggles; }, Mark::deselected);
    OffscreenApplication::click(*row.box);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(row.box->checkState(), Qt::Unchecked);
    EXPECT_EQ(row.presses, 0);
    // The click above ran the callback but left the box Unchecked; the mark moves only here, when
    // the owner sets it.
    row.box->setValue(Mark::selected, QStringLiteral("Caches"), [&] { ++toggles; });
    EXPECT_EQ(row.box->checkState(), Qt::Checked);
    OffscreenApplication::click(*row.box);
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(row.box->checkState(), Qt::Checked);
}

TEST(CardCheckbox, ReadOnlyPassesClicksThroughAndIgnoresKeysCallsAndAssistiveTools) {
    CheckboxRow row(nullptr, Mark::mixed);
    // A click on the box lands on the row under it.
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.box->geometry().center());
    EXPECT_EQ(row.presses, 1);
    // On a plain QCheckBox either of these would advance the check state; read-only, the box must
    // stay partially checked.
    row.box->click();
    QTest::keyClick(row.box, Qt::Key_Space);
    EXPECT_EQ(row.box->checkState(), Qt::PartiallyChecked);

    auto* element = QAccessible::queryAccessibleInterface(row.box);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::CheckBox);
    EXPECT_TRUE(element->state().checkStateMixed);
    auto* actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().isEmpty()) << "a press can do nothing";

    int toggles = 0;
    // Only the callback changes here, not the mark. The accessibility interface fetched earlier is
    // asked again, so its actions must follow the box's current state and not the one at the first
    // query.
    row.box->setValue(Mark::mixed, QStringLiteral("Caches"), [&] { ++toggles; });
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(row.box->checkState(), Qt::PartiallyChecked);
}

TEST(HostCardModuleIcon, NoneUnlessAnAncestorSetsALookup) {
    QWidget root;
    auto* card = new QWidget(&root);
    for (const char* module : {"", "heapView", "unknown"}) {
        // With no lookup set, the result can still be called and gives no image for these names.
        EXPECT_FALSE(hostCardModuleIcon(*card)(module).has_value()) << module;
    }
    QImage icon(8, 8, QImage::Format_ARGB32);
    // Set on the root but read through its child, so the checks below depend on the search through
    // ancestors. The image's pixels stay unfilled because only its size is compared.
    setHostCardModuleIcon(root, [icon](const std::string& module) -> std::optional<QImage> {
        return module == "heapView" ? std::optional(icon) : std::nullopt;
    });
    EXPECT_EQ(hostCardModuleIcon(*card)("heapView")->size(), QSize(8, 8));
    EXPECT_FALSE(hostCardModuleIcon(*card)("applications").has_value());
}

} // namespace
} // namespace RuvoComponents
