// What resolving a column name found: the relation that supplies the column, its position
// there, the scope that resolved it and whether it belongs to an enclosing query.
#ifndef VARAV_SQLENGINE_AETREE_AECOLUMNINFO_H
#define VARAV_SQLENGINE_AETREE_AECOLUMNINFO_H

#include "SQLEngine/DSIExt/SEConstants.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AENamedRelationalExpr;
class AEQueryScope;
class ETRelationalExpr;

struct AEColumnInfo
{
    // Unresolved: no scope, no relation, the invalid column number.
    AEColumnInfo()
        : m_queryScope(nullptr), m_namedRelationalExpr(nullptr), m_materializedRelationalExpr(nullptr),
          m_columnNum(SE_INVALID_COLUMN_NUMBER), m_isOuterReference(false)
    {
    }

    // A column of the relation; a null relation throws SEInvalidArgumentException.
    AEColumnInfo(AENamedRelationalExpr* in_relation, uint16_t in_columnNum);

    AEQueryScope* m_queryScope;
    AENamedRelationalExpr* m_namedRelationalExpr;
    ETRelationalExpr* m_materializedRelationalExpr;
    uint16_t m_columnNum;
    bool m_isOuterReference;
};

} // namespace SQLEngine
} // namespace Varav

#endif
