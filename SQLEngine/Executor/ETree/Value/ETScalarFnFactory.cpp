/*
 * Turns a scalar function call of the analysed tree into the executor node that computes it.
 * MakeNewScalarFn is the entry: MakeFn sorts the function ID into a family and passes the call to
 * that family's builder, and the finished node then receives the context's limit on value size.
 * The argument list travels by ownership from the caller down to the node that uses it. The type
 * tests and the type error at the end are helpers for choosing a node by argument type.
 */
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"

#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarFn.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const SOURCE = "ETree/Value/ETScalarFnFactory";

} // namespace

// Without a context, the node keeps the default limit from its constructor. The cast also lets
// through a node that is not an ETScalarFn: it is returned as it is, with no limit set.
ETValueExpr* ETScalarFnFactory::MakeNewScalarFn(AEScalarFn* in_fn, DSIExtDataEngineContext* in_context,
                                                AutoPtr<ETValueList> in_arguments,
                                                const std::shared_ptr<ETClockReading>& in_clockReading)
{
    ETValueExpr* made = MakeFn(in_fn, in_context, std::move(in_arguments), in_clockReading);
    ETScalarFn* function = dynamic_cast<ETScalarFn*>(made);
    if ((nullptr != in_context) && (nullptr != function))
    {
        function->SetMaxValueSize(in_context->GetMaxComputedValueSize());
    }
    return made;
}

// The list is held by value here but passed to the builders by reference, so a builder can move it
// into the node it creates, or leave it alone when the function takes no arguments.
ETValueExpr* ETScalarFnFactory::MakeFn(AEScalarFn* in_fn, DSIExtDataEngineContext* in_context,
                                       AutoPtr<ETValueList> in_arguments,
                                       const std::shared_ptr<ETClockReading>& in_clockReading)
{
    switch (in_fn->GetScalarFnID())
    {
    case SE_SCALAR_FN_ASCII:
    case SE_SCALAR_FN_CHAR:
    case SE_SCALAR_FN_CONCAT:
    case SE_SCALAR_FN_INSERT:
    case SE_SCALAR_FN_LCASE:
    case SE_SCALAR_FN_LEFT:
    case SE_SCALAR_FN_LENGTH:
    case SE_SCALAR_FN_RIGHT:
    case SE_SCALAR_FN_SUBSTRING_3:
    case SE_SCALAR_FN_SUBSTRING_2:
    case SE_SCALAR_FN_UCASE:
    case SE_SCALAR_FN_LOWER:
    case SE_SCALAR_FN_UPPER:
        return MakeTextFn(in_fn, in_arguments);
    case SE_SCALAR_FN_LOCATE_2:
    case SE_SCALAR_FN_LOCATE_3:
    case SE_SCALAR_FN_LTRIM:
    case SE_SCALAR_FN_REPEAT:
    case SE_SCALAR_FN_REPLACE:
    case SE_SCALAR_FN_RTRIM:
    case SE_SCALAR_FN_SOUNDEX:
    case SE_SCALAR_FN_SPACE:
        return MakeSearchFn(in_fn, in_arguments);
    case SE_SCALAR_FN_TIMESTAMPADD:
    case SE_SCALAR_FN_TIMESTAMPDIFF:
        return MakeTimestampFn(in_fn, in_arguments);
    // MakeDatetimeFn switches on the same IDs again, so a new date or time function needs a case
    // in both places; either default throws. This is the one family that receives the clock
    // reading, for functions that report the current date or time.
    case SE_SCALAR_FN_CURDATE:
    case SE_SCALAR_FN_CURTIME:
    case SE_SCALAR_FN_CURRENT_DATE:
    case SE_SCALAR_FN_CURRENT_TIME:
    case SE_SCALAR_FN_CURRENT_TIME_1:
    case SE_SCALAR_FN_CURRENT_TIMESTAMP:
    case SE_SCALAR_FN_CURRENT_TIMESTAMP_1:
    case SE_SCALAR_FN_DAYNAME:
    case SE_SCALAR_FN_DAYOFMONTH:
    case SE_SCALAR_FN_DAYOFWEEK:
    case SE_SCALAR_FN_DAYOFYEAR:
    case SE_SCALAR_FN_EXTRACT:
    case SE_SCALAR_FN_HOUR:
    case SE_SCALAR_FN_MINUTE:
    case SE_SCALAR_FN_MONTH:
    case SE_SCALAR_FN_MONTHNAME:
    case SE_SCALAR_FN_NOW:
    case SE_SCALAR_FN_QUARTER:
    case SE_SCALAR_FN_SECOND:
    case SE_SCALAR_FN_WEEK:
    case SE_SCALAR_FN_WEEK_ISO:
    case SE_SCALAR_FN_YEAR:
        return MakeDatetimeFn(in_fn, in_arguments, in_clockReading);
    case SE_SCALAR_FN_ABS:
    case SE_SCALAR_FN_CEILING:
    case SE_SCALAR_FN_FLOOR:
    case SE_SCALAR_FN_MOD:
    case SE_SCALAR_FN_ROUND:
    case SE_SCALAR_FN_SIGN:
    case SE_SCALAR_FN_TRUNCATE:
        return MakeNumericFn(in_fn, in_arguments);
    case SE_SCALAR_FN_ACOS:
    case SE_SCALAR_FN_ASIN:
    case SE_SCALAR_FN_ATAN:
    case SE_SCALAR_FN_ATAN2:
    case SE_SCALAR_FN_COS:
    case SE_SCALAR_FN_COT:
    case SE_SCALAR_FN_DEGREES:
    case SE_SCALAR_FN_EXP:
    case SE_SCALAR_FN_LOG:
    case SE_SCALAR_FN_LOG10:
    case SE_SCALAR_FN_PI:
    case SE_SCALAR_FN_POWER:
    case SE_SCALAR_FN_RADIANS:
    case SE_SCALAR_FN_RAND_0:
    case SE_SCALAR_FN_RAND_1:
    case SE_SCALAR_FN_SIN:
    case SE_SCALAR_FN_SQRT:
    case SE_SCALAR_FN_TAN:
        return MakeMathFn(in_fn, in_arguments);
    case SE_SCALAR_FN_DATABASE:
    case SE_SCALAR_FN_IFNULL:
    case SE_SCALAR_FN_NULL:
    case SE_SCALAR_FN_USER:
    case SE_SCALAR_FN_CONVERT:
    case SE_SCALAR_FN_CAST:
        // The one family whose builder needs the context itself; for the others it matters only
        // for the size limit set afterwards.
        return MakeSystemFn(in_fn, in_context, in_arguments);
    default:
        // An ID without a case is an error, never a null node. The message names MakeNewScalarFn,
        // the entry point, rather than this method.
        throw SEInvalidArgumentException(SI_EK_INVALID_ARG, SEPlaceParams("MakeNewScalarFn", SOURCE, 773));
    }
}

// Always throws, so callers may end a type switch with it. The parameters are positional in the
// message: type name, source, then the number given by the caller.
void ETScalarFnFactory::ThrowTypeError(const SqlTypeMetadata* in_type, uint32_t in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_type->GetSqlType()));
    params.push_back(varav_wstring(SOURCE));
    params.push_back(varav_wstring(std::to_string(in_line)));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE), params);
}

// Not the opposite of IsWideCharacter: both are false for a type such as SQL_INTEGER, so a caller
// must test for each.
bool ETScalarFnFactory::IsNarrowCharacter(const SqlTypeMetadata* in_type)
{
    const int16_t type = in_type->GetSqlType();
    return (SQL_CHAR == type) || (SQL_VARCHAR == type) || (SQL_LONGVARCHAR == type);
}

bool ETScalarFnFactory::IsWideCharacter(const SqlTypeMetadata* in_type)
{
    const int16_t type = in_type->GetSqlType();
    return (SQL_WCHAR == type) || (SQL_WVARCHAR == type) || (SQL_WLONGVARCHAR == type);
}

} // namespace SQLEngine
} // namespace Varav
