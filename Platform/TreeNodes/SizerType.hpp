#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/TreeNodes/NodePropertyType.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace Platform::TreeNodes {

class Selection;
namespace detail {
class Batch;
}

/// A size in bytes that a node carries. A node without children holds the size it is given; a node with children
/// sums what its children's sizers contribute (how is the subclass's). Made with `std::make_shared`; main thread
/// only.
class SizerType : public NodePropertyType {
public:
    ~SizerType() override = default;

    [[nodiscard]] std::int64_t size() const { return size_; }
    void setSize(std::int64_t size);
    /// The current size, then each change.
    [[nodiscard]] Publishers::AnyPublisher<std::int64_t, Publishers::Never> sizePublisher() const;

protected:
    SizerType() = default;

    /// Adds what `child` contributes to this size from now on: its size, or with a `gate` its size only while
    /// the gate is selected. A child counts towards one sizer at a time.
    void link(SizerType& child, const std::shared_ptr<Selection>& gate);
    /// Takes `child`'s contribution out again, if it counts here.
    void unlink(SizerType& child);

private:
    friend class Selection;
    friend class detail::Batch;

    void adjust(std::int64_t delta);
    void refreshContribution();
    void changed();
    void publishPending();

    std::int64_t size_ = 0;
    std::weak_ptr<SizerType> upward_; // the sizer this one contributes to
    std::int64_t contributed_ = 0;    // what upward_ holds of this one
    std::weak_ptr<Selection> gate_;
    bool gated_ = false;
    bool pending_ = false;               // waits in the open batch to publish
    mutable std::int64_t published_ = 0; // last value the subject sent
    // Made on first use: most sizers are never observed, and every row has two.
    mutable std::unique_ptr<Publishers::CurrentValueSubject<std::int64_t, Publishers::Never>> subject_;
};

} // namespace Platform::TreeNodes
