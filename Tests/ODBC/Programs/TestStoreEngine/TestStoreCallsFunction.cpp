/*
 * Counts its own executions in a member that starts at 0 and is not reset here. Execute raises the
 * count and RetrieveData copies it out, so reading a value twice gives the same number, while a
 * second object starts its own count.
 */
#include "TestStoreCallsFunction.h"

#include "SQLEngine/DSIExt/DSIExtInputParameterValue.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

const wchar_t* const TestStoreCallsFunction::NAME = L"CALLS";

TestStoreCallsFunction::TestStoreCallsFunction()
    : m_output(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIGINT)), m_calls(0)
{
}

TestStoreCallsFunction::~TestStoreCallsFunction() {}

void TestStoreCallsFunction::GetName(varav_wstring& out_name)
{
    out_name = varav_wstring(NAME);
}

void TestStoreCallsFunction::CheckNoArguments(size_t in_count) const
{
    if (0 != in_count)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {varav_wstring(NAME)});
    }
}

bool TestStoreCallsFunction::UpdateMetadata(std::vector<SqlTypeMetadata*>& in_argumentMetadata, bool)
{
    CheckNoArguments(in_argumentMetadata.size());
    return false;
}

void TestStoreCallsFunction::Execute(std::vector<DSIExtInputParameterValue>& in_inputs)
{
    CheckNoArguments(in_inputs.size());
    // Raised after the check, so a call refused for its arguments is not counted.
    ++m_calls;
}

bool TestStoreCallsFunction::RetrieveData(SqlData* io_data, int32_t, int32_t)
{
    // The copy below writes 8 bytes, so only a BIGINT target is accepted.
    if ((nullptr == io_data) || (nullptr == io_data->GetMetadata()) ||
        (SQL_BIGINT != io_data->GetMetadata()->GetSqlType()))
    {
        SETHROW_INVALID_OPR("RetrieveData");
    }
    io_data->SetNull(false);
    std::memcpy(io_data->GetBuffer(), &m_calls, sizeof(m_calls));
    return false;
}

} // namespace TestStore
} // namespace Varav
