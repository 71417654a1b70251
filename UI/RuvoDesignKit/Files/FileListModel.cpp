/*
 * Keeps the rows, focus and preview of a file list in step: a click sets the focus at once and
 * queues the preview, and losing the focus clears it.
 */
#include <RuvoDesignKit/Files/FileListModel.hpp>

#include <Platform/Concurrency/MainActor.hpp>

#include <algorithm>

namespace RuvoDesignKit {

using Platform::Foundation::URL;

FileListModel::FileListModel(std::vector<URL> urls, std::optional<URL> previewed)
    : previewedURL(std::move(previewed)), self_(std::make_shared<FileListModel*>(this)) {
    for (auto& url : urls) {
        if (std::find(urls_.begin(), urls_.end(), url) == urls_.end()) {
            urls_.push_back(std::move(url));
        }
    }
}

FileListModel::~FileListModel() {
    *self_ = nullptr;
}

void FileListModel::rowClicked(const URL& url) {
    Platform::Concurrency::MainActor::assertIsolated("FileListModel.rowClicked");
    setFocused(true);
    // The closure shares the slot that the destructor nulls, so it can be read after the model is
    // gone.
    Platform::Concurrency::MainActor::enqueue([self = self_, url] {
        if (auto* model = *self) {
            model->previewedURL.set(url);
        }
    });
}

void FileListModel::setFocused(bool focused) {
    // Repeating the current value does nothing, so a preview given at construction survives
    // `setFocused(false)`.
    if (isFocused.get() == focused) {
        return;
    }
    isFocused.set(focused);
    if (!focused && previewedURL.get()) {
        previewedURL.set(std::nullopt);
    }
}

void FileListModel::previewChanged(std::optional<URL> url) {
    if (previewedURL.get() != url) {
        previewedURL.set(std::move(url));
    }
}

} // namespace RuvoDesignKit
