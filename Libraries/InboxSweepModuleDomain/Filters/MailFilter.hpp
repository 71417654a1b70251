#pragma once

#include <InboxSweepModuleDomain/Counting/YearBucket.hpp>
#include <InboxSweepModuleDomain/Mail/Mail.hpp>

#include <Platform/Foundation/Calendar.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace InboxSweepModuleDomain {

/// The reference date of a review and the starts of its three recent years, which place mails into year buckets.
class MailFilterContext {
public:
    /// A year whose start the calendar cannot give is left out; a calendar that gives no year for `reference`
    /// makes the reference year 0 and leaves every start out.
    MailFilterContext(Platform::Foundation::Date reference, const Platform::Foundation::Calendar& calendar);

    [[nodiscard]] Platform::Foundation::Date reference() const { return reference_; }
    [[nodiscard]] std::int64_t referenceYear() const { return referenceYear_; }

    /// The first year start, newest first, at or before `date`; older before all of them; the reference year when
    /// there are none.
    [[nodiscard]] YearBucket bucket(Platform::Foundation::Date date) const;
    [[nodiscard]] YearBucket bucketOfYear(std::int64_t year) const { return YearBucket::bucket(year, referenceYear_); }
    /// One bucket per known year start, newest first, then older.
    [[nodiscard]] std::vector<YearBucket> offeredBuckets() const;

    friend bool operator==(const MailFilterContext&, const MailFilterContext&) = default;

private:
    struct YearStart {
        std::int64_t year;
        Platform::Foundation::Date start;

        friend bool operator==(const YearStart&, const YearStart&) = default;
    };

    Platform::Foundation::Date reference_;
    std::vector<YearStart> recentYearStarts_;
    std::int64_t referenceYear_ = 0;
};

/// A filter of the filter pane over single mails.
class MailFilter {
public:
    enum class Case { kind, attachmentSize, year, unread };

    [[nodiscard]] static MailFilter kind(MailKind kind) { return MailFilter(Case::kind, kind); }
    [[nodiscard]] static MailFilter attachmentSize(AttachmentSizeClass sizeClass) {
        return MailFilter(Case::attachmentSize, sizeClass);
    }
    [[nodiscard]] static MailFilter year(YearBucket bucket) { return MailFilter(Case::year, bucket); }
    [[nodiscard]] static MailFilter unread() { return MailFilter(Case::unread, std::monostate{}); }

    [[nodiscard]] Case kind() const { return kind_; }
    [[nodiscard]] std::optional<MailKind> mailKind() const;
    [[nodiscard]] std::optional<AttachmentSizeClass> attachmentSizeClass() const;
    [[nodiscard]] std::optional<YearBucket> yearBucket() const;

    [[nodiscard]] bool matches(const Mail& mail, const MailFilterContext& context) const;
    /// Holds copies of the filter and the context.
    [[nodiscard]] std::function<bool(const Mail&)> predicate(const MailFilterContext& context) const;

    friend bool operator==(const MailFilter&, const MailFilter&) = default;

private:
    using Payload = std::variant<std::monostate, MailKind, AttachmentSizeClass, YearBucket>;

    MailFilter(Case kind, Payload payload) : kind_(kind), payload_(payload) {}

    Case kind_;
    Payload payload_;
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::MailFilter> {
    std::size_t operator()(const InboxSweepModuleDomain::MailFilter& filter) const;
};
