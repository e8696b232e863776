// What INSERT and UPDATE share when they write values into a table: the piece size of a
// column's request, the truncation error and the copy of one value, piece by piece, from its
// producer into the table.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDMLUTILS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDMLUTILS_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETUpdatableRelationalExpr.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class ETDmlUtils
{
public:
    // Whether values of the type are long (LONGVARCHAR, WLONGVARCHAR, LONGVARBINARY): they
    // travel in pieces and are never held whole.
    static bool IsLongType(const Support::SqlTypeMetadata* in_metadata);

    // A request for values of the column's type, with its own value and its own copy of the
    // type: pieces of the driver's retrieve-data chunk size for a long type when that size is
    // at least 1, else the whole value.
    static ETDataRequest* MakeRequest(Support::SqlTypeMetadata* in_metadata);

    // "RightDataTruncation" (22001) with the row and column numbers.
    [[noreturn]] static void ThrowTruncation(int32_t in_row, int32_t in_column);

    // Reads one value through in_read (which fills the request from its offset and answers
    // whether more remains) and writes it into the column of the target's current row, piece by
    // piece at increasing offsets; a value its producer marks as the default is written with the
    // default flag. A write that answers true (the value does not fit) throws the truncation
    // error with in_errorRow and in_errorColumn.
    template <class ReadT>
    static void CopyValue(ETUpdatableRelationalExpr& io_target, uint16_t in_column, ETDataRequest& io_request,
                          ReadT in_read, int32_t in_errorRow, int32_t in_errorColumn)
    {
        io_request.GetSqlData()->SetNull(false);
        io_request.SetDefault(false);
        int32_t offset = 0;
        bool more = true;
        while (more)
        {
            io_request.SetOffset(offset);
            more = in_read(io_request);
            bool truncated = false;
            if (io_request.IsDefault())
            {
                truncated = io_target.WriteData(in_column, nullptr, 0, true);
                more = false;
            }
            else
            {
                truncated = io_target.WriteData(in_column, io_request.GetSqlData(), offset, false);
                offset += static_cast<int32_t>(io_request.GetSqlData()->GetLength());
            }
            if (truncated)
            {
                ThrowTruncation(in_errorRow, in_errorColumn);
            }
        }
    }

    ETDmlUtils() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
