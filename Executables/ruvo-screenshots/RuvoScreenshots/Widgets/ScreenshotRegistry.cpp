#include <RuvoScreenshots/Widgets/ScreenshotRegistry.hpp>

#include <RuvoScreenshots/Widgets/ToolkitSample.hpp>

#include <RuvoComponents/Cards/Widgets/CardScreenshots.hpp>
#include <RuvoComponents/Feedback/Widgets/FeedbackScreenshots.hpp>
#include <RuvoComponents/FolderCard/Widgets/FolderCardScreenshots.hpp>
#include <RuvoComponents/Personalization/Widgets/PersonalizationScreenshots.hpp>
#include <RuvoComponents/Tips/Widgets/TipsScreenshots.hpp>
#include <RuvoComponents/ToolProgress/Widgets/ToolProgressScreenshot.hpp>
#include <RuvoComponents/ToolsCard/Widgets/ToolsCardRefreshScreenshot.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatViewScreenshot.hpp>
#include <RuvoComponents/Transcript/Widgets/InstallAppCardScreenshot.hpp>
#include <RuvoComponents/Transcript/Widgets/TranscriptScreenshots.hpp>
#include <RuvoComponents/Transcript/Widgets/TypingIndicatorScreenshot.hpp>
#include <RuvoComponents/Widgets/Strings/ComponentImages.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentsScreenshot.hpp>
#include <RuvoDesignKit/Buttons/Widgets/ButtonsScreenshot.hpp>
#include <RuvoDesignKit/Cards/Widgets/CardChromeScreenshot.hpp>
#include <RuvoDesignKit/Controls/Widgets/ControlsScreenshot.hpp>
#include <RuvoDesignKit/Dropdown/Widgets/DropdownScreenshot.hpp>
#include <RuvoDesignKit/Editor/Widgets/RichTextEditorScreenshot.hpp>
#include <RuvoDesignKit/Feedback/Widgets/QuickActionsScreenshot.hpp>
#include <RuvoDesignKit/Files/Widgets/FilesScreenshot.hpp>
#include <RuvoDesignKit/Forms/Widgets/FormFieldsScreenshot.hpp>
#include <RuvoDesignKit/Input/Widgets/InputBorderGlowScreenshot.hpp>
#include <RuvoDesignKit/Input/Widgets/QueryInputScreenshot.hpp>
#include <RuvoDesignKit/InputVisuals/Widgets/InputVisualsScreenshot.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownScreenshots.hpp>
#include <RuvoDesignKit/Materials/Widgets/MaterialsScreenshot.hpp>
#include <RuvoDesignKit/Swipe/Widgets/SwipeActionsScreenshot.hpp>
#include <RuvoDesignKit/Swipe/Widgets/SwipeListScreenshot.hpp>
#include <RuvoDesignKit/Widgets/Tokens/ColorCatalogueView.hpp>
#include <RuvoDesignKit/Widgets/Tokens/DesignTokensScreenshot.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SymbolsScreenshot.hpp>
#include <RuvoDesignKit/Windows/Widgets/TooltipScreenshot.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowSegmentedControlScreenshot.hpp>
#include <RuvoUIExtensions/Widgets/Effects/EffectsScreenshot.hpp>

#include <InboxSweepModule/Common/Sources/Flow/Widgets/ScanProgressScreenshots.hpp>
#include <InboxSweepModule/Common/Sources/Preview/Widgets/MailPreviewScreenshots.hpp>
#include <InboxSweepModule/Common/Sources/UI/Widgets/CleanupScreensScreenshots.hpp>
#include <InboxSweepModule/Common/Sources/UI/Widgets/ConnectStepScreenshots.hpp>
#include <InboxSweepModule/Common/Sources/UI/Widgets/EmailCleanerCardScreenshots.hpp>
#include <InboxSweepModule/Resources/Widgets/ModuleImagesScreenshot.hpp>
#include <NoticeBoardUI/Widgets/NoticeBoardUIScreenshots.hpp>
#include <Platform/ViewKit/Widgets/ViewKitScreenshots.hpp>
#include <PulseSurvey/Widgets/SurveyScreenshots.hpp>
#include <RuvoModule/Agreements/Widgets/AgreementsScreenshots.hpp>
#include <RuvoModule/ChatScreen/Widgets/ChatHeaderScreenshot.hpp>
#include <RuvoModule/ChatScreen/Widgets/ChatScreenScreenshot.hpp>
#include <RuvoModule/ChatScreen/Widgets/IntroScreenshot.hpp>
#include <RuvoModule/Composition/RuvoModuleProvider.hpp>
#include <RuvoModule/Input/Widgets/InputScreenshots.hpp>
#include <RuvoModule/Resources/Widgets/ModuleImagesScreenshot.hpp>
#include <RuvoModule/Voice/Widgets/VoiceInputButtonScreenshot.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/OverlayScreenshot.hpp>
#include <ScreenWipeMode/Common/Sources/Sweep/Widgets/SweepScreenshot.hpp>
#include <SparrowickDemoHost/Desktop/Widgets/DesktopScreenshot.hpp>

#include <Platform/Foundation/Bundle.hpp>

#include <Platform/Views/Widgets/ColorSchemePalette.hpp>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLayout>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace RuvoScreenshots {

using Platform::Views::ColorScheme;
using Platform::Views::ScreenshotEntry;

std::vector<ScreenshotEntry> registeredViews() {
    std::vector<ScreenshotEntry> entries;
    entries.push_back(toolkitSample());
    entries.push_back(RuvoDesignKit::designTokensScreenshot());
    entries.push_back(RuvoDesignKit::designKitColorsScreenshot());
    entries.push_back(RuvoDesignKit::inputBorderGlowScreenshot());
    for (auto& entry : Platform::ViewKit::viewKitScreenshots()) {
        entries.push_back(std::move(entry));
    }
    entries.push_back(RuvoUIExtensions::effectsScreenshot());
    entries.push_back(RuvoDesignKit::designKitSymbolsScreenshot());
    entries.push_back(RuvoComponents::componentsImagesScreenshot());
    entries.push_back(RuvoComponents::assistantMessageScreenshot());
    entries.push_back(RuvoComponents::userMessageScreenshot());
    entries.push_back(RuvoComponents::systemMessageScreenshot());
    entries.push_back(RuvoComponents::fileOutputMessageScreenshot());
    entries.push_back(RuvoComponents::toolProgressScreenshot());
    entries.push_back(RuvoComponents::typingIndicatorScreenshot());
    entries.push_back(RuvoComponents::chatViewScreenshot());
    entries.push_back(RuvoComponents::installAppCardScreenshot());
    for (auto& entry : RuvoComponents::folderCardScreenshots()) {
        entries.push_back(std::move(entry));
    }
    entries.push_back(RuvoModule::moduleImagesScreenshot());
    entries.push_back(InboxSweepModule::moduleImagesScreenshot());
    for (auto& entry : InboxSweepModule::scanProgressScreenshots()) {
        entries.push_back(std::move(entry));
    }
    for (auto& entry : InboxSweepModule::emailCleanerCardScreenshots()) {
        entries.push_back(std::move(entry));
    }
    entries.push_back(ScreenWipeMode::sweepScreenshot());
    entries.push_back(ScreenWipeMode::sweepViewScreenshot());
    for (auto& entry : InboxSweepModule::connectStepScreenshots()) {
        entries.push_back(std::move(entry));
    }
    entries.push_back(ScreenWipeMode::coverScreenshot());
    for (auto& entry : InboxSweepModule::cleanupScreensScreenshots()) {
        entries.push_back(std::move(entry));
    }
    for (auto& entry : InboxSweepModule::mailPreviewScreenshots()) {
        entries.push_back(std::move(entry));
    }
    entries.push_back(RuvoModule::voiceInputButtonScreenshot());
    entries.push_back(RuvoModule::chatHeaderScreenshot());
    entries.push_back(RuvoModule::chatClearQuestionScreenshot());
    entries.push_back(RuvoModule::chatInputScreenshot());
    entries.push_back(RuvoModule::chatIntroScreenshot());
    entries.push_back(RuvoModule::chatScreenScreenshot());
    // The module is linked here; its bundle lies beside its library.
    const auto moduleBundle =
        Platform::Foundation::Bundle::containing(reinterpret_cast<const void*>(&RuvoModuleProvider));
    entries.push_back(SparrowickDemoHost::desktopWindowScreenshot(
        [] { return std::make_unique<RuvoModule::RuvoModuleProvider>(); },
        moduleBundle ? moduleBundle->resourcePath().parent_path() : std::filesystem::path()));
    for (auto& entry : RuvoModule::agreementsScreenshots()) {
        entries.push_back(std::move(entry));
    }
    entries.push_back(RuvoDesignKit::materialsScreenshot());
    entries.push_back(RuvoDesignKit::ctaButtonsScreenshot());
    entries.push_back(RuvoDesignKit::glassInputPushCopyScreenshot());
    entries.push_back(RuvoDesignKit::tooltipScreenshot());
    entries.push_back(RuvoDesignKit::windowSegmentedControlScreenshot());
    entries.push_back(RuvoDesignKit::markdownTextViewScreenshot());
    entries.push_back(RuvoDesignKit::markdownLoadingPlaceholderScreenshot());
    entries.push_back(RuvoDesignKit::cardChromeScreenshot());
    entries.push_back(RuvoDesignKit::inputVisualsScreenshot());
    entries.push_back(RuvoDesignKit::controlsScreenshot());
    entries.push_back(RuvoDesignKit::richTextEditorScreenshot());
    entries.push_back(RuvoDesignKit::quickActionsScreenshot());
    entries.push_back(RuvoDesignKit::dropdownOptionsScreenshot());
    entries.push_back(RuvoDesignKit::swipeActionButtonsScreenshot());
    entries.push_back(RuvoDesignKit::swipeListScreenshot());
    for (auto& entry : RuvoDesignKit::queryInputScreenshots()) {
        entries.push_back(std::move(entry));
    }
    entries.push_back(RuvoDesignKit::formFieldsScreenshot());
    entries.push_back(RuvoDesignKit::keyValueEditorScreenshot());
    entries.push_back(RuvoDesignKit::attachmentChipsScreenshot());
    entries.push_back(RuvoDesignKit::fileAttachmentRowsScreenshot());
    entries.push_back(RuvoDesignKit::summaryCardScreenshot());
    entries.push_back(RuvoDesignKit::cardFooterScreenshot());
    entries.push_back(RuvoDesignKit::appIconRowScreenshot());
    entries.push_back(RuvoDesignKit::markdownContentScreenshot());
    entries.push_back(RuvoDesignKit::markdownWideTableScreenshot());
    entries.push_back(RuvoDesignKit::markdownContentPlaceholderScreenshot());
    entries.push_back(RuvoDesignKit::markdownPresetsScreenshot());
    entries.push_back(RuvoDesignKit::markdownStreamingScreenshot());
    for (auto& entry : RuvoComponents::cardScreenshots()) {
        entries.push_back(std::move(entry));
    }
    for (auto& entry : RuvoComponents::feedbackScreenshots()) {
        entries.push_back(std::move(entry));
    }
    for (auto& entry : RuvoComponents::tipsScreenshots()) {
        entries.push_back(std::move(entry));
    }
    entries.push_back(RuvoComponents::toolsCardRefreshScreenshot());
    for (auto& entry : RuvoComponents::personalizationScreenshots()) {
        entries.push_back(std::move(entry));
    }
    for (auto& entry : PulseSurvey::surveyScreenshots()) {
        entries.push_back(std::move(entry));
    }
    for (auto& entry : NoticeBoardUI::noticeBoardScreenshots()) {
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

void settle() {
    for (int pass = 0; pass < 20; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

std::filesystem::path render(const ScreenshotEntry& entry, ColorScheme scheme, const std::filesystem::path& folder) {
    const char* schemeName = scheme == ColorScheme::dark ? "dark" : "light";
    // Views that read the colour scheme themselves see the same one as the palette.
    setenv("RUVO_COLOR_SCHEME", schemeName, 1);
    Platform::Views::applyColorScheme(scheme);
    auto widget = entry.build();
    widget->resize(entry.size);
    widget->show();
    if (auto* layout = widget->layout()) {
        layout->activate();
    }
    settle();
    if (entry.ready) {
        QDeadlineTimer deadline(60'000);
        while (!entry.ready(*widget) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        settle();
    }
    const auto path = folder / (entry.name + "-" + schemeName + ".png");
    if (!widget->grab().save(QString::fromStdString(path.string()), "PNG")) {
        throw std::runtime_error("cannot write " + path.string());
    }
    widget.reset();
    settle();
    return path;
}

} // namespace

std::vector<std::filesystem::path> renderScreenshots(const std::vector<ScreenshotEntry>& entries,
                                                     const std::filesystem::path& folder,
                                                     const std::vector<std::string>& names) {
    std::vector<const ScreenshotEntry*> chosen;
    for (const auto& name : names) {
        auto found = std::ranges::find(entries, name, &ScreenshotEntry::name);
        if (found == entries.end()) {
            throw std::runtime_error("no view named " + name);
        }
        chosen.push_back(&*found);
    }
    if (names.empty()) {
        for (const auto& entry : entries) {
            chosen.push_back(&entry);
        }
    }
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written;
    for (const auto* entry : chosen) {
        for (auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            written.push_back(render(*entry, scheme, folder));
        }
    }
    unsetenv("RUVO_COLOR_SCHEME");
    Platform::Views::applyColorScheme(ColorScheme::light);
    return written;
}

} // namespace RuvoScreenshots
