/*
 * Supplies named, sized pictures of the query input, and each entry builds its widget tree when
 * its closure runs. The helper gives the input a text of its own and a focus stream that has
 * already ended, so nothing outside the sample drives it.
 */
#include <RuvoDesignKit/Input/Widgets/QueryInputScreenshot.hpp>

#include <RuvoDesignKit/Input/Widgets/QueryInput.hpp>

#include <QVBoxLayout>

#include <memory>
#include <string>

namespace RuvoDesignKit {

namespace {

std::unique_ptr<QWidget> queryInputSample(std::string text, std::string suggestion, std::optional<std::string> hint) {
    auto root = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(root.get());
    layout->setContentsMargins(16, 16, 16, 16);
    // Both binding closures share this string, so it lives as long as either of them; a local
    // captured by reference would dangle once this function has returned.
    auto stored = std::make_shared<std::string>(std::move(text));
    // No focus requests in a still picture: the stream ends at once, and with it the editor's focus task.
    auto focus = NSTextEditor::FocusRequests::makeStream();
    focus.continuation.finish();
    auto* input = new QueryInput(
        Platform::Views::Binding<std::string>([stored] { return *stored; },
                                              [stored](std::string value) { *stored = std::move(value); }),
        "screenshot", std::move(suggestion), "Ask anything", std::move(hint), focus.stream, [] { return true; }, {}, {},
        {}, [] {}, root.get());
    layout->addWidget(input);
    layout->addStretch();
    return root;
}

} // namespace

std::vector<Platform::Views::ScreenshotEntry> queryInputScreenshots() {
    return {
        {"query-input-empty", QSize(360, 80), [] { return queryInputSample("", "", "⌘K"); }},
        {"query-input-suggestion", QSize(360, 80),
         [] { return queryInputSample("How do I free up", " space on my disk?", std::nullopt); }},
    };
}

} // namespace RuvoDesignKit
