// ETComparisonFactory::MakeNewQuantifiedComparison. Every quantified comparison node class is
// instantiated here, and only here: the 24 value types for ANY and for ALL (the operator chosen
// when the node is made), and the character comparisons by six operators and two NULL modes for
// ANY and for ALL.
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETAllCharQuantifiedComparisonT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETAllQuantifiedComparisonT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETAnyCharQuantifiedComparisonT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETAnyQuantifiedComparisonT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactoryUtils.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFunctorsT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETQuantifiedCharFunctorT.h"
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

namespace ETComparisonFactoryQuantified
{

// The left side is shared, as an expression may be held elsewhere too.
typedef Support::SharedPtr<ETValueExpr> Operand;
// The sub-query has one owner at a time, so the helpers take it by value and callers have to move
// it in.
typedef Support::AutoPtr<ETRelationalExpr> SubQuery;

// The node of quantifier form Q over the value type T for the operator.
template <class T, template <class> class Q>
ETBooleanExpr* CreateQuantifiedComparison(SEComparisonType in_type, Support::SqlTypeMetadata* in_operandType,
                                          const Operand& in_left, SubQuery in_subQuery)
{
    // All six operators share one case because ETComparisonFunctorT receives the operator at run
    // time; the switch only sorts out other values. For 24 value types and two quantifiers this
    // needs 48 node classes, where a class for each operator would need 288.
    switch (in_type)
    {
    case SE_COMP_EQUAL:
    case SE_COMP_NOT_EQUAL:
    case SE_COMP_GT:
    case SE_COMP_GE:
    case SE_COMP_LT:
    case SE_COMP_LE:
        // in_type must be passed on here, since the node's class does not tell which operator it
        // applies.
        return new Q<ETComparisonFunctorT<T>>(in_type, in_operandType, in_left, std::move(in_subQuery));
    }
    SETHROW_INVALID_ARG_IN(ETComparisonFactoryUtils::SOURCE);
}

// The character node of quantifier form Q in the NULL mode for the operator; it takes the
// collator over.
template <template <class> class Q, bool EmptyIsNull>
ETBooleanExpr* CreateCharQuantifiedComparison(SEComparisonType in_type,
                                              Support::SqlTypeMetadata* in_operandType,
                                              const Operand& in_left, SubQuery in_subQuery,
                                              Support::AutoPtr<DSI::ICollator> in_collator)
{
    // Here the operator is part of the functor class, so in_type is not given to the node. Six
    // operators, two NULL modes and two quantifiers make 24 classes.
    switch (in_type)
    {
    case SE_COMP_EQUAL:
        return new Q<ETQuantifiedCharFunctorT<ETCharEQ, EmptyIsNull>>(
            in_operandType, in_left, std::move(in_subQuery), std::move(in_collator));
    case SE_COMP_NOT_EQUAL:
        return new Q<ETQuantifiedCharFunctorT<ETCharNE, EmptyIsNull>>(
            in_operandType, in_left, std::move(in_subQuery), std::move(in_collator));
    case SE_COMP_GT:
        return new Q<ETQuantifiedCharFunctorT<ETCharGT, EmptyIsNull>>(
            in_operandType, in_left, std::move(in_subQuery), std::move(in_collator));
    case SE_COMP_GE:
        return new Q<ETQuantifiedCharFunctorT<ETCharGE, EmptyIsNull>>(
            in_operandType, in_left, std::move(in_subQuery), std::move(in_collator));
    case SE_COMP_LT:
        return new Q<ETQuantifiedCharFunctorT<ETCharLT, EmptyIsNull>>(
            in_operandType, in_left, std::move(in_subQuery), std::move(in_collator));
    case SE_COMP_LE:
        return new Q<ETQuantifiedCharFunctorT<ETCharLE, EmptyIsNull>>(
            in_operandType, in_left, std::move(in_subQuery), std::move(in_collator));
    }
    // An unlisted operator ends here with the sub-query and the collator still in their
    // parameters, which release both during the throw.
    SETHROW_INVALID_ARG_IN(ETComparisonFactoryUtils::SOURCE);
}

// The character node of quantifier form Q in the NULL mode of in_isEmptyStringNull.
template <template <class> class Q>
ETBooleanExpr*
CreateCharQuantifiedComparison(SEComparisonType in_type, Support::SqlTypeMetadata* in_operandType,
                               const Operand& in_left, SubQuery in_subQuery,
                               Support::AutoPtr<DSI::ICollator> in_collator, bool in_isEmptyStringNull)
{
    // Turns the run-time flag into the template argument EmptyIsNull. The second template argument
    // also selects the overload above rather than this one. Both arms name the same moves, but
    // only the chosen arm is evaluated, so each pointer is moved once.
    return in_isEmptyStringNull
               ? CreateCharQuantifiedComparison<Q, true>(in_type, in_operandType, in_left,
                                                         std::move(in_subQuery), std::move(in_collator))
               : CreateCharQuantifiedComparison<Q, false>(in_type, in_operandType, in_left,
                                                          std::move(in_subQuery), std::move(in_collator));
}

} // namespace ETComparisonFactoryQuantified

// Builds the node for a comparison with ANY or ALL of a sub-query's rows. It takes no functor
// factory, so the choice rests on the operand type alone: character types get a collating node,
// binary is refused, and the rest are dispatched by value type. The operator is not checked up
// front; a wrong one is refused by the switch in the creating helper.
Support::AutoPtr<ETBooleanExpr> ETComparisonFactory::MakeNewQuantifiedComparison(
    SEQuantifierType in_quantifier, SEComparisonType in_type, Support::SqlTypeMetadata* in_operandType,
    const DSI::DSIColumnMetadata& in_columnMetadata, Support::SharedPtr<ETValueExpr> in_left,
    Support::AutoPtr<ETRelationalExpr> in_subQuery, bool in_isEmptyStringNull)
{
    namespace Quantified = ETComparisonFactoryQuantified;
    // Checked before anything is moved or read, as the operand type is dereferenced straight
    // after.
    if ((nullptr == in_operandType) || in_left.IsNull() || in_subQuery.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETComparisonFactoryUtils::SOURCE);
    }
    // Every quantifier but ANY gives ALL.
    const bool isAny = (SE_QUANT_ANY == in_quantifier);
    // Kept in a local because it is needed twice: for the lookup, and for the message when the
    // type has no node.
    const int16_t sqlType = in_operandType->GetSqlType();
    const ETValueTypeTable::Kind kind = ETValueTypeTable::Lookup(sqlType, in_operandType->IsUnsigned());
    if ((ETValueTypeTable::KIND_CHAR == kind) || (ETValueTypeTable::KIND_WCHAR == kind))
    {
        // Narrow and wide characters share this path; the operand type carries the encoding, from
        // which MakeCollator gets a matching collator. The collator comes first, so a failure here
        // leaves in_subQuery unmoved.
        Support::AutoPtr<DSI::ICollator> collator = ETComparisonFactoryUtils::MakeCollator(
            in_operandType, in_columnMetadata, "MakeNewQuantifiedComparison");
        // The quantifier is settled by the node template: SE_QUANT_ANY with SE_COMP_LT and the
        // flag unset gives ETAnyCharQuantifiedComparisonT over ETQuantifiedCharFunctorT<ETCharLT,
        // false>. Only the chosen arm runs, so the moves in the other do not count.
        return Support::AutoPtr<ETBooleanExpr>(
            isAny ? Quantified::CreateCharQuantifiedComparison<ETAnyCharQuantifiedComparisonT>(
                        in_type, in_operandType, in_left, std::move(in_subQuery), std::move(collator),
                        in_isEmptyStringNull)
                  : Quantified::CreateCharQuantifiedComparison<ETAllCharQuantifiedComparisonT>(
                        in_type, in_operandType, in_left, std::move(in_subQuery), std::move(collator),
                        in_isEmptyStringNull));
    }
    if (ETValueTypeTable::KIND_BINARY == kind)
    {
        // Throws, so that binary gets its own error rather than the one for an unknown type.
        ETComparisonFactoryUtils::RefuseBinary("MakeNewQuantifiedComparison");
    }
    // Both lambdas return a raw pointer here, and the new node gets its owner only from this
    // AutoPtr. Their return types have to agree, which is why the refusing lambda declares one
    // although it ends in a throw.
    return Support::AutoPtr<ETBooleanExpr>(ETValueTypeTable::Dispatch(
        kind,
        [&](auto in_tag) -> ETBooleanExpr*
        {
            typedef typename decltype(in_tag)::Type T;
            // in_subQuery is captured by reference and moved from, so this lambda can build one
            // node only. As isAny is a run-time value, both templates are instantiated for each T.
            return isAny ? Quantified::CreateQuantifiedComparison<T, ETAnyQuantifiedComparisonT>(
                               in_type, in_operandType, in_left, std::move(in_subQuery))
                         : Quantified::CreateQuantifiedComparison<T, ETAllQuantifiedComparisonT>(
                               in_type, in_operandType, in_left, std::move(in_subQuery));
        },
        [&]() -> ETBooleanExpr* { ETComparisonFactoryUtils::RefuseType(sqlType); }));
}

} // namespace SQLEngine
} // namespace Varav
