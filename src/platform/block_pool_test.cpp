// The record pool: pieces of any size up to the largest, aligned as asked, that never
// share memory while both live, keep their bytes until freed, and may be freed in any
// order and from any thread, also after the thread that made them has ended.
#include "platform/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

namespace {

struct Piece {
    std::uint8_t* at;
    std::size_t size;
    std::uint8_t fill;
};

Piece MakePiece(std::size_t size, std::size_t align, std::uint8_t fill)
{
    auto* at = static_cast<std::uint8_t*>(PoolAllocate(size, align));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % align, 0u) << size << " bytes aligned to " << align;
    std::memset(at, fill, size);
    return {at, size, fill};
}

void ExpectIntactAndApart(const std::vector<Piece>& pieces)
{
    std::map<const std::uint8_t*, std::size_t> spans;
    for (const Piece& p : pieces) {
        if (!p.at)
            continue;
        for (std::size_t i = 0; i < p.size; ++i)
            ASSERT_EQ(p.at[i], p.fill) << "byte " << i << " of a piece of " << p.size;
        spans[p.at] = p.size;
    }
    const std::uint8_t* end = nullptr;
    for (const auto& [at, size] : spans) {
        EXPECT_TRUE(!end || at >= end) << "two live pieces overlap";
        end = at + size;
    }
}

} // namespace

TEST(BlockPoolTest, PiecesOfMixedSizesLiveAndDieInAnyOrder)
{
    struct Kind {
        std::size_t size;
        std::size_t align;
    };
    // A hit list's nodes, a record, a small piece, the largest piece, odd sizes.
    const Kind kinds[] = {{1216, 8}, {624, 8}, {40, 8}, {kPoolPieceMax, 16}, {1, 1}, {13, 4}, {100, 16}};
    std::vector<Piece> pieces;
    for (int i = 0; i < 3000; ++i) {
        const Kind& k = kinds[static_cast<std::size_t>(i) % std::size(kinds)];
        pieces.push_back(MakePiece(k.size, k.align, static_cast<std::uint8_t>(i)));
    }
    ExpectIntactAndApart(pieces);
    for (std::size_t i = 0; i < pieces.size(); i += 3) {
        PoolFree(pieces[i].at, pieces[i].size);
        pieces[i].at = nullptr;
    }
    for (int i = 0; i < 1000; ++i)
        pieces.push_back(MakePiece(624, 8, static_cast<std::uint8_t>(i + 7)));
    ExpectIntactAndApart(pieces);
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        PoolFree(it->at, it->size);
    PoolFree(nullptr, 0);
}

TEST(BlockPoolTest, PiecesCrossThreadsAndOutliveTheThreadThatMadeThem)
{
    std::vector<Piece> made;
    std::thread maker([&made] {
        for (int i = 0; i < 500; ++i)
            made.push_back(MakePiece(i % 2 ? 624 : 1216, 8, static_cast<std::uint8_t>(i)));
    });
    maker.join();
    ExpectIntactAndApart(made);
    for (const Piece& p : made)
        PoolFree(p.at, p.size);

    std::vector<Piece> mine;
    for (int i = 0; i < 500; ++i)
        mine.push_back(MakePiece(624, 8, static_cast<std::uint8_t>(i)));
    std::thread freer([&mine] {
        for (const Piece& p : mine)
            PoolFree(p.at, p.size);
    });
    freer.join();
}
