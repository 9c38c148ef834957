#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace brivan::xd::JsonRead {

// The member names a record reader knows, each found with one table look-up instead of a compare
// against every name in turn. Key is an enumeration of the members in the order of the names, ending
// with Other: what Find gives for any name not in the list. Names match as KeyIs matches them:
// ASCII letters without regard to case, every other byte as it is.
template <typename Key> class MemberNames {
    static constexpr std::size_t N = static_cast<std::size_t>(Key::Other);

public:
    // lowerNames: lower case, at most 16 bytes each.
    consteval explicit MemberNames(const std::array<std::string_view, N> &lowerNames) {
        for (const std::string_view name : lowerNames) {
            if (name.empty() || name.size() > MaxSize || Folded(name) != WordsOf(name)) {
                throw "member names are lower case, 1 to 16 bytes";
            }
        }
        // The first multiplier that gives every name a slot of its own; an empty slot matches no key.
        for (std::uint64_t seed = 1;; seed += 2) {
            m_multiplier = 0x9E3779B97F4A7C15ull * seed;
            m_entries.fill(Entry{});
            bool clash = false;
            for (std::size_t i = 0; i < N && !clash; ++i) {
                const std::string_view name = lowerNames[i];
                Entry &entry = m_entries[Slot(WordsOf(name)[0], name.size())];
                clash = entry.size != 0;
                entry = Entry{WordsOf(name), static_cast<std::uint8_t>(name.size()), static_cast<Key>(i)};
            }
            if (!clash) {
                return;
            }
        }
    }

    constexpr Key Find(std::string_view key) const {
        const std::size_t size = key.size();
        if (size > MaxSize) {
            return Key::Other;
        }
        const std::uint64_t head = Lower(Load(key.data(), size < 8 ? size : 8));
        const Entry &entry = m_entries[Slot(head, size)];
        // Names of at most eight bytes have no second word to compare.
        if (entry.size != size || entry.words[0] != head ||
            (size > 8 && entry.words[1] != Lower(Load(key.data() + 8, size - 8)))) {
            return Key::Other;
        }
        return entry.key;
    }

private:
    static constexpr std::size_t MaxSize = 16;
    static constexpr int SlotBits = std::bit_width(2 * N - 1);
    static constexpr std::size_t SlotCount = std::size_t{1} << SlotBits;
    static_assert(N > 0);

    // A name's bytes as two little-endian words, zero past its end.
    using Words = std::array<std::uint64_t, 2>;

    struct Entry {
        Words words{};
        std::uint8_t size = 0;
        Key key = Key::Other;
    };

    // Bytes [0, count) from text, count at most 8, read without touching a byte past them.
    static constexpr std::uint64_t Load(const char *text, std::size_t count) {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
        };
        if (std::is_constant_evaluated()) {
            std::uint64_t word = 0;
            for (std::size_t i = 0; i < count; ++i) {
                word |= byte(i);
            }
            return word;
        }
        if (count >= 4) {
            // Two four-byte reads that overlap unless count is 8.
            std::uint32_t low = 0;
            std::uint32_t high = 0;
            std::memcpy(&low, text, 4);
            std::memcpy(&high, text + count - 4, 4);
            return low | (static_cast<std::uint64_t>(high) << (8 * (count - 4)));
        }
        return count == 0 ? 0 : byte(0) | byte(count / 2) | byte(count - 1);
    }

    static constexpr Words WordsOf(std::string_view text) {
        const std::size_t head = text.size() < 8 ? text.size() : 8;
        return {Load(text.data(), head), text.size() > 8 ? Load(text.data() + 8, text.size() - 8) : 0};
    }

    // Upper-case ASCII letters of each byte of the word turned to lower case, eight at a time.
    static constexpr std::uint64_t Lower(std::uint64_t word) {
        constexpr std::uint64_t Ones = 0x0101010101010101ull;
        const std::uint64_t low7 = word & (0x7F * Ones);
        const std::uint64_t atLeastA = low7 + (0x80 - 'A') * Ones;
        const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * Ones;
        const std::uint64_t upper = atLeastA & ~aboveZ & ~word & (0x80 * Ones);
        return word | (upper >> 2);
    }

    static constexpr Words Folded(std::string_view text) {
        const Words words = WordsOf(text);
        return {Lower(words[0]), Lower(words[1])};
    }

    constexpr std::size_t Slot(std::uint64_t head, std::size_t size) const {
        return static_cast<std::size_t>(((head ^ size) * m_multiplier) >> (64 - SlotBits));
    }

    std::array<Entry, SlotCount> m_entries{};
    std::uint64_t m_multiplier = 0;
};

} // namespace brivan::xd::JsonRead
