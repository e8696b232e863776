// The value of an output parameter, delivered whole in one part.
#ifndef VARAV_ODBC_OUTPUTPARAMADAPTOR_H
#define VARAV_ODBC_OUTPUTPARAMADAPTOR_H

#include "ODBC/OutputDataSourceAdaptor.h"

namespace Varav
{
namespace ODBC
{

class OutputParamAdaptor : public OutputDataSourceAdaptor
{
public:
    // The parameter's buffer is not owned.
    OutputParamAdaptor(Support::SqlData* in_data, uint16_t in_parameter);

    // The whole value on the first call after a restart, whatever the offset and size; a
    // further call throws ODBCInternalException "NoMoreDataToGet".
    Support::SqlData* GetData(int32_t in_offset, int32_t in_maxSize) override;

    void ResetSqlData(Support::SqlData* in_data) override;
};

} // namespace ODBC
} // namespace Varav

#endif
