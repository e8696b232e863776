/*
 * Sets up a reference to one column, by number, of a relation that must not be null; scope and
 * materialized relation start out null.
 */
#include "SQLEngine/AETree/AEColumnInfo.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

AEColumnInfo::AEColumnInfo(AENamedRelationalExpr* in_relation, uint16_t in_columnNum)
    : m_queryScope(nullptr), m_namedRelationalExpr(in_relation), m_materializedRelationalExpr(nullptr),
      m_columnNum(in_columnNum), m_isOuterReference(false)
{
    if (nullptr == in_relation)
    {
        SETHROW_INVALID_ARG_IN("Include/SQLEngine/AETree/AEColumnInfo");
    }
}

} // namespace SQLEngine
} // namespace Varav
