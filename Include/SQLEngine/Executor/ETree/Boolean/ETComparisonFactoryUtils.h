// What the three units of ETComparisonFactory share: the collator of a character comparison and
// the refusals of an operand type or operator the built-in nodes do not handle.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPARISONFACTORYUTILS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPARISONFACTORYUTILS_H

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/ICollator.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETComparisonFactoryUtils
{
public:
    // The log path of the factory's refusals.
    static const char* const SOURCE;

    // A collator of the column's collation for the operand type's encoding. A missing collation
    // or a collation that gives no collator (a data engine's own may): InvalidArgument in the
    // name of in_operation.
    static Support::AutoPtr<DSI::ICollator> MakeCollator(Support::SqlTypeMetadata* in_operandType,
                                                         const DSI::DSIColumnMetadata& in_columnMetadata,
                                                         const char* in_operation);

    // An operator outside = <> > >= < <=: InvalidArgument in the name of in_operation.
    static void CheckOperator(SEComparisonType in_type, const char* in_operation);

    // The binary types have no built-in comparison: InvalidOperation in the name of in_operation.
    [[noreturn]] static void RefuseBinary(const char* in_operation);

    // A type without a built-in comparison: the SQL error "InvalidSqlDataType" naming the type.
    [[noreturn]] static void RefuseType(int16_t in_sqlType);
};

} // namespace SQLEngine
} // namespace Varav

#endif
