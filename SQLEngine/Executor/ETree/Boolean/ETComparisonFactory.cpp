// Every built-in comparison node class is instantiated here, and only here: 24 value types by
// six operators, and the character comparisons by six operators and two NULL modes.
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/IFunctorFactory.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCharComparisonT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFunctorsT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactoryUtils.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonT.h"
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETComparisonFactoryMake
{

// Shared pointers, so a node can hold its operands together with the caller; the helpers below
// take them by const reference and hand them on to the node's constructor.
typedef SharedPtr<ETValueExpr> ETComparisonOperand;

// The comparison of one value type under the operator.
template <class T>
ETBooleanExpr* CreateComparison(SEComparisonType in_type, SqlTypeMetadata* in_operandType,
                                const ETComparisonOperand& in_left, const ETComparisonOperand& in_right)
{
    // The operator is settled once, when the node is built, by the choice of functor class. T =
    // int32_t with SE_COMP_GE, for example, gives ETComparisonT<ETGEFunctorT<int32_t>>. The switch
    // has no default, so any other value leaves it and reaches the throw below.
    switch (in_type)
    {
    case SE_COMP_EQUAL:
        return new ETComparisonT<ETEQFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    case SE_COMP_NOT_EQUAL:
        return new ETComparisonT<ETNEFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    case SE_COMP_GT:
        return new ETComparisonT<ETGTFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    case SE_COMP_GE:
        return new ETComparisonT<ETGEFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    case SE_COMP_LT:
        return new ETComparisonT<ETLTFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    case SE_COMP_LE:
        return new ETComparisonT<ETLEFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    }
    SETHROW_INVALID_ARG_IN(ETComparisonFactoryUtils::SOURCE);
}

template <bool EmptyIsNull>
ETBooleanExpr* MakeCharComparison(SEComparisonType in_type, SqlTypeMetadata* in_operandType,
                                  const ETComparisonOperand& in_left, const ETComparisonOperand& in_right,
                                  AutoPtr<ICollator> in_collator)
{
    // Both the operator and EmptyIsNull become part of the node's class, so neither has to be
    // chosen again for each row. Each case moves the collator into its node; as one case runs at
    // most, it is moved at most once.
    switch (in_type)
    {
    case SE_COMP_EQUAL:
        return new ETCharComparisonT<ETCharEQ, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    case SE_COMP_NOT_EQUAL:
        return new ETCharComparisonT<ETCharNE, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    case SE_COMP_GT:
        return new ETCharComparisonT<ETCharGT, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    case SE_COMP_GE:
        return new ETCharComparisonT<ETCharGE, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    case SE_COMP_LT:
        return new ETCharComparisonT<ETCharLT, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    case SE_COMP_LE:
        return new ETCharComparisonT<ETCharLE, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    }
    // Reached with the collator still held by the parameter, which then releases it as the
    // exception leaves.
    SETHROW_INVALID_ARG_IN(ETComparisonFactoryUtils::SOURCE);
}

} // namespace ETComparisonFactoryMake

// Tries the sources of a comparison in a fixed order: the data engine's functor, then the
// character nodes, then the nodes by value type. The first that fits returns its node, and a type
// that fits none ends in an exception, so a caller does not get a null node from the paths here. A
// wide character type with SE_COMP_GE and in_isEmptyStringNull set, for example, gives
// ETCharComparisonT<ETCharGE, true>.
AutoPtr<ETBooleanExpr>
ETComparisonFactory::MakeNewComparison(SEComparisonType in_type, SqlTypeMetadata* in_operandType,
                                       const DSIColumnMetadata& in_columnMetadata,
                                       SharedPtr<ETValueExpr> in_left, SharedPtr<ETValueExpr> in_right,
                                       IFunctorFactory* in_functorFactory, bool in_isEmptyStringNull)
{
    // A null functor factory is allowed here and only skips the question to the data engine;
    // MakeNewInPredicate refuses one.
    if ((nullptr == in_operandType) || in_left.IsNull() || in_right.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETComparisonFactoryUtils::SOURCE);
    }
    // The data engine is asked first, whatever the type, so that it can compare its own types.
    if (nullptr != in_functorFactory)
    {
        AutoPtr<DSIExtBinaryBooleanFunctor> functor =
            in_functorFactory->CreateComparisonFunctor(in_type, in_operandType, in_columnMetadata);
        // A null functor means that the data engine leaves this comparison to the built-in nodes,
        // so it is no error.
        if (!functor.IsNull())
        {
            // The node takes the functor over, also when it throws.
            return AutoPtr<ETBooleanExpr>(
                new ETComparison(in_type, in_operandType, in_left, in_right, functor.Detach()));
        }
    }
    // Signedness is looked up along with the SQL type, since the same bits order differently: the
    // byte 0xFF is -1 when signed and 255 when unsigned.
    const ETValueTypeTable::Kind kind =
        ETValueTypeTable::Lookup(in_operandType->GetSqlType(), in_operandType->IsUnsigned());
    if ((ETValueTypeTable::KIND_CHAR == kind) || (ETValueTypeTable::KIND_WCHAR == kind))
    {
        // MakeCollator throws when it has no collator to give, so the node below gets a usable
        // one. It also runs before the operator check, so a missing collation is reported first
        // when both are wrong.
        AutoPtr<ICollator> collator =
            ETComparisonFactoryUtils::MakeCollator(in_operandType, in_columnMetadata, "MakeNewComparison");
        // Refusing the operator here lets the error name MakeNewComparison as the operation.
        ETComparisonFactoryUtils::CheckOperator(in_type, "MakeNewComparison");
        return AutoPtr<ETBooleanExpr>(
            in_isEmptyStringNull ? ETComparisonFactoryMake::MakeCharComparison<true>(
                                       in_type, in_operandType, in_left, in_right, std::move(collator))
                                 : ETComparisonFactoryMake::MakeCharComparison<false>(
                                       in_type, in_operandType, in_left, in_right, std::move(collator)));
    }
    if (ETValueTypeTable::KIND_BINARY == kind)
    {
        // Ends in an exception, so a binary kind does not reach Dispatch.
        ETComparisonFactoryUtils::RefuseBinary("MakeNewComparison");
    }
    // The operator is checked only for a kind that has a value type. Any other kind goes on to
    // RefuseType, so an unsupported type is reported as such even when the operator is wrong too.
    if (ETValueTypeTable::HasValueType(kind))
    {
        ETComparisonFactoryUtils::CheckOperator(in_type, "MakeNewComparison");
    }
    // Dispatch turns the run-time kind into a compile-time type: it calls the first lambda with a
    // tag for the kind's value type, or the second when there is none. The second needs no return
    // value because RefuseType throws.
    return ETValueTypeTable::Dispatch(
        kind,
        [&](auto in_tag) -> AutoPtr<ETBooleanExpr>
        {
            // Only the tag's type matters. The generic lambda is compiled once for each tag type,
            // and that is what instantiates the node classes.
            typedef typename decltype(in_tag)::Type T;
            return AutoPtr<ETBooleanExpr>(
                ETComparisonFactoryMake::CreateComparison<T>(in_type, in_operandType, in_left, in_right));
        },
        [&]() -> AutoPtr<ETBooleanExpr>
        { ETComparisonFactoryUtils::RefuseType(in_operandType->GetSqlType()); });
}

} // namespace SQLEngine
} // namespace Varav
