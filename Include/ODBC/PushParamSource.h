// One piece of a parameter's value sent at execution.
#ifndef VARAV_ODBC_PUSHPARAMSOURCE_H
#define VARAV_ODBC_PUSHPARAMSOURCE_H

#include "ODBC/DataParamSource.h"

namespace Varav
{
namespace ODBC
{

class PushParamSource : public DataParamSource
{
public:
    explicit PushParamSource(ImplParamDescriptorRecord& in_record);

    Support::SqlData* GetSqlDataForOutput() override;
    bool IsPushedValue() override;
    const void* GetInputData(uint32_t& io_length) override;
    Support::SqlData* GetInputSqlData() override;

private:
    void CheckNotDefault();
};

} // namespace ODBC
} // namespace Varav

#endif
