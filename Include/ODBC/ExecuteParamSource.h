// One side of one parameter during an execution: the input side offers the value converted
// from the application's buffer, the output side the SQL value the data store fills.
#ifndef VARAV_ODBC_EXECUTEPARAMSOURCE_H
#define VARAV_ODBC_EXECUTEPARAMSOURCE_H

#include "ODBC/DataParamSource.h"

namespace Varav
{
namespace ODBC
{

class ExecuteParamSource : public DataParamSource
{
public:
    ExecuteParamSource(ImplParamDescriptorRecord& in_record, bool in_isInput);

    // Set for an input that came in pieces at execution.
    void SetPushed(bool in_isPushed) { m_isPushed = in_isPushed; }
    bool WasSqlDataForOutputRequested() const { return m_isOutputRequested; }

    Support::SqlData* GetSqlDataForOutput() override;
    bool IsPushedValue() override { return m_isPushed; }
    const void* GetInputData(uint32_t& io_length) override;
    Support::SqlData* GetInputSqlData() override;

private:
    void CheckReadable();

    bool m_isInput;
    bool m_isPushed = false;
    bool m_isOutputRequested = false;
};

} // namespace ODBC
} // namespace Varav

#endif
