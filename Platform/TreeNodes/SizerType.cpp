/*
 * Passes size changes up a chain of sizers as differences. A new size, a new link or a gate change
 * leads to refreshContribution, which compares the sizer's share with what the sizer above holds
 * of it and sends the difference on through adjust, where the same step repeats. Subscribers hear
 * at once, or through the open batch.
 */
#include <Platform/TreeNodes/SizerType.hpp>

#include <Platform/TreeNodes/Detail/Batch.hpp>
#include <Platform/TreeNodes/Selection.hpp>

#include <algorithm>

namespace Platform::TreeNodes {

void SizerType::setSize(std::int64_t size) {
    if (size == size_) {
        return;
    }
    size_ = size;
    changed();
    refreshContribution();
}

Publishers::AnyPublisher<std::int64_t, Publishers::Never> SizerType::sizePublisher() const {
    if (!subject_) {
        subject_ = std::make_unique<Publishers::CurrentValueSubject<std::int64_t, Publishers::Never>>(size_);
        published_ = size_;
    }
    return subject_->eraseToAnyPublisher();
}

void SizerType::link(SizerType& child, const std::shared_ptr<Selection>& gate) {
    // Taken out of its former sizer first, so that its share is not held in two sums.
    if (auto previous = child.upward_.lock(); previous && previous.get() != this) {
        previous->unlink(child);
    } else if (previous) {
        return;
    }
    child.upward_ = std::static_pointer_cast<SizerType>(shared_from_this());
    child.gated_ = gate != nullptr;
    child.gate_ = gate;
    if (gate) {
        gate->addGatedSizer(std::static_pointer_cast<SizerType>(child.shared_from_this()));
    }
    // Counted from 0, the refresh adds the whole share: 100 for an ungated child of 100.
    child.contributed_ = 0;
    child.refreshContribution();
}

void SizerType::unlink(SizerType& child) {
    if (child.upward_.lock().get() != this) {
        return;
    }
    const std::int64_t contribution = std::exchange(child.contributed_, 0);
    child.upward_.reset();
    if (auto gate = child.gate_.lock()) {
        gate->removeGatedSizer(child);
    }
    child.gate_.reset();
    child.gated_ = false;
    if (contribution != 0) {
        adjust(-contribution);
    }
}

void SizerType::adjust(std::int64_t delta) {
    size_ += delta;
    changed();
    refreshContribution();
}

void SizerType::refreshContribution() {
    std::int64_t contribution = size_;
    // gated_ tells a child without a gate from one whose gate has been released; the latter counts
    // 0.
    if (gated_) {
        auto gate = gate_.lock();
        contribution = gate && gate->state() == SelectionState::selected ? size_ : 0;
    }
    // Most refreshes change nothing (a deselected row stays at 0): the sizer above is taken only for a change.
    if (contribution == contributed_) {
        return;
    }
    auto upward = upward_.lock();
    if (!upward) {
        return;
    }
    // A selected child growing from 100 to 1000 sends 900 up.
    const std::int64_t delta = contribution - contributed_;
    contributed_ = contribution;
    upward->adjust(delta);
}

void SizerType::changed() {
    if (!subject_) {
        return;
    }
    if (!detail::Batch::isOpen()) {
        publishPending();
    } else if (!pending_) {
        pending_ = true;
        detail::Batch::defer(std::static_pointer_cast<SizerType>(shared_from_this()));
    }
}

void SizerType::publishPending() {
    pending_ = false;
    // A size that returns to its last sent value within a batch sends nothing.
    if (subject_ && published_ != size_) {
        published_ = size_;
        subject_->send(size_);
    }
}

} // namespace Platform::TreeNodes
