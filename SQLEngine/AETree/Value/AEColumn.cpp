/*
 * Represents a reference to one column, held as a relation pointer plus a column number. Each live
 * reference is registered with its relation, and a flag records whether that registration still
 * stands. The flag lets relation and column be destroyed in either order: a column that goes first
 * removes itself, and one told that its relation is gone leaves it alone. Column details are
 * looked up on demand, from the named relation or from the execution relation that replaces it.
 */
#include "SQLEngine/AETree/Value/AEColumn.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AECOLUMN_SOURCE = "AETree/Value/AEColumn";

// Execution relations that present columns of their own (nullability and all) for their
// operands' columns.
bool PresentsOwnColumns(ETNodeType in_type)
{
    switch (in_type)
    {
    case ET_NT_FULL_OUTER_JOIN:
    case ET_NT_INDEXED_LEFT_OUTER_JOIN:
    case ET_NT_INDEXED_RESULT:
    case ET_NT_INDEXED_RIGHT_OUTER_JOIN:
    case ET_NT_LEFT_OUTER_JOIN:
    case ET_NT_RIGHT_OUTER_JOIN:
        return true;
    default:
        return false;
    }
}

// The name between double quotes.
Support::varav_wstring QuoteColumnPart(const Support::varav_wstring& in_name)
{
    return Support::varav_wstring("\"") + in_name + Support::varav_wstring("\"");
}
} // namespace

const Support::varav_wstring AEColumn::s_separator(".");

AEColumn::AEColumn(const AEColumnInfo& in_info)
    : m_queryScope(in_info.m_queryScope), m_relation(in_info.m_namedRelationalExpr),
      m_materializedRelation(in_info.m_materializedRelationalExpr), m_columnNum(in_info.m_columnNum),
      m_isOuterRef(in_info.m_isOuterReference), m_isRegistered(false)
{
    if ((nullptr == m_queryScope) || (nullptr == m_relation) || (SE_INVALID_COLUMN_NUMBER == m_columnNum))
    {
        SETHROW_INVALID_ARG_IN(AECOLUMN_SOURCE);
    }
    Register();
}

AEColumn::AEColumn(AENamedRelationalExpr* in_relation, uint16_t in_columnNum)
    : m_queryScope(nullptr), m_relation(in_relation), m_materializedRelation(nullptr),
      m_columnNum(in_columnNum), m_isOuterRef(false), m_isRegistered(false)
{
    if (nullptr == m_relation)
    {
        SETHROW_INVALID_ARG_IN("Include/SQLEngine/AETree/AEColumnInfo");
    }
    Register();
}

// The registration belongs to the object's address, so the copy starts unregistered and registers
// itself with the same relation.
AEColumn::AEColumn(const AEColumn& in_other)
    : AETerminalExprT<AEValueExpr>(in_other), m_queryScope(in_other.m_queryScope),
      m_relation(in_other.m_relation), m_materializedRelation(in_other.m_materializedRelation),
      m_columnNum(in_other.m_columnNum), m_isOuterRef(in_other.m_isOuterRef), m_isRegistered(false)
{
    Register();
}

AEColumn::~AEColumn()
{
    if (m_isRegistered)
    {
        m_relation->RemoveReferencedColumn(this);
    }
}

void AEColumn::Register()
{
    m_relation->AddReferencedColumn(this);
    // Set only after the relation has accepted the column, so an exception there leaves no
    // registration to undo.
    m_isRegistered = true;
}

void AEColumn::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitColumn(this);
}

bool AEColumn::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_COLUMN != in_other->GetNodeType()))
    {
        return false;
    }
    const AEColumn* other = static_cast<const AEColumn*>(in_other);
    // Relations are compared by address, so the same column number under two relation objects is
    // not equal. Query scope and the outer reference flag do not count.
    return (m_columnNum == other->m_columnNum) && (m_relation == other->m_relation) &&
           (m_materializedRelation == other->m_materializedRelation);
}

void AEColumn::SetNamedRelationalExpr(AENamedRelationalExpr* in_relation)
{
    if (nullptr == in_relation)
    {
        SETHROW_INVALID_ARG_IN(AECOLUMN_SOURCE);
    }
    // The old relation must be left before the pointer is overwritten. If it was already
    // destroyed, the flag is false and it is not touched.
    if (m_isRegistered)
    {
        m_relation->RemoveReferencedColumn(this);
        m_isRegistered = false;
    }
    m_relation = in_relation;
    Register();
}

void AEColumn::NotifyNamedRelationDestroyed(AERelationalExpr* in_relation)
{
    if (in_relation == m_relation)
    {
        // Keeps the destructor and SetNamedRelationalExpr from calling into the destroyed
        // relation. The pointer itself stays, so a new relation must be set before the column is
        // looked up again.
        m_isRegistered = false;
    }
}

DSI::IColumn* AEColumn::GetColumn() const
{
    // Under a left outer join, for example, the join's own column is returned, so its nullability
    // is seen instead of the base table's.
    if ((nullptr != m_materializedRelation) && PresentsOwnColumns(m_materializedRelation->GetNodeType()))
    {
        return m_materializedRelation->GetColumn(m_columnNum);
    }
    return m_relation->GetColumn(m_columnNum);
}

Support::varav_wstring AEColumn::GetLogString() const
{
    Support::varav_wstring text("AEColumn: ");
    AEQTableName table;
    m_relation->GetQTableName(table);
    const Support::varav_wstring* const parts[] = {&table.m_catalog, &table.m_schema, &table.m_table};
    for (const Support::varav_wstring* part : parts)
    {
        // An empty part is dropped with its separator: no catalog, schema S, table T and column C
        // give "S"."T"."C" after the prefix.
        if (0 != part->GetLength())
        {
            text = text + QuoteColumnPart(*part) + s_separator;
        }
    }
    Support::varav_wstring name;
    GetColumn()->GetName(name);
    return text + QuoteColumnPart(name);
}

} // namespace SQLEngine
} // namespace Varav
