// The parts of one column's value in the current row of a result, read with RetrieveData.
#ifndef VARAV_ODBC_RESULTSETADAPTOR_H
#define VARAV_ODBC_RESULTSETADAPTOR_H

#include "ODBC/OutputDataSourceAdaptor.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace DSI
{
class IResult;
}

namespace ODBC
{

class ResultSetAdaptor : public OutputDataSourceAdaptor
{
public:
    // The result is not owned; the value buffer is made from the column's metadata. The
    // column number is 1-based.
    ResultSetAdaptor(DSI::IResult* in_result, uint16_t in_column);
    ~ResultSetAdaptor() override;

    Support::SqlData* GetData(int32_t in_offset, int32_t in_maxSize) override;

    // A result's value cannot be replaced: ODBCInternalException "InvalidSrcData".
    void ResetSqlData(Support::SqlData* in_data) override;
    bool IsValueWhole() override;

private:
    DSI::IResult* m_result;
    uint16_t m_columnIndex;
    Support::AutoPtr<Support::SqlData> m_ownedData;
};

} // namespace ODBC
} // namespace Varav

#endif
