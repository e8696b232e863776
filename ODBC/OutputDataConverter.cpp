/*
 * Holds what the output converters share: the source adaptor, the warning listener and the column
 * number. It also gives them one way to report a NULL, through the application's indicator.
 */
#include "ODBC/OutputDataConverter.h"

#include "ODBC/AppBuffer.h"
#include "ODBC/DataWarningOrError.h"

namespace Varav
{
namespace ODBC
{

OutputDataConverter::OutputDataConverter(Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor,
                                         Support::IWarningListener& in_diagManager, uint16_t in_column)
    : m_adaptor(std::move(in_adaptor)), m_diagManager(in_diagManager), m_column(in_column)
{
}

OutputDataConverter::~OutputDataConverter() {}

void OutputDataConverter::SetTargetNull(SQLLEN* in_indicator) const
{
    // The indicator is the only place a NULL can be told, so its absence is an error that names
    // the row and column.
    if (nullptr == in_indicator)
    {
        throw DataWarningOrError(true, Support::DIAG_INDICATOR_VAR_REQUIRED,
                                 Support::varav_wstring("NullIndPtrNotSupplied"), m_rowNumber, m_column);
    }
    AppBuffer::Write(in_indicator, SQL_NULL_DATA);
}

} // namespace ODBC
} // namespace Varav
