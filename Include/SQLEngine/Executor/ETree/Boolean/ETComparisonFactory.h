// Makes the condition node of a comparison of two value expressions that deliver values of
// one SQL type (the caller converts them first): the data engine's own comparison when its
// functor factory offers one, else the built-in comparison of the type.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPARISONFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPARISONFACTORY_H

#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/DSIExt/SEQuantifierType.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
}
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class ETBooleanExpr;
class ETRelationalExpr;
class ETValueExpr;
class IFunctorFactory;

class ETComparisonFactory
{
public:
    // left operator right, both in the given type. The functor factory (may be null) is asked
    // first, whatever the type and operator. Built in: the integers (by the type's sign), BIT,
    // REAL, FLOAT, DOUBLE, NUMERIC, DECIMAL, the dates, times, timestamps, GUID and intervals by
    // value; the character types through a collator of the column's collation (none:
    // InvalidArgument), where with in_isEmptyStringNull an empty string counts as NULL. The
    // binary types have no comparison (InvalidOperation, whatever the operator); any other type
    // is the SQL error "InvalidSqlDataType". A null operand or type, or an operator outside
    // = <> > >= < <= for a built-in comparison, is refused (InvalidArgument).
    static Support::AutoPtr<ETBooleanExpr>
    MakeNewComparison(SEComparisonType in_type, Support::SqlTypeMetadata* in_operandType,
                      const DSI::DSIColumnMetadata& in_columnMetadata,
                      Support::SharedPtr<ETValueExpr> in_left, Support::SharedPtr<ETValueExpr> in_right,
                      IFunctorFactory* in_functorFactory, bool in_isEmptyStringNull);

    // left IN (sub-query), the sub-query's column 0 and left both in the given type; the
    // sub-query is taken over. The functor factory (required) is asked first, for an equality
    // functor, whatever the type. Built in: the value types of MakeNewComparison by equality of
    // their values, the character types through a collator of the column's collation (none:
    // InvalidArgument), where with in_isEmptyStringNull an empty string counts as NULL. The
    // binary types are refused (InvalidOperation), any other type is the SQL error
    // "InvalidSqlDataType"; a null operand, sub-query, type or functor factory: InvalidArgument.
    static Support::AutoPtr<ETBooleanExpr> MakeNewInPredicate(Support::SqlTypeMetadata* in_operandType,
                                                              const DSI::DSIColumnMetadata& in_columnMetadata,
                                                              Support::SharedPtr<ETValueExpr> in_left,
                                                              Support::AutoPtr<ETRelationalExpr> in_subQuery,
                                                              IFunctorFactory* in_functorFactory,
                                                              bool in_isEmptyStringNull);

    // left operator ANY (sub-query), for the quantifier SE_QUANT_ANY, or left operator ALL
    // (sub-query) for any other quantifier, where column 0 of the sub-query and the left value
    // are of the given type (the caller converts them first). The node takes the sub-query over.
    // Checked in this order: a null operand, sub-query or type (InvalidArgument); the type, as
    // MakeNewComparison does, but without asking the data engine (the binary types are refused
    // as the operation "MakeNewQuantifiedComparison"); for a character type a missing collator
    // (InvalidArgument); an operator outside = <> > >= < <= (InvalidArgument).
    static Support::AutoPtr<ETBooleanExpr> MakeNewQuantifiedComparison(
        SEQuantifierType in_quantifier, SEComparisonType in_type, Support::SqlTypeMetadata* in_operandType,
        const DSI::DSIColumnMetadata& in_columnMetadata, Support::SharedPtr<ETValueExpr> in_left,
        Support::AutoPtr<ETRelationalExpr> in_subQuery, bool in_isEmptyStringNull);
};

} // namespace SQLEngine
} // namespace Varav

#endif
