#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace brivan::xd {

// Memory for the records of one read of a document: carved one after another out of large blocks
// instead of one allocation per record, and given back all together once the reader and every
// record made from the pool are gone. Records stay ordinary shared records: they may outlive the
// read and be released in any order, from any thread; one that goes early leaves its room unused.
// Records are made only by the thread that opened the pool.
class RecordPool {
public:
    // The reader's hold on the pool, from Open to the end of the read.
    using Lease = std::unique_ptr<RecordPool, void (*)(RecordPool *)>;

    static Lease Open();

    // A record whose members all carry their own initialisers, so the zero fill first is left out.
    template <typename Record> std::shared_ptr<Record> Make() {
        return std::allocate_shared_for_overwrite<Record>(Allocator<Record>{this});
    }

    RecordPool(const RecordPool &) = delete;
    RecordPool &operator=(const RecordPool &) = delete;

private:
    template <typename T> struct Allocator {
        using value_type = T;
        RecordPool *pool;

        Allocator(RecordPool *owner) : pool(owner) {}
        template <typename U> Allocator(const Allocator<U> &other) : pool(other.pool) {}
        T *allocate(std::size_t count) { return static_cast<T *>(pool->Take(count * sizeof(T), alignof(T))); }
        void deallocate(T *, std::size_t) noexcept { pool->Release(); }
        template <typename U> bool operator==(const Allocator<U> &other) const { return pool == other.pool; }
    };

    RecordPool() = default;
    ~RecordPool() = default;

    // Room for one record; the record holds the pool until it gives the room back with Release.
    void *Take(std::size_t bytes, std::size_t alignment);
    void Release() noexcept;

    // The reader's lease and the records alive.
    std::atomic<std::size_t> m_holders{1};
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte *m_next = nullptr;
    std::size_t m_left = 0;
};

} // namespace brivan::xd
