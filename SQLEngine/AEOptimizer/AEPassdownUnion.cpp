/*
 * Offers a whole union to the data engine and wraps its result in a single table for the caller to
 * put in the union's place, or returns null when there is no handler or no result and the union
 * stays in use.
 */
#include "SQLEngine/AEOptimizer/AEPassdownUnion.h"

#include "SQLEngine/AEOptimizer/AEPassdownResultCheck.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"
#include "SQLEngine/DSIExt/IUnionHandler.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char kPassdownUnionPath[] = "AEOptimizer/AEPassdownUnion";
}

AEPassdownUnion::AEPassdownUnion(DSIExtOperationHandlerFactory* in_factory) : m_factory(in_factory)
{
    if (nullptr == m_factory)
    {
        SETHROW_INVALID_ARG_IN(kPassdownUnionPath);
    }
}

AutoPtr<AERelationalExpr> AEPassdownUnion::Passdown(AEUnion* in_union)
{
    // A left operand that is not a table throws even when the factory has no union handler; the
    // right operand is not checked here.
    AETable* left = AEPassdownResultCheck::GetAsTable(in_union->GetLeftOperand());
    AutoPtr<IUnionHandler> handler = m_factory->CreateUnionHandler();
    if (handler.IsNull())
    {
        return AutoPtr<AERelationalExpr>();
    }
    SharedPtr<DSIExtResultSet> result = handler->Passdown(in_union);
    if (result.IsNull())
    {
        return AutoPtr<AERelationalExpr>();
    }
    // The new table stands in for the union, so a result with more or fewer columns is refused
    // before the table is built.
    AEPassdownResultCheck::CheckColumns(result, in_union->GetColumnCount(), kPassdownUnionPath, __LINE__);
    AutoPtr<AETable> table(new AETable(result, left, SESortInfo()));
    // Only a derived table's columns refer to the united rows, never to the table itself, so
    // nothing else marks what is read: every column is.
    for (uint16_t column = 0; column < table->GetColumnCount(); ++column)
    {
        table->SetDataNeeded(column, true);
    }
    return AutoPtr<AERelationalExpr>(table.Detach());
}

} // namespace SQLEngine
} // namespace Varav
