// Base of the output converters: moves one value (a result cell or an output parameter) from
// its source adaptor into an application buffer, posting its problems for one row and column.
#ifndef VARAV_ODBC_OUTPUTDATACONVERTER_H
#define VARAV_ODBC_OUTPUTDATACONVERTER_H

#include "ODBC/OutputDataSourceAdaptor.h"
#include "Support/AutoPtr.h"

#include <sql.h>

#include <cstdint>

namespace Varav
{
namespace Support
{
class IWarningListener;
}

namespace ODBC
{

class OutputDataConverter
{
public:
    virtual ~OutputDataConverter();

    Support::IWarningListener& GetDiagManager() const { return m_diagManager; }
    uint16_t GetColumn() const { return m_column; }

    // The row the value belongs to: the row within the rowset, 1 for SQLGetData, the set
    // number for an output parameter.
    int32_t GetRowNumber() const { return m_rowNumber; }
    void SetRowNumber(int32_t in_row) { m_rowNumber = in_row; }

    OutputDataSourceAdaptor& GetAdaptor() const { return *m_adaptor; }

    // Passes a new source value to the adaptor.
    void ResetSqlData(Support::SqlData* in_data) { m_adaptor->ResetSqlData(in_data); }

    // Stores SQL_NULL_DATA through the indicator; without one, throws the error
    // DataWarningOrError 22002 "NullIndPtrNotSupplied" on this row and column.
    void SetTargetNull(SQLLEN* in_indicator) const;

    OutputDataConverter(const OutputDataConverter&) = delete;
    OutputDataConverter& operator=(const OutputDataConverter&) = delete;

protected:
    OutputDataConverter(Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor,
                        Support::IWarningListener& in_diagManager, uint16_t in_column);

private:
    Support::AutoPtr<OutputDataSourceAdaptor> m_adaptor;
    Support::IWarningListener& m_diagManager;
    int32_t m_rowNumber = 0;
    uint16_t m_column;
};

} // namespace ODBC
} // namespace Varav

#endif
