#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"

#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETTimestampAddFn.h"
#include "SQLEngine/Executor/ETree/Value/ETTimestampDiffFn.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETScalarFnFactoryTimestamp
{

bool IsTimestamp(const SqlTypeMetadata* in_type)
{
    return (SQL_TYPE_TIMESTAMP == in_type->GetSqlType()) || (SQL_TIMESTAMP == in_type->GetSqlType());
}

bool IsSignedBigInt(const SqlTypeMetadata* in_type)
{
    return (SQL_BIGINT == in_type->GetSqlType()) && !in_type->IsUnsigned();
}

} // namespace ETScalarFnFactoryTimestamp

ETValueExpr* ETScalarFnFactory::MakeTimestampFn(AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments)
{
    using namespace ETScalarFnFactoryTimestamp;
    const SqlTypeMetadata* result = in_fn->GetMetadata();
    const std::vector<SqlTypeMetadata*>& expected = in_fn->GetExpectedArgMetadata();
    // The nodes read the keyword as text, the count as a signed 64-bit integer and the
    // timestamps as timestamps; any other type would have its buffer misread, so it is refused
    // here (a missing argument or type is the node's own refusal).
    const bool isCharacterKeyword =
        (expected.size() < 1) || IsNarrowCharacter(expected[0]) || IsWideCharacter(expected[0]);
    if (SE_SCALAR_FN_TIMESTAMPADD == in_fn->GetScalarFnID())
    {
        if (!isCharacterKeyword || !IsTimestamp(result) ||
            ((expected.size() >= 2) && !IsSignedBigInt(expected[1])) ||
            ((expected.size() >= 3) && !IsTimestamp(expected[2])))
        {
            ThrowTypeError(result, __LINE__);
        }
        return new ETTimestampAddFn(expected, AutoPtr<ETValueList>(io_arguments.Detach()));
    }
    if (SE_SCALAR_FN_TIMESTAMPDIFF == in_fn->GetScalarFnID())
    {
        if (!isCharacterKeyword || !IsSignedBigInt(result) ||
            ((expected.size() >= 2) && !IsTimestamp(expected[1])) ||
            ((expected.size() >= 3) && !IsTimestamp(expected[2])))
        {
            ThrowTypeError(result, __LINE__);
        }
        return new ETTimestampDiffFn(expected, AutoPtr<ETValueList>(io_arguments.Detach()));
    }
    SETHROW_INVALID_ARG();
}

} // namespace SQLEngine
} // namespace Varav
