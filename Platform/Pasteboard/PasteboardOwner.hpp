#pragma once

namespace Platform::Pasteboard {

class Pasteboard;
class PasteboardType;

/// Provides the data of declared types on demand, so that costly forms are made only when a reader asks for them.
class PasteboardOwner {
public:
    virtual ~PasteboardOwner() = default;
    /// Asked when a reader wants `type`, declared with this owner, and it holds no data yet; answers by setting the
    /// data on `pasteboard`, or leaves the type without data.
    virtual void provideData(Pasteboard& pasteboard, const PasteboardType& type) = 0;
};

} // namespace Platform::Pasteboard
