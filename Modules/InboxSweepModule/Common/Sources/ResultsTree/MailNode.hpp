#pragma once

#include <InboxSweepModule/Common/Sources/ResultsTree/MailRowLayout.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailsRepresentingNode.hpp>

#include <InboxSweepModuleDomain/Mail/Mail.hpp>

#include <Platform/ModuleKit/Results/RowProtocols.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/TreeNodes/Node.hpp>
#include <Platform/TreeNodes/Sizeable.hpp>
#include <Platform/TreeNodes/TotalSizeable.hpp>
#include <Platform/TreeNodes/TypedNodeType.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace InboxSweepModule {

/// The row of one mail: its selection, its two sizes, what the screen shows of it, its sort keys and its search
/// text. Made with `std::make_shared` (the unread look holds the row weakly); main thread only.
class MailNode final : public Platform::TreeNodes::Node,
                       public MailsRepresentingNode,
                       public Platform::TreeNodes::Sizeable,
                       public Platform::TreeNodes::TotalSizeable,
                       public Platform::TreeNodes::TypedNodeType<InboxSweepModuleDomain::Mail>,
                       public Platform::ModuleKit::DateSortableNode,
                       public Platform::ModuleKit::ItemsCountSortableNode,
                       public Platform::ModuleKit::SizeSortableNode,
                       public Platform::ModuleKit::NameSortableNode,
                       public Platform::ModuleKit::DetailsRowHeightRepresentable,
                       public Platform::ModuleKit::DetailsItemInfoRepresentable,
                       public std::enable_shared_from_this<MailNode> {
public:
    using ChangeSubject = Platform::Publishers::PassthroughSubject<std::monostate, Platform::Publishers::Never>;

    /// Named by the mail's identified subject, else the subject-none text; both sizers hold the mail's size.
    MailNode(InboxSweepModuleDomain::Mail model, MailRowLayout rowLayout);
    /// Named `name`, which is `rowName(model)`: a caller making rows of one mail in several places works it out once.
    MailNode(InboxSweepModuleDomain::Mail model, MailRowLayout rowLayout, std::string name);
    /// The name of the row of `mail`.
    [[nodiscard]] static std::string rowName(const InboxSweepModuleDomain::Mail& mail);
    ~MailNode() override;

    [[nodiscard]] const InboxSweepModuleDomain::Mail& model() const { return model_; }
    /// Replaces the mail without any of the follow-up of `applyRefresh`.
    void setModel(InboxSweepModuleDomain::Mail model) { model_ = std::move(model); }
    [[nodiscard]] MailRowLayout rowLayout() const { return rowLayout_; }
    /// Fires after the mail was replaced; made on first use.
    [[nodiscard]] const ChangeSubject& modelDidChangeSubject() const;
    [[nodiscard]] const std::optional<std::string>& cachedSearchableDescription() const {
        return cachedSearchableDescription_;
    }
    void setCachedSearchableDescription(std::optional<std::string> text) {
        cachedSearchableDescription_ = std::move(text);
    }

    /// Takes a refreshed copy of the mail in place: the mail, then the search text cleared, then both sizers when
    /// the size changed, then one change event (sent also for an unchanged size). A mail equal to the current one
    /// is not applied; answers whether it was.
    bool applyRefresh(const InboxSweepModuleDomain::Mail& refreshed);

    [[nodiscard]] std::vector<std::shared_ptr<Platform::TreeNodes::NodePropertyType>> nodeProperties() const override;
    /// Identified subject, sender name and address joined by single spaces, kept until the next refresh.
    [[nodiscard]] std::string searchableDescription() const override;

    [[nodiscard]] Platform::TreeNodes::Selection& selection() const override { return *selection_; }
    [[nodiscard]] const Platform::TreeNodes::Selectable* asSelectable() const override { return this; }
    [[nodiscard]] const Platform::TreeNodes::Sizeable* asSizeable() const override { return this; }
    [[nodiscard]] const Platform::TreeNodes::TotalSizeable* asTotalSizeable() const override { return this; }
    [[nodiscard]] std::shared_ptr<Platform::TreeNodes::SizerType> sizer() const override { return sizer_; }
    [[nodiscard]] std::shared_ptr<Platform::TreeNodes::SizerType> totalSizer() const override { return totalSizer_; }
    [[nodiscard]] InboxSweepModuleDomain::Mail item() const override { return model_; }

    [[nodiscard]] std::optional<Platform::Foundation::Date> sortDate() const override { return model_.date(); }
    [[nodiscard]] std::int64_t sortItemsCount() const override { return 1; }
    [[nodiscard]] std::int64_t sortSize() const override { return totalSizer_->size(); }
    [[nodiscard]] std::string sortName() const override { return name(); }
    /// 92 points, except standalone rows, which take the screen's default.
    [[nodiscard]] std::optional<double> rowHeight() const override;
    /// Built on the first read and kept; only the title weight and marker follow later refreshes.
    [[nodiscard]] std::shared_ptr<Platform::ModuleKit::DetailsItemInfoContainer> detailsItemInfo() override;

    [[nodiscard]] std::vector<InboxSweepModuleDomain::Mail> visibleMails() const override { return {model_}; }
    [[nodiscard]] std::vector<InboxSweepModuleDomain::Mail> allMails() const override { return {model_}; }
    [[nodiscard]] std::int64_t mailCount() const override { return 1; }
    [[nodiscard]] std::optional<InboxSweepModuleDomain::MailSubscription> subscription() const override;
    [[nodiscard]] std::int64_t mailCount(const InboxSweepModuleDomain::MailFilter& filter,
                                         const InboxSweepModuleDomain::MailFilterContext& context) const override;
    [[nodiscard]] bool hasMails(const InboxSweepModuleDomain::MailFilter& filter,
                                const InboxSweepModuleDomain::MailFilterContext& context) const override;
    [[nodiscard]] std::int64_t suggestionMatchCount(InboxSweepModuleDomain::SmartSuggestion suggestion,
                                                    const InboxSweepModuleDomain::SmartSuggestionContext& context,
                                                    std::int64_t generation) const override;
    [[nodiscard]] bool hasSuggestionMatches(InboxSweepModuleDomain::SmartSuggestion suggestion,
                                            const InboxSweepModuleDomain::SmartSuggestionContext& context,
                                            std::int64_t generation) const override;
    /// 1 while the row is fully selected.
    [[nodiscard]] std::int64_t selectedMailCount() const override;
    /// 1 while the row is fully selected and its mail is a draft.
    [[nodiscard]] std::int64_t selectedDraftCount() const override;

private:
    [[nodiscard]] Platform::ModuleKit::Live<bool> unreadState();
    [[nodiscard]] Platform::ModuleKit::DetailsItemInfoContainer makeDetailsItemInfo();

    InboxSweepModuleDomain::Mail model_;
    const MailRowLayout rowLayout_;
    // Made on first use, and behind a pointer: most mail rows are never observed.
    mutable std::unique_ptr<ChangeSubject> modelDidChangeSubject_;
    const std::shared_ptr<Platform::TreeNodes::Selection> selection_;
    const std::shared_ptr<Platform::TreeNodes::SizerType> sizer_;
    const std::shared_ptr<Platform::TreeNodes::SizerType> totalSizer_;
    std::shared_ptr<Platform::ModuleKit::DetailsItemInfoContainer> detailsItemInfo_;
    mutable std::optional<std::string> cachedSearchableDescription_;
};

} // namespace InboxSweepModule
