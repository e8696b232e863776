#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseNodeArena.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using namespace Varav::SQLEngine;

namespace
{

TEST(PSParseNodeArenaTest, PlacesAreAlignedAndApartAcrossBlocks)
{
    PSParseNodeArena arena;
    std::vector<std::pair<char*, std::size_t>> places;
    // Sizes from one byte to far more than a block, so that blocks grow, fill and are skipped.
    for (std::size_t i = 0; i < 4000; ++i)
    {
        const std::size_t size = (0 == i % 97) ? 5000 + i : 1 + (i * 37) % 300;
        char* place = static_cast<char*>(arena.Allocate(size));
        ASSERT_EQ(0u, reinterpret_cast<std::uintptr_t>(place) % alignof(std::max_align_t));
        std::memset(place, static_cast<int>(i & 0xFF), size);
        places.emplace_back(place, size);
    }
    std::vector<std::pair<char*, std::size_t>> sorted(places);
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
    {
        EXPECT_LE(sorted[i - 1].first + sorted[i - 1].second, sorted[i].first);
    }
    // Each place still holds what was written into it.
    for (std::size_t i = 0; i < places.size(); ++i)
    {
        const char expected = static_cast<char>(i & 0xFF);
        EXPECT_EQ(expected, places[i].first[0]);
        EXPECT_EQ(expected, places[i].first[places[i].second - 1]);
    }
}

TEST(PSParseNodeArenaTest, NodesInAnArenaAndOnTheHeapAreDeletedAlike)
{
    PSNonTerminalParseNode::InitializeMaps();
    const long before = PSParseNode::GetLiveNodeCount();
    std::unique_ptr<PSParseNode> copy;
    {
        std::unique_ptr<PSParseNodeArena> arena(new PSParseNodeArena());
        PSNonTerminalParseNode* list = new (*arena) PSNonTerminalParseNode(PS_NT_VALUE_LIST);
        std::vector<PSParseNode*>* nodes = new std::vector<PSParseNode*>(1, list);
        for (int i = 0; i < 500; ++i)
        {
            PSParseNode* leaf = (0 == i % 2)
                                    ? static_cast<PSParseNode*>(new (*arena) PSLiteralParseNode("12", PS_LT_USINT))
                                    : new PSIdentifierParseNode("name", false);
            list->AddChild(leaf);
            nodes->push_back(leaf);
        }
        EXPECT_EQ(before + 501, PSParseNode::GetLiveNodeCount());

        PSRootParseNode root;
        root.KeepParseNodeArena(std::move(arena));
        root.SetParseNodeCollection(nodes);
        root.SetRootNode(list);
        // A node removed early is destroyed at once; its place stays with the arena.
        PSParseNode* first = list->GetChild(0);
        list->SetChild(0, list->GetChild(1));
        root.RemoveParseNode(first);
        EXPECT_EQ(before + 500, PSParseNode::GetLiveNodeCount());

        // A copy is made on the heap and outlives the root and its arena.
        copy.reset(list->Clone());
    }
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(500u, copy->GetChildCount());
    EXPECT_EQ("name", copy->GetChild(0)->ToString().GetAsUTF8());
    EXPECT_EQ("name", copy->GetChild(1)->ToString().GetAsUTF8());
    EXPECT_EQ("12", copy->GetChild(2)->ToString().GetAsUTF8());
    // The copy's own nodes: its children are its to delete.
    for (uint32_t i = 0; i < copy->GetChildCount(); ++i)
    {
        delete copy->GetChild(i);
    }
    copy.reset();
    EXPECT_EQ(before, PSParseNode::GetLiveNodeCount());
}

} // namespace
