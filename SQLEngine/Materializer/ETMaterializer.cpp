/*
 * Turns a statement of the algebraic tree into the tree that the executor runs. Materialize starts
 * the work through a statement materializer; the value, relational and boolean entry points each
 * create a short-lived materializer that gets this object, so nested nodes can come back here, as
 * the operands of a join do. These three poll the cancel flag first, which lets a long build stop
 * between nodes. The executor context and the functor factory are shared by the whole build and
 * are set in the constructor.
 */
#include "SQLEngine/Materializer/ETMaterializer.h"

#include "DSI/Client/IColumns.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/ETStackCoverage.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalCache.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Statement/ETProcedureCall.h"
#include "SQLEngine/Executor/ETree/Statement/ETQuery.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETBooleanExprMaterializer.h"
#include "SQLEngine/Materializer/ETRelationalExprMaterializer.h"
#include "SQLEngine/Materializer/ETStatementMaterializer.h"
#include "SQLEngine/Materializer/ETValueExprMaterializer.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// An executor context is required, but a data engine context and a custom behaviour provider are
// optional. Without either of the two, the functor factory stays null, just as when the provider
// has none to give.
ETMaterializer::ETMaterializer(DSIExtExecutorContext* in_executorContext)
    : m_executorContext(in_executorContext), m_functorFactory(nullptr)
{
    if (nullptr == in_executorContext)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializer");
    }
    DSIExtDataEngineContext* dataEngineContext = in_executorContext->GetDataEngineContext();
    DSIExtCustomBehaviorProvider* provider =
        (nullptr == dataEngineContext) ? nullptr : dataEngineContext->GetCustomBehaviorProvider();
    if (nullptr != provider)
    {
        // May stay null: the node factories then use the engine's own arithmetic and comparisons.
        m_functorFactory = provider->GetFunctorFactory();
    }
}

ETMaterializer::~ETMaterializer() {}

AutoPtr<ETStatement> ETMaterializer::Materialize(AEStatement* in_statement)
{
    ETStatementMaterializer materializer(this);
    AutoPtr<ETStatement> statement = materializer.Materialize(in_statement);
    // The tree is whole and no longer changes shape: the per-row stack checks it can skip, and
    // the cancel flag its relations poll as they move.
    ETStackCoverage::Mark(statement.Get());
    if (nullptr != GetExecutorContext())
    {
        ETCancelCheck::Share(statement.Get(), GetExecutorContext()->IsCanceled());
    }
    return statement;
}

// Nothing is returned, so a cancel can end the build only by an exception leaving Check. Without
// an executor context there is no flag to look at, and the build goes on.
void ETMaterializer::CheckCanceled() const
{
    if (nullptr != m_executorContext)
    {
        ETCancelCheck::Check(m_executorContext->IsCanceled());
    }
}

// The result is a plain pointer, unlike those of the other entry points, so the caller has to take
// charge of it at once, as MaterializeValueList does.
ETValueExpr* ETMaterializer::MaterializeValueExpr(AEValueExpr* in_node)
{
    CheckCanceled();
    ETValueExprMaterializer materializer(this);
    return materializer.Materialize(in_node);
}

// in_container brings the filters that nodes above would like this one to take. It may be null, as
// for the root of a query, where nothing lies above. A join passes a separate container for each
// operand.
AutoPtr<ETRelationalExpr> ETMaterializer::MaterializeRelationalExpr(AERelationalExpr* in_node,
                                                                    IPushDownContainer* in_container)
{
    CheckCanceled();
    ETRelationalExprMaterializer materializer(this, in_container);
    return materializer.Materialize(in_node);
}

// There is no container here: a caller that pushes filters down has to do so first and pass what
// is left, as the join materializer does with its remaining condition.
AutoPtr<ETBooleanExpr> ETMaterializer::MaterializeBooleanExpr(AEBooleanExpr* in_node)
{
    CheckCanceled();
    ETBooleanExprMaterializer materializer(this);
    return materializer.Materialize(in_node);
}

AutoPtr<ETValueList> ETMaterializer::MaterializeValueList(AEValueList* in_list)
{
    if (nullptr == in_list)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializer");
    }
    // An empty input list gives an empty list and not null; a null input is an error. Elements
    // keep their order, and cancelling is polled for each one through MaterializeValueExpr.
    AutoPtr<ETValueList> list(new ETValueList());
    const uint32_t count = in_list->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        // The shared pointer takes the new node straight away, so it is released if a later step
        // throws. A null element is refused before it can enter the list, which spares users of
        // the list a test.
        SharedPtr<ETValueExpr> element(MaterializeValueExpr(in_list->GetElement(index)));
        if (element.IsNull())
        {
            SETHROW_INVALID_ARG_IN("./Include/ETree/ETNodeListT");
        }
        list->AddNode(element);
    }
    return list;
}

AutoPtr<ETStatement> ETMaterializer::MaterializeQuery(AEQuery* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializer");
    }
    // The columns for the cache below are made from this same algebraic operand, so they describe
    // the rows that root delivers.
    AERelationalExpr* operand = in_node->GetOperand()->GetAsRelationalExpr();
    AutoPtr<ETRelationalExpr> root(MaterializeRelationalExpr(operand, nullptr));
    DSIExtDataEngineContext* dataEngineContext =
        (nullptr == GetExecutorContext()) ? nullptr : GetExecutorContext()->GetDataEngineContext();
    // A data engine context that is not null also proves that the executor context is there, so
    // the cancel flag can be read below without another test.
    if ((nullptr != dataEngineContext) && dataEngineContext->AreCursorsInsensitive())
    {
        // The connection promises insensitive cursors, and tables are read as they are: the
        // query's rows are read whole as it executes (a sort, a join or a sub-query of it
        // included), long values too, and the cursor reads them from there. The rows may spill to
        // disk as any temporary table's.
        AutoPtr<DSI::IColumns> columns(operand->CreateResultSetColumns());
        // The old root moves into the cache, and the cache then becomes the root. The query node
        // built afterwards is the same in both cases and does not know whether its rows are
        // cached.
        root = AutoPtr<ETRelationalExpr>(
            new ETRelationalCache(std::move(root), std::move(columns), GetExecutorContext()->IsCanceled(), true));
    }
    return AutoPtr<ETStatement>(new ETQuery(std::move(root)));
}

AutoPtr<ETStatement> ETMaterializer::MaterializeProcedureCall(AEProcedureCall* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializer");
    }
    // The procedure is built as a relational node and becomes the operand of the call. Unlike in
    // MaterializeQuery, no cache is put around it here, even when cursors are insensitive.
    AutoPtr<ETRelationalExpr> procedure(MaterializeProcedure(in_node->GetProcedure()));
    return AutoPtr<ETStatement>(new ETProcedureCall(std::move(procedure)));
}

// Statements the engine never executes.
AutoPtr<ETStatement> ETMaterializer::MaterializeAlterTable(AEAlterTable*)
{
    // The argument has no name because it is not looked at. Throwing, instead of returning null,
    // stops such a statement while the tree is being built, and the text passed along tells which
    // kind it was. The methods that follow work the same way.
    SETHROW_INVALID_OPR_IN("MaterializeAlterTable", "Materializer/ETMaterializer");
}

AutoPtr<ETStatement> ETMaterializer::MaterializeCreateView(AECreateView*)
{
    SETHROW_INVALID_OPR_IN("MaterializeCreateView", "Materializer/ETMaterializer");
}

AutoPtr<ETStatement> ETMaterializer::MaterializeDropView(AEDropView*)
{
    SETHROW_INVALID_OPR_IN("MaterializeDropView", "Materializer/ETMaterializer");
}

AutoPtr<ETStatement> ETMaterializer::MaterializeGrant(AEGrant*)
{
    SETHROW_INVALID_OPR_IN("MaterializeGrant", "Materializer/ETMaterializer");
}

AutoPtr<ETStatement> ETMaterializer::MaterializeRevoke(AERevoke*)
{
    SETHROW_INVALID_OPR_IN("MaterializeRevoke", "Materializer/ETMaterializer");
}

AutoPtr<ETStatement> ETMaterializer::MaterializeSetCatalog(AESetCatalog*)
{
    SETHROW_INVALID_OPR_IN("MaterializeSetCatalog", "Materializer/ETMaterializer");
}

AutoPtr<ETStatement> ETMaterializer::MaterializeSetSchema(AESetSchema*)
{
    SETHROW_INVALID_OPR_IN("MaterializeSetSchema", "Materializer/ETMaterializer");
}

} // namespace SQLEngine
} // namespace Varav
