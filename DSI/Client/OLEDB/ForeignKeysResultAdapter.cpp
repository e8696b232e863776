/*
 * Presents a foreign-key result with its two rule codes turned into text and its ordinal delivered
 * in the integer type the caller's buffer has. TakeResult has to run first: it stores the source,
 * replaces the descriptions of columns 12 to 14 and creates a source-typed buffer for each.
 * RetrieveData reads those three columns through the buffers and passes every other column
 * straight to the source.
 */
#include "DSI/Client/OLEDB/ForeignKeysResultAdapter.h"

#include "DSI/DSITypeUtilities.h"
#include "Support/varav_wstring.h"

#include <cstring>
#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

// The name of an ODBC referential rule; null for a code without one (restrict included).
const char* RuleText(int16_t in_code)
{
    switch (in_code)
    {
    case SQL_CASCADE:
        return "CASCADE";
    case SQL_SET_NULL:
        return "SET NULL";
    case SQL_NO_ACTION:
        return "NO ACTION";
    case SQL_SET_DEFAULT:
        return "SET DEFAULT";
    default:
        return nullptr;
    }
}

} // namespace

void ForeignKeysResultAdapter::SetDataNeeded(uint16_t in_column, bool in_needed)
{
    GetResult().SetDataNeeded(in_column, in_needed);
}

bool ForeignKeysResultAdapter::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                            int32_t in_maxSize)
{
    if (12 == in_column)
    {
        return ForwardConverted(m_buffers, in_column, io_data, in_offset, in_maxSize);
    }
    if ((13 != in_column) && (14 != in_column))
    {
        return GetResult().RetrieveData(in_column, io_data, in_offset, in_maxSize);
    }
    SqlData& buffer = *m_buffers[in_column];
    if (!ReadSource(in_column, buffer, io_data))
    {
        return false;
    }
    // The first two bytes of the source value are taken as the rule code.
    int16_t code = 0;
    std::memcpy(&code, buffer.GetBuffer(), sizeof(code));
    const char* text = RuleText(code);
    // ReadSource has already cleared the null flag, so it must be set again here. SQL_RESTRICT
    // ends up on this path.
    if (nullptr == text)
    {
        io_data->SetNull(true);
        return false;
    }
    return DSITypeUtilities::OutputWVarCharStringData(varav_wstring(text), io_data, in_offset, in_maxSize);
}

IColumns* ForeignKeysResultAdapter::GetSelectColumns()
{
    return m_columns.Get();
}

void ForeignKeysResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    SetResult(in_result);
    m_columns = new ColumnsMetadataAdapter(GetResult().GetSelectColumns());
    m_columns->AddMappedColumn(12, CreateColumn("ORDINAL", SQL_INTEGER, true, 0));
    // Described as nullable because RetrieveData reports null for a code that has no name.
    m_columns->AddMappedColumn(13, CreateColumn("UPDATE_RULE", SQL_WVARCHAR, false, 1));
    m_columns->AddMappedColumn(14, CreateColumn("DELETE_RULE", SQL_WVARCHAR, false, 1));
    // Typed from the source's own column, which holds a code, not from the text description mapped
    // above.
    CreateBuffer(m_buffers, 13);
    CreateBuffer(m_buffers, 14);
    CreateBuffer(m_buffers, 12);
}

} // namespace DSI
} // namespace Varav
