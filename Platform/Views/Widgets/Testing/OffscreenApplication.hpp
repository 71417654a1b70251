#pragma once

#include <Platform/Views/ColorScheme.hpp>

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <Qt>

#include <memory>
#include <string>

class QApplication;
class QWidget;

namespace Platform::Views {

class QtMainExecutor;

/// The test environment of widget tests: one `QApplication` on Qt's offscreen platform at 96 DPI without
/// scaling, with the Fusion style, the DejaVu faces (also first for fontconfig's generic families, whatever the
/// machine prefers), English as the user's language, the light palette and `QtMainExecutor` as the main executor.
/// The widget test program's main installs it; tests reach it through the static members.
class OffscreenApplication final : public testing::Environment {
public:
    OffscreenApplication(int argc, char** argv);
    ~OffscreenApplication() override;

    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] static QtMainExecutor& executor();

    /// Shows `widget`, waits until it is exposed and lays it out.
    static void show(QWidget& widget);
    /// Processes events until no posted job or event is left; fails the test when work keeps coming.
    static void drain();
    /// Makes the fixed palette of `scheme` the application palette.
    static void setColorScheme(ColorScheme scheme);

    static void keyClick(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void keyClicks(QWidget& widget, const QString& text);
    /// Clicks at `position` in `widget`'s coordinates, its centre when none is given.
    static void click(QWidget& widget, QPoint position = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// The pointer enters or leaves `widget`: enter and hover events and its under-mouse state, as the window
    /// system's pointer would give them.
    static void hoverEnter(QWidget& widget, QPoint position = QPoint(-1, -1));
    static void hoverLeave(QWidget& widget);

    /// The widget at or below `root` whose accessibility identifier is `identifier`, or none.
    [[nodiscard]] static QWidget* findByIdentifier(QWidget& root, const QString& identifier);
    /// The accessibility tree below `root`, one line per element: its role, then its name, value and identifier
    /// where set, indented two spaces per depth. For golden files.
    [[nodiscard]] static std::string accessibleTree(QWidget& root);

private:
    struct State;
    [[nodiscard]] static State& state();
    static State* current_;

    int argc_;
    char** argv_;
    std::unique_ptr<State> state_;
};

} // namespace Platform::Views
