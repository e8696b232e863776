/*
 * Hands one parameter's value to the data store during execution and enforces its direction: an
 * input can only be read and an output only be written. A breach throws an exception of its own
 * kind for each case.
 */
#include "ODBC/ExecuteParamSource.h"

#include "DSI/NoDataInputParamException.h"
#include "DSI/ReadFromOutputParamException.h"
#include "DSI/WriteToDefaultParamException.h"
#include "DSI/WriteToInputParamException.h"
#include "ODBC/ImplParamDescriptorRecord.h"
#include "ODBC/ODBCComponent.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

ExecuteParamSource::ExecuteParamSource(ImplParamDescriptorRecord& in_record, bool in_isInput)
    : DataParamSource(in_record), m_isInput(in_isInput)
{
    // The value counts as null until something fills it.
    GetSqlData()->SetNull(true);
    // The input side of an input-output parameter leaves the change for the output side, made
    // after it, to see.
    if (!((SQL_PARAM_INPUT_OUTPUT == Read(SQL_DESC_PARAMETER_TYPE)) && in_isInput))
    {
        in_record.SetBindingChanged(false);
    }
}

// A default value is tested first because it is an input too and would otherwise get the plainer
// message. A granted request is remembered in m_isOutputRequested.
SqlData* ExecuteParamSource::GetSqlDataForOutput()
{
    if (m_isInput)
    {
        if (IsInputDefaultValue())
        {
            throw DSI::WriteToDefaultParamException(ODBC_COMPONENT_ID, L"WriteToDefaultParam", -1, -1);
        }
        throw DSI::WriteToInputParamException(ODBC_COMPONENT_ID, L"WriteToInputParam", -1, -1);
    }
    m_isOutputRequested = true;
    return GetSqlData();
}

// Both ways of reading pass through here. An input whose data was pushed cannot be read back
// either.
void ExecuteParamSource::CheckReadable()
{
    if (!m_isInput)
    {
        throw DSI::ReadFromOutputParamException(ODBC_COMPONENT_ID, L"CannotReadFromOutputParam", -1, -1);
    }
    if (m_isPushed)
    {
        throw DSI::NoDataInputParamException(ODBC_COMPONENT_ID, L"CannotReadFromPushedParam");
    }
}

const void* ExecuteParamSource::GetInputData(uint32_t& io_length)
{
    CheckReadable();
    return ValueBytes(io_length);
}

SqlData* ExecuteParamSource::GetInputSqlData()
{
    CheckReadable();
    return GetSqlData();
}

} // namespace ODBC
} // namespace Varav
