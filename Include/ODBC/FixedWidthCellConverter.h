// Converts one cell of the current result row whole into a bound buffer or an SQLGetData
// buffer of a C type other than character or binary.
#ifndef VARAV_ODBC_FIXEDWIDTHCELLCONVERTER_H
#define VARAV_ODBC_FIXEDWIDTHCELLCONVERTER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sql.h>

#include <cstdint>

namespace Varav
{
namespace DSI
{
class IResult;
}
namespace Support
{
class IWarningListener;
class SqlCData;
} // namespace Support

namespace ODBC
{

class FixedWidthCellConverter
{
public:
    // The result is not owned; the column number is 1-based.
    FixedWidthCellConverter(DSI::IResult* in_result, Support::IWarningListener& in_diagManager,
                            uint16_t in_column);
    ~FixedWidthCellConverter();

    // Converts the current row's cell into the target (not owned) for the row within the
    // rowset (1 for SQLGetData). The length receives the converted length; a NULL value gives
    // SQL_NULL_DATA through the indicator, or the error DataWarningOrError 22002 without one.
    // Conversion warnings are posted for the row and column, conversion errors thrown.
    void Convert(Support::SqlCData& io_target, SQLLEN* out_length, SQLLEN* out_indicator, int32_t in_row);

    uint16_t GetColumnIndex() const { return m_columnIndex; }

    FixedWidthCellConverter(const FixedWidthCellConverter&) = delete;
    FixedWidthCellConverter& operator=(const FixedWidthCellConverter&) = delete;

private:
    DSI::IResult* m_result;
    Support::AutoPtr<Support::SqlData> m_cell;
    Support::IWarningListener& m_diagManager;
    Support::AutoPtr<Support::ISqlToCConverter> m_converter;
    uint16_t m_columnIndex;
    int16_t m_cType = 0;
    int32_t m_targetLength = -1;
    int16_t m_targetPrecision = 0;
    int16_t m_targetScale = 0;
    uint32_t m_targetLeadingPrecision = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
