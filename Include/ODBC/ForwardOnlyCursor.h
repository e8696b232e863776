// The application's view of one open result: moves forward through it a rowset at a time,
// converts every bound column of every row into the application's buffers, fills the row
// status array and the rows-fetched count, and serves SQLGetData on the current row, long
// character and binary values and the text of numbers in parts.
#ifndef VARAV_ODBC_FORWARDONLYCURSOR_H
#define VARAV_ODBC_FORWARDONLYCURSOR_H

#include "ODBC/FixedWidthCellConverter.h"
#include "ODBC/OutputDataMultipartConverter.h"
#include "ODBC/SqlToCBulkConverterWrapper.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/AutoPtr.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Varav
{
namespace DSI
{
class IResult;
}
namespace Support
{
class ISqlToCBulkConverterFactory;
class SqlCData;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC
{

class DiagManager;

// One bound column as the application row descriptor gives it: the addresses are those of
// the first row, before the bind offset.
struct ColumnBinding
{
    uint16_t column; // 1-based
    int16_t cType;
    SQLPOINTER data;
    SQLLEN bufferLength;
    SQLLEN* octetLength;
    SQLLEN* indicator;
    // The precision and scale of an SQL_C_NUMERIC buffer as the row descriptor holds them
    // (SQLBindCol's defaults, or what the application set since); a binding without them
    // converts with the C type's defaults.
    bool hasPrecisionAndScale = false;
    int16_t precision = 0;
    int16_t scale = 0;
};

// What one fetch fills.
struct RowsetRequest
{
    SQLULEN rowsetSize = 1;
    // SQL_BIND_BY_COLUMN, or the size of one row of a row-wise binding.
    SQLULEN bindType = SQL_BIND_BY_COLUMN;
    // Added to every bound address; null for none.
    const SQLLEN* bindOffset = nullptr;
    SQLUSMALLINT* rowStatus = nullptr;
    SQLULEN* rowsFetched = nullptr;
    std::vector<ColumnBinding> bindings;
};

class ForwardOnlyCursor
{
public:
    // The result is not owned. A maximum of rows of 0 means no limit. With restricted
    // SQLGetData, only unbound columns after the last bound one are read, in ascending order.
    // With a bulk converter factory (not owned), a rowset of two or more rows goes through
    // the result's bulk interface when the result accepts it.
    ForwardOnlyCursor(DSI::IResult* in_result, DiagManager& in_diagnostics, SQLULEN in_maxRows,
                      bool in_isGetDataRestricted,
                      const Support::ISqlToCBulkConverterFactory* in_bulkFactory = nullptr);
    ~ForwardOnlyCursor();

    uint16_t GetColumnCount() const { return m_columnCount; }

    // Fetches the next rowset: SQL_SUCCESS, SQL_SUCCESS_WITH_INFO (a warning, or an error on
    // some rows), SQL_ERROR (an error on every row) or SQL_NO_DATA past the end. Row problems
    // are posted with the row within the rowset and the column. A binding the column cannot
    // be converted into throws 07006, a column past the result 07009, before anything moves.
    SQLRETURN FetchRowset(const RowsetRequest& in_request);

    // Reads the column (1-based) of the current row into the target: further calls on the same
    // column deliver the next parts of a long value (character, binary, or a number's text),
    // then throw NoDataException. Refusals:
    // HY109 after a rowset of two or more rows, 24000 without a current row, 07009 for column 0, a column
    // past the result or, when restricted, a bound column or one not after the last bound column and the
    // previous SQLGetData column, 07006 for a pair without conversion.
    void GetData(uint16_t in_column, Support::SqlCData& io_target, SQLLEN* out_lengthOrIndicator);

    // The number of the last row fetched, 0 before the first fetch.
    SQLULEN GetCurrentRow() const { return m_rowsReached; }

    // The number of the first row of the last rowset fetched; 0 before the first fetch and
    // past the end.
    SQLULEN GetRowsetFirstRow() const { return m_rowsetFirstRow; }

    // True while the last fetch left the cursor on a row.
    bool IsOnRow() const { return 1 == m_position; }

    ForwardOnlyCursor(const ForwardOnlyCursor&) = delete;
    ForwardOnlyCursor& operator=(const ForwardOnlyCursor&) = delete;

private:
    // The block fetch through the result's bulk interface; false when it does not apply.
    bool FetchBulk(const RowsetRequest& in_request, SQLULEN in_rowsetSize, SQLRETURN& out_code);

    // Converts the current result row into row in_row (1-based) of the bound buffers.
    SQLUSMALLINT FetchRow(const RowsetRequest& in_request, SQLULEN in_row);

    void CheckConversion(uint16_t in_column, int16_t in_cType) const;

    // The C type a value of the column (1-based) converts to: SQL_C_DEFAULT becomes the SQL
    // type's default C type.
    int16_t ResolveCType(uint16_t in_column, int16_t in_cType) const;

    // The SQL type of a column (1-based).
    int16_t GetSqlType(uint16_t in_column) const;

    DSI::IResult* m_result;
    DiagManager& m_diagnostics;
    std::vector<Support::SqlTypeMetadata*> m_columnTypes;
    uint16_t m_columnCount = 0;
    SQLULEN m_maxRows;
    bool m_isGetDataRestricted;
    // 0 before the first fetch, 1 on a fetched rowset, 2 past the end.
    int m_position = 0;
    SQLULEN m_rowsReached = 0;
    SQLULEN m_rowsetFirstRow = 0;
    std::vector<std::unique_ptr<FixedWidthCellConverter>> m_fixedWidth;
    std::vector<Support::AutoPtr<OutputDataMultipartConverter>> m_boundMultipart;
    std::vector<Support::AutoPtr<OutputDataMultipartConverter>> m_getDataMultipart;
    std::vector<std::unique_ptr<Support::SqlCData>> m_boundTargets;
    uint16_t m_lastBoundColumn = 0;
    std::vector<bool> m_isBound;
    uint16_t m_getDataColumn = 0;
    bool m_isGetDataExhausted = false;
    SQLULEN m_lastRowsetSize = 0;
    const Support::ISqlToCBulkConverterFactory* m_bulkFactory;
    std::vector<std::unique_ptr<SqlToCBulkConverterWrapper>> m_bulkProcessors;
    std::vector<std::unique_ptr<Support::SqlCTypeMetadata>> m_bulkTargets;
};

} // namespace ODBC
} // namespace Varav

#endif
