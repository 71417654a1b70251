/*
 * Exercises the general pasteboard against the real application clipboard, reading each result
 * both through the pasteboard and through Qt where the two must agree. The cases cover lazy
 * provision by an owner, release on clearing, and contents put there by plain Qt code. The
 * clipboard is shared by the cases, so each begins by replacing what it holds.
 */
#include <Platform/Pasteboard/Widgets/ClipboardPasteboard.hpp>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace Platform::Pasteboard;
using Platform::Foundation::Data;

namespace {

// Counts every request but answers only for HTML, so a test can tell a type that was provided from
// one that was asked for in vain.
class CountingOwner final : public PasteboardOwner {
public:
    int requests = 0;

    void provideData(Pasteboard& pasteboard, const PasteboardType& type) override {
        ++requests;
        if (type == PasteboardType::html()) {
            pasteboard.setData(Data::fromString("<b>é</b>"), type);
        }
    }
};

} // namespace

TEST(ClipboardPasteboard, LazyTypesStayLazyUntilAReaderAsks) {
    auto owner = std::make_shared<CountingOwner>();
    general().declareTypes({PasteboardType::html(), PasteboardType::rtf(), PasteboardType::string()}, owner);
    // Fills the string type at once, which leaves HTML and RTF to the owner; reading the text
    // below must therefore not raise the count.
    general().setString("# héllo");

    const QMimeData* mimeData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mimeData, nullptr);
    EXPECT_EQ(mimeData->formats(), (QStringList{"text/html", "text/rtf", "text/plain"}));
    EXPECT_EQ(owner->requests, 0);
    EXPECT_EQ(mimeData->text(), QString::fromUtf8("# héllo"));
    EXPECT_EQ(owner->requests, 0);

    EXPECT_EQ(mimeData->data("text/html"), QByteArray("<b>é</b>"));
    // The second read is served from what the owner set during the first, so the count stays at 1.
    EXPECT_EQ(mimeData->data("text/html"), QByteArray("<b>é</b>"));
    EXPECT_EQ(owner->requests, 1);
    // The owner is asked, which makes 2, but sets nothing, so Qt reports empty bytes.
    EXPECT_TRUE(mimeData->data("text/rtf").isEmpty());
    EXPECT_EQ(owner->requests, 2);

    EXPECT_EQ(general().string(), "# héllo");
    EXPECT_EQ(general().types(),
              (std::vector<PasteboardType>{PasteboardType::html(), PasteboardType::rtf(), PasteboardType::string()}));
}

TEST(ClipboardPasteboard, ClearingDropsTheContentsAndTheOwner) {
    auto owner = std::make_shared<CountingOwner>();
    const std::weak_ptr<CountingOwner> watched = owner;
    // Moving the pointer in leaves the declaration as the sole holder; otherwise the weak pointer
    // could not expire on clearing.
    general().declareTypes({PasteboardType::html()}, std::move(owner));
    EXPECT_FALSE(watched.expired());
    general().clearContents();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(general().types().empty());
    EXPECT_EQ(general().string(), std::nullopt);

    general().setString("after");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "after");
    EXPECT_EQ(general().types(), std::vector<PasteboardType>{PasteboardType::string()});
}

TEST(ClipboardPasteboard, ReadsWhatOthersPutOnTheClipboard) {
    auto foreign = std::make_unique<QMimeData>();
    foreign->setText("from elsewhere");
    foreign->setUrls({QUrl::fromLocalFile("/tmp/a b.txt"), QUrl("https://example.com/")});
    QGuiApplication::clipboard()->setMimeData(foreign.release());

    EXPECT_EQ(general().string(), "from elsewhere");
    const auto urls = general().fileURLs();
    // Two URLs went in, but the web address is no file URL, so one remains.
    ASSERT_EQ(urls.size(), 1U);
    // The space, written as %20 in a URI list, must come back decoded.
    EXPECT_EQ(urls.front().filePath(), "/tmp/a b.txt");
    const auto types = general().types();
    EXPECT_NE(std::ranges::find(types, PasteboardType::fileURL()), types.end());
    EXPECT_NE(std::ranges::find(types, PasteboardType::string()), types.end());
    EXPECT_EQ(general().data(PasteboardType::html()), std::nullopt);

    // Writing replaces another program's contents with ours.
    general().setData(Data::fromString("<i>x</i>"), PasteboardType::html());
    EXPECT_EQ(general().types(), std::vector<PasteboardType>{PasteboardType::html()});
}
