/*
 * Gathers the parameter sources an execution needs for one direction, input or output. The
 * constructor walks the parameters in order and keeps a source for those whose type fits; an
 * input/output parameter fits both directions.
 */
#include "ODBC/ParameterSet.h"

#include "ODBC/DescValue.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ODBCInternalException.h"

#include <sqlext.h>

namespace Varav
{
namespace ODBC
{

ParameterSet::ParameterSet(ImplParamDescriptor& in_ipd, uint16_t in_numParams, bool in_isInput)
    : m_numParams(in_numParams)
{
    m_sources.reserve(in_numParams);
    for (uint16_t i = 1; i <= in_numParams; ++i)
    {
        const SQLSMALLINT number = static_cast<SQLSMALLINT>(i);
        ImplParamDescriptorRecord* const record = in_ipd.FindRecord(number);
        if (nullptr == record)
        {
            // Each parameter needs a record, even one of the other direction.
            throw ODBCInternalException(Support::varav_wstring("DescRecNotFound"));
        }
        DescValue type;
        record->GetField(SQL_DESC_PARAMETER_TYPE, type);
        const bool isWanted =
            in_isInput ? ((SQL_PARAM_INPUT == type.number) || (SQL_PARAM_INPUT_OUTPUT == type.number))
                       : ((SQL_PARAM_OUTPUT == type.number) || (SQL_PARAM_INPUT_OUTPUT == type.number));
        if (isWanted)
        {
            // With parameters 1 to 3 typed input, output, input, the input list holds 1 and 3:
            // positions are not parameter numbers.
            m_sources.push_back(in_ipd.MakeNewExecuteParamSource(number, in_isInput));
        }
    }
}

ParameterSet::~ParameterSet() {}

// The pointers stay owned by this set and must not be used after it is destroyed.
void ParameterSet::GetParamSources(std::vector<DSI::IParameterSource*>& io_sources)
{
    io_sources.clear();
    for (std::unique_ptr<ExecuteParamSource>& source : m_sources)
    {
        io_sources.push_back(source.get());
    }
}

} // namespace ODBC
} // namespace Varav
