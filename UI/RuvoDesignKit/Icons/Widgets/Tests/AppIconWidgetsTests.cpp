/*
 * Checks the icon widgets and the desktop entry lookup on an offscreen Qt application, mostly by
 * reading back pixels and sizes. The `AppIcons` tests share a fixture that gives its window a
 * recording lookup; views placed in that window query it asynchronously, so a result is awaited
 * with `settle`. The icon cache is shared by the whole process, and the fixture empties it around
 * each test. The lookup test instead writes real desktop entries and images to temporary folders.
 */
#include <RuvoDesignKit/Attachments/Widgets/IconThemeLookup.hpp>
#include <RuvoDesignKit/Icons/AppIconCache.hpp>
#include <RuvoDesignKit/Icons/Testing/RecordingApplicationIconLookup.hpp>
#include <RuvoDesignKit/Icons/Widgets/AppIconActionableView.hpp>
#include <RuvoDesignKit/Icons/Widgets/AppIconView.hpp>
#include <RuvoDesignKit/Icons/Widgets/LinuxApplicationIconLookup.hpp>
#include <RuvoDesignKit/Icons/Widgets/PreviewableContainer.hpp>
#include <RuvoDesignKit/Widgets/Tests/ProcessUntil.hpp>
#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>
#include <RuvoDesignKit/Windows/Widgets/NSImageViewRepresentable.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;
using Recording = Testing::RecordingApplicationIconLookup<QImage>;

// The side length lets a test tell by size which file an icon was loaded from.
QImage solid(QColor color, int side = 32) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

/// The port runs on a task of its own.
template <typename Done> bool settle(Done done) {
    (void)processUntil(done);
    // Draining runs the work still queued; the condition is then asked again, and that answer
    // counts, not the one from the wait.
    OffscreenApplication::drain();
    return done();
}

// A folder on disk that lives as long as the object. The process id keeps parallel test runs
// apart, while two folders alive in one process need different names, since creating an existing
// one succeeds and the first destructor would remove the folder of both.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("app-icons-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    void write(const std::filesystem::path& relative, const std::string& contents) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        // The temporary stream closes at the end of this statement, so the contents are written
        // out before a lookup opens the file.
        std::ofstream(path_ / relative, std::ios::binary) << contents;
    }

private:
    std::filesystem::path path_;
};

TEST(NSImageViewRepresentable, APictureInTheWindowsColourGetsAnEdgeAndAColouredOneDoesNot) {
    // A white page on the light window, and a blue one.
    for (const QColor& paper : {QColor(Qt::white), QColor(0x30, 0x70, 0xE0)}) {
        QPixmap page(32, 32);
        page.fill(Qt::transparent);
        {
            // The painter has to end before the pixmap is handed on, hence the inner scope.
            QPainter painter(&page);
            painter.fillRect(QRect(6, 2, 20, 28), paper);
        }
        QWidget ground;
        ground.setAutoFillBackground(true);
        auto* view = new NSImageViewRepresentable(page, Platform::Views::Size{32, 32}, false, &ground);
        view->move(0, 0);
        ground.resize(32, 32);
        OffscreenApplication::show(ground);
        const QImage image = ground.grab().toImage();
        const QColor window = ground.palette().color(QPalette::Window);
        // Just outside the page's left edge.
        const QColor outside = image.pixelColor(5, 16);
        // The page covers columns 6 to 25, so column 5 belongs to the window unless an edge was
        // drawn: it must differ for white paper and stay untouched for blue.
        EXPECT_EQ(outside != window, paper == Qt::white)
            << paper.name().toStdString() << " " << outside.name().toStdString();
        if (paper == Qt::white) {
            EXPECT_GE(contrastRatio(outside, window), symbolContrast) << outside.name().toStdString();
        }
    }
}

TEST(LinuxApplicationIconLookup, ReadsDesktopEntriesOfTheDataFolders) {
    TemporaryFolder user("user");
    TemporaryFolder shared("shared");
    const auto png = (user.path() / "tool.png").string();
    ASSERT_TRUE(solid(Qt::red, 20).save(QString::fromStdString(png), "PNG"));
    std::filesystem::create_directories(shared.path() / "icons/hicolor/128x128/apps");
    ASSERT_TRUE(
        solid(Qt::blue, 128)
            .save(QString::fromStdString((shared.path() / "icons/hicolor/128x128/apps/themed-tool.png").string()),
                  "PNG"));
    // The file exists and starts like a PNG but holds no picture, which separates a failed load
    // from a missing file.
    shared.write("icons/hicolor/128x128/apps/broken.png", "\x89PNG\r\n\x1a\n truncated");
    user.write("applications/org.example.Tool.desktop", "[Desktop Entry]\nName=Tool\nIcon=" + png + "\n");
    shared.write("applications/org.example.Themed.desktop", "[Desktop Entry]\nIcon=themed-tool\n");
    shared.write("applications/org.example.NoIcon.desktop", "[Desktop Entry]\nName=Nothing\n");
    shared.write("applications/org.example.NoGroup.desktop", "Icon=themed-tool\n");
    shared.write("applications/org.example.Broken.desktop", "[Desktop Entry]\nIcon=broken\n");
    shared.write("applications/org.example.Tool.desktop", "[Desktop Entry]\nIcon=themed-tool\n"); // the user's wins

    // Declared before the lookup, which keeps a reference to it.
    const IconThemeLookup themes({shared.path() / "icons"});
    const LinuxApplicationIconLookup lookup({user.path(), shared.path()}, themes);
    const auto tool = lookup.iconForApplication("org.example.Tool");
    ASSERT_TRUE(tool);
    // 20 pixels is the user's file; the shared entry of the same name would have given 128.
    EXPECT_EQ(tool->size(), QSize(20, 20));
    const auto themed = lookup.iconForApplication("org.example.Themed");
    ASSERT_TRUE(themed);
    EXPECT_EQ(themed->size(), QSize(128, 128));
    // Appended to the user's `applications` folder, the `../` name would lead to an existing
    // entry, so only the check on the identifier turns it down.
    for (const char* none : {"org.example.Missing", "org.example.NoIcon", "org.example.NoGroup", "org.example.Broken",
                             "../applications/org.example.Tool", ""}) {
        EXPECT_FALSE(lookup.iconForApplication(none)) << none;
    }
}

class AppIcons : public testing::Test {
protected:
    void SetUp() override {
        AppIconCacheOf<QImage>::shared().removeAll();
        window.setGeometry(0, 0, 300, 200);
        new QVBoxLayout(&window);
        // The views find the lookup through the window's environment, so it is set before any view
        // is placed.
        Platform::Views::setEnvironmentValue<std::shared_ptr<const ApplicationIconLookup>>(window,
                                                                                           applicationIconLookup, port);
    }
    void TearDown() override { AppIconCacheOf<QImage>::shared().removeAll(); }

    // The view joins the window before it is shown, because showing is what starts the lookup; the
    // window owns it from then on.
    template <typename View> View& place(View* view) {
        window.layout()->addWidget(view);
        OffscreenApplication::show(window);
        return *view;
    }
    // 0 stands for no picture; it cannot be mistaken for one of the opaque test colours, whose
    // alpha is 255.
    static QRgb shown(const QWidget& view) {
        const auto* image = view.findChild<NSImageViewRepresentable*>();
        return image && image->image() ? image->image()->toImage().pixel(0, 0) : 0;
    }

    std::shared_ptr<Recording> port = std::make_shared<Recording>();
    QWidget window;
};

TEST_F(AppIcons, ACachedIconShowsAtOnceAndAnUnknownOneKeepsTheFallback) {
    AppIconCacheOf<QImage>::shared().insert("org.example.Cached", solid(Qt::green));
    auto& cached = place(new AppIconView("org.example.Cached", std::nullopt, Platform::Views::Size{15, 15}, false));
    EXPECT_EQ(shown(cached), QColor(Qt::green).rgb());
    EXPECT_EQ(cached.size(), QSize(15, 15));

    auto& unknown = place(new AppIconView("org.example.Missing", solid(Qt::gray), std::nullopt, false));
    // The count of one covers the cached view too, which therefore asked nothing.
    ASSERT_TRUE(settle([&] { return port->queries().size() == 1; }));
    EXPECT_EQ(shown(unknown), QColor(Qt::gray).rgb());
    // The miss is not remembered: the same identifier is asked for again, and without a fallback
    // nothing is drawn.
    auto& again = place(new AppIconView("org.example.Missing", std::nullopt, std::nullopt, false));
    ASSERT_TRUE(settle([&] { return port->queries().size() == 2; })) << "nothing was cached";
    EXPECT_EQ(shown(again), 0U);
    EXPECT_EQ(port->queries(), (std::vector<std::string>{"org.example.Missing", "org.example.Missing"}));
}

TEST_F(AppIcons, AFoundIconIsCachedAndKeptWhenTheIdentifierChanges) {
    port->setIcon("org.example.Tool", solid(Qt::red));
    auto& view = place(new AppIconView("org.example.Tool", std::nullopt, std::nullopt, false));
    ASSERT_TRUE(settle([&] { return view.image().has_value(); }));
    EXPECT_EQ(shown(view), QColor(Qt::red).rgb());
    view.setBundleIdentifier("org.example.Other");
    OffscreenApplication::drain();
    EXPECT_EQ(shown(view), QColor(Qt::red).rgb());
    auto& second = place(new AppIconView("org.example.Tool", std::nullopt, std::nullopt, false));
    auto& third = place(new AppIconView("org.example.Tool", std::nullopt, std::nullopt, false));
    // No `settle` here: both start with the cached icon. The single query below also shows that
    // neither the changed identifier nor these views asked the port.
    EXPECT_TRUE(second.image() && third.image());
    EXPECT_EQ(port->queries(), std::vector<std::string>{"org.example.Tool"});
}

TEST_F(AppIcons, TheVendorViewFallsBackToTheStoreClientThenToNothing) {
    port->setIcon("org.example.Own", solid(Qt::red));
    port->setIcon(QuorviVendorAppIconView::quorviBundleId, solid(Qt::blue));
    auto& own = place(new QuorviVendorAppIconView("org.example.Own", Platform::Views::Size{15, 15}));
    auto& store = place(new QuorviVendorAppIconView("org.example.Missing", Platform::Views::Size{15, 15}));
    ASSERT_TRUE(settle([&] { return own.image() && store.quorviImage(); }));
    EXPECT_EQ(shown(own), QColor(Qt::red).rgb());
    EXPECT_EQ(shown(store), QColor(Qt::blue).rgb());

    // Without this the store client's icon from above would come from the cache and be shown
    // again.
    AppIconCacheOf<QImage>::shared().removeAll();
    auto empty = std::make_shared<Recording>();
    Platform::Views::setEnvironmentValue<std::shared_ptr<const ApplicationIconLookup>>(window, applicationIconLookup,
                                                                                       empty);
    auto& nothing = place(new QuorviVendorAppIconView("org.example.Missing", Platform::Views::Size{15, 15}));
    // One query for the application and one for the store client, neither of which finds an icon.
    ASSERT_TRUE(settle([&] { return empty->queries().size() == 2; }));
    EXPECT_EQ(shown(nothing), 0U);
}

TEST_F(AppIcons, AnActionableRowWithoutTitleHoldsIconAndContentTenApart) {
    auto* button = new QPushButton("Open");
    auto& row = place(new AppIconActionableView(solid(Qt::red), std::nullopt, 20, button, UIRole::primary));
    EXPECT_EQ(row.titleLabel(), nullptr);
    EXPECT_EQ(row.icon()->size(), QSize(20, 20));
    // `right()` is the last column inside the rectangle: an icon over columns 0 to 19 and a button
    // starting at 30 give 30 - 19 - 1 = 10.
    EXPECT_EQ(button->geometry().left() - row.icon()->geometry().right() - 1, 10);

    auto& titled =
        place(new AppIconActionableView(solid(Qt::red), std::string("Show in Finder"), 20, nullptr, UIRole::secondary));
    ASSERT_NE(titled.titleLabel(), nullptr);
    EXPECT_TRUE(titled.titleLabel()->wordWrap());
    EXPECT_EQ(titled.titleLabel()->contentsMargins().top(), 9);
}

TEST(PreviewableContainer, KeepsItsValueAndShowsTheBackgroundOnlyWhenAsked) {
    std::optional<Platform::Views::Binding<int>> binding;
    PreviewableContainer<int> plain(3, {200, 100}, false, [&](Platform::Views::Binding<int> value) {
        binding = value;
        return new QLabel(QString::number(value.get()));
    });
    EXPECT_FALSE(plain.hasBackground());
    // The content's parent is the padded frame, which keeps the requested size.
    EXPECT_EQ(plain.content()->parentWidget()->size(), QSize(200, 100));
    // Copied out of the builder, this binding still writes the container's own value.
    binding->set(7);
    EXPECT_EQ(plain.value(), 7);
    EXPECT_EQ(binding->get(), 7);
    PreviewableContainer<int> backed(1, {200, 100}, true, [](Platform::Views::Binding<int>) { return new QLabel; });
    EXPECT_TRUE(backed.hasBackground());
    // The hint follows the test background, not the 200 by 100 frame.
    EXPECT_EQ(backed.sizeHint(), QSize(800, 400));
}

} // namespace
} // namespace RuvoDesignKit
