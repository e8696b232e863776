/*
 * Stands in an expression tree for a column that is defined elsewhere and answers questions about
 * it by forwarding them. GetColumn picks the object that answers: the numbered column of the
 * relational expression when there is one, otherwise the referenced expression. Target wraps that
 * choice for the metadata getters, which fall back on the base class when it returns null. That
 * happens for a copy without a relational expression, since the copy constructor leaves the
 * referenced expression behind and saves its description in the copy's own metadata.
 */
#include "SQLEngine/AETree/Value/AEProxyColumn.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

// A macro rather than a function, so that __LINE__ gives the line of the throw.
#define AEPROXYCOLUMN_THROW_LOGIC_ERROR()                                                                    \
    throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(AEPROXYCOLUMN_SOURCE, __LINE__))

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEPROXYCOLUMN_SOURCE = "AETree/Value/AEProxyColumn";
}

const Support::varav_wstring AEProxyColumn::s_separator(L".");

AEProxyColumn::AEProxyColumn(Support::SharedPtr<AEValueExpr> in_referencedExpr, AEQueryScope* in_queryScope,
                             AERelationalExpr* in_relationalExpr, uint16_t in_columnNumber)
    : m_queryScope(in_queryScope), m_executionRelationalExpr(nullptr), m_relationalExpr(in_relationalExpr),
      m_columnNumber(in_columnNumber)
{
    if (in_referencedExpr.IsNull() || (nullptr == in_queryScope))
    {
        SETHROW_INVALID_ARG_IN(AEPROXYCOLUMN_SOURCE);
    }
    // Column numbers start at 0: a relation with 3 columns accepts 0 to 2 and rejects 3. Without a
    // relation there is nothing to check against, so the number is stored as given.
    if ((nullptr != in_relationalExpr) && (in_columnNumber >= in_relationalExpr->GetColumnCount()))
    {
        SETHROW_INVALID_ARG_IN(AEPROXYCOLUMN_SOURCE);
    }
    m_referencedExpr = in_referencedExpr;
}

AEProxyColumn::AEProxyColumn(const AEProxyColumn& in_other)
    : AETerminalExprT<AEValueExpr>(in_other), m_queryScope(in_other.m_queryScope),
      m_executionRelationalExpr(nullptr), m_relationalExpr(in_other.m_relationalExpr),
      m_columnNumber(in_other.m_columnNumber)
{
    // A copy stands for no expression: keep what the source's expression described, so that a
    // copy not yet given a relational expression still answers as the source did.
    AEValueExpr* source = in_other.m_referencedExpr.Get();
    // With a relational expression the copy asks the same column as its source, so there is
    // nothing to save.
    if ((nullptr == in_other.m_relationalExpr) && (nullptr != source))
    {
        try
        {
            DSI::DSIColumnMetadata& column = ColumnMetadata();
            // The whole structure is assigned first and single fields after it, since the reverse
            // order would overwrite what the getters returned.
            column = *source->GetColumnMetadata();
            source->GetLabel(column.m_label);
            source->GetName(column.m_name);
            source->GetTableName(column.m_tableName);
            source->GetSchemaName(column.m_schemaName);
            source->GetCatalogName(column.m_catalogName);
            column.m_unnamed = source->IsUnnamed();
            // The type comes last, so that an ErrorException raised for want of one leaves the
            // names and flags above in place. The copy gets its own SqlTypeMetadata and does not
            // share the source's.
            SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata>(
                new Support::SqlTypeMetadata(*source->GetMetadata())));
        }
        catch (const Support::ErrorException&)
        {
            // The expression could not describe itself fully (it had no type yet): the copy
            // keeps what it learnt, and answers no type until it is given a relational expression.
        }
    }
}

AEProxyColumn::~AEProxyColumn()
{
    ReleaseChild(m_referencedExpr);
}

void AEProxyColumn::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitProxyColumn(this);
}

Support::varav_wstring AEProxyColumn::GetLogString() const
{
    // Only a proxy with a relational expression can be logged; one that has just a referenced
    // expression throws here.
    if (nullptr == m_relationalExpr)
    {
        AEPROXYCOLUMN_THROW_LOGIC_ERROR();
    }
    DSI::IColumn* column = GetColumn();
    Support::varav_wstring text(L"AEProxyColumn: ");
    // An unnamed column is shown by position: number 2 gives the relation's own log text followed
    // by " - column #2".
    if (column->IsUnnamed())
    {
        text += m_relationalExpr->GetLogString();
        text += Support::varav_wstring(L" - column #");
        text += Support::NumberConverter::ConvertIntNativeToWString(m_columnNumber);
        return text;
    }
    // Qualifiers that are null or empty are dropped along with their separator: catalog C, no
    // schema, table T and name A give C.T.A.
    Support::varav_wstring part;
    column->GetCatalogName(part);
    if (!part.IsNull() && (0 != part.GetLength()))
    {
        text += part;
        text += s_separator;
    }
    column->GetSchemaName(part);
    if (!part.IsNull() && (0 != part.GetLength()))
    {
        text += part;
        text += s_separator;
    }
    column->GetTableName(part);
    if (!part.IsNull() && (0 != part.GetLength()))
    {
        text += part;
        text += s_separator;
    }
    column->GetName(part);
    text += part;
    return text;
}

// Relation and scope are compared by address, not by content. The referenced expression takes no
// part, so a copy, which has none, still equals its source.
bool AEProxyColumn::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_PROXY_COLUMN != in_other->GetNodeType()))
    {
        return false;
    }
    const AEProxyColumn* other = static_cast<const AEProxyColumn*>(in_other);
    return (m_columnNumber == other->m_columnNumber) && (m_relationalExpr == other->m_relationalExpr) &&
           (m_queryScope == other->m_queryScope);
}

// The relation wins once it is set, even while a referenced expression is still held. Without a
// relation, a null result means a copy that has no expression to ask.
DSI::IColumn* AEProxyColumn::GetColumn() const
{
    if (nullptr != m_relationalExpr)
    {
        if (SE_INVALID_COLUMN_NUMBER == m_columnNumber)
        {
            AEPROXYCOLUMN_THROW_LOGIC_ERROR();
        }
        return m_relationalExpr->GetColumn(m_columnNumber);
    }
    return m_referencedExpr.Get();
}

// Tells the two kinds of null apart: with a relation it is an error, without one it tells the
// getters to answer from this node's own metadata.
DSI::IColumn* AEProxyColumn::Target() const
{
    DSI::IColumn* column = GetColumn();
    if ((nullptr == column) && (nullptr != m_relationalExpr))
    {
        // A relation whose column slot is empty: nothing sound to answer from.
        AEPROXYCOLUMN_THROW_LOGIC_ERROR();
    }
    return column;
}

// The getters from here down share one pattern: ask the target, or the base class when there is
// none. The target is looked up on each call and not cached, so the answer follows the relation's
// current column.
void AEProxyColumn::GetLabel(Support::varav_wstring& out_label)
{
    DSI::IColumn* column = Target();
    (nullptr == column) ? AEValueExpr::GetLabel(out_label) : column->GetLabel(out_label);
}

void AEProxyColumn::GetName(Support::varav_wstring& out_name)
{
    DSI::IColumn* column = Target();
    (nullptr == column) ? AEValueExpr::GetName(out_name) : column->GetName(out_name);
}

void AEProxyColumn::GetTableName(Support::varav_wstring& out_name)
{
    DSI::IColumn* column = Target();
    (nullptr == column) ? AEValueExpr::GetTableName(out_name) : column->GetTableName(out_name);
}

void AEProxyColumn::GetCatalogName(Support::varav_wstring& out_name)
{
    DSI::IColumn* column = Target();
    (nullptr == column) ? AEValueExpr::GetCatalogName(out_name) : column->GetCatalogName(out_name);
}

void AEProxyColumn::GetSchemaName(Support::varav_wstring& out_name)
{
    DSI::IColumn* column = Target();
    (nullptr == column) ? AEValueExpr::GetSchemaName(out_name) : column->GetSchemaName(out_name);
}

int32_t AEProxyColumn::GetUpdatable()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::GetUpdatable() : column->GetUpdatable();
}

int32_t AEProxyColumn::GetSearchable()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::GetSearchable() : column->GetSearchable();
}

uint32_t AEProxyColumn::GetColumnSize()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::GetColumnSize() : column->GetColumnSize();
}

bool AEProxyColumn::IsAutoUnique()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::IsAutoUnique() : column->IsAutoUnique();
}

bool AEProxyColumn::IsCaseSensitive()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::IsCaseSensitive() : column->IsCaseSensitive();
}

int32_t AEProxyColumn::IsNullable()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::IsNullable() : column->IsNullable();
}

bool AEProxyColumn::IsUnnamed()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::IsUnnamed() : column->IsUnnamed();
}

bool AEProxyColumn::IsSortable()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::IsSortable() : column->IsSortable();
}

int32_t AEProxyColumn::GetCollatingCoercibility()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::GetCollatingCoercibility() : column->GetCollatingCoercibility();
}

Support::SharedPtr<DSI::ICollation> AEProxyColumn::GetCollation()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::GetCollation() : column->GetCollation();
}

Support::SqlTypeMetadata* AEProxyColumn::GetMetadata()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::GetMetadata() : column->GetMetadata();
}

DSI::DSIColumnMetadata* AEProxyColumn::GetColumnMetadata()
{
    DSI::IColumn* column = Target();
    return (nullptr == column) ? AEValueExpr::GetColumnMetadata() : column->GetColumnMetadata();
}

} // namespace SQLEngine
} // namespace Varav
