// The order of an index's key over a table's values: its columns in turn, each ascending or
// descending, NULL before every value of an ascending column (after them on a descending one).
// Integers and floating numbers compare as their type, without a virtual call (floating numbers
// as the engine orders them: -0.0 equal to 0.0, NaN equal to NaN and after every number); other types
// compare as the engine compares their cells, text under the column's collation (case-blind for
// a COLLATE NOCASE column) and fixed-length text without its padding.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREKEYORDER_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREKEYORDER_H

#include "TestStoreRowStore.h"
#include "TestStoreSeed.h"

#include "DSI/ICollation.h"
#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "Support/SharedPtr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreKeyOrder
{
public:
    typedef TestStoreRowStore::Value Value;

    // The order of the index columns over in_table's columns; a column number outside the table is
    // refused (InvalidArgument).
    TestStoreKeyOrder(const TestStoreSeedTable& in_table,
                      const std::vector<TestStoreSeedIndexColumn>& in_columns);
    ~TestStoreKeyOrder();

    // Names the order: two orders of one table with the same name order alike.
    const std::string& GetName() const { return m_name; }

    // The name of the order of in_columns over in_table, without making it.
    static std::string NameOf(const TestStoreSeedTable& in_table,
                              const std::vector<TestStoreSeedIndexColumn>& in_columns);

    size_t GetColumnCount() const { return m_keys.size(); }
    uint16_t GetTableColumn(size_t in_key) const { return m_keys[in_key].m_column; }
    bool IsDescending(size_t in_key) const { return m_keys[in_key].m_isDescending; }
    // Whether the key column is a number, ordered as its type orders (no collation).
    bool IsNumber(size_t in_key) const { return KIND_CELL != m_keys[in_key].m_kind; }

    // Negative, zero or positive as in_left sorts before, with or after in_right in the key
    // column's ascending order, NULL first.
    int32_t CompareValues(size_t in_key, const Value& in_left, const Value& in_right) const
    {
        if (in_left.IsNull() || in_right.IsNull())
        {
            return (in_left.IsNull() ? 0 : 1) - (in_right.IsNull() ? 0 : 1);
        }
        const Key& key = m_keys[in_key];
        switch (key.m_kind)
        {
        case KIND_SIGNED:
            return Order(Signed(in_left, key.m_width), Signed(in_right, key.m_width));
        case KIND_UNSIGNED:
            return Order(Unsigned(in_left, key.m_width), Unsigned(in_right, key.m_width));
        case KIND_FLOATING:
            return OrderFloating(Floating(in_left, key.m_width), Floating(in_right, key.m_width));
        case KIND_CELL:
        default:
            return key.m_cells->Compare(in_left.m_bytes, in_left.m_length, in_right.m_bytes,
                                        in_right.m_length);
        }
    }

    // As CompareValues, in the index's order: reversed on a descending column.
    int32_t CompareInOrder(size_t in_key, const Value& in_left, const Value& in_right) const
    {
        const int32_t order = CompareValues(in_key, in_left, in_right);
        return m_keys[in_key].m_isDescending ? -order : order;
    }

    // Negative, zero or positive as the key of slot in_left sorts before, with or after the key of
    // slot in_right in the index's order; in_valueOf(slot, table column) gives a slot's value.
    template <typename ValueOf>
    int32_t CompareKeys(uint32_t in_left, uint32_t in_right, const ValueOf& in_valueOf) const
    {
        for (size_t k = 0; k < m_keys.size(); ++k)
        {
            const int32_t order = CompareInOrder(k, in_valueOf(in_left, m_keys[k].m_column),
                                                 in_valueOf(in_right, m_keys[k].m_column));
            if (0 != order)
            {
                return order;
            }
        }
        return 0;
    }

    // As CompareKeys, equal keys by slot.
    template <typename ValueOf>
    int32_t CompareSlots(uint32_t in_left, uint32_t in_right, const ValueOf& in_valueOf) const
    {
        const int32_t order = CompareKeys(in_left, in_right, in_valueOf);
        return (0 != order) ? order : Order(in_left, in_right);
    }

    // Sorts the slots in the index's order (see CompareSlots).
    template <typename ValueOf> void Sort(std::vector<uint32_t>& io_slots, const ValueOf& in_valueOf) const
    {
        std::sort(io_slots.begin(), io_slots.end(),
                  [this, &in_valueOf](uint32_t in_left, uint32_t in_right)
                  { return CompareSlots(in_left, in_right, in_valueOf) < 0; });
    }

private:
    enum Kind
    {
        KIND_SIGNED,
        KIND_UNSIGNED,
        KIND_FLOATING,
        KIND_CELL
    };

    struct Key
    {
        uint16_t m_column = 0;
        bool m_isDescending = false;
        Kind m_kind = KIND_CELL;
        uint32_t m_width = 0;
        // KIND_CELL: the engine's comparator of the column's cells, and the collation its
        // collator comes from.
        Support::SharedPtr<DSI::ICollation> m_collation;
        std::shared_ptr<SQLEngine::ICellComparator> m_cells;
    };

    template <typename T> static int32_t Order(T in_left, T in_right)
    {
        return (in_left < in_right) ? -1 : ((in_right < in_left) ? 1 : 0);
    }

    // As the engine orders floating numbers: a NaN is no number to compare by "<", and would
    // otherwise equal every value.
    static int32_t OrderFloating(double in_left, double in_right)
    {
        const bool leftNaN = std::isnan(in_left);
        const bool rightNaN = std::isnan(in_right);
        if (leftNaN || rightNaN)
        {
            return (leftNaN == rightNaN) ? 0 : (leftNaN ? 1 : -1);
        }
        return Order(in_left, in_right);
    }

    template <typename T> static T Read(const Value& in_value)
    {
        T value;
        std::memcpy(&value, in_value.m_bytes, sizeof(value));
        return value;
    }

    // The integer of in_width bytes (2, 4, else 8) in in_value, read as T16, T32 or T64.
    template <typename T16, typename T32, typename T64>
    static T64 Integer(const Value& in_value, uint32_t in_width)
    {
        switch (in_width)
        {
        case 2:
            return Read<T16>(in_value);
        case 4:
            return Read<T32>(in_value);
        default:
            return Read<T64>(in_value);
        }
    }

    static int64_t Signed(const Value& in_value, uint32_t in_width)
    {
        return Integer<int16_t, int32_t, int64_t>(in_value, in_width);
    }

    static uint64_t Unsigned(const Value& in_value, uint32_t in_width)
    {
        return Integer<uint16_t, uint32_t, uint64_t>(in_value, in_width);
    }

    static double Floating(const Value& in_value, uint32_t in_width)
    {
        return (sizeof(float) == in_width) ? Read<float>(in_value) : Read<double>(in_value);
    }

    std::vector<Key> m_keys;
    std::string m_name;
};

} // namespace TestStore
} // namespace Varav

#endif
