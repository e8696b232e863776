#include "TestStoreAbsFunction.h"

#include "SQLEngine/DSIExt/DSIExtInputParameterValue.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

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

TestStoreAbsFunction::TestStoreAbsFunction()
    : m_input(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DOUBLE)),
      m_output(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DOUBLE)), m_isNull(true),
      m_result(0)
{
    m_inputs.assign(1, m_input.Get());
}

TestStoreAbsFunction::~TestStoreAbsFunction() {}

void TestStoreAbsFunction::GetName(varav_wstring& out_name)
{
    out_name = varav_wstring(NAME);
}

bool TestStoreAbsFunction::UpdateMetadata(std::vector<SqlTypeMetadata*>& in_argumentMetadata, bool)
{
    if (1 != in_argumentMetadata.size())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {varav_wstring(NAME)});
    }
    return false;
}

void TestStoreAbsFunction::Execute(std::vector<DSIExtInputParameterValue>& in_inputs)
{
    if (1 != in_inputs.size())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {varav_wstring(NAME)});
    }
    const double value = in_inputs[0].GetDoubleValue();
    m_isNull = in_inputs[0].IsNull();
    m_result = m_isNull ? 0 : std::fabs(value);
}

bool TestStoreAbsFunction::RetrieveData(SqlData* io_data, int32_t, int32_t)
{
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
