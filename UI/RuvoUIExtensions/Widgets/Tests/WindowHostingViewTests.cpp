#include <RuvoUIExtensions/Widgets/Hosting/WindowHostingView.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QSize>
#include <QWidget>

#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::OffscreenApplication;

TEST(WindowHostingView, TheRootFillsTheHostWhichTakesFocusByClickButIsNoTabStop) {
    auto* root = new QWidget;
    WindowHostingView host(root);
    EXPECT_EQ(host.rootView(), root);
    EXPECT_EQ(root->parentWidget(), &host);
    EXPECT_EQ(host.focusPolicy(), Qt::ClickFocus);
    host.resize(160, 90);
    OffscreenApplication::show(host);
    EXPECT_EQ(root->geometry(), host.rect());
}

TEST(WindowHostingView, CallsBackOncePerInvalidationOfTheRootAfterItsOwnLayoutTookIt) {
    auto* root = new QWidget;
    WindowHostingView host(root);
    EXPECT_FALSE(host.onIntrinsicContentSizeInvalidation());
    host.resize(100, 60);
    OffscreenApplication::show(host);

    // The host's layout gives a window its content's minimum: seen in the callback, it has already run.
    std::vector<QSize> minimumsSeen;
    host.setOnIntrinsicContentSizeInvalidation([&] { minimumsSeen.push_back(host.minimumSize()); });
    root->setMinimumSize(200, 120);
    OffscreenApplication::drain();
    EXPECT_EQ(minimumsSeen, std::vector<QSize>{QSize(200, 120)});
    root->updateGeometry();
    OffscreenApplication::drain();
    EXPECT_EQ(minimumsSeen.size(), 2U);

    host.setOnIntrinsicContentSizeInvalidation(nullptr);
    root->setMinimumSize(220, 130);
    OffscreenApplication::drain();
    EXPECT_EQ(host.minimumSize(), QSize(220, 130));
    EXPECT_EQ(minimumsSeen.size(), 2U);
}

} // namespace
} // namespace RuvoUIExtensions
