/*
 * Carries the offset, type metadata, collation and direction of a key column, from which ETKeySet
 * builds an ETColumnKey. A default-constructed one has null metadata, which the other constructor
 * refuses and ETKeySet refuses again when it meets it.
 */
#include "SQLEngine/TemporaryTable/ETColumnKeyInfo.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETColumnKeyInfo::ETColumnKeyInfo()
    : m_columnOffset(0), m_metadata(nullptr), m_isAscending(true), m_wholeValueColumn(NO_WHOLE_VALUE_COLUMN)
{
}

ETColumnKeyInfo::ETColumnKeyInfo(uint64_t in_columnOffset, Support::SqlTypeMetadata* in_metadata,
                                 const Support::SharedPtr<DSI::ICollation>& in_collation, bool in_isAscending,
                                 int32_t in_wholeValueColumn)
    : m_columnOffset(in_columnOffset), m_metadata(in_metadata), m_collation(in_collation),
      m_isAscending(in_isAscending), m_wholeValueColumn(in_wholeValueColumn)
{
    if (nullptr == m_metadata)
    {
        SETHROW_INVALID_ARG_IN("TemporaryTable/ETKeySet");
    }
}

} // namespace SQLEngine
} // namespace Varav
