/*
 * Builds two sample pages of the kit's buttons, each returned as an entry with a name, a size and
 * a lambda that creates the widgets only when it is called. Each lambda makes a backdrop held by a
 * `unique_ptr` and puts a grid on it. Widgets made with plain `new` become children of the
 * backdrop when the grid takes them, so the returned pointer owns the whole tree. The button
 * actions are empty lambdas, so a click does no work of its own.
 */
#include <RuvoDesignKit/Buttons/Widgets/ButtonsScreenshot.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Buttons/Widgets/CopyButton.hpp>
#include <RuvoDesignKit/Materials/ViewHelpers.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QGridLayout>
#include <QLabel>

namespace RuvoDesignKit {

namespace {

using Backdrop = Platform::Views::ScreenshotPage;

// Starts from the label's own font so that only the size changes. The label has no parent until
// the caller adds it to a grid.
QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    auto font = label->font();
    font.setPointSizeF(11);
    label->setFont(font);
    return label;
}

enum class Variant { enabled, disabled, loading };

QWidget* cta(UIRole role, ButtonSize size, Variant variant) {
    // The explicit length means the raw value needs no terminating null.
    auto* button =
        new CTAButton(QString::fromUtf8(rawValue(role).data(), qsizetype(rawValue(role).size())), role, size, [] {});
    // Goes through the environment instead of `setEnabled`; `KitButton` counts as enabled only
    // when the widget and the environment both are.
    if (variant == Variant::disabled) {
        Platform::Views::setEnvironmentValue(*button, Platform::Views::BuiltInEnvironment::isEnabled, false);
    }
    // The phase is a constant, not a running animation, so the loading row does not change between
    // runs.
    if (variant == Variant::loading) {
        Platform::Views::setEnvironmentValue(*button, LoadingGradientPhaseKey::key, std::optional<double>(0.2));
    }
    return button;
}

} // namespace

Platform::Views::ScreenshotEntry ctaButtonsScreenshot() {
    return {"buttons-cta", QSize(620, 300), [] {
                auto backdrop = std::make_unique<Backdrop>();
                auto* grid = new QGridLayout(backdrop.get());
                grid->setContentsMargins(20, 16, 20, 16);
                grid->setHorizontalSpacing(16);
                grid->setVerticalSpacing(12);
                const std::pair<Variant, const char*> variants[] = {
                    {Variant::enabled, "enabled"}, {Variant::disabled, "disabled"}, {Variant::loading, "loading"}};
                const UIRole roles[] = {UIRole::primary, UIRole::secondary, UIRole::tertiary};
                int row = 0;
                for (const auto& [variant, name] : variants) {
                    grid->addWidget(caption(name), row, 0);
                    int column = 1;
                    for (const auto role : roles) {
                        // With a horizontal alignment the grid gives the button its hinted width
                        // instead of the whole cell's.
                        grid->addWidget(cta(role, ButtonSize::compact(16), variant), row, column++, Qt::AlignLeft);
                    }
                    ++row;
                }
                // The loop leaves `row` at 3, so the wide buttons take rows 3 and 4. They span
                // columns 1 to 3 and have no alignment, which lets them fill the span.
                grid->addWidget(caption("wide"), row, 0);
                grid->addWidget(cta(UIRole::primary, ButtonSize::wide(), Variant::enabled), row, 1, 1, 3);
                ++row;
                grid->addWidget(caption("wide"), row, 0);
                grid->addWidget(cta(UIRole::secondary, ButtonSize::wide(), Variant::enabled), row, 1, 1, 3);
                // `row` is 4 here, so the empty row 5 takes the spare height and the rows above
                // are not pulled apart.
                grid->setRowStretch(row + 1, 1);
                return backdrop;
            }};
}

Platform::Views::ScreenshotEntry glassInputPushCopyScreenshot() {
    return {"buttons-glass-input-push-copy", QSize(560, 260), [] {
                auto backdrop = std::make_unique<Backdrop>();
                auto* grid = new QGridLayout(backdrop.get());
                grid->setContentsMargins(20, 16, 20, 16);
                grid->setHorizontalSpacing(20);
                grid->setVerticalSpacing(14);

                grid->addWidget(caption("glass"), 0, 0);
                grid->addWidget(new GlassButton(SFSymbol::checkmark, SFSymbol::Size::large, [] {}), 0, 1);
                grid->addWidget(new GlassButton(SFSymbol::checkmark, SFSymbol::Size::medium, [] {}), 0, 2);
                grid->addWidget(new TitledGlassButton(SFSymbol::checkmark, SFSymbol::Size::medium, "Titled",
                                                      Typography::body3(), SymbolPosition::leading, [] {}),
                                0, 3);

                grid->addWidget(caption("input"), 1, 0);
                grid->addWidget(new InputButton(SFSymbol::checkmark, InputButtonSize::large, [] {}), 1, 1);
                grid->addWidget(new InputButton(SFSymbol::checkmark, InputButtonSize::small, [] {}), 1, 2);

                grid->addWidget(caption("push"), 2, 0);
                // Spans columns 1 and 2, which leaves column 3 for the disabled sample.
                grid->addWidget(new PushButton(SFSymbol::checkmark, "Push", [] {}), 2, 1, 1, 2);
                // Spelling out the optional's type picks the symbol constructor; `nullptr` would
                // pick the `QWidget*` one.
                auto* disabled = new PushButton(std::optional<SFSymbol>(), "Disabled", [] {});
                disabled->setEnabled(false);
                grid->addWidget(disabled, 2, 3);

                grid->addWidget(caption("copy"), 3, 0);
                grid->addWidget(new CopyButton(
                                    CopyButton::Style::icon(), [] {}, 20),
                                3, 1);
                grid->addWidget(new CopyButton(
                                    CopyButton::Style::iconWithTitle("Copy"), [] {}, 16),
                                3, 2, 1, 2, Qt::AlignLeft);
                // Row 4 and column 4 are empty and take the spare space, which keeps the samples
                // packed at the top left.
                grid->setRowStretch(4, 1);
                grid->setColumnStretch(4, 1);
                return backdrop;
            }};
}

} // namespace RuvoDesignKit
