// The rows of a table and their indexes through a run of appends, replacements and deletes with
// duplicate and NULL keys: after every change each index holds exactly the rows not deleted, in
// the order of its key (equal keys by slot), without sorting the rows again; an index made after
// the rows changed follows them from then on; a reader keeps the values of the row it stands on.
#include "TestStoreRowIndex.h"
#include "TestStoreSeedLoader.h"
#include "TestStoreTableRows.h"

#include "DSI/DSITypeUtilities.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::TestStore;

namespace
{

const char kRowsSeed[] = "table S.R\n"
                         "  column K INTEGER\n"
                         "  column D DOUBLE\n"
                         "  column T VARCHAR(6)\n"
                         "  index IX_K (K)\n"
                         "  index IX_D_K (D DESC, K)\n"
                         "  index IX_T (T)\n"
                         "  index IX_K_DESC (K DESC)\n"
                         "  row 3, 1.5, 'b'\n"
                         "  row NULL, NULL, NULL\n"
                         "  row 3, -2, 'a'\n"
                         "end\n";

// A row as the test expects it; kNone stands for NULL.
const int kNone = -1000;

struct ModelRow
{
    bool m_live = true;
    int m_k = kNone;
    int m_d = kNone;
    int m_t = kNone;
};

// Three-way order of two model values, NULL first.
int Order(int in_left, int in_right)
{
    if ((kNone == in_left) || (kNone == in_right))
    {
        return ((kNone == in_left) ? 0 : 1) - ((kNone == in_right) ? 0 : 1);
    }
    return (in_left < in_right) ? -1 : ((in_left > in_right) ? 1 : 0);
}

class TestStoreTableRowsTest : public ::testing::Test
{
protected:
    TestStoreTableRowsTest()
        : m_seed(TestStoreSeedLoader::Parse(kRowsSeed, "rows.seed")), m_table(*m_seed->m_tables[0]),
          m_rows(std::make_shared<TestStoreTableRows>(m_seed, m_table))
    {
        m_model.resize(3);
        m_model[0].m_k = 3;
        m_model[0].m_d = 3; // D is m_d / 2.
        m_model[0].m_t = 1; // T is the letter 'a' + m_t.
        m_model[2].m_k = 3;
        m_model[2].m_d = -4;
        m_model[2].m_t = 0;
    }

    // A row of the rows' types with the model's values.
    std::unique_ptr<TestStoreSeedRow> Make(const ModelRow& in_row) const
    {
        std::unique_ptr<TestStoreSeedRow> row = m_rows->MakeEmptyRow();
        if (kNone != in_row.m_k)
        {
            const int32_t k = in_row.m_k;
            std::memcpy((*row)[0]->GetBuffer(), &k, sizeof(k));
            (*row)[0]->SetNull(false);
        }
        if (kNone != in_row.m_d)
        {
            const double d = in_row.m_d / 2.0;
            std::memcpy((*row)[1]->GetBuffer(), &d, sizeof(d));
            (*row)[1]->SetNull(false);
        }
        if (kNone != in_row.m_t)
        {
            Varav::DSI::DSITypeUtilities::OutputWVarCharStringData(
                varav_wstring(std::string(1, static_cast<char>('a' + in_row.m_t))), (*row)[2].get(), 0, -1);
            (*row)[2]->SetNull(false);
        }
        return row;
    }

    // The slots of the index, in its order.
    std::vector<uint32_t> SlotsOf(const std::vector<TestStoreSeedIndexColumn>& in_columns) const
    {
        const std::string name = m_rows->AddIndex(in_columns);
        std::unique_lock<std::mutex> lock = m_rows->Lock();
        return m_rows->IndexLocked(name).GetSlots().GetSlots();
    }

    // The live slots sorted by the model's values of the columns (column, descending), then slot.
    std::vector<uint32_t> Expected(const std::vector<std::pair<int, bool>>& in_key) const
    {
        std::vector<uint32_t> slots;
        for (uint32_t slot = 0; slot < m_model.size(); ++slot)
        {
            if (m_model[slot].m_live)
            {
                slots.push_back(slot);
            }
        }
        auto value = [this](uint32_t in_slot, int in_column)
        {
            const ModelRow& row = m_model[in_slot];
            return (0 == in_column) ? row.m_k : ((1 == in_column) ? row.m_d : row.m_t);
        };
        std::sort(slots.begin(), slots.end(),
                  [&](uint32_t in_left, uint32_t in_right)
                  {
                      for (const std::pair<int, bool>& key : in_key)
                      {
                          const int order = Order(value(in_left, key.first), value(in_right, key.first));
                          if (0 != order)
                          {
                              return key.second ? (order > 0) : (order < 0);
                          }
                      }
                      return in_left < in_right;
                  });
        return slots;
    }

    void CheckIndexes(bool in_withLateIndex) const
    {
        EXPECT_EQ(Expected({{0, false}}), SlotsOf(m_table.indexes[0].columns));
        EXPECT_EQ(Expected({{1, true}, {0, false}}), SlotsOf(m_table.indexes[1].columns));
        EXPECT_EQ(Expected({{2, false}}), SlotsOf(m_table.indexes[2].columns));
        EXPECT_EQ(Expected({{0, true}}), SlotsOf(m_table.indexes[3].columns));
        if (in_withLateIndex)
        {
            EXPECT_EQ(Expected({{2, true}, {1, false}}), SlotsOf(LateIndex()));
        }
        uint64_t live = 0;
        for (const ModelRow& row : m_model)
        {
            live += row.m_live ? 1 : 0;
        }
        EXPECT_EQ(live, m_rows->GetRowCount());
        EXPECT_EQ(m_model.size(), m_rows->GetSlotCount());
    }

    static std::vector<TestStoreSeedIndexColumn> LateIndex()
    {
        TestStoreSeedIndexColumn t;
        t.column = 2;
        t.sortOrder = 1;
        TestStoreSeedIndexColumn d;
        d.column = 1;
        return {t, d};
    }

    std::shared_ptr<const TestStoreSeed> m_seed;
    const TestStoreSeedTable& m_table;
    std::shared_ptr<TestStoreTableRows> m_rows;
    std::vector<ModelRow> m_model;
};

TEST_F(TestStoreTableRowsTest, IndexesFollowEveryChange)
{
    std::mt19937 random(20261215);
    // Few distinct values, NULL among them: many duplicate keys.
    auto value = [&random]() { return (0 == random() % 6) ? kNone : static_cast<int>(random() % 5); };
    auto liveSlot = [&]()
    {
        std::vector<uint32_t> live;
        for (uint32_t slot = 0; slot < m_model.size(); ++slot)
        {
            if (m_model[slot].m_live)
            {
                live.push_back(slot);
            }
        }
        return live.empty() ? UINT32_MAX : live[random() % live.size()];
    };
    CheckIndexes(false);
    bool lateIndex = false;
    for (int step = 0; step < 400; ++step)
    {
        SCOPED_TRACE("step " + std::to_string(step));
        const unsigned operation = random() % 20;
        const uint32_t slot = liveSlot();
        ModelRow row;
        row.m_k = value();
        row.m_d = value();
        row.m_t = value();
        if ((operation < 8) || (UINT32_MAX == slot))
        {
            EXPECT_EQ(m_model.size(), m_rows->Append(*Make(row)));
            m_model.push_back(row);
        }
        else if (operation < 15)
        {
            // A reader standing on the row keeps the values it took.
            const uint64_t stored = m_rows->GetStoredRow(slot);
            EXPECT_TRUE(m_rows->Replace(slot, *Make(row)));
            std::unique_ptr<TestStoreSeedRow> before = m_rows->MakeEmptyRow();
            m_rows->ReadRow(stored, *before);
            EXPECT_EQ(kNone == m_model[slot].m_k, (*before)[0]->IsNull());
            m_model[slot] = row;
        }
        else
        {
            EXPECT_TRUE(m_rows->Delete(slot));
            EXPECT_FALSE(m_rows->Delete(slot));
            EXPECT_FALSE(m_rows->Replace(slot, *Make(row)));
            EXPECT_EQ(TestStoreTableRows::NO_ROW, m_rows->GetStoredRow(slot));
            m_model[slot].m_live = false;
        }
        if (200 == step)
        {
            // An index made now, over the changed rows, is sorted once and then kept.
            SlotsOf(LateIndex());
            lateIndex = true;
        }
        CheckIndexes(lateIndex);
    }
    // The seed's indexes were sorted as it loaded; only the late one was sorted here.
    EXPECT_EQ(1u, m_rows->GetIndexBuildCount());
}

// Changes undone newest first put every slot back as it was, indexes included; a key repeats
// when another live row has the same key without a NULL in it.
TEST_F(TestStoreTableRowsTest, UndoneChangesAndRepeatedKeys)
{
    std::mt19937 random(20261216);
    auto value = [&random]() { return (0 == random() % 5) ? kNone : static_cast<int>(random() % 4); };
    struct Undo
    {
        uint32_t m_slot;
        uint64_t m_before;
        ModelRow m_row;
    };
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<ModelRow> kept = m_model;
        std::vector<Undo> undo;
        for (int step = 0; step < 15; ++step)
        {
            const uint32_t slot = static_cast<uint32_t>(random() % m_model.size());
            ModelRow row;
            row.m_k = value();
            row.m_d = value();
            row.m_t = value();
            const unsigned operation = random() % 3;
            if (0 == operation)
            {
                const uint64_t added = m_rows->Append(*Make(row));
                undo.push_back(Undo{static_cast<uint32_t>(added), TestStoreTableRows::NO_ROW, ModelRow()});
                undo.back().m_row.m_live = false;
                m_model.push_back(row);
            }
            else if (m_model[slot].m_live)
            {
                undo.push_back(Undo{slot, m_rows->GetStoredRow(slot), m_model[slot]});
                if (1 == operation)
                {
                    EXPECT_TRUE(m_rows->Replace(slot, *Make(row)));
                    m_model[slot] = row;
                }
                else
                {
                    EXPECT_TRUE(m_rows->Delete(slot));
                    m_model[slot].m_live = false;
                }
            }
            CheckIndexes(false);
            for (const size_t index : {size_t(0), size_t(1)})
            {
                const std::string order = m_rows->AddIndex(m_table.indexes[index].columns);
                for (uint32_t at = 0; at < m_model.size(); ++at)
                {
                    bool repeated = false;
                    const ModelRow& mine = m_model[at];
                    const bool hasNull = (kNone == mine.m_k) || ((1 == index) && (kNone == mine.m_d));
                    for (uint32_t other = 0; other < m_model.size(); ++other)
                    {
                        const ModelRow& theirs = m_model[other];
                        repeated = repeated || ((other != at) && mine.m_live && theirs.m_live && !hasNull &&
                                                (mine.m_k == theirs.m_k) &&
                                                ((0 == index) || (mine.m_d == theirs.m_d)));
                    }
                    EXPECT_EQ(repeated, m_rows->RepeatsKey(order, at)) << "index " << index << " slot " << at;
                }
            }
        }
        for (std::vector<Undo>::reverse_iterator change = undo.rbegin(); change != undo.rend(); ++change)
        {
            m_rows->Restore(change->m_slot, change->m_before);
            m_model[change->m_slot] = change->m_row;
        }
        for (size_t slot = 0; slot < kept.size(); ++slot)
        {
            EXPECT_EQ(kept[slot].m_live, m_model[slot].m_live);
        }
        CheckIndexes(false);
    }
    EXPECT_ANY_THROW(m_rows->Restore(m_model.size(), TestStoreTableRows::NO_ROW));
}

TEST_F(TestStoreTableRowsTest, TheSeedStaysAsItLoaded)
{
    ModelRow row;
    row.m_k = 1;
    m_rows->Append(*Make(row));
    EXPECT_TRUE(m_rows->Delete(0));
    // Other rows over the same seed see its rows and its indexes as they were.
    TestStoreTableRows other(m_seed, m_table);
    EXPECT_EQ(3u, other.GetRowCount());
    const std::string name = other.AddIndex(m_table.indexes[0].columns);
    std::unique_lock<std::mutex> lock = other.Lock();
    EXPECT_EQ((std::vector<uint32_t>{1, 0, 2}), other.IndexLocked(name).GetSlots().GetSlots());
}

// Blocks split and empty as slots come and go; the order stays.
TEST(TestStoreRowIndexTest, BlocksSplitAndEmptyInOrder)
{
    std::vector<uint32_t> sorted;
    for (uint32_t slot = 0; slot < 3 * TestStoreRowIndex::kBlockSlots; slot += 2)
    {
        sorted.push_back(slot);
    }
    TestStoreRowIndex index(sorted);
    for (uint32_t slot = 1; slot < 3 * TestStoreRowIndex::kBlockSlots; slot += 2)
    {
        index.Insert(slot, [slot](uint32_t in_entry) { return in_entry < slot; });
    }
    std::vector<uint32_t> all(3 * TestStoreRowIndex::kBlockSlots);
    for (uint32_t slot = 0; slot < all.size(); ++slot)
    {
        all[slot] = slot;
    }
    EXPECT_EQ(all, index.GetSlots());
    for (uint32_t slot = 0; slot < 2 * TestStoreRowIndex::kBlockSlots; ++slot)
    {
        EXPECT_TRUE(index.Erase(slot, [slot](uint32_t in_entry) { return in_entry < slot; }));
    }
    EXPECT_FALSE(index.Erase(5, [](uint32_t in_entry) { return in_entry < 5; }));
    all.erase(all.begin(), all.begin() + 2 * TestStoreRowIndex::kBlockSlots);
    EXPECT_EQ(all, index.GetSlots());
    EXPECT_EQ(all.size(), index.GetSize());
}

} // namespace
