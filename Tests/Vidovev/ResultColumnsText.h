// The columns of a result as text ("NAME SQL-type size scale") and the cells of its current row
// as an application would read integers and text: for tests that compare what a result is
// described and read by with what the server said.
#ifndef VARAV_TESTS_VIDOVEV_RESULTCOLUMNSTEXT_H
#define VARAV_TESTS_VIDOVEV_RESULTCOLUMNSTEXT_H

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "IntegerCellText.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>

#include <string>
#include <vector>

namespace VaravTest
{

inline std::vector<std::string> DescribedColumns(Varav::DSI::IColumns* in_columns)
{
    std::vector<std::string> described;
    for (uint16_t i = 0; (nullptr != in_columns) && (i < in_columns->GetColumnCount()); ++i)
    {
        Varav::DSI::IColumn* column = in_columns->GetColumn(i);
        Varav::Support::varav_wstring name;
        column->GetName(name);
        described.push_back(name.GetAsUTF8() + " " + std::to_string(column->GetMetadata()->GetSqlType()) +
                            " " + std::to_string(column->GetColumnSize()) + " " +
                            std::to_string(column->GetMetadata()->GetScale()));
    }
    return described;
}

// The cells of the current row, each an integer or (SQL_VARCHAR) text.
inline std::vector<std::string> RowCells(Varav::DSI::IResult& in_result)
{
    std::vector<std::string> cells;
    Varav::DSI::IColumns* columns = in_result.GetSelectColumns();
    for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
    {
        Varav::Support::AutoPtr<Varav::Support::SqlData> data =
            Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
                columns->GetColumn(i)->GetMetadata());
        in_result.RetrieveData(i, data.Get(), 0, -1);
        cells.push_back((SQL_VARCHAR == data->GetMetadata()->GetSqlType())
                            ? std::string(static_cast<const char*>(data->GetBuffer()), data->GetLength())
                            : IntegerCellText(*data));
    }
    return cells;
}

} // namespace VaravTest

#endif
