/*
 * Computes an absolute value in two steps: Execute keeps the result and the null flag of the
 * current row, and RetrieveData copies them out, so Execute has to come first.
 */
#include "TestStoreAbsFunction.h"

#include "SQLEngine/DSIExt/DSIExtInputParameterValue.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <cstring>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

const wchar_t* const TestStoreAbsFunction::NAME = L"ABS";

TestStoreAbsFunction::TestStoreAbsFunction() : TestStoreOneArgumentScalar(NAME), m_result(0) {}

TestStoreAbsFunction::~TestStoreAbsFunction() {}

int16_t TestStoreAbsFunction::ResultTypeFor(const SqlTypeMetadata*) const
{
    return SQL_DOUBLE;
}

void TestStoreAbsFunction::Execute(std::vector<DSIExtInputParameterValue>& in_inputs)
{
    CheckArgumentCount(in_inputs.size());
    const double value = in_inputs[0].GetDoubleValue();
    m_isNull = in_inputs[0].IsNull();
    // A null argument stores 0 instead of keeping the previous row's result; -2.5 stores 2.5.
    m_result = m_isNull ? 0 : std::fabs(value);
}

bool TestStoreAbsFunction::RetrieveData(SqlData* io_data, int32_t, int32_t)
{
    // The copy below writes the bytes of a double, so a target of another type is refused before
    // its buffer is touched.
    if ((nullptr == io_data) || (nullptr == io_data->GetMetadata()) ||
        (SQL_DOUBLE != io_data->GetMetadata()->GetSqlType()))
    {
        SETHROW_INVALID_OPR("RetrieveData");
    }
    io_data->SetNull(m_isNull);
    if (!m_isNull)
    {
        std::memcpy(io_data->GetBuffer(), &m_result, sizeof(m_result));
    }
    return false;
}

} // namespace TestStore
} // namespace Varav
