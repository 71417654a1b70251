/*
 * Builds a fixed 960 by 560 page of sample cards for a screenshot. `body` makes the text and the
 * optional button row, `card` wraps them in a `CardChromeView` on the card material, and the
 * entry's lambda arranges the results in a fresh page on each call. Widgets are created without a
 * parent and get one when a layout places them, so the returned root owns the whole tree.
 */
#include <RuvoDesignKit/Cards/Widgets/CardChromeScreenshot.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Cards/Widgets/CardChromeView.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace RuvoDesignKit {

namespace {

using Backdrop = Platform::Views::ScreenshotPage;

QWidget* body(const QString& text, bool withButtons) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(15, 0, 15, 10);
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(toQFont(Typography::body3()));
    foregroundStyle(*label, AppColor::Text::secondary());
    layout->addWidget(label);
    // The buttons are only there to be drawn: their handlers do nothing, and the stretch before
    // them pushes them to the right end of the row.
    if (withButtons) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(new CTAButton("Not now", UIRole::secondary, ButtonSize::compact(16), [] {}));
        row->addWidget(new CTAButton("Allow", UIRole::primary, ButtonSize::compact(16), [] {}));
        layout->addLayout(row);
    }
    // The chrome stretches content only if its horizontal policy has the expand flag; with the
    // default `Preferred` it would centre this box at its own width instead.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return box;
}

CardChromeView* card(const std::string& title, QWidget* content) {
    // No override width is passed, so the width follows the window form in the environment, which
    // is how the classic card gets wider than the other two.
    return new CardChromeView(title, std::nullopt, Platform::Views::Binding<Platform::Views::Size>::constant({}), 1,
                              0.5, BackgroundMaterialType::card, content);
}

} // namespace

Platform::Views::ScreenshotEntry cardChromeScreenshot() {
    return {"card-chrome", QSize(960, 560), [] {
                auto root = std::make_unique<Backdrop>();
                auto* layout = new QVBoxLayout(root.get());
                layout->setContentsMargins(30, 30, 30, 30);
                // The picture has its own size; wrapped texts must not grow the page past it.
                layout->setSizeConstraint(QLayout::SetNoConstraint);
                layout->setSpacing(20);
                auto* companion = new QHBoxLayout;
                companion->setSpacing(20);
                companion->addWidget(card("Clean up 2.4 GB of caches? Details at https://example.com/caches",
                                          body("System and app caches that are safe to remove.", true)),
                                     0, Qt::AlignTop);
                companion->addWidget(card("", body("An untitled card: the content starts 5 points below the top "
                                                   "edge.",
                                                   false)),
                                     0, Qt::AlignTop);
                companion->addStretch();
                layout->addLayout(companion);

                auto* classic = card("Remove the leftovers of an uninstalled app (classic form, 900 points wide)",
                                     body("Support files, caches and preferences it left behind.", true));
                // Set after construction: the chrome then reads its width again, and 900 points
                // plus the two 30-point margins fill the 960-point page exactly.
                Platform::Views::setEnvironmentValue(*classic, WindowFormKey::key, WindowForm::classic(false));
                layout->addWidget(classic, 0, Qt::AlignLeft);
                layout->addStretch();
                return root;
            }};
}

} // namespace RuvoDesignKit
