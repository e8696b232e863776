/*
 * Builds the executor nodes for comparisons, quantified comparisons and IN predicates. Each
 * Materialize refuses row values, materializes the operands, converts them to the common type held
 * by the algebra node and passes them on, mostly to ETComparisonFactory. Values are built by the
 * statement's own materializer, sub-queries by a new one from the executor. IN takes one of three
 * ways: a sub-query or table goes to the factory, a value list becomes a single list node if the
 * data engine offers an equality functor, and otherwise a chain of comparisons.
 */
#include "SQLEngine/Materializer/ETComparisonMaterializer.h"
#include "SQLEngine/Materializer/ETVaravMaterializer.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AEQuantifiedComparison.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtFunctorFactory.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/DSIExt/IFunctorFactory.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETInVLPredicate.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETConstantFolder.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETComparisonMaterializerDetail
{

const char* const SOURCE = "Materializer/ETComparisonMaterializer";

// Lets only a list of exactly one value pass, so callers may read GetElement(0) without a test of
// their own. In (a, b) = (1, 2) each side has two children and the comparison is refused; a null
// or empty list is refused with the same error.
void RefuseRowValue(AEValueList* in_list)
{
    if ((nullptr == in_list) || (1 != in_list->GetChildCount()))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_ROW_CONSTRUCTOR_NOT_SUPPORTED));
    }
}

// The comparison's column attributes; a node without them compares under the default collation.
DSIColumnMetadata& ColumnMetadataOf(DSIColumnMetadata* in_metadata, DSIColumnMetadata& io_fallback)
{
    // The result is a reference to the node's own attributes or to the caller's object, which is
    // why each caller declares its fallback as a local before the call.
    return (nullptr == in_metadata) ? io_fallback : *in_metadata;
}

} // namespace ETComparisonMaterializerDetail

ETComparisonMaterializer::ETComparisonMaterializer(ETMaterializer* in_materializer)
    : m_materializer(in_materializer)
{
    if (nullptr == in_materializer)
    {
        SETHROW_INVALID_ARG_IN(ETComparisonMaterializerDetail::SOURCE);
    }
}

// Returns a bare pointer that the caller must own; the methods below put it into a SharedPtr at
// once.
ETValueExpr* ETComparisonMaterializer::DoMaterialize(AEValueExpr* in_node)
{
    return m_materializer->MaterializeValueExpr(in_node);
}

// A sub-query is materialized by a materializer of its own, which lives only for this call, while
// the returned tree goes on without it.
AutoPtr<ETRelationalExpr> ETComparisonMaterializer::DoMaterialize(AERelationalExpr* in_node)
{
    AutoPtr<ETMaterializer> materializer =
        m_materializer->GetExecutorContext()->GetExecutor()->CreateMaterializer();
    // Only an ETVaravMaterializer has a clock reading to share; with another kind of parent the
    // step is skipped. It has to come before MaterializeRelationalExpr, which builds the nodes of
    // the sub-query.
    ETVaravMaterializer* parent = dynamic_cast<ETVaravMaterializer*>(m_materializer);
    if (nullptr != parent)
    {
        parent->ShareClockReadingWith(materializer.Get());
    }
    return materializer->MaterializeRelationalExpr(in_node, nullptr);
}

// Builds the left operand and leaves the rest to the overload below. Both lists are checked here
// first because the left element is read before that overload runs its own checks.
AutoPtr<ETBooleanExpr> ETComparisonMaterializer::Materialize(AEComparison* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(ETComparisonMaterializerDetail::SOURCE);
    }
    AEValueList* leftList = in_node->GetLeftOperand();
    AEValueList* rightList = in_node->GetRightOperand();
    ETComparisonMaterializerDetail::RefuseRowValue(leftList);
    ETComparisonMaterializerDetail::RefuseRowValue(rightList);

    return Materialize(in_node, SharedPtr<ETValueExpr>(DoMaterialize(leftList->GetElement(0))));
}

// For callers that already hold the left operand's node. in_left must be the unconverted node of
// this comparison's own left element, since the type of that algebra element decides below whether
// a conversion is put on it. A null in_left is refused, which also covers a left operand that the
// overload above could not build.
AutoPtr<ETBooleanExpr> ETComparisonMaterializer::Materialize(AEComparison* in_node,
                                                             SharedPtr<ETValueExpr> in_left)
{
    if ((nullptr == in_node) || in_left.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETComparisonMaterializerDetail::SOURCE);
    }
    AEValueList* leftList = in_node->GetLeftOperand();
    AEValueList* rightList = in_node->GetRightOperand();
    ETComparisonMaterializerDetail::RefuseRowValue(leftList);
    ETComparisonMaterializerDetail::RefuseRowValue(rightList);

    AEValueExpr* leftExpr = leftList->GetElement(0);
    AEValueExpr* rightExpr = rightList->GetElement(0);
    // Conversion replaces this local pointer, not the caller's: a caller that keeps its own
    // reference to the left node still has it unconverted and can use it for another comparison.
    SharedPtr<ETValueExpr> left(std::move(in_left));
    SharedPtr<ETValueExpr> right(DoMaterialize(rightExpr));

    // Both sides are brought to this one type before they are compared. With INTEGER as the common
    // type, a SMALLINT literal 5 can become an INTEGER literal here when folding is on; a SMALLINT
    // column gets a conversion node that works for each row.
    SqlTypeMetadata* commonType = in_node->GetMetadata();
    IWarningListener* listener = m_materializer->GetExecutorContext()->GetWarningListener();
    const bool folds = m_materializer->FoldsConstants();
    ETConstantFolder::AddConversionNode(leftExpr, *commonType, left, listener, folds);
    ETConstantFolder::AddConversionNode(rightExpr, *commonType, right, listener, folds);

    DSIColumnMetadata fallback;
    return ETComparisonFactory::MakeNewComparison(
        in_node->GetComparisonOp(), commonType,
        ETComparisonMaterializerDetail::ColumnMetadataOf(in_node->GetColumnMetadata(), fallback), left, right,
        m_materializer->GetFunctorFactory(),
        ETMaterializerUtils::IsEmptyStringNull(m_materializer));
}

// The right operand is a relation, so only the left one is checked for a row value. Neither side
// goes through the constant folder here.
AutoPtr<ETBooleanExpr> ETComparisonMaterializer::Materialize(AEQuantifiedComparison* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(ETComparisonMaterializerDetail::SOURCE);
    }
    AEValueList* leftList = in_node->GetLeftOperand();
    ETComparisonMaterializerDetail::RefuseRowValue(leftList);

    AEValueExpr* leftExpr = leftList->GetElement(0);
    SharedPtr<ETValueExpr> left(DoMaterialize(leftExpr));
    AERelationalExpr* subQueryExpr = in_node->GetRightOperand();
    AutoPtr<ETRelationalExpr> subQuery = DoMaterialize(subQueryExpr);

    SqlTypeMetadata* commonType = in_node->GetMetadata();
    IWarningListener* listener = m_materializer->GetExecutorContext()->GetWarningListener();
    ETMaterializerUtils::AddConversionNode(leftExpr, *commonType, left, listener);
    // This overload converts what the sub-query returns and may replace subQuery, so it must run
    // before the sub-query is moved into the factory call.
    ETMaterializerUtils::AddConversionNode(*commonType, subQueryExpr, subQuery, listener);

    DSIColumnMetadata fallback;
    return ETComparisonFactory::MakeNewQuantifiedComparison(
        in_node->GetQuantifierType(), in_node->GetComparisonOp(), commonType,
        ETComparisonMaterializerDetail::ColumnMetadataOf(in_node->GetColumnMetadata(), fallback), left,
        std::move(subQuery), ETMaterializerUtils::IsEmptyStringNull(m_materializer));
}

AutoPtr<ETBooleanExpr> ETComparisonMaterializer::Materialize(AEInPredicate* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(ETComparisonMaterializerDetail::SOURCE);
    }
    AEValueList* leftList = in_node->GetLeftOperand();
    ETComparisonMaterializerDetail::RefuseRowValue(leftList);

    SqlTypeMetadata* commonType = in_node->GetMetadata();
    IWarningListener* listener = m_materializer->GetExecutorContext()->GetWarningListener();
    AEValueExpr* leftExpr = leftList->GetElement(0);
    SharedPtr<ETValueExpr> left(DoMaterialize(leftExpr));
    // The left value is converted once, before the ways part, so all three of them receive it in
    // the common type.
    ETMaterializerUtils::AddConversionNode(leftExpr, *commonType, left, listener);

    DSIColumnMetadata fallback;
    DSIColumnMetadata& columnMetadata =
        ETComparisonMaterializerDetail::ColumnMetadataOf(in_node->GetColumnMetadata(), fallback);
    AENode* right = in_node->GetRightOperand();
    // A missing right operand is given the value-list type only so that GetNodeType is not called
    // on null; the null tests below keep it from being used as a list and it ends as an invalid
    // tree.
    const AENodeType rightType = (nullptr == right) ? AE_NT_VALUE_LIST : right->GetNodeType();
    if ((nullptr != right) && ((AE_NT_SUB_QUERY == rightType) || (AE_NT_TABLE == rightType)))
    {
        AERelationalExpr* subQueryExpr = right->GetAsRelationalExpr();
        AutoPtr<ETRelationalExpr> subQuery = DoMaterialize(subQueryExpr);
        ETMaterializerUtils::AddConversionNode(*commonType, subQueryExpr, subQuery, listener);
        // The factory asks a functor factory first; without one from the data engine it gets
        // the extension framework's, which offers nothing, rather than refusing the predicate.
        DSIExtFunctorFactory noFunctors;
        IFunctorFactory* functorFactory = m_materializer->GetFunctorFactory();
        return ETComparisonFactory::MakeNewInPredicate(
            commonType, columnMetadata, left, std::move(subQuery),
            (nullptr == functorFactory) ? &noFunctors : functorFactory,
            ETMaterializerUtils::IsEmptyStringNull(m_materializer));
    }
    if ((nullptr == right) || (AE_NT_VALUE_LIST != rightType))
    {
        AETHROW_INVALID_AET_IN(ETComparisonMaterializerDetail::SOURCE);
    }

    AEValueList* list = right->GetAsValueList();
    IFunctorFactory* functorFactory = m_materializer->GetFunctorFactory();
    AutoPtr<DSIExtBinaryBooleanFunctor> functor;
    if (nullptr != functorFactory)
    {
        // Only equality is asked for: IN is true when the left value equals some element, so one
        // functor serves the whole list.
        functor = functorFactory->CreateComparisonFunctor(SE_COMP_EQUAL, commonType, columnMetadata);
    }
    if (functor.IsNull())
    {
        // Without a functor, x IN (1, 2) is built as x = 1 OR x = 2. The chain gets the algebra
        // list, not executor nodes, so no element has been materialized up to here.
        return ETMaterializerUtils::ChainOrComparisons(m_materializer, list, left, commonType,
                                                       columnMetadata);
    }
    AutoPtr<ETValueList> values(new ETValueList());
    const uint32_t count = list->GetChildCount();
    // Elements are converted one by one because each may have a type of its own, as in x IN (1,
    // 2.5). Literals among them can be folded, which spares a conversion at execution.
    for (uint32_t i = 0; i < count; ++i)
    {
        AEValueExpr* elementExpr = list->GetElement(i);
        SharedPtr<ETValueExpr> element(DoMaterialize(elementExpr));
        if (!element.IsNull())
        {
            ETConstantFolder::AddConversionNode(elementExpr, *commonType, element, listener,
                                                m_materializer->FoldsConstants());
        }
        // A null element is refused by the list.
        values->AddNode(element);
    }
    // The functor and the list now belong to the predicate, while the left value stays shared.
    return AutoPtr<ETBooleanExpr>(new ETInVLPredicate(commonType, left, std::move(values), functor.Detach()));
}

} // namespace SQLEngine
} // namespace Varav
