#include "ODBC/PushParamSource.h"

#include "DSI/BadStateException.h"
#include "DSI/NoDataInputParamException.h"
#include "ODBC/ImplParamDescriptorRecord.h"
#include "ODBC/ODBCComponent.h"

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

// A piece leaves a changed binding for the execution's source to report: the data store types
// the parameter as bound when the statement runs, and reads the pieces as values of that type.
PushParamSource::PushParamSource(ImplParamDescriptorRecord& in_record) : DataParamSource(in_record) {}

SqlData* PushParamSource::GetSqlDataForOutput()
{
    throw DSI::BadStateException(ODBC_COMPONENT_ID, L"CannotSetParmSrcAttrDuringPushData", -1, -1);
}

bool PushParamSource::IsPushedValue()
{
    throw DSI::BadStateException(ODBC_COMPONENT_ID, L"PushValueStatusUnknown", -1, -1);
}

void PushParamSource::CheckNotDefault()
{
    if (IsInputDefaultValue())
    {
        throw DSI::NoDataInputParamException(ODBC_COMPONENT_ID, L"CannotReadFromDefaultParam");
    }
}

const void* PushParamSource::GetInputData(uint32_t& io_length)
{
    CheckNotDefault();
    return ValueBytes(io_length);
}

SqlData* PushParamSource::GetInputSqlData()
{
    CheckNotDefault();
    return GetSqlData();
}

} // namespace ODBC
} // namespace Varav
