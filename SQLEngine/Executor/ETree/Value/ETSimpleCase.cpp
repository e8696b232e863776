/*
 * Evaluates a simple CASE, which compares one operand with a list of WHEN values. The constructor
 * builds one equality or null test per WHEN clause, and m_conditions[i] always belongs to item i
 * of m_first; m_second holds the ELSE. RetrieveData takes the result of the first clause whose
 * condition is true, or else the ELSE. The conditions share the operand through a cache, which
 * RetrieveData clears before it returns or throws.
 */
#include "SQLEngine/Executor/ETree/Value/ETSimpleCase.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNullPredicate.h"
#include "SQLEngine/Executor/ETree/ETConvertFactory.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETCachedValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETCachedValueRef.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"
#include "SQLEngine/Executor/ETree/Value/ETNull.h"
#include "SQLEngine/Executor/ETree/Value/ETSimpleWhenClause.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSimpleCase::ETSimpleCase(SharedPtr<ETValueExpr> in_operand, ETValueList* in_whenClauses,
                           SharedPtr<ETValueExpr> in_else, ETMaterializer* in_materializer,
                           SqlTypeMetadata* in_operandType, const std::vector<SqlTypeMetadata*>& in_comparisonTypes,
                           const std::vector<DSI::DSIColumnMetadata*>& in_comparisonColumns)
    : ETCasePartT(AutoPtr<ETValueList>(in_whenClauses), std::move(in_else)), m_cachedOperand(nullptr)
{
    if (in_operand.IsNull() || m_first.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETSimpleCase");
    }
    // Two members refer to this one object: m_operand owns it, while the raw m_cachedOperand gives
    // access to ClearCache and to the references made for the conditions. It must exist before
    // InitializeConditions runs.
    m_cachedOperand = new ETCachedValueExpr(std::move(in_operand));
    m_operand = SharedPtr<ETValueExpr>(m_cachedOperand);
    InitializeConditions(in_materializer, in_operandType, in_comparisonTypes, in_comparisonColumns);
    // A CASE without ELSE yields NULL when no clause matches, so RetrieveData needs no test for a
    // missing ELSE.
    if (m_second.IsNull())
    {
        m_second = SharedPtr<ETValueExpr>(new ETNull());
    }
}

// The conditions reach the operand through references made from a raw pointer, so they are
// released before m_operand.
ETSimpleCase::~ETSimpleCase()
{
    ReleaseChild(m_first);
    ReleaseChild(m_second);
    for (ETBooleanExpr* released : m_conditions.ReleaseAll())
    {
        AutoPtr<ETBooleanExpr> condition(released);
        ReleaseChild(condition);
    }
    ReleaseChild(m_operand);
}

// Builds the condition for each WHEN clause. Both vectors are indexed by clause and need at least
// as many entries as there are clauses; extra entries are ignored.
void ETSimpleCase::InitializeConditions(ETMaterializer* in_materializer, SqlTypeMetadata* in_operandType,
                                        const std::vector<SqlTypeMetadata*>& in_comparisonTypes,
                                        const std::vector<DSI::DSIColumnMetadata*>& in_comparisonColumns)
{
    const uint32_t count = m_first->GetChildCount();
    if ((nullptr == in_materializer) || (nullptr == in_materializer->GetExecutorContext()) ||
        (nullptr == in_operandType) || (in_comparisonTypes.size() < count) || (in_comparisonColumns.size() < count))
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETSimpleCase");
    }
    DSIExtExecutorContext* context = in_materializer->GetExecutorContext();
    DSIExtDataEngineContext* dataEngineContext = context->GetDataEngineContext();
    // Without a data engine context, empty strings are not treated as NULL.
    const bool isEmptyStringNull = (nullptr != dataEngineContext) && dataEngineContext->IsEmptyStringNull();

    m_conditions.DeleteResize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        ETSimpleWhenClause* clause = dynamic_cast<ETSimpleWhenClause*>(m_first->GetItem(i));
        SqlTypeMetadata* comparisonType = in_comparisonTypes[i];
        if ((nullptr == clause) || (nullptr == comparisonType))
        {
            SETHROW_INVALID_ARG_IN("ETree/Value/ETSimpleCase");
        }
        // Holds the new condition until it is stored, so an exception on the way does not leak it.
        AutoPtr<ETBooleanExpr> condition;
        // The conditions read the operand through its cache without opening it again: the CASE
        // opens it once, however deep operands nest.
        SharedPtr<ETValueExpr> operand(new ETCachedValueRef(m_cachedOperand));
        // An equality comparison with NULL is unknown in SQL and would not select the clause,
        // hence the separate null test.
        if (ET_NT_NULL == clause->GetWhenOperand()->GetNodeType())
        {
            // WHEN NULL matches a NULL operand; an empty string is not NULL here.
            condition = AutoPtr<ETBooleanExpr>(new ETNullPredicate(comparisonType, operand, false));
        }
        else
        {
            // Checked only in this branch: the null test uses no comparison column, so a WHEN NULL
            // clause may have a null entry.
            if (nullptr == in_comparisonColumns[i])
            {
                SETHROW_INVALID_ARG_IN("ETree/Value/ETSimpleCase");
            }
            SharedPtr<ETValueExpr> left = operand;
            // The conversion is decided per clause. With an INTEGER operand, a clause compared as
            // DOUBLE gets its own convert node over the cached operand, while a clause compared as
            // INTEGER reads the operand directly.
            if (!ETMaterializerUtils::IsMetadataEqual(*in_operandType, *comparisonType))
            {
                AutoPtr<ETConvert> convert =
                    ETConvertFactory::MakeNewConvertNode(in_operandType, operand, context->GetWarningListener());
                left = SharedPtr<ETValueExpr>(convert.Detach());
            }
            // The WHEN value is shared: the clause keeps it as its first part and the condition
            // compares against it.
            condition = ETComparisonFactory::MakeNewComparison(SE_COMP_EQUAL, comparisonType, *in_comparisonColumns[i],
                                                               left, clause->GetWhenOperand(),
                                                               in_materializer->GetFunctorFactory(), isEmptyStringNull);
        }
        // The slot owns its condition, so an old one is deleted before the new one is detached
        // into it.
        delete m_conditions[i];
        m_conditions[i] = condition.Detach();
    }
}

void ETSimpleCase::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSimpleCase(this);
}

varav_wstring ETSimpleCase::GetLogString() const
{
    return varav_wstring(L"ETSimpleCase");
}

// Opens the operand itself, because the cached references in the conditions do not open it.
void ETSimpleCase::Open()
{
    SECheckRowStackLeft();
    m_operand->Open();
    ETCasePartT::Open();
    for (ETBooleanExpr* condition : m_conditions)
    {
        condition->Open();
    }
}

void ETSimpleCase::Close()
{
    SECheckRowStackLeft();
    m_operand->Close();
    ETCasePartT::Close();
    for (ETBooleanExpr* condition : m_conditions)
    {
        condition->Close();
    }
}

void ETSimpleCase::Reset()
{
    SECheckRowStackLeft();
    m_operand->Reset();
    ETCasePartT::Reset();
    for (ETBooleanExpr* condition : m_conditions)
    {
        condition->Reset();
    }
}

// Reports open only if the operand, the clauses, the ELSE and the conditions all are; one closed
// condition is enough for false.
bool ETSimpleCase::IsOpen() const
{
    SECheckRowStackLeft();
    for (ETBooleanExpr* condition : m_conditions)
    {
        if (!condition->IsOpen())
        {
            return false;
        }
    }
    return m_operand->IsOpen() && ETCasePartT::IsOpen();
}

// For CASE x WHEN 1 THEN a WHEN 2 THEN b END with x = 2, the first condition is false, the second
// is true, and b is written. Each call tests the conditions again from the first clause, including
// a call that fetches a further part of a long result.
bool ETSimpleCase::RetrieveData(ETDataRequest& io_request)
{
    CheckStackLeftPerRow();
    try
    {
        const uint32_t count = m_first->GetChildCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            // Both false and unknown move on to the next clause, so a NULL operand passes ordinary
            // WHEN values.
            if (m_conditions[i]->Evaluate().IsTrue())
            {
                const bool hasMore = m_first->GetItem(i)->RetrieveData(io_request);
                // Cleared only after the result is fetched, and before the next call, which would
                // otherwise compare the old operand value.
                m_cachedOperand->ClearCache();
                return hasMore;
            }
        }
        const bool hasMore = m_second->RetrieveData(io_request);
        m_cachedOperand->ClearCache();
        return hasMore;
    }
    catch (...)
    {
        // The operand's value belongs to this evaluation only, also when it fails.
        m_cachedOperand->ClearCache();
        throw;
    }
}

} // namespace SQLEngine
} // namespace Varav
