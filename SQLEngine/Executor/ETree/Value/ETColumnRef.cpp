/*
 * Represents a column of a relational operator inside a value expression. The node stores no
 * value: each read goes to the operator with the column number, so the result is whatever the
 * operator delivers at that moment. It does not own the operator, which has to outlive it.
 */
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"

#include "DSI/Client/IColumn.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"

#include <string>

using namespace Varav::DSI;
using namespace Varav::Support;

#define ETCOLUMNREF_SOURCE "ETree/Value/ETColumnRef"

namespace Varav
{
namespace SQLEngine
{

namespace
{

const varav_wstring& ETColumnRefSeparator()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static const varav_wstring separator(L".");
    return separator;
}

} // namespace

ETColumnRef::ETColumnRef(ETRelationalExpr* in_operator, uint16_t in_column, bool in_isOuterReference)
    : m_operator(in_operator), m_column(in_column), m_isOuterReference(in_isOuterReference)
{
    if (nullptr == m_operator)
    {
        SETHROW_INVALID_ARG_IN(ETCOLUMNREF_SOURCE);
    }
}

ETColumnRef::~ETColumnRef() {}

void ETColumnRef::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitColumnRef(this);
}

// A column reference is a leaf, so every index is refused.
ETNode* ETColumnRef::GetChild(uint32_t) const
{
    SETHROW_INVALID_OPR_IN("GetChild", ETCOLUMNREF_SOURCE);
}

varav_wstring ETColumnRef::GetLogString() const
{
    IColumn* column = m_operator->GetColumn(m_column);
    varav_wstring name;
    if (column->IsUnnamed())
    {
        // Without a name the column is shown by its operator and number, as in "<operator> -
        // column #2".
        name = m_operator->GetLogString();
        name += varav_wstring(L" - column #");
        name += varav_wstring(std::to_string(m_column));
    }
    else
    {
        varav_wstring parts[3];
        column->GetCatalogName(parts[0]);
        column->GetSchemaName(parts[1]);
        column->GetTableName(parts[2]);
        for (const varav_wstring& part : parts)
        {
            // An empty qualifier is left out together with its dot: with no catalog, schema S,
            // table T and column C the name is S.T.C.
            if (0 != part.GetLength())
            {
                name += part;
                name += ETColumnRefSeparator();
            }
        }
        varav_wstring columnName;
        column->GetName(columnName);
        name += columnName;
    }
    return varav_wstring(L"ETColumnRef: ") + name;
}

bool ETColumnRef::RetrieveData(ETDataRequest& io_request)
{
    return m_operator->RetrieveData(m_column, io_request);
}

} // namespace SQLEngine
} // namespace Varav
