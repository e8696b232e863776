/*
 * Walks the columns of a range of tables as one sequence, table by table. The constructor and Next
 * both leave the position on an existing column or at the end, which is why HasNext needs only one
 * comparison.
 */
#include "SQLEngine/AEBuilder/AEColumnIterator.h"

#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AECOLUMNITERATOR_SOURCE = "AEBuilder/AEColumnIterator";
}

// An empty range is refused, yet HasNext can be false from the start if no table has columns.
AEColumnIterator::AEColumnIterator(Position in_begin, Position in_end)
    : m_current(in_begin), m_end(in_end), m_column(0)
{
    if (!(in_begin < in_end))
    {
        SETHROW_INVALID_ARG_IN(AECOLUMNITERATOR_SOURCE);
    }
    // A table without columns has nothing to give.
    while ((m_current != m_end) && (0 == (*m_current)->GetColumnCount()))
    {
        ++m_current;
    }
}

bool AEColumnIterator::HasNext() const
{
    return m_current != m_end;
}

AEColumnInfo AEColumnIterator::Next()
{
    if (!HasNext())
    {
        SETHROW_INVALID_OPR_IN("Next", AECOLUMNITERATOR_SOURCE);
    }
    // Captured before the position moves on. With tables of 2, 0 and 1 columns, the calls give
    // column 0 and 1 of the first table, then column 0 of the third.
    AEColumnInfo info(*m_current, m_column);
    ++m_column;
    while ((m_current != m_end) && (m_column >= (*m_current)->GetColumnCount()))
    {
        ++m_current;
        m_column = 0;
    }
    return info;
}

} // namespace SQLEngine
} // namespace Varav
