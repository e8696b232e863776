/*
 * Describes one sort key column: where its cell lies, what compares it, and its direction and NULL
 * placement. Both constructors start with the fixed kind ET_KEY_BY_COMPARATOR, which ETKeySet may
 * replace once the key is in its list. Nothing here deletes the comparator; the ownership flag
 * tells ETKeySet::Clear to do so.
 */
#include "SQLEngine/TemporaryTable/ETColumnKey.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETColumnKey::ETColumnKey()
    : m_columnOffset(0), m_comparator(nullptr), m_hasLength(false), m_ownsComparator(false),
      m_isAscending(true), m_isNullFirst(false), m_wholeValueColumn(-1),
      m_fixedKind(ET_KEY_BY_COMPARATOR)
{
}

ETColumnKey::ETColumnKey(uint64_t in_columnOffset, ICellComparator* in_comparator, bool in_ownsComparator,
                         bool in_hasLength, bool in_isAscending, bool in_isNullFirst,
                         int32_t in_wholeValueColumn)
    : m_columnOffset(in_columnOffset), m_comparator(in_comparator), m_hasLength(in_hasLength),
      m_ownsComparator(in_ownsComparator), m_isAscending(in_isAscending), m_isNullFirst(in_isNullFirst),
      m_wholeValueColumn(in_wholeValueColumn), m_fixedKind(ET_KEY_BY_COMPARATOR)
{
    if (nullptr == m_comparator)
    {
        SETHROW_INVALID_ARG_IN("TemporaryTable/ETKeySet");
    }
}

} // namespace SQLEngine
} // namespace Varav
