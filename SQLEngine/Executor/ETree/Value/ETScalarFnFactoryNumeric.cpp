/*
 * Builds the nodes of the numeric functions that exist in one instance per value type, such as
 * ABS, MOD and ROUND. The function ID picks the class template and the type of the call's result,
 * not of its arguments, picks the instance. SIGN is the exception in going by the SQL type rather
 * than the ZOVType. Both helpers answer null for a type they have no instance for, and the factory
 * method turns that null into a type error in one place after its switch.
 */
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"

#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETAbsFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCeilingFn.h"
#include "SQLEngine/Executor/ETree/Value/ETFloorFn.h"
#include "SQLEngine/Executor/ETree/Value/ETModFn.h"
#include "SQLEngine/Executor/ETree/Value/ETRoundFn.h"
#include "SQLEngine/Executor/ETree/Value/ETSignFn.h"
#include "SQLEngine/Executor/ETree/Value/ETTruncateFn.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETScalarFnFactoryNumericImpl
{

// Builds Fn over the value type that a result ZOVType selects; null for a type outside the
// numeric ones (the list is then left with the caller).
template <template <class> class Fn>
ETValueExpr* MakeByZOVType(ZOVType in_type, const std::vector<SqlTypeMetadata*>& in_expected,
                           AutoPtr<ETValueList>& io_arguments)
{
    // Signed and unsigned integers of one width are separate cases here, so ZOV_SQL_USMALLINT
    // gives Fn<unsigned short> and ZOV_SQL_SSMALLINT gives Fn<short>. A new case must move the
    // list only in the statement that builds the node, or the null path would no longer leave it
    // with the caller.
    switch (in_type)
    {
    case ZOV_SQL_NUMERIC:
    case ZOV_SQL_DECIMAL:
        return new Fn<ZOVExactNumericType>(in_expected, std::move(io_arguments));
    case ZOV_SQL_STINYINT:
        return new Fn<signed char>(in_expected, std::move(io_arguments));
    case ZOV_SQL_UTINYINT:
        return new Fn<unsigned char>(in_expected, std::move(io_arguments));
    case ZOV_SQL_SSMALLINT:
        return new Fn<short>(in_expected, std::move(io_arguments));
    case ZOV_SQL_USMALLINT:
        return new Fn<unsigned short>(in_expected, std::move(io_arguments));
    case ZOV_SQL_SINTEGER:
        return new Fn<int>(in_expected, std::move(io_arguments));
    case ZOV_SQL_UINTEGER:
        return new Fn<unsigned int>(in_expected, std::move(io_arguments));
    case ZOV_SQL_SBIGINT:
        return new Fn<long long>(in_expected, std::move(io_arguments));
    case ZOV_SQL_UBIGINT:
        return new Fn<unsigned long long>(in_expected, std::move(io_arguments));
    case ZOV_SQL_REAL:
        return new Fn<float>(in_expected, std::move(io_arguments));
    // In ODBC, SQL FLOAT is a double-precision type, so it shares the double instance; only REAL
    // is single precision.
    case ZOV_SQL_FLOAT:
    case ZOV_SQL_DOUBLE:
        return new Fn<double>(in_expected, std::move(io_arguments));
    default:
        // The helper does not know which function it serves, so it reports by null and lets the
        // caller raise an error with that function's line.
        return nullptr;
    }
}

// SIGN goes by the SQL type, so that an unsigned integer takes the signed instance of its width.
ETValueExpr* MakeSign(int16_t in_sqlType, const std::vector<SqlTypeMetadata*>& in_expected,
                      AutoPtr<ETValueList>& io_arguments)
{
    // The SQL type code does not tell signed from unsigned, so there is one case per width. An
    // unsigned SMALLINT result gives ETSignFn<short> here, where ABS would take its unsigned short
    // instance.
    switch (in_sqlType)
    {
    case SQL_TINYINT:
        return new ETSignFn<signed char>(in_expected, std::move(io_arguments));
    case SQL_BIGINT:
        return new ETSignFn<long long>(in_expected, std::move(io_arguments));
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return new ETSignFn<ZOVExactNumericType>(in_expected, std::move(io_arguments));
    case SQL_INTEGER:
        return new ETSignFn<int>(in_expected, std::move(io_arguments));
    case SQL_SMALLINT:
        return new ETSignFn<short>(in_expected, std::move(io_arguments));
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return new ETSignFn<double>(in_expected, std::move(io_arguments));
    case SQL_REAL:
        return new ETSignFn<float>(in_expected, std::move(io_arguments));
    default:
        return nullptr;
    }
}

} // namespace ETScalarFnFactoryNumericImpl

ETValueExpr* ETScalarFnFactory::MakeNumericFn(AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments)
{
    using namespace ETScalarFnFactoryNumericImpl;
    const SqlTypeMetadata* resultType = in_fn->GetMetadata();
    const ZOVType zovType = resultType->GetZOVType();
    const std::vector<SqlTypeMetadata*>& expected = in_fn->GetExpectedArgMetadata();
    ETValueExpr* node = nullptr;
    uint32_t line = 0;
    switch (in_fn->GetScalarFnID())
    {
    case SE_SCALAR_FN_ABS:
        node = MakeByZOVType<ETAbsFn>(zovType, expected, io_arguments);
        line = 233;
        break;
    case SE_SCALAR_FN_CEILING:
        node = MakeByZOVType<ETCeilingFn>(zovType, expected, io_arguments);
        line = 269;
        break;
    case SE_SCALAR_FN_FLOOR:
        node = MakeByZOVType<ETFloorFn>(zovType, expected, io_arguments);
        line = 372;
        break;
    case SE_SCALAR_FN_MOD:
        node = MakeByZOVType<ETModFn>(zovType, expected, io_arguments);
        line = 602;
        break;
    case SE_SCALAR_FN_ROUND:
        node = MakeByZOVType<ETRoundFn>(zovType, expected, io_arguments);
        line = 671;
        break;
    case SE_SCALAR_FN_TRUNCATE:
        node = MakeByZOVType<ETTruncateFn>(zovType, expected, io_arguments);
        line = 741;
        break;
    case SE_SCALAR_FN_SIGN:
        // The one case that passes the SQL type instead of zovType; the two are different code
        // sets and cannot be swapped.
        node = MakeSign(resultType->GetSqlType(), expected, io_arguments);
        line = 691;
        break;
    default:
        // Throws at once, so an unknown function is reported as an invalid argument and does not
        // reach the null test below as a type error.
        SETHROW_INVALID_ARG_IN("ETree/Value/ETScalarFnFactory");
    }
    if (nullptr == node)
    {
        ThrowTypeError(resultType, line);
    }
    return node;
}

} // namespace SQLEngine
} // namespace Varav
