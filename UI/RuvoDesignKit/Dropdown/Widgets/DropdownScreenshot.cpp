#include <RuvoDesignKit/Dropdown/Widgets/DropdownScreenshot.hpp>

#include <RuvoDesignKit/Dropdown/ColorDecoratedDropdownOption.hpp>
#include <RuvoDesignKit/Dropdown/DecoratedDropdownOption.hpp>
#include <RuvoDesignKit/Dropdown/Widgets/DropdownOptions.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>

#include <QHBoxLayout>

#include <memory>

namespace RuvoDesignKit {

Platform::Views::ScreenshotEntry dropdownOptionsScreenshot() {
    return {"dropdown-options", QSize(760, 380), [] {
                auto root = std::make_unique<Platform::Views::ScreenshotPage>();
                auto* layout = new QHBoxLayout(root.get());
                layout->setContentsMargins(20, 20, 20, 20);
                layout->setSpacing(20);
                layout->setSizeConstraint(QLayout::SetNoConstraint);

                using Shortcut = std::vector<std::string>;
                const std::vector<DecoratedDropdownOption> commands = {
                    {"Rename", DropdownImage::symbol(SFSymbol::pencilLine), Shortcut{"⌘", "R"}},
                    {"Pin", DropdownImage::symbol(SFSymbol::pin), Shortcut{"⌘", "P"}},
                    {"Share", DropdownImage::symbol(SFSymbol::squareAndArrowUp), Shortcut{}},
                    {"Move to Trash", DropdownImage::symbol(SFSymbol::trash), Shortcut{"⌘", "⌫"}, true},
                };
                layout->addWidget(new DropdownOptions<DecoratedDropdownOption>(
                                      "Actions", commands, std::nullopt, DropdownOptionsWidth::fitContent(),
                                      std::nullopt, true, 10, [](const DecoratedDropdownOption&) {}),
                                  0, Qt::AlignTop);

                const auto color = [](const RuvoDesignKitColors& asset) { return asset.declarativeColor(); };
                namespace Action = RuvoDesignKitAsset::Colors::Button::Action;
                const std::vector<ColorDecoratedDropdownOption> tags = {
                    {"Work", "Projects and meetings", color(Action::blue)},
                    {"Personal", std::nullopt, color(Action::orange)},
                    {"Important", "Shown first in every list", color(Action::destructive)},
                    {"No tag"},
                };
                layout->addWidget(new DropdownOptions<ColorDecoratedDropdownOption>(
                                      "Tag", tags, tags[1], DropdownOptionsWidth::fixed(230), std::nullopt, true,
                                      std::nullopt, [](const ColorDecoratedDropdownOption&) {}),
                                  0, Qt::AlignTop);

                const std::vector<StringDropdownOption> periods = {"Today", "This week", "This month", "This year",
                                                                   "All time"};
                layout->addWidget(new DropdownOptions<StringDropdownOption>(std::nullopt, periods,
                                                                            StringDropdownOption("This month"),
                                                                            DropdownOptionsWidth::fill(180), 150, true,
                                                                            10, [](const StringDropdownOption&) {}),
                                  0, Qt::AlignTop);
                layout->addStretch();
                return root;
            }};
}

} // namespace RuvoDesignKit
