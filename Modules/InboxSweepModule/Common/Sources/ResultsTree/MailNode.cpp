#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>

#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayFormatters.hpp>
#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayTexts.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/RowIcon.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Subscriptions/MailSubscriptionPolicy.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/TreeNodes/SelectableSizer.hpp>
#include <Platform/TreeNodes/Selection.hpp>
#include <Platform/TreeNodes/SimpleSizer.hpp>

namespace InboxSweepModule {
namespace {

using InboxSweepModuleDomain::Mail;
using Platform::ModuleKit::DetailsItemContentAlignment;
using Platform::ModuleKit::DetailsItemControl;
using Platform::ModuleKit::DetailsItemInfoContainer;
using Platform::ModuleKit::DetailsItemLeadingControlAlignment;
using Platform::ModuleKit::DetailsItemLeadingInfoAlignment;
using Platform::ModuleKit::DetailsItemSubtitleConfig;
using Platform::ModuleKit::DetailsItemTitleMarker;
using Platform::ModuleKit::DetailsItemTitleWeight;
using Platform::ModuleKit::Live;
using Platform::ModuleKit::ModuleImage;
using Platform::Publishers::Just;
using Strings = InboxSweepModuleStrings;

constexpr double nestedRowHeight = 92.0;
constexpr double nestedContentInset = 8.0;
/// The trailing control kind of mail rows; sender group rows pass 0.
constexpr auto mailRowTrailingControl = static_cast<DetailsItemControl>(1);

const std::string& unreadMarkerText() {
    static const std::string text = Strings::text(Strings::emailCleanupManagerFilterUnread);
    return text;
}

std::string senderLine(const Mail& mail) {
    const auto& sender = mail.sender();
    auto line = sender.identifiedName();
    if (!line) {
        line = sender.identifiedAddress();
    }
    return line.value_or(Strings::text(Strings::emailCleanupManagerSenderUnknown)) + " \u00B7 " +
           mediumDateFormatter().string(mail.date()).value_or(std::string());
}

template <typename T> Live<T> fixed(T value) {
    return Just<T>(std::move(value));
}

} // namespace

std::string MailNode::rowName(const Mail& mail) {
    if (auto subject = mail.identifiedSubject()) {
        return std::move(*subject);
    }
    return Strings::text(Strings::emailCleanupManagerSubjectNone);
}

MailNode::MailNode(Mail model, MailRowLayout rowLayout) : MailNode(model, rowLayout, rowName(model)) {}

MailNode::MailNode(Mail model, MailRowLayout rowLayout, std::string name)
    : Node(std::move(name)), model_(std::move(model)), rowLayout_(rowLayout),
      selection_(std::make_shared<Platform::TreeNodes::Selection>()),
      sizer_(std::make_shared<Platform::TreeNodes::SelectableSizer>()),
      totalSizer_(std::make_shared<Platform::TreeNodes::SimpleSizer>(&TotalSizeable::totalSizerOf)) {
    sizer_->setSize(model_.size());
    totalSizer_->setSize(model_.size());
}

MailNode::~MailNode() = default;

const MailNode::ChangeSubject& MailNode::modelDidChangeSubject() const {
    if (!modelDidChangeSubject_) {
        modelDidChangeSubject_ = std::make_unique<ChangeSubject>();
    }
    return *modelDidChangeSubject_;
}

bool MailNode::applyRefresh(const Mail& refreshed) {
    if (refreshed == model_) {
        return false;
    }
    model_ = refreshed;
    cachedSearchableDescription_.reset();
    if (model_.size() != sizer_->size()) {
        sizer_->setSize(model_.size());
        totalSizer_->setSize(model_.size());
    }
    modelDidChangeSubject().send(std::monostate{});
    return true;
}

std::vector<std::shared_ptr<Platform::TreeNodes::NodePropertyType>> MailNode::nodeProperties() const {
    auto properties = Node::nodeProperties();
    properties.insert(properties.end(), {selection_, sizer_, totalSizer_});
    return properties;
}

std::string MailNode::searchableDescription() const {
    if (cachedSearchableDescription_) {
        return *cachedSearchableDescription_;
    }
    std::string text;
    for (auto part :
         {model_.identifiedSubject(), model_.sender().identifiedName(), model_.sender().identifiedAddress()}) {
        if (part) {
            if (!text.empty()) {
                text += ' ';
            }
            text += *part;
        }
    }
    cachedSearchableDescription_ = text;
    return text;
}

std::optional<double> MailNode::rowHeight() const {
    if (rowLayout_ == MailRowLayout::standalone) {
        return std::nullopt;
    }
    return nestedRowHeight;
}

std::shared_ptr<DetailsItemInfoContainer> MailNode::detailsItemInfo() {
    if (!detailsItemInfo_) {
        detailsItemInfo_ = std::make_shared<DetailsItemInfoContainer>(makeDetailsItemInfo());
    }
    return detailsItemInfo_;
}

Live<bool> MailNode::unreadState() {
    std::weak_ptr<MailNode> weak = weak_from_this();
    return modelDidChangeSubject().prepend(std::monostate{}).map([weak](std::monostate) {
        const auto node = weak.lock();
        return node && node->model_.isUnread();
    });
}

DetailsItemInfoContainer MailNode::makeDetailsItemInfo() {
    const bool standalone = rowLayout_ == MailRowLayout::standalone;
    std::string subtitle;
    if (standalone) {
        subtitle = senderLine(model_);
    } else {
        subtitle = model_.identifiedSnippet().value_or(Strings::text(Strings::emailCleanupManagerSnippetNone));
    }
    std::optional<std::string> date;
    std::optional<Platform::RichText::AttributedString> detail;
    std::optional<std::string> size;
    std::optional<ModuleImage> image;
    if (standalone) {
        size = Platform::ModuleKit::ByteSizeNodeFormatter::shared().string(model_.size());
        image = managerMailIcon();
    } else {
        date = dateLabel(model_.date(), Platform::Foundation::Date::now());
        detail = sizeAndAttachmentsText(model_.size(), model_.attachmentCount());
    }
    const auto leadingControl =
        rowLayout_ == MailRowLayout::previewOnly ? DetailsItemControl::none : DetailsItemControl::checkbox;
    return DetailsItemInfoContainer{
        .title = fixed(name()),
        .subtitle = fixed(std::optional<DetailsItemSubtitleConfig>(
            DetailsItemSubtitleConfig{DetailsItemSubtitleConfig::Kind::text, subtitle, subtitle})),
        .size = fixed(std::move(size)),
        .sizeIsLoading = fixed(false),
        .imageSource = fixed(std::move(image)),
        .leadingImage = fixed(std::optional<ModuleImage>()),
        .leadingImageTooltip = std::nullopt,
        .formattedDate = fixed(std::move(date)),
        .formattedDateToolTip = std::nullopt,
        .leadingControl = fixed(leadingControl),
        .trailingControl = fixed(mailRowTrailingControl),
        .trailingInfoControl = fixed(DetailsItemControl::none),
        .titleWeight = unreadState().map(
            [](bool unread) { return unread ? DetailsItemTitleWeight::semibold : DetailsItemTitleWeight::regular; }),
        .titleMarker = unreadState().map([](bool unread) {
            return unread ? std::optional<DetailsItemTitleMarker>(DetailsItemTitleMarker{unreadMarkerText()})
                          : std::nullopt;
        }),
        .iconBadge = fixed(std::optional<std::string>()),
        .detailText = fixed(std::move(detail)),
        .leadingInfoAlignment =
            fixed(standalone ? DetailsItemLeadingInfoAlignment::left : DetailsItemLeadingInfoAlignment::right),
        .leadingControlAlignment = fixed(standalone ? DetailsItemLeadingControlAlignment::center
                                                    : DetailsItemLeadingControlAlignment::firstLine),
        .contentAlignment =
            fixed(standalone ? DetailsItemContentAlignment{DetailsItemContentAlignment::Kind::center, 0}
                             : DetailsItemContentAlignment{DetailsItemContentAlignment::Kind::top, nestedContentInset}),
        .subtitleMaximumLines = fixed(standalone ? 1 : 2),
        .rowHeight = fixed(rowHeight()),
    };
}

std::optional<InboxSweepModuleDomain::MailSubscription> MailNode::subscription() const {
    auto subscriptions = InboxSweepModuleDomain::MailSubscription::group(
        {model_}, InboxSweepModuleDomain::MailSubscriptionPolicy::standard());
    if (subscriptions.empty()) {
        return std::nullopt;
    }
    return std::move(subscriptions.front());
}

std::int64_t MailNode::mailCount(const InboxSweepModuleDomain::MailFilter& filter,
                                 const InboxSweepModuleDomain::MailFilterContext& context) const {
    return hasMails(filter, context) ? 1 : 0;
}

bool MailNode::hasMails(const InboxSweepModuleDomain::MailFilter& filter,
                        const InboxSweepModuleDomain::MailFilterContext& context) const {
    return filter.matches(model_, context);
}

std::int64_t MailNode::suggestionMatchCount(InboxSweepModuleDomain::SmartSuggestion suggestion,
                                            const InboxSweepModuleDomain::SmartSuggestionContext& context,
                                            std::int64_t generation) const {
    return hasSuggestionMatches(suggestion, context, generation) ? 1 : 0;
}

bool MailNode::hasSuggestionMatches(InboxSweepModuleDomain::SmartSuggestion suggestion,
                                    const InboxSweepModuleDomain::SmartSuggestionContext& context,
                                    std::int64_t /*generation*/) const {
    return suggestion.matches(model_, context);
}

std::int64_t MailNode::selectedMailCount() const {
    return selection_->state() == Platform::TreeNodes::SelectionState::selected ? 1 : 0;
}

std::int64_t MailNode::selectedDraftCount() const {
    return model_.isDraft() && selectedMailCount() == 1 ? 1 : 0;
}

} // namespace InboxSweepModule
