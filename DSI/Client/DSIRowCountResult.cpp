/*
 * Answers the result interface for a result that has a row count but no rows. Cursor, fetch and
 * data calls throw a DSIException, while the queries about the result's type, columns and bulk
 * support return plain answers.
 */
#include "DSI/Client/DSIRowCountResult.h"

#include "DSI/DSIException.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

const char NO_CURSOR_ERROR_KEY[] = "CannotPerformCursorOrDataRetrievalOperationOnRowCountResult";

// Being noreturn, it lets methods with a bool result end without a return statement.
[[noreturn]] void ThrowNoCursor()
{
    throw DSIException(varav_wstring(NO_CURSOR_ERROR_KEY), -1, -1);
}

} // namespace

uint32_t DSIRowCountResult::BulkFetch(uint32_t, const std::vector<IBulkProcessor*>&)
{
    throw DSIException(varav_wstring("FuncNotSupported"), -1, -1);
}

void DSIRowCountResult::CloseCursor()
{
    ThrowNoCursor();
}

void DSIRowCountResult::SetDataNeeded(uint16_t, bool)
{
    ThrowNoCursor();
}

bool DSIRowCountResult::GetDataNeeded(uint16_t)
{
    ThrowNoCursor();
}

bool DSIRowCountResult::RetrieveData(uint16_t, SqlData*, int32_t, int32_t)
{
    ThrowNoCursor();
}

void DSIRowCountResult::MarkCell(uint16_t)
{
    throw DSIException(varav_wstring("CellmarkingNotSupported"), -1, -1);
}

DSIResultType DSIRowCountResult::GetResultType()
{
    return DSI_ROW_COUNT;
}

IColumns* DSIRowCountResult::GetSelectColumns()
{
    // There are no columns to describe, so callers have to allow for null.
    return nullptr;
}

bool DSIRowCountResult::IsBulkFetchSupported(std::set<uint32_t>&)
{
    return false;
}

void DSIRowCountResult::SetCursorType(DSICursorType)
{
    ThrowNoCursor();
}

void DSIRowCountResult::SetFetchRowsetSize(uint32_t)
{
    ThrowNoCursor();
}

bool DSIRowCountResult::Move(DSIDirection, int32_t)
{
    ThrowNoCursor();
}

} // namespace DSI
} // namespace Varav
