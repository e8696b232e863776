// The text of a number cell of the current result row, for SQLGetData into a character buffer:
// the cell converted whole into SQL_C_CHAR, as a buffer large enough receives it, then handed
// out as narrow character data, so that the application reads every digit in parts as it reads
// text. Cut to the buffer in one call (fractional truncation) the value had no further parts,
// and a reader that asks for the rest took the cut text for the whole value. A buffer too small
// for the whole digits (with the sign, a double's exponent and the terminator) gets 22003 at
// the first call, as a bound column does: only the fraction, a decimal's point with it, comes
// in parts.
#ifndef VARAV_ODBC_NUMBERTEXTADAPTOR_H
#define VARAV_ODBC_NUMBERTEXTADAPTOR_H

#include "ODBC/OutputDataSourceAdaptor.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class IResult;
}
namespace Support
{
class IWarningListener;
}

namespace ODBC
{

class NumberTextAdaptor : public OutputDataSourceAdaptor
{
public:
    // Whether SQLGetData of a column of the SQL type into the C type reads the number's text
    // in parts: a number of any type (exact, approximate, integer) into SQL_C_CHAR or
    // SQL_C_WCHAR.
    static bool IsNumberAsText(int16_t in_sqlType, int16_t in_cType);

    // The result is not owned; the column number is 1-based. The text is in the application's
    // narrow encoding (a number's text is ASCII).
    NumberTextAdaptor(DSI::IResult* in_result, Support::IWarningListener& in_diagManager, uint16_t in_column);
    ~NumberTextAdaptor() override;

    // The text from in_offset, at most in_maxSize bytes (-1 for the rest). The cell is read and
    // converted at the first part of each value; a conversion that fails (a number that has no
    // text, 22003) throws for the column on row 1, SQLGetData's row.
    Support::SqlData* GetData(int32_t in_offset, int32_t in_maxSize) override;

    // A result's value cannot be replaced: ODBCInternalException "InvalidSrcData".
    void ResetSqlData(Support::SqlData* in_data) override;

    // The text is whole in memory: each cut part tells what remains.
    bool IsValueWhole() override { return true; }

    void Restart() override
    {
        m_isRead = false;
        m_isRoomChecked = false;
    }

    // At the first part of a value, before any of it is handed out: a buffer (SQL_C_CHAR or
    // SQL_C_WCHAR, its length) in which a bound column of the same value would get 22003 gets
    // it here too, for the column on row 1; the value's parts then never start. A call without
    // room even for the terminator only asks for the length and is left to the parts: the check
    // waits for the first call with a buffer.
    void CheckRoom(const Support::SqlCData& in_target) override;

private:
    // Reads the cell and converts it into m_text.
    void ReadValue();

    // Converts the cell into the target as it stands (its buffer present or not), with a
    // converter made for the target's length.
    Support::AutoPtr<Support::ConversionResult> ConvertCell();

    DSI::IResult* m_result;
    Support::IWarningListener& m_diagManager;
    uint16_t m_columnIndex;
    Support::AutoPtr<Support::SqlData> m_cell;
    Support::AutoPtr<Support::SqlTypeMetadata> m_textType;
    Support::AutoPtr<Support::SqlData> m_part;
    Support::SqlCData m_target;
    Support::AutoPtr<Support::ISqlToCConverter> m_converter;
    // The text with room for its terminator, and its length.
    std::vector<char> m_text;
    uint32_t m_textLength = 0;
    bool m_isNull = false;
    bool m_isRead = false;
    // The value's first buffer with room was checked.
    bool m_isRoomChecked = false;
};

} // namespace ODBC
} // namespace Varav

#endif
