/*
 * Offers one projected value to the projection handler and, when the handler refuses it, offers
 * the columns inside it instead. Passdown dispatches on the node type; each Visit method leaves
 * its answer in m_result, which Passdown reads after the visit. A false answer therefore means
 * that the value itself still has to be computed elsewhere, from columns the handler was offered
 * one by one. Those fallback columns take the same route through a second visitor on the same
 * handler.
 */
#include "SQLEngine/DSIExt/DSIExtProjectValPassdownVisitor.h"

#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AECustomScalarFn.h"
#include "SQLEngine/AETree/Value/AEDefault.h"
#include "SQLEngine/AETree/Value/AEDivide.h"
#include "SQLEngine/AETree/Value/AEIntervalLiteral.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEMultiply.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AERename.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AESimpleWhenClause.h"
#include "SQLEngine/AETree/Value/AESubtract.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/DSIExt/DSIExtAbstractProjectionHandler.h"
#include "SQLEngine/DSIExt/DSIExtAliasGetter.h"
#include "SQLEngine/DSIExt/DSIExtColumnRef.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtProjectValPassdownVisitor::DSIExtProjectValPassdownVisitor(DSIExtAbstractProjectionHandler& in_handler)
    : m_handler(in_handler), m_result(false)
{
}

DSIExtProjectValPassdownVisitor::~DSIExtProjectValPassdownVisitor() = default;

bool DSIExtProjectValPassdownVisitor::Passdown(AEValueExpr* in_value)
{
    if (nullptr == in_value)
    {
        SETHROW_INVALID_ARG();
    }
    // Cleared before the visit, so a visit that leaves m_result alone counts as a refusal.
    m_result = false;
    in_value->AcceptVisitor(*this);
    if (m_result)
    {
        return true;
    }
    // The value as a whole was refused. The answer stays false however many of its columns the
    // handler then takes.
    PassdownAllColumns(in_value);
    return false;
}

void DSIExtProjectValPassdownVisitor::PassdownAllColumns(AEValueExpr* in_value)
{
    // A refused column ends here. Walking it would meet the same column again and call Passdown on
    // it without end.
    if ((nullptr == in_value) || (AE_NT_COLUMN == in_value->GetNodeType()))
    {
        return;
    }
    for (AETreeWalker walker(in_value); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_COLUMN != node->GetNodeType())
        {
            continue;
        }
        DSIExtColumnRef ref;
        GetTableColRef(node, ref);
        const DSIExtAbstractProjectionHandler::ColumnMap& columns = m_handler.GetColumnMap();
        // A column whose index is already in the handler's map is not sent twice. If index 3 is in
        // the map, a later use of column 3 in the same expression is skipped.
        if (columns.end() != columns.find(ref.m_colIndex))
        {
            continue;
        }
        // A visitor of its own keeps m_result of this one unchanged. The answer for the column is
        // dropped: a refused column is left out and the walk goes on.
        DSIExtProjectValPassdownVisitor columnVisitor(m_handler);
        columnVisitor.Passdown(node->GetAsValueExpr());
    }
}

void DSIExtProjectValPassdownVisitor::VisitColumn(AEColumn* in_node)
{
    DSIExtColumnRef ref;
    // A column of no table leaves the reference without one, which is no table of the handler.
    GetTableColRef(in_node, ref);
    // Tables are compared by object identity, so a column of another table, or of another instance
    // of the same table, is refused.
    if (ref.m_table.IsNull() || (ref.m_table.Get() != m_handler.GetTable().Get()))
    {
        m_result = false;
        return;
    }
    DSIExtAliasGetter alias(in_node);
    // The handler receives the column before its index is recorded as output. Unlike the other
    // handler calls, this one gives no answer here, so a column of the right table counts as
    // passed down.
    m_handler.PassdownColumn(in_node, alias.Get());
    m_handler.AddOutputColumn(ref.m_colIndex);
    m_result = true;
}

void DSIExtProjectValPassdownVisitor::VisitParameter(AEParameter* in_node)
{
    // A value that may change during the execution is never given to the data engine.
    if (in_node->ValueVariesDuringExecution())
    {
        m_result = false;
        return;
    }
    // The handler may still refuse a parameter whose value is fixed.
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownParameter(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitRename(AERename* in_node)
{
    // The rename's name reaches the handler as the alias of its operand.
    m_result = Passdown(in_node->GetOperand());
}

void DSIExtProjectValPassdownVisitor::VisitAdd(AEAdd* in_node)
{
    // The handler decides on the whole addition, and the operands are not visited from here. If it
    // refuses a + b, Passdown offers a and b separately. The other operator, function and case
    // visits work the same way.
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownAdd(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitAggrFunction(AEAggrFunction* in_node)
{
    // On refusal the columns in the argument are offered, so the aggregate can be computed from
    // them.
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownAggrFunction(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitCountStarAggrFunction(AECountStarAggrFunction* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownCountStarAggrFunction(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitCustomScalarFn(AECustomScalarFn* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownCustomScalarFn(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitDefault(AEDefault* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownDefault(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitDivide(AEDivide* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownDivide(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitIntervalLiteral(AEIntervalLiteral* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownIntervalLiteral(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitLiteral(AELiteral* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownLiteral(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitMultiply(AEMultiply* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownMultiply(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitNegate(AENegate* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownNegate(in_node, alias.Get());
}

// COALESCE is refused without asking the handler. For COALESCE(a, b), Passdown returns false after
// offering columns a and b.
void DSIExtProjectValPassdownVisitor::VisitCoalesce(AECoalesce*)
{
    m_result = false;
}

// NULLIF is refused outright as well; its columns go through the same fallback.
void DSIExtProjectValPassdownVisitor::VisitNullIf(AENullIf*)
{
    m_result = false;
}

void DSIExtProjectValPassdownVisitor::VisitNull(AENull* in_node)
{
    // A refused NULL holds no column, so the fallback offers nothing for it.
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownNull(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitScalarFn(AEScalarFn* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownScalarFn(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitSearchedCase(AESearchedCase* in_node)
{
    // The case goes to the handler as one node; its when clauses are not visited from here.
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownSearchedCase(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitSearchedWhenClause(AESearchedWhenClause* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownSearchedWhenClause(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitSimpleCase(AESimpleCase* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownSimpleCase(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitSimpleWhenClause(AESimpleWhenClause* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownSimpleWhenClause(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitSubtract(AESubtract* in_node)
{
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownSubtract(in_node, alias.Get());
}

void DSIExtProjectValPassdownVisitor::VisitValueSubQuery(AEValueSubQuery* in_node)
{
    // After a refusal, a column the fallback walk meets that belongs to another table does not
    // reach the handler: it is skipped by its index or turned down by the table check in
    // VisitColumn.
    DSIExtAliasGetter alias(in_node);
    m_result = m_handler.PassdownValueSubQuery(in_node, alias.Get());
}

} // namespace SQLEngine
} // namespace Varav
