// Fills the bulk converter table row by row, from the first SQL type code to the end bound,
// with what the generator gives for each pair: every cell of the C type columns 0 to 37 of
// those rows is written once, none is read, and no builder runs.
#ifndef VARAV_DSI_TABLECOLUMNSINITIALIZER_H
#define VARAV_DSI_TABLECOLUMNSINITIALIZER_H

#include "DSI/SqlToCBulkBuilderFunc.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

#include <utility>

namespace Varav
{
namespace DSI
{
namespace Impl
{

// The columns written in each row: the C types up to ZOV_C_CUSTOM.
constexpr int32_t SQL_TO_C_BULK_COLUMNS = Support::ZOV_C_CUSTOM + 1;

template <int32_t Row, int32_t End, class Generator> class TableColumnsInitializer
{
public:
    static void Initialize(SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE],
                           IConnection& in_connection)
    {
        InitializeRow(io_table[Row], std::make_index_sequence<SQL_TO_C_BULK_COLUMNS>());
        TableColumnsInitializer<Row + 1, End, Generator>::Initialize(io_table, in_connection);
    }

private:
    template <size_t... Column>
    static void InitializeRow(SqlToCBulkBuilderFunc* io_row, std::index_sequence<Column...>)
    {
        static constexpr SqlToCBulkBuilderFunc ROW[] = {
            Generator::template GetBuilder<Row, static_cast<int32_t>(Column)>()...};
        for (int32_t column = 0; column < SQL_TO_C_BULK_COLUMNS; ++column)
        {
            io_row[column] = ROW[column];
        }
    }
};

template <int32_t End, class Generator> class TableColumnsInitializer<End, End, Generator>
{
public:
    static void Initialize(SqlToCBulkBuilderFunc (*)[SQL_TO_C_BULK_TABLE_SIZE], IConnection&) {}
};

// Fills the rows of the SQL type codes 39 to 79.
template <class Generator>
void InitializeSqlToCBulkConverterTable(SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE],
                                        IConnection& in_connection)
{
    TableColumnsInitializer<Support::ZOV_SQL_CHAR, SQL_TO_C_BULK_TABLE_SIZE, Generator>::Initialize(
        io_table, in_connection);
}

} // namespace Impl
} // namespace DSI
} // namespace Varav

#endif
