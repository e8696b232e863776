/*
 * Builds the rows of a VALUES list into one relational expression. Each child node becomes an
 * AETableConstructor, and the rows are joined one after another by AEUnion nodes, so the tree
 * leans to the left. The first row sets the number of columns that the others must match. The rows
 * share the given scope.
 */
#include "SQLEngine/AEBuilder/Relational/AETableConstructorListBuilder.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AERowValueListBuilder.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kTableConstructorListBuilderPath[] = "AEBuilder/Relational/AETableConstructorListBuilder";

AEQueryScope* CheckedTableConstructorScope(AEQueryScope* in_scope)
{
    if (nullptr == in_scope)
    {
        SETHROW_INVALID_ARG_IN(kTableConstructorListBuilderPath);
    }
    return in_scope;
}

} // namespace

AETableConstructorListBuilder::AETableConstructorListBuilder(AEQueryScope* in_scope)
    : AEBuilderBaseT(CheckedTableConstructorScope(in_scope))
{
}

AETableConstructorListBuilder::~AETableConstructorListBuilder() = default;

void AETableConstructorListBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    SECheckStackLeft();
    const uint32_t rowCount = in_node->GetChildCount();
    // A list without rows has no width and would leave m_result empty, so it is refused.
    if (0 == rowCount)
    {
        throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                          AEPlaceParams(kTableConstructorListBuilderPath, __LINE__));
    }

    AutoPtr<AERelationalExpr> rows;
    uint16_t width = 0;
    for (uint32_t i = 0; i < rowCount; ++i)
    {
        AERowValueListBuilder rowBuilder(m_queryScope);
        AutoPtr<AEValueList> values = rowBuilder.Build(in_node->GetChild(i));
        AutoPtr<AERelationalExpr> row(new AETableConstructor(std::move(values)));
        // The first row is taken as it is, so a list of one row yields a plain table constructor
        // with no union around it.
        if (rows.IsNull())
        {
            width = row->GetColumnCount();
            rows = std::move(row);
            continue;
        }
        // The union would take its width from the rows before and lose or miss values.
        if (row->GetColumnCount() != width)
        {
            // Rows of unequal length are the user's mistake, as in VALUES (1, 2), (3), so this is
            // an SQL error and not an invalid parse tree.
            throw SESqlErrorException(SESqlError(SE_ERR_INVALID_NUMBER_COLUMNS_SET),
                                      {varav_wstring(L"VALUES")});
        }
        ICoercionHandler* handler =
            m_queryScope->GetDataEngine()->GetContext()->GetCustomBehaviorProvider()->GetCoercionHandler();
        // The last argument asks for UNION ALL, which keeps equal rows: VALUES (1), (1) must give
        // two rows. Three rows r1, r2, r3 become union(union(r1, r2), r3).
        rows = AutoPtr<AERelationalExpr>(new AEUnion(handler, std::move(rows), std::move(row), true));
    }
    m_result = std::move(rows);
}

} // namespace SQLEngine
} // namespace Varav
