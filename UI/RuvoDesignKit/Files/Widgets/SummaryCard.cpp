#include <RuvoDesignKit/Files/Widgets/SummaryCard.hpp>

#include <RuvoDesignKit/Attachments/AttachmentWorkspace.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentIcons.hpp>
#include <RuvoDesignKit/Attachments/Widgets/FileAttachmentView.hpp>
#include <RuvoDesignKit/Files/Widgets/FileListView.hpp>
#include <RuvoDesignKit/Icons/Widgets/AppIconActionableView.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RuvoDesignKit {
namespace {

/// A plain button around its label, which takes the whole rectangle.
class LinkButton final : public QAbstractButton {
public:
    LinkButton(QWidget* label, QWidget* parent) : QAbstractButton(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    [[nodiscard]] QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

/// The link's chevron: 10 × 10 in the tertiary text colour, blended, with 6.5 points above and below.
QWidget* chevron() {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 6, 0, 7); // 6.5 on each side, split over whole pixels
    auto* image = new SFImage(SFSymbol::chevronRight, 10, 0);
    image->setFixedSize(10, 10);
    foregroundStyle(*image, AppColor::Text::tertiary());
    layout->addWidget(image);
    return holder;
}

} // namespace

SummaryCard::SummaryCard(std::vector<Platform::Foundation::URL> urls, std::shared_ptr<FilePreviewPresenting> presenter,
                         QWidget* parent)
    : QWidget(parent), showOpenInDirectoryLink_(urls.size() != 1), urls_(std::move(urls)) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(15, 15, 15, 15);
    auto* column = new QVBoxLayout;
    column->setSpacing(15);
    if (showOpenInDirectoryLink_) {
        linkRow_ =
            new AppIconActionableView(folderIcon(40), std::string("Show in Finder"), 20, chevron(), UIRole::primary);
        link_ = new LinkButton(linkRow_, content);
        connect(link_, &QAbstractButton::clicked, this, [this] {
            if (const auto desktop = Platform::Views::environment(*this).get(workspace)) {
                desktop->activateFileViewerSelectingURLs(urls_);
            }
        });
        column->addWidget(link_, 0, Qt::AlignLeft);
    }
    if (urls_.size() == 1) {
        tile_ = new FileAttachmentView(urls_.front(), true, {60, 60}, content);
        column->addWidget(tile_, 0, Qt::AlignLeft);
    } else {
        list_ = new FileListView(urls_, std::nullopt, std::move(presenter), content);
        column->addWidget(list_, 0, Qt::AlignLeft);
    }
    row->addLayout(column);
    row->addStretch();

    surface_ = new SurfaceFrame(content, this);
    surface_->setBackgroundStyle(BackgroundMaterialType::dynamicInputAndCard, 34, std::nullopt, false, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface_);
}

} // namespace RuvoDesignKit
