// The values of column 0 of a sub-query's rows over one fixed-size value type T, read once for
// the IN and quantified comparisons whose sub-query does not depend on the outer rows: the
// number of rows, whether one was NULL or a floating-point NaN (which equals and orders with
// nothing), and the other values sorted and distinct, for a lookup by binary search and for the
// smallest and the largest value. Equality is that of T's ordering: -0.0 and 0.0 are one value.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETSUBQUERYVALUEST_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETSUBQUERYVALUEST_H

#include "Support/TypedDataWrapper/SqlData.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETSubQueryValuesT
{
public:
    bool IsRead() const { return m_isRead; }

    // Forgets the values and gives their memory back.
    void Clear()
    {
        m_isRead = false;
        m_rowCount = 0;
        m_hasNull = false;
        m_hasUnordered = false;
        std::vector<T>().swap(m_values);
    }

    // Reads every row left: in_fetchNext() moves to the next row and puts its value in in_data,
    // false after the last row.
    template <class FetchNext> void Read(FetchNext in_fetchNext, Support::SqlData* in_data)
    {
        Clear();
        while (in_fetchNext())
        {
            ++m_rowCount;
            if (in_data->IsNull())
            {
                m_hasNull = true;
                continue;
            }
            const T& value = *static_cast<const T*>(in_data->GetBuffer());
            if (IsUnordered(value))
            {
                m_hasUnordered = true;
                continue;
            }
            m_values.push_back(value);
        }
        std::sort(m_values.begin(), m_values.end());
        m_values.erase(std::unique(m_values.begin(), m_values.end(), &AreEqual), m_values.end());
        m_isRead = true;
    }

    uint64_t GetRowCount() const { return m_rowCount; }
    bool HasNull() const { return m_hasNull; }
    bool HasUnordered() const { return m_hasUnordered; }

    // No value other than NULL and NaN.
    bool IsEmpty() const { return m_values.empty(); }
    const T& GetSmallest() const { return m_values.front(); }
    const T& GetLargest() const { return m_values.back(); }

    // The value equal to in_value, or null.
    const T* Find(const T& in_value) const
    {
        if (IsUnordered(in_value))
        {
            return nullptr;
        }
        typename std::vector<T>::const_iterator it = std::lower_bound(m_values.begin(), m_values.end(), in_value);
        return ((m_values.end() != it) && !(in_value < *it)) ? &*it : nullptr;
    }

    // A floating-point NaN: not equal to itself.
    static bool IsUnordered(const T& in_value) { return !(in_value == in_value); }

private:
    static bool AreEqual(const T& in_left, const T& in_right) { return !(in_left < in_right) && !(in_right < in_left); }

    std::vector<T> m_values;
    uint64_t m_rowCount = 0;
    bool m_hasNull = false;
    bool m_hasUnordered = false;
    bool m_isRead = false;
};

} // namespace SQLEngine
} // namespace Varav

#endif
