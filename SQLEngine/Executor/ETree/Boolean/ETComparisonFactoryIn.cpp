// IN over a sub-query: every built-in IN node class is instantiated here, and only here: the
// equality of the 24 value types, and the character equality in its two NULL modes.
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/IFunctorFactory.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCharInSQPredicateT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactoryUtils.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFunctorsT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETInSQPredicateT.h"
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// Builds the node for IN as a test of equality against each row of the sub-query, so no operator
// is passed. The sub-query has a single owner: each path that moves it returns at once, and it
// must not be used after such a move.
AutoPtr<ETBooleanExpr> ETComparisonFactory::MakeNewInPredicate(SqlTypeMetadata* in_operandType,
                                                               const DSIColumnMetadata& in_columnMetadata,
                                                               SharedPtr<ETValueExpr> in_left,
                                                               AutoPtr<ETRelationalExpr> in_subQuery,
                                                               IFunctorFactory* in_functorFactory,
                                                               bool in_isEmptyStringNull)
{
    // The functor factory is required here, unlike in MakeNewComparison, because it is called
    // below without a further test.
    if (in_left.IsNull() || in_subQuery.IsNull() || (nullptr == in_functorFactory) ||
        (nullptr == in_operandType))
    {
        SETHROW_INVALID_ARG_IN(ETComparisonFactoryUtils::SOURCE);
    }
    // The data engine is asked for SE_COMP_EQUAL before the type is looked at, so its own functor
    // wins over the built-in character and value nodes.
    AutoPtr<DSIExtBinaryBooleanFunctor> functor =
        in_functorFactory->CreateComparisonFunctor(SE_COMP_EQUAL, in_operandType, in_columnMetadata);
    if (!functor.IsNull())
    {
        // This node calls the functor through its interface, whereas the template nodes below have
        // the comparison built into their class.
        return AutoPtr<ETBooleanExpr>(
            new ETInSQPredicate(in_operandType, in_left, std::move(in_subQuery), std::move(functor)));
    }
    const ETValueTypeTable::Kind kind =
        ETValueTypeTable::Lookup(in_operandType->GetSqlType(), in_operandType->IsUnsigned());
    if ((ETValueTypeTable::KIND_CHAR == kind) || (ETValueTypeTable::KIND_WCHAR == kind))
    {
        // A data engine's own collation may give no collator; the node cannot work without one.
        AutoPtr<ICollator> collator =
            ETComparisonFactoryUtils::MakeCollator(in_operandType, in_columnMetadata, "MakeNewInPredicate");
        // The run-time flag has to become a template argument, hence two nearly equal branches:
        // with the flag set, the node is ETCharInSQPredicateT<ETCharEQ, true>.
        if (in_isEmptyStringNull)
        {
            return AutoPtr<ETBooleanExpr>(new ETCharInSQPredicateT<ETCharEQ, true>(
                in_operandType, in_left, std::move(in_subQuery), std::move(collator)));
        }
        return AutoPtr<ETBooleanExpr>(new ETCharInSQPredicateT<ETCharEQ, false>(
            in_operandType, in_left, std::move(in_subQuery), std::move(collator)));
    }
    if (ETValueTypeTable::KIND_BINARY == kind)
    {
        // Throws, so the dispatch below does not see a binary kind.
        ETComparisonFactoryUtils::RefuseBinary("MakeNewInPredicate");
    }
    // The lambda captures by reference, so the move inside it empties this method's own
    // in_subQuery. It can therefore build only one node, which suits Dispatch calling one lambda
    // for the kind.
    return ETValueTypeTable::Dispatch(
        kind,
        [&](auto in_tag) -> AutoPtr<ETBooleanExpr>
        {
            typedef typename decltype(in_tag)::Type T;
            return AutoPtr<ETBooleanExpr>(
                new ETInSQPredicateT<ETEQFunctorT<T>>(in_operandType, in_left, std::move(in_subQuery)));
        },
        [&]() -> AutoPtr<ETBooleanExpr>
        { ETComparisonFactoryUtils::RefuseType(in_operandType->GetSqlType()); });
}

} // namespace SQLEngine
} // namespace Varav
