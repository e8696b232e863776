/*
 * Presents one column of a DSI result as an output data source: the constructor checks the
 * one-based column number, takes the metadata from the result and creates one data object, which
 * GetData refills and returns on each call.
 */
#include "ODBC/ResultSetAdaptor.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

namespace Varav
{
namespace ODBC
{

namespace
{

Support::SqlTypeMetadata* ColumnMetadata(DSI::IResult* in_result, uint16_t in_column)
{
    DSI::IColumns* const columns = in_result->GetSelectColumns();
    // Checked before the subtraction: with three columns, 3 becomes index 2, while 0 and 4 throw.
    if ((nullptr == columns) || (0 == in_column) || (in_column > columns->GetColumnCount()))
    {
        throw ODBCInternalException(Support::varav_wstring("InvalidSrcData"));
    }
    return columns->GetColumn(static_cast<uint16_t>(in_column - 1))->GetMetadata();
}

} // namespace

ResultSetAdaptor::ResultSetAdaptor(DSI::IResult* in_result, uint16_t in_column)
    : OutputDataSourceAdaptor(nullptr, ColumnMetadata(in_result, in_column), in_column), m_result(in_result),
      m_columnIndex(static_cast<uint16_t>(in_column - 1))
{
    m_ownedData = Support::SqlDataFactory::GetInstance().CreateNewSqlData(m_metadata);
    m_data = m_ownedData.Get();
}

ResultSetAdaptor::~ResultSetAdaptor() {}

Support::SqlData* ResultSetAdaptor::GetData(int32_t in_offset, int32_t in_maxSize)
{
    // The same object serves each call, so a null mark left by an earlier value is cleared before
    // the next retrieval.
    m_data->SetNull(false);
    m_hasMoreData = m_result->RetrieveData(m_columnIndex, m_data, in_offset, in_maxSize);
    return m_data;
}

bool ResultSetAdaptor::IsValueWhole()
{
    return m_result->HasWholeValues();
}

void ResultSetAdaptor::ResetSqlData(Support::SqlData*)
{
    throw ODBCInternalException(Support::varav_wstring("InvalidSrcData"));
}

} // namespace ODBC
} // namespace Varav
