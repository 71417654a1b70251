#include "DesktopFixture.hpp"

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>

#include <Platform/Foundation/FreedMemory.hpp>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTextEdit>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <string>

// The sanitizers bring allocators of their own, which the C library's settings do not reach.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RUVO_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RUVO_OWN_ALLOCATOR 1
#endif

namespace SparrowickDemoHost::Testing {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoDesignKit::MarkdownContentLayout;

// A long reply's text is one block of megabytes. By default, once the C library has freed such a block it carves
// the next ones from its heaps, which keep their pages while anything else in them lives on. The check runs in a
// child of this program with the C library's own allocator: the heap checks the tests run under map every block.
TEST(Desktop, OnceALargeBlockIsFreedTheNextOnesAreStillMappedApartAndGoBackWhenFreed) {
#ifdef RUVO_OWN_ALLOCATOR
    GTEST_SKIP() << "built with a sanitizer's allocator";
#endif
    if (std::getenv("RUVO_ALLOCATOR_CHECK") == nullptr) {
        std::string filter =
            "--gtest_filter=Desktop.OnceALargeBlockIsFreedTheNextOnesAreStillMappedApartAndGoBackWhenFreed";
        char* arguments[] = {program_invocation_name, filter.data(), nullptr};
        char check[] = "RUVO_ALLOCATOR_CHECK=1";
        char* environment[] = {check, nullptr};
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, environment), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check failed in the child: see above";
        return;
    }
    Platform::Foundation::mapLargeBlocksApart();
    constexpr std::size_t megabyte = 1024 * 1024;
    auto* freed = static_cast<volatile char*>(std::malloc(16 * megabyte));
    ASSERT_NE(freed, nullptr);
    freed[0] = 1;
    std::free(const_cast<char*>(freed));
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    auto* next = static_cast<volatile char*>(std::malloc(4 * megabyte));
    ASSERT_NE(next, nullptr);
    next[0] = 1;
    const std::size_t mapped = mallinfo2().hblkhd - mappedBefore;
    std::free(const_cast<char*>(next));
    EXPECT_GE(mapped, 4 * megabyte);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "a mapped block goes back to the system when freed";
}

TEST(Desktop, AClearedChatKeepsNoLayoutOfItsReply) {
    DesktopScene scene("sk-demo-key", {ScriptedGateway::stream("long-reply")});
    ASSERT_TRUE(scene.accept());
    QWidget* field = scene.awaitShown(QStringLiteral("Ruvo.Input.field"));
    ASSERT_NE(field, nullptr);
    OffscreenApplication::drain();
    const std::size_t empty = MarkdownContentLayout::liveCount();

    auto* editor = qobject_cast<QTextEdit*>(field);
    if (editor == nullptr) {
        editor = field->findChild<QTextEdit*>();
    }
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    OffscreenApplication::keyClicks(*editor, QStringLiteral("tell me everything"));
    OffscreenApplication::keyClick(*editor, Qt::Key_Return);
    QWidget* clear = nullptr;
    ASSERT_TRUE(eventually([&] {
        clear = scene.shown(QStringLiteral("ruvo-header-clear-chat"));
        return clear && clear->isEnabled() && scene.shown(QStringLiteral("Ruvo.MessageActionBar"));
    })) << OffscreenApplication::accessibleTree(*scene.window);
    ASSERT_GT(MarkdownContentLayout::liveCount(), empty);

    OffscreenApplication::click(*clear);
    // Clear chat asks first; its Clear answers.
    QAbstractButton* answer = nullptr;
    ASSERT_TRUE(eventually([&] {
        for (auto* question : scene.window->findChildren<QMessageBox*>()) {
            for (auto* button : question->buttons()) {
                if (question->isVisible() && button->text() == QStringLiteral("Clear")) {
                    answer = button;
                }
            }
        }
        return answer != nullptr;
    }));
    OffscreenApplication::click(*answer);
    EXPECT_TRUE(eventually([&] {
        OffscreenApplication::drain();
        return MarkdownContentLayout::liveCount() <= empty && !scene.shown(QStringLiteral("Ruvo.MessageActionBar"));
    })) << MarkdownContentLayout::liveCount()
        << " layouts alive, " << empty << " in the chat before";
}

} // namespace
} // namespace SparrowickDemoHost::Testing
