#include "document/RecordPool.h"

#include <algorithm>

namespace brivan::xd {

namespace {
// Blocks double from a size that suits a few records up to one that makes a large document take few
// of them.
constexpr std::size_t FirstBlock = 4 * 1024;
constexpr std::size_t LargestBlock = 1024 * 1024;
} // namespace

RecordPool::Lease RecordPool::Open() {
    return Lease(new RecordPool, [](RecordPool *pool) { pool->Release(); });
}

void *RecordPool::Take(std::size_t bytes, std::size_t alignment) {
    void *room = m_next;
    if (!std::align(alignment, bytes, room, m_left)) {
        const std::size_t grown =
            std::min(FirstBlock << std::min<std::size_t>(m_blocks.size(), 8), LargestBlock);
        const std::size_t size = std::max(grown, bytes + alignment);
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        room = m_blocks.back().get();
        m_left = size;
        std::align(alignment, bytes, room, m_left);
    }
    m_holders.fetch_add(1, std::memory_order_relaxed);
    m_next = static_cast<std::byte *>(room) + bytes;
    m_left -= bytes;
    return room;
}

void RecordPool::Release() noexcept {
    if (m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

} // namespace brivan::xd
