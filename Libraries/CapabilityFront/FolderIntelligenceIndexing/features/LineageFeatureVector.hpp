#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageCandidateApp.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFolderContext.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace CapabilityFront::LineageFeatureVector {

class Plan;
class Features;
[[nodiscard]] Features build(const LineageFolderContext& folder, const LineageCandidateApp& app,
                             const std::shared_ptr<const Plan>& plan);

/// A manifest resolved once: its distinct names in name order, each bound to the value it reads. A prediction pass
/// builds one and reuses it for every folder and candidate pair, so no name is looked up per pair. Throws
/// `LineageFeatureVectorError::unknownFeature` on the first name (in manifest order) without a value.
class Plan {
public:
    explicit Plan(std::span<const std::string> manifest);

    [[nodiscard]] const std::vector<std::string>& names() const { return names_; }

private:
    friend class Features;
    friend Features build(const LineageFolderContext&, const LineageCandidateApp&, const std::shared_ptr<const Plan>&);
    std::vector<std::string> names_;
    std::vector<std::uint8_t> sources_; // per name: a feature, or a category tested against the folder's
};

/// The named features of one folder and one candidate app: a read-only map from name to value in name order,
/// sharing its names with the plan it was built from, so one pair costs one allocation.
class Features {
public:
    using value_type = std::pair<const std::string&, double>;

    class const_iterator {
    public:
        using value_type = Features::value_type;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        value_type operator*() const { return {owner_->plan_->names()[index_], owner_->values_[index_]}; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            auto before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        friend class Features;
        const_iterator(const Features* owner, std::size_t index) : owner_(owner), index_(index) {}
        const Features* owner_ = nullptr;
        std::size_t index_ = 0;
    };

    [[nodiscard]] std::size_t size() const { return values_.size(); }
    [[nodiscard]] bool empty() const { return values_.empty(); }
    [[nodiscard]] const_iterator begin() const { return {this, 0}; }
    [[nodiscard]] const_iterator end() const { return {this, values_.size()}; }
    [[nodiscard]] const_iterator find(std::string_view name) const;
    [[nodiscard]] bool contains(std::string_view name) const { return find(name) != end(); }
    /// Throws `std::out_of_range` for a name the plan does not hold.
    [[nodiscard]] double at(std::string_view name) const;
    /// The same names and values, as the model input takes them.
    [[nodiscard]] std::map<std::string, double> toMap() const;

    friend bool operator==(const Features& a, const Features& b);

private:
    friend Features build(const LineageFolderContext&, const LineageCandidateApp&, const std::shared_ptr<const Plan>&);
    Features(std::shared_ptr<const Plan> plan, std::vector<double> values)
        : plan_(std::move(plan)), values_(std::move(values)) {}
    std::shared_ptr<const Plan> plan_;
    std::vector<double> values_;
};

[[nodiscard]] Features build(const LineageFolderContext& folder, const LineageCandidateApp& app,
                             const std::shared_ptr<const Plan>& plan);

/// One pair against a manifest resolved for this call alone; throws as `Plan` does.
[[nodiscard]] Features build(const LineageFolderContext& folder, const LineageCandidateApp& app,
                             std::span<const std::string> manifest);

} // namespace CapabilityFront::LineageFeatureVector
