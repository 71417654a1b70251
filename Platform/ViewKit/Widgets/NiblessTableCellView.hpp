#pragma once

#include <Platform/ViewKit/Widgets/NiblessView.hpp>

#include <QVBoxLayout>
#include <QWidget>

namespace Platform::ViewKit {

/// A table or outline row's cell whose content is one `RootView`, made through `NiblessView::create` and filling
/// the cell. Cells are reused: whoever fills one sets all of its root view's content.
template <typename RootView> class NiblessTableCellView : public QWidget {
public:
    NiblessTableCellView() : rootView_(NiblessView::create<RootView>().release()) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(rootView_);
    }

    [[nodiscard]] RootView& rootView() const { return *rootView_; }

private:
    RootView* rootView_;
};

} // namespace Platform::ViewKit
