/*
 * Holds a JSON value as a variant whose arrays and objects live in boxes, and manages the memory
 * behind them. A box's block comes either from the heap or from a chunk that a BlockCarver cuts
 * into many blocks during a read; the box's chunk pointer records which, and release follows it.
 * Each chunk counts its users atomically and is freed or kept for reuse when the last one leaves.
 * Objects keep members in insertion order in one contiguous array, either right behind the object
 * in its own block or in separate heap storage, and add a hash index once they grow large enough.
 */
#include <Platform/Foundation/JSONValue.hpp>

#include <Platform/Foundation/HashCombine.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>

namespace Platform::Foundation {

JSONValue::JSONValue(bool value) noexcept : storage_(value) {}
JSONValue::JSONValue(double value) noexcept : storage_(value) {}
// A plain cast would keep the float's rounding error: 0.1f would become 0.10000000149011612. Going
// through its shortest decimal text gives 0.1 instead. Infinities and NaN have no such digits and
// keep the cast value.
JSONValue::JSONValue(float value) noexcept : storage_(static_cast<double>(value)) {
    if (std::isfinite(value)) {
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        double widened = 0;
        std::from_chars(buffer, written.ptr, widened);
        storage_ = widened;
    }
}
JSONValue::JSONValue(const std::string& value) : storage_(std::in_place_type<JSONText>, value) {}
JSONValue::JSONValue(JSONText value) noexcept : storage_(std::move(value)) {}
JSONValue::JSONValue(std::string_view value) : storage_(std::in_place_type<JSONText>, value) {}
JSONValue::JSONValue(const char* value) : storage_(std::in_place_type<JSONText>, value) {}
JSONValue::JSONValue(JSONArray value) : storage_(detail::Box<JSONArray>(std::move(value))) {}
JSONValue::JSONValue(JSONObject value) : storage_(detail::Box<JSONObject>(std::move(value))) {}

JSONValue::JSONValue(const JSONValue& other) : storage_(other.storage_) {}
JSONValue::JSONValue(JSONValue&& other) noexcept : storage_(std::move(other.storage_)) {
    // A moved-from variant still holds its old alternative, here possibly an emptied box, so the
    // source is set to null explicitly.
    other.storage_ = nullptr;
}
JSONValue& JSONValue::operator=(const JSONValue& other) {
    if (this != &other) {
        // The copy is complete before this value changes, so a failed allocation leaves it as it
        // was, and `other` may be nested inside it.
        JSONValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}
JSONValue& JSONValue::operator=(JSONValue&& other) noexcept {
    if (this != &other) {
        // Moving through a temporary keeps `other` intact when it is nested inside this value.
        Storage taken = std::move(other.storage_);
        other.storage_ = nullptr;
        storage_ = std::move(taken);
    }
    return *this;
}
void JSONValue::release() noexcept {
    // Ends the lifetime of `storage_` without starting a new one; nothing may read it afterwards.
    std::destroy_at(&storage_);
}

std::optional<bool> JSONValue::boolValue() const noexcept {
    if (const auto* value = std::get_if<bool>(&storage_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::int64_t> JSONValue::intValue() const noexcept {
    if (const auto* value = std::get_if<std::int64_t>(&storage_)) {
        return *value;
    }
    // Whole doubles are accepted too: 3.0 gives 3, while 3.5, NaN and 9223372036854775808.0 give
    // nothing. The range check must come before the cast, which is undefined for a value that does
    // not fit.
    if (const auto* value = std::get_if<double>(&storage_)) {
        // 2^63 is exactly representable; every double below it and at or above -2^63 fits.
        if (std::isfinite(*value) && std::trunc(*value) == *value && *value >= -9223372036854775808.0 &&
            *value < 9223372036854775808.0) {
            return static_cast<std::int64_t>(*value);
        }
    }
    return std::nullopt;
}

std::optional<double> JSONValue::doubleValue() const noexcept {
    if (const auto* value = std::get_if<double>(&storage_)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int64_t>(&storage_)) {
        // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
        return static_cast<double>(*value);
    }
    return std::nullopt;
}

const JSONText* JSONValue::stringValue() const noexcept {
    return std::get_if<JSONText>(&storage_);
}

const JSONArray* JSONValue::arrayValue() const noexcept {
    const auto* box = std::get_if<detail::Box<JSONArray>>(&storage_);
    return box ? box->get() : nullptr;
}

JSONArray* JSONValue::arrayValue() noexcept {
    auto* box = std::get_if<detail::Box<JSONArray>>(&storage_);
    return box ? box->get() : nullptr;
}

const JSONObject* JSONValue::objectValue() const noexcept {
    const auto* box = std::get_if<detail::Box<JSONObject>>(&storage_);
    return box ? box->get() : nullptr;
}

JSONObject* JSONValue::objectValue() noexcept {
    auto* box = std::get_if<detail::Box<JSONObject>>(&storage_);
    return box ? box->get() : nullptr;
}

bool operator==(const JSONValue& a, const JSONValue& b) {
    // Integer 3 and number 3.0 are different kinds and so unequal, though `intValue` gives 3 for
    // both. `hash` starts from the variant's index, which separates them in the same way.
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case JSONValue::Kind::null:
        return true;
    case JSONValue::Kind::boolean:
        return std::get<bool>(a.storage_) == std::get<bool>(b.storage_);
    case JSONValue::Kind::integer:
        return std::get<std::int64_t>(a.storage_) == std::get<std::int64_t>(b.storage_);
    case JSONValue::Kind::number:
        return std::get<double>(a.storage_) == std::get<double>(b.storage_);
    case JSONValue::Kind::string:
        return std::get<JSONText>(a.storage_) == std::get<JSONText>(b.storage_);
    case JSONValue::Kind::array:
        return *a.arrayValue() == *b.arrayValue();
    case JSONValue::Kind::object:
        return *a.objectValue() == *b.objectValue();
    }
    return false;
}

std::size_t JSONValue::hash() const noexcept {
    std::size_t seed = storage_.index();
    switch (kind()) {
    case Kind::null:
        return seed;
    case Kind::boolean:
        return hashCombine(seed, std::get<bool>(storage_) ? 1 : 0);
    case Kind::integer:
        return hashCombine(seed, std::hash<std::int64_t>{}(std::get<std::int64_t>(storage_)));
    case Kind::number: {
        const double value = std::get<double>(storage_);
        // 0.0 and -0.0 compare equal, so they must share a hash.
        return hashCombine(seed, value == 0.0 ? 0 : std::hash<double>{}(value));
    }
    case Kind::string:
        return hashCombine(seed, std::hash<std::string_view>{}(std::get<JSONText>(storage_)));
    case Kind::array: {
        const JSONArray& array = *arrayValue();
        // The length goes in first and elements follow in order, so [1, 2] and [2, 1] are mixed
        // differently.
        seed = hashCombine(seed, array.size());
        for (const JSONValue& element : array) {
            seed = hashCombine(seed, element.hash());
        }
        return seed;
    }
    case Kind::object: {
        // Members are summed so that the order they were read in does not matter.
        std::size_t sum = 0;
        for (const auto& [key, value] : *objectValue()) {
            // Key and value are mixed together before summing, so swapping values between two keys
            // changes the terms. The sum may wrap around, which is harmless for an unsigned hash.
            sum += hashCombine(std::hash<std::string>{}(key), value.hash());
        }
        return hashCombine(hashCombine(seed, objectValue()->size()), sum);
    }
    }
    return seed;
}

static_assert(sizeof(JSONObject) % alignof(JSONObject::Member) == 0, "an object's own members follow it in its block");

namespace {

/// glibc keeps freed blocks of up to 120 bytes aside, unmerged, and merges them all in one pass over scattered memory
/// at the next large allocation or release; a larger block merges with its neighbours as it is freed, which, as a
/// tree is destroyed in the order it was built, is the block freed just before. An object's block is never smaller.
constexpr std::size_t smallestBlock = 121;

} // namespace

// Header at the very start of a chunk, with the carved blocks behind it. The address of the header
// is therefore also the address to free.
struct detail::BlockChunk {
    /// `held` while the carver still carves from the chunk; once it has moved on, the boxes that are left.
    std::atomic<std::size_t> users;
    /// Bytes, the header included.
    std::size_t size;
};

namespace {

using detail::BlockChunk;

/// Far above any count of blocks a chunk can hold, so that boxes given back while the carver still carves from the
/// chunk never bring the count to zero.
constexpr std::size_t held = std::size_t(1) << 62;
constexpr std::size_t blockAlignment = detail::BlockCarver::blockAlignment;
// The header's size rounded up to the block alignment, so that the first block behind it is
// aligned. With a 16-byte alignment, a header of 20 bytes would take 32.
constexpr std::size_t chunkHeader = (sizeof(BlockChunk) + blockAlignment - 1) / blockAlignment * blockAlignment;
/// The smallest chunk worth allocating for a read whose expected size is smaller.
constexpr std::size_t smallestChunk = 256;

// Carved blocks are aligned to `blockAlignment` and no further, so the types placed in them must
// not ask for more.
static_assert(alignof(JSONObject) <= blockAlignment && alignof(JSONArray) <= blockAlignment);

/// A few full chunks given back on a thread are kept for its next read: a program that reads and drops document
/// after document then reuses the same memory, where the allocator would hand the freed top of its heap back to the
/// system and fault it in again for the next tree.
class KeptChunks {
public:
    static constexpr std::size_t limit = 4;

    ~KeptChunks() {
        for (std::size_t i = 0; i < count_; ++i) {
            ::operator delete(chunks_[i]);
        }
        count_ = 0;
        gone = true;
    }

    /// Keeps `chunk`, the latest given back, in place of the earliest when full.
    void keep(void* chunk) noexcept {
        if (count_ == limit) {
            ::operator delete(chunks_[0]);
            // Shifts the remaining chunks down one place, which keeps the array ordered from
            // earliest to latest.
            std::move(chunks_ + 1, chunks_ + limit, chunks_);
            --count_;
        }
        chunks_[count_++] = chunk;
    }
    // Hands out the latest chunk kept, or null when there is none. Ownership passes to the caller.
    void* take() noexcept { return count_ ? chunks_[--count_] : nullptr; }

    /// Set once the thread's kept chunks are gone; trees released after that free their chunks.
    static thread_local bool gone;

private:
    void* chunks_[limit] = {};
    std::size_t count_ = 0;
};

// A plain bool has no destructor, so it can still be read while the thread's other objects are
// being destroyed.
thread_local bool KeptChunks::gone = false;

// Check `KeptChunks::gone` before calling this: once the thread's instance is destroyed, it must
// not be touched again.
KeptChunks& keptChunks() {
    thread_local KeptChunks kept;
    return kept;
}

// Called by whoever takes the count to zero, possibly on a thread other than the one that carved
// the chunk; the chunk is then kept on the releasing thread. Only chunks of exactly `chunkSize`
// are kept, because `carveFromNewChunk` reuses them without looking at their size.
void freeChunk(BlockChunk* chunk) noexcept {
    // Read before the header is destroyed.
    const std::size_t size = chunk->size;
    chunk->~BlockChunk();
    if (size == detail::BlockCarver::chunkSize && !KeptChunks::gone) {
        keptChunks().keep(chunk);
        return;
    }
    ::operator delete(chunk);
}

} // namespace

detail::BlockCarver::~BlockCarver() {
    leaveChunk();
}

// Swaps the carver's large hold for the true number of boxes left. After 5 carved blocks, 2 of
// them already released, the count is held - 2; subtracting held - 5 leaves 3. Had all 5 been
// released, the old count would equal held - 5, nobody would be left to free the chunk, and it is
// freed here.
void detail::BlockCarver::leaveChunk() noexcept {
    if (!chunk_) {
        return;
    }
    const std::size_t left = held - carved_;
    if (chunk_->users.fetch_sub(left, std::memory_order_acq_rel) == left) {
        freeChunk(chunk_);
    }
    chunk_ = nullptr;
    next_ = end_ = nullptr;
    carved_ = 0;
}

// Returns null for a block over a quarter of `chunkSize`, which the caller then allocates by
// itself; this limits how much of a chunk is wasted when a block does not fit its rest. Otherwise
// it carves from the current chunk or, when too little is left, from a new one.
void* detail::BlockCarver::carveFromNewChunk(std::size_t bytes, BlockChunk*& chunk) {
    if (bytes > chunkSize / 4) {
        return nullptr;
    }
    // Rounding every block up keeps `next_` aligned for the one after it: with a 16-byte
    // alignment, 40 bytes take 48.
    bytes = (bytes + blockAlignment - 1) / blockAlignment * blockAlignment;
    if (static_cast<std::size_t>(end_ - next_) < bytes) {
        // A read that carves more than it was expected to takes chunks twice as large each time.
        const std::size_t previous = chunk_ ? chunk_->size : 0;
        // With 1000 bytes expected and a small block, the first chunk has 1000 bytes and nothing
        // more is expected; the next then has 2000, as long as `chunkSize` allows it.
        const std::size_t size =
            std::min(chunkSize, std::max({expected_, bytes + chunkHeader, smallestChunk, previous * 2}));
        void* memory = size == chunkSize && !KeptChunks::gone ? keptChunks().take() : nullptr;
        if (!memory) {
            memory = ::operator new(size);
        }
        // The old chunk is left only once the new memory is in hand, so a failed allocation leaves
        // the carver in a usable state.
        leaveChunk();
        chunk_ = new (memory) BlockChunk{held, size};
        next_ = static_cast<char*>(memory) + chunkHeader;
        end_ = static_cast<char*>(memory) + size;
        // What the new chunk covers is taken off the expectation, stopping at zero as the type is
        // unsigned.
        expected_ = expected_ > size ? expected_ - size : 0;
    }
    void* block = next_;
    next_ += bytes;
    // `leaveChunk` relies on this count matching the blocks handed out, each of which must be
    // released exactly once.
    ++carved_;
    chunk = chunk_;
    return block;
}

// Gives one block back. The old count is 1 only when the carver has moved on and this was the last
// block. Acquire-release ordering makes other threads' last uses of their blocks happen before the
// chunk is freed.
void detail::releaseCarved(BlockChunk* chunk) noexcept {
    if (chunk->users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        freeChunk(chunk);
    }
}

namespace {

/// The carver of the read that builds a tree on this thread, if any.
thread_local detail::BlockCarver* storageCarver = nullptr;

/// The word before an array's elements or a text's characters: the chunk they were carved from, or null.
constexpr std::size_t storageHeader = sizeof(BlockChunk*);

} // namespace

// Directs this thread's chunk storage to `carver` until destruction, which restores the carver set
// before. Scopes may nest but must end in reverse order, on the thread that began them.
detail::CarvingStorage::CarvingStorage(BlockCarver& carver) noexcept : previous_(storageCarver) {
    storageCarver = &carver;
}

detail::CarvingStorage::~CarvingStorage() {
    storageCarver = previous_;
}

// Takes storage from the thread's current carver, or from the heap when there is none or it
// declines. One extra word in front records the origin, so the storage can be released later
// without a carver, on any thread. The result lies one pointer past the block's start, so no more
// than pointer alignment may be relied on.
void* detail::allocateChunkStorage(std::size_t bytes) {
    BlockChunk* chunk = nullptr;
    void* block = storageCarver != nullptr ? storageCarver->carve(bytes + storageHeader, chunk) : nullptr;
    if (!block) {
        block = ::operator new(bytes + storageHeader);
        // Null marks a heap block for `releaseChunkStorage`.
        chunk = nullptr;
    }
    std::memcpy(block, &chunk, sizeof chunk);
    return static_cast<char*>(block) + storageHeader;
}

// Takes only pointers returned by `allocateChunkStorage`, since it reads the word in front of
// them.
void detail::releaseChunkStorage(void* storage) noexcept {
    void* block = static_cast<char*>(storage) - storageHeader;
    BlockChunk* chunk;
    std::memcpy(&chunk, block, sizeof chunk);
    if (chunk) {
        releaseCarved(chunk);
    } else {
        ::operator delete(block);
    }
}

detail::Box<JSONObject>::Box(JSONObject value) {
    void* block = ::operator new(sizeof(JSONObject));
    // Moving an object can throw: one whose members sit in its own block needs new storage for
    // them.
    try {
        pointer_ = new (block) JSONObject(std::move(value));
    } catch (...) {
        ::operator delete(block);
        throw;
    }
}

namespace {

// Bytes for an object with room for `capacity` members directly behind it. The check divides
// rather than multiplies, so it cannot overflow itself.
std::size_t objectBlockSize(std::size_t capacity) {
    if (capacity > (std::numeric_limits<std::size_t>::max() - sizeof(JSONObject)) / sizeof(JSONObject::Member)) {
        throw std::bad_alloc();
    }
    return sizeof(JSONObject) + capacity * sizeof(JSONObject::Member);
}

} // namespace

detail::Box<JSONObject> detail::Box<JSONObject>::withCapacity(std::size_t capacity) {
    const std::size_t size = std::max(objectBlockSize(capacity), smallestBlock);
    Box box;
    void* block = ::operator new(size);
    box.pointer_ = new (block) JSONObject();
    box.pointer_->members_ = box.pointer_->ownBlock();
    // Space added to reach the smallest block becomes room for members. If object and member took
    // 40 bytes each, a capacity of 1 would need 80 bytes, be raised to 121 and give (121 - 40) /
    // 40 = 2.
    box.pointer_->capacity_ = (size - sizeof(JSONObject)) / sizeof(JSONObject::Member);
    box.pointer_->inOwnBlock_ = true;
    return box;
}

// The block is carved at its exact size, without the minimum of the heap version, because chunks
// are freed whole. It falls back to the heap version when the carver declines.
detail::Box<JSONObject> detail::Box<JSONObject>::withCapacity(std::size_t capacity, BlockCarver& carver) {
    BlockChunk* chunk = nullptr;
    void* block = carver.carve(objectBlockSize(capacity), chunk);
    if (!block) {
        return withCapacity(capacity);
    }
    Box box;
    box.pointer_ = new (block) JSONObject();
    box.chunk_ = chunk;
    box.pointer_->members_ = box.pointer_->ownBlock();
    box.pointer_->capacity_ = capacity;
    box.pointer_->inOwnBlock_ = true;
    return box;
}

// The copy gets its own heap block and separate member storage, so it never keeps the source's
// chunk alive.
detail::Box<JSONObject>::Box(const Box& other) : Box(JSONObject(*other.pointer_)) {}

detail::Box<JSONObject>& detail::Box<JSONObject>::operator=(const Box& other) {
    if (this != &other) {
        *this = Box(*other.pointer_);
    }
    return *this;
}

detail::Box<JSONObject>& detail::Box<JSONObject>::operator=(Box&& other) noexcept {
    if (this != &other) {
        // Taking the content out first lets `other` lie inside the object being replaced. After
        // the swaps the old content sits in `taken` and is released at the end of the scope.
        Box taken(std::move(other));
        std::swap(pointer_, taken.pointer_);
        std::swap(chunk_, taken.chunk_);
    }
    return *this;
}

void detail::Box<JSONObject>::release() noexcept {
    // The destructor runs first, as the members may lie in this very block. It leaves such storage
    // alone, and the block is then given back here.
    pointer_->~JSONObject();
    if (chunk_) {
        releaseCarved(chunk_);
    } else {
        ::operator delete(pointer_);
    }
}

detail::Box<JSONArray>::Box(JSONArray value) {
    void* block = ::operator new(sizeof(JSONArray));
    pointer_ = new (block) JSONArray(std::move(value));
}

detail::Box<JSONArray>::Box(BlockCarver& carver) {
    void* block = carver.carve(sizeof(JSONArray), chunk_);
    // A declined carve falls back to the heap; `chunk_` tells `release` which of the two it was.
    pointer_ = new (block ? block : ::operator new(sizeof(JSONArray))) JSONArray();
}

// Copies go to the heap even when the source was carved, so they do not depend on its chunk.
detail::Box<JSONArray>::Box(const Box& other) {
    void* block = ::operator new(sizeof(JSONArray));
    try {
        pointer_ = new (block) JSONArray(*other.pointer_);
    } catch (...) {
        ::operator delete(block);
        throw;
    }
}

detail::Box<JSONArray>& detail::Box<JSONArray>::operator=(const Box& other) {
    if (this != &other) {
        *this = Box(other);
    }
    return *this;
}

detail::Box<JSONArray>& detail::Box<JSONArray>::operator=(Box&& other) noexcept {
    if (this != &other) {
        Box taken(std::move(other));
        std::swap(pointer_, taken.pointer_);
        std::swap(chunk_, taken.chunk_);
    }
    return *this;
}

void detail::Box<JSONArray>::release() noexcept {
    pointer_->~JSONArray();
    if (chunk_) {
        releaseCarved(chunk_);
    } else {
        ::operator delete(pointer_);
    }
}

// For a repeated key the last value wins, at the position of the first. The destructor does not
// run for a constructor that throws, so members and storage are cleaned up by hand.
JSONObject::JSONObject(std::initializer_list<Member> members) {
    try {
        reserve(members.size());
        for (const Member& member : members) {
            insertOrAssign(member.first, member.second);
        }
    } catch (...) {
        destroyMembers();
        releaseStorage();
        throw;
    }
}

JSONObject::JSONObject(const JSONObject& other) {
    try {
        reserve(other.size_);
        for (const Member& member : other) {
            new (members_ + size_) Member(member);
            // Counted only after construction, so that cleanup destroys exactly the members that
            // exist.
            ++size_;
        }
        if (other.index_) {
            // The index stores positions, not pointers, and the copy has the same positions, so it
            // can be taken over unchanged.
            index_ = std::make_unique<Index>(*other.index_);
        }
    } catch (...) {
        destroyMembers();
        releaseStorage();
        throw;
    }
}

// Storage of its own is simply taken over, which cannot fail. Members inside a box's block need
// new storage, so this case may throw, but only before anything has moved.
JSONObject::JSONObject(JSONObject&& other) {
    if (other.inOwnBlock_) {
        // The block belongs to the other object's box, so its members move out one by one (without throwing, once
        // the storage is there).
        reserve(other.size_);
        for (std::size_t position = 0; position < other.size_; ++position) {
            new (members_ + position) Member(std::move(other.members_[position]));
        }
        size_ = other.size_;
        index_ = std::move(other.index_);
        // Leaves `other` empty but still owning its room in the block, so it can be filled again.
        other.destroyMembers();
    } else {
        members_ = std::exchange(other.members_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        index_ = std::move(other.index_);
    }
}

JSONObject& JSONObject::operator=(const JSONObject& other) {
    if (this != &other) {
        JSONObject copy(other);
        *this = std::move(copy);
    }
    return *this;
}

JSONObject& JSONObject::operator=(JSONObject&& other) {
    if (this != &other) {
        // Taken first, as `other` may be nested inside one of this object's members.
        JSONObject taken(std::move(other));
        destroyMembers();
        releaseStorage();
        // `taken` was built by the move constructor, so its members are in separate heap storage
        // and the pointer can be passed on. If this object had used its own block, that room stays
        // unused until the box is released.
        members_ = std::exchange(taken.members_, nullptr);
        size_ = std::exchange(taken.size_, 0);
        capacity_ = std::exchange(taken.capacity_, 0);
        index_ = std::move(taken.index_);
    }
    return *this;
}

JSONObject::~JSONObject() {
    destroyMembers();
    releaseStorage();
}

// Keeps the storage and drops the index along with the members it describes.
void JSONObject::destroyMembers() noexcept {
    for (std::size_t position = 0; position < size_; ++position) {
        members_[position].~Member();
    }
    size_ = 0;
    index_.reset();
}

// Members must be destroyed before this. Storage inside the object's own block is only let go of,
// since the box frees that block.
void JSONObject::releaseStorage() noexcept {
    if (!inOwnBlock_) {
        ::operator delete(members_);
    }
    members_ = nullptr;
    capacity_ = 0;
    inOwnBlock_ = false;
}

// Moves all members to separate heap storage; `capacity` must be at least `size_`. Pointers and
// references to members become invalid, while positions, and with them the index, stay correct.
void JSONObject::relocate(std::size_t capacity) {
    if (capacity > std::numeric_limits<std::size_t>::max() / sizeof(Member)) {
        throw std::bad_alloc();
    }
    auto* storage = static_cast<Member*>(::operator new(capacity * sizeof(Member)));
    // Strings and values move without throwing.
    for (std::size_t position = 0; position < size_; ++position) {
        new (storage + position) Member(std::move(members_[position]));
        members_[position].~Member();
    }
    if (!inOwnBlock_) {
        ::operator delete(members_);
    }
    members_ = storage;
    capacity_ = capacity;
    inOwnBlock_ = false;
}

// Grows to exactly `count` and never shrinks.
void JSONObject::reserve(std::size_t count) {
    if (count > capacity_) {
        relocate(count);
    }
}

// Adds a member without looking for the key, so the caller must know it is absent. Room grows from
// 0 to 4, 8, 16 and so on. Key and value are taken by value, so relocating cannot pull them away.
// The reference returned holds until the next relocation.
JSONValue& JSONObject::append(std::string key, JSONValue value) {
    if (size_ == capacity_) {
        relocate(capacity_ < 4 ? 4 : capacity_ * 2);
    }
    Member* member = new (members_ + size_) Member(std::move(key), std::move(value));
    ++size_;
    try {
        // Indexing may run out of memory; the new member is then removed again, so members and
        // index still agree.
        indexMember(size_ - 1);
    } catch (...) {
        member->~Member();
        --size_;
        throw;
    }
    return member->second;
}

std::optional<std::size_t> JSONObject::indexOf(std::string_view key) const noexcept {
    if (!index_) {
        for (std::size_t position = 0; position < size_; ++position) {
            if (members_[position].first == key) {
                return position;
            }
        }
        return std::nullopt;
    }
    // The index maps hashes, not keys, to positions. Different keys may share a hash, so each
    // candidate's key is compared.
    auto [first, last] = index_->equal_range(std::hash<std::string_view>{}(key));
    for (auto it = first; it != last; ++it) {
        if (members_[it->second].first == key) {
            return it->second;
        }
    }
    return std::nullopt;
}

// Expects the new member to be counted in `size_` already. Below the threshold nothing is indexed
// and lookups scan; the member that reaches it causes all members to be indexed at once, itself
// included.
void JSONObject::indexMember(std::size_t position) {
    if (size_ < indexThreshold) {
        return;
    }
    if (!index_) {
        // Built aside and installed when complete, so a failure halfway never leaves an index that
        // misses members.
        auto index = std::make_unique<Index>();
        index->reserve(size_ * 2);
        for (std::size_t existing = 0; existing < size_; ++existing) {
            index->emplace(std::hash<std::string_view>{}(members_[existing].first), existing);
        }
        index_ = std::move(index);
        return;
    }
    index_->emplace(std::hash<std::string_view>{}(members_[position].first), position);
}

// The pointer returned holds until the members are relocated; null means the key is absent.
const JSONValue* JSONObject::find(std::string_view key) const noexcept {
    auto position = indexOf(key);
    return position ? &members_[*position].second : nullptr;
}

JSONValue* JSONObject::find(std::string_view key) noexcept {
    auto position = indexOf(key);
    return position ? &members_[*position].second : nullptr;
}

// An existing key keeps its position and only its value changes.
void JSONObject::insertOrAssign(std::string key, JSONValue value) {
    if (auto position = indexOf(key)) {
        members_[*position].second = std::move(value);
        return;
    }
    append(std::move(key), std::move(value));
}

// Gives the key's value for writing, first adding a null at the end when the key is missing. The
// key is copied only in that case.
JSONValue& JSONObject::slot(std::string_view key) {
    if (auto position = indexOf(key)) {
        return members_[*position].second;
    }
    return append(std::string(key), JSONValue());
}

// Member order does not count, matching `hash`. Keys are unique, so with equal sizes it is enough
// to find each member of `a` in `b`.
bool operator==(const JSONObject& a, const JSONObject& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (const auto& [key, value] : a) {
        const JSONValue* other = b.find(key);
        if (!other || !(*other == value)) {
            return false;
        }
    }
    return true;
}

} // namespace Platform::Foundation
