#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace Platform::Views {
namespace {

const EnvironmentKey<std::string> accent{"test.accent", "none"};
const EnvironmentKey<int> depth{"test.depth", 0};

/// Counts the environment changes it receives.
class Reader final : public QWidget {
public:
    using QWidget::QWidget;
    int changes = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == EnvironmentChange::eventType()) {
            ++changes;
        }
        return QWidget::event(event);
    }
};

struct Tree {
    Reader root;
    Reader* child = new Reader(&root);
    Reader* grandchild = new Reader(child);
    Reader* sibling = new Reader(&root);

    void resetCounts() { root.changes = child->changes = grandchild->changes = sibling->changes = 0; }
};

TEST(WidgetEnvironment, AValueSetOnAnAncestorIsReadBelowAndANearerSetterWins) {
    Tree tree;
    EXPECT_EQ(environment(*tree.grandchild).get(accent), "none");
    setEnvironmentValue(tree.root, accent, std::string("blue"));
    setEnvironmentValue(tree.root, depth, 1);
    EXPECT_EQ(environment(*tree.grandchild).get(accent), "blue");

    setEnvironmentValue(*tree.child, accent, std::string("red"));
    EXPECT_EQ(environment(*tree.grandchild).get(accent), "red");
    EXPECT_EQ(environment(*tree.grandchild).get(depth), 1) << "the other keys still come from the root";
    EXPECT_EQ(environment(*tree.sibling).get(accent), "blue");
    EXPECT_EQ(environment(tree.root).get(accent), "blue");
}

TEST(WidgetEnvironment, AChangeReachesTheSetterAndEachDescendantOnceAndReparentingNotifiesToo) {
    Tree tree;
    tree.resetCounts();
    setEnvironmentValue(*tree.child, accent, std::string("green"));
    EXPECT_EQ(tree.child->changes, 1);
    EXPECT_EQ(tree.grandchild->changes, 1);
    EXPECT_EQ(tree.root.changes, 0);
    EXPECT_EQ(tree.sibling->changes, 0);

    tree.resetCounts();
    tree.child->setParent(tree.sibling);
    EXPECT_EQ(tree.child->changes, 1);
    EXPECT_EQ(tree.grandchild->changes, 1);
    EXPECT_EQ(tree.sibling->changes, 0);

    setEnvironmentValue(*tree.sibling, depth, 5);
    EXPECT_EQ(environment(*tree.grandchild).get(depth), 5) << "the new ancestor's values reach the moved subtree";
}

TEST(WidgetEnvironment, BuiltInReadingsFollowThePaletteTheOverrideAndTheWidget) {
    Tree tree;
    tree.child->setEnabled(false);
    tree.root.setLayoutDirection(Qt::RightToLeft);
    auto values = environment(*tree.grandchild);
    EXPECT_FALSE(values.get(BuiltInEnvironment::isEnabled));
    EXPECT_TRUE(environment(*tree.sibling).get(BuiltInEnvironment::isEnabled));
    EXPECT_EQ(values.get(BuiltInEnvironment::layoutDirection), LayoutDirection::rightToLeft);
    EXPECT_EQ(values.get(BuiltInEnvironment::displayScale), 1.0);
    EXPECT_EQ(values.get(BuiltInEnvironment::colorScheme), ColorScheme::light);

    OffscreenApplication::show(tree.root);
    tree.resetCounts();
    OffscreenApplication::setColorScheme(ColorScheme::dark);
    for (const QWidget* widget : {static_cast<QWidget*>(&tree.root), static_cast<QWidget*>(tree.grandchild),
                                  static_cast<QWidget*>(tree.sibling)}) {
        EXPECT_EQ(environment(*widget).get(BuiltInEnvironment::colorScheme), ColorScheme::dark);
    }
    EXPECT_EQ(tree.root.changes, 1);
    EXPECT_EQ(tree.grandchild->changes, 1);

    setenv("RUVO_COLOR_SCHEME", "light", 1);
    EXPECT_EQ(environment(tree.root).get(BuiltInEnvironment::colorScheme), ColorScheme::light);
    unsetenv("RUVO_COLOR_SCHEME");
    OffscreenApplication::setColorScheme(ColorScheme::light);
    EXPECT_EQ(environment(tree.root).get(BuiltInEnvironment::colorScheme), ColorScheme::light);
}

/// Rebuilds on each change into a part that watches the whole application, as press effects and click monitors
/// do; stops rebuilding past a bound so that a change notified without end still returns.
class ApplicationWatchingRebuilder final : public QWidget {
public:
    using QWidget::QWidget;
    static constexpr int bound = 50;
    int changes = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == EnvironmentChange::eventType() && ++changes <= bound) {
            QCoreApplication::instance()->installEventFilter(new QObject(this));
        }
        return QWidget::event(event);
    }
};

TEST(WidgetEnvironment, APaletteChangeReachesAReaderThatInstallsAnApplicationFilterOnItOnce) {
    QWidget root;
    auto* reader = new ApplicationWatchingRebuilder(&root);
    OffscreenApplication::show(root);
    (void)environment(*reader); // as a reader reads it
    reader->changes = 0;
    OffscreenApplication::setColorScheme(ColorScheme::dark);
    EXPECT_EQ(reader->changes, 1);
    EXPECT_EQ(environment(*reader).get(BuiltInEnvironment::colorScheme), ColorScheme::dark);
    OffscreenApplication::setColorScheme(ColorScheme::light);
    EXPECT_EQ(reader->changes, 2);
}

} // namespace
} // namespace Platform::Views
