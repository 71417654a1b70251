#include "DesktopFixture.hpp"

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QToolButton>

namespace SparrowickDemoHost::Testing {
namespace {

TEST(Desktop, TheWindowShowsTheModulesEntryBesideTheAgreementsUntilTheyAreAccepted) {
    DesktopScene scene("sk-demo-key", {});
    ASSERT_NE(scene.window, nullptr);
    DesktopWindow& window = *scene.window;
    EXPECT_EQ(window.windowTitle(), "Sparrowick assistant (demo host)");
    EXPECT_EQ(window.size(), QSize(1100, 760));
    ASSERT_NE(window.moduleView(), nullptr);
    EXPECT_FALSE(window.sidebarEntry()->text().isEmpty());
    EXPECT_FALSE(window.sidebarEntry()->icon().isNull());
    // The module's view fills everything right of the narrow column.
    const QRect view(window.moduleView()->mapTo(&window, QPoint(0, 0)), window.moduleView()->size());
    EXPECT_EQ(view.left(), DesktopWindow::sidebarWidth);
    EXPECT_EQ(view.right(), window.rect().right());
    EXPECT_EQ(view.bottom(), window.rect().bottom());

    ASSERT_TRUE(eventually([&] { return scene.shown(QStringLiteral("Ruvo.Terms.agree")) != nullptr; }));
    EXPECT_FALSE(scene.chatHost()->isVisible());
    EXPECT_FALSE(scene.ports->agreementsPreferences().isAccepted());

    ASSERT_TRUE(scene.accept());
    EXPECT_TRUE(scene.ports->platform()->agreementsState().isAccepted());
    EXPECT_TRUE(eventually([&] { return scene.ports->agreementsPreferences().isAccepted(); }));
    EXPECT_EQ(scene.shown(QStringLiteral("Ruvo.Terms.agree")), nullptr);
    // Nothing was asked of the model server.
    EXPECT_TRUE(scene.gateway.requests().empty());
}

TEST(Desktop, TheModulesViewTakesTheDarkSchemeOfTheBackdropTheWindowDrawsInEitherScheme) {
    DesktopScene scene("sk-demo-key", {});
    ASSERT_NE(scene.window, nullptr);
    for (const auto scheme : {Platform::Views::ColorScheme::light, Platform::Views::ColorScheme::dark}) {
        Platform::Views::OffscreenApplication::setColorScheme(scheme);
        Platform::Views::OffscreenApplication::drain();
        EXPECT_EQ(Platform::Views::environment(*scene.window->moduleView())
                      .get(Platform::Views::BuiltInEnvironment::colorScheme),
                  Platform::Views::ColorScheme::dark);
    }
}

} // namespace
} // namespace SparrowickDemoHost::Testing
