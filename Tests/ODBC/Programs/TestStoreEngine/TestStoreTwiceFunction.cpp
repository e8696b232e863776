/*
 * Doubles one argument as either a 64-bit integer or a double. Execute and RetrieveData both
 * branch on the SQL type of m_output, so the result member that one fills is the one the other
 * reads. Execute leaves its result and m_isNull in the object, so it has to run before
 * RetrieveData, and the next call overwrites them.
 */
#include "TestStoreTwiceFunction.h"

#include "SQLEngine/DSIExt/DSIExtInputParameterValue.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <limits>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

const wchar_t* const TestStoreTwiceFunction::NAME = L"TWICE";

TestStoreTwiceFunction::TestStoreTwiceFunction()
    : TestStoreOneArgumentScalar(NAME), m_bigintResult(0), m_doubleResult(0)
{
}

TestStoreTwiceFunction::~TestStoreTwiceFunction() {}

int16_t TestStoreTwiceFunction::ResultTypeFor(const SqlTypeMetadata* in_argument) const
{
    // The pointer is tested first because a null one stands for an argument whose type is not
    // known yet, which falls through to DOUBLE.
    if ((nullptr != in_argument) && (in_argument->IsIntegerType() || (SQL_BIT == in_argument->GetSqlType())))
    {
        return SQL_BIGINT;
    }
    return SQL_DOUBLE;
}

void TestStoreTwiceFunction::Execute(std::vector<DSIExtInputParameterValue>& in_inputs)
{
    CheckArgumentCount(in_inputs.size());
    DSIExtInputParameterValue& argument = in_inputs[0];
    if (SQL_BIGINT == m_output->GetSqlType())
    {
        const int64_t value = argument.GetInt64Value();
        m_isNull = argument.IsNull();
        // Tested before multiplying, since signed overflow is undefined in C++. The largest value
        // let through is 4611686018427387903, giving 9223372036854775806; the smallest is
        // -4611686018427387904, whose double is exactly the minimum of int64_t.
        if (!m_isNull && ((value > std::numeric_limits<int64_t>::max() / 2) ||
                          (value < std::numeric_limits<int64_t>::min() / 2)))
        {
            throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_RANGE_ERROR), {varav_wstring(NAME)});
        }
        m_bigintResult = m_isNull ? 0 : value * 2;
        return;
    }
    const double value = argument.GetDoubleValue();
    m_isNull = argument.IsNull();
    m_doubleResult = m_isNull ? 0 : value * 2;
}

bool TestStoreTwiceFunction::RetrieveData(SqlData* io_data, int32_t, int32_t)
{
    // The copies below write eight raw bytes without converting, so the target must already have
    // the result's type.
    if ((nullptr == io_data) || (nullptr == io_data->GetMetadata()) ||
        (io_data->GetMetadata()->GetSqlType() != m_output->GetSqlType()))
    {
        SETHROW_INVALID_OPR("RetrieveData");
    }
    io_data->SetNull(m_isNull);
    if (m_isNull)
    {
        return false;
    }
    if (SQL_BIGINT == m_output->GetSqlType())
    {
        std::memcpy(io_data->GetBuffer(), &m_bigintResult, sizeof(m_bigintResult));
    }
    else
    {
        std::memcpy(io_data->GetBuffer(), &m_doubleResult, sizeof(m_doubleResult));
    }
    // Nothing remains after one call: both result types have a fixed size, which is why the offset
    // and the maximum size are ignored.
    return false;
}

} // namespace TestStore
} // namespace Varav
