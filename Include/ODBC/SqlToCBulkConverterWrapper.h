// One bound column of a block fetch through a result's bulk interface: converts each segment
// of the column's values at once into the application's column array, fills its length and
// indicator arrays, and remembers which rows had conversion warnings or errors so that the
// cursor can set the row statuses.
#ifndef VARAV_ODBC_SQLTOCBULKCONVERTERWRAPPER_H
#define VARAV_ODBC_SQLTOCBULKCONVERTERWRAPPER_H

#include "DSI/Client/IBulkProcessor.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverter.h"
#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"

#include <sql.h>

#include <cstdint>
#include <set>
#include <vector>

namespace Varav
{
namespace Support
{
class ISqlToCBulkConverterFactory;
class IWarningListener;
class SqlCTypeMetadata;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC
{

// Where a bound column's values, lengths and indicators live for the next fetch. The
// addresses already include the bind offset; strides are the distances in bytes between two
// rows (the element size or the row size).
struct BulkBufferLayout
{
    void* data;
    SQLLEN elementSize;
    SQLULEN dataStride;
    SQLLEN* octetLength;
    SQLLEN* indicator;
    SQLULEN indicatorStride;
};

class SqlToCBulkConverterWrapper : public DSI::IBulkProcessor
{
public:
    // Throws InvalidTypeConversionException "DataConvAlgorithmNotSupported" (HY000) naming both
    // types when the factory has no bulk converter for the pair; HY090 for an element size or
    // stride no converter can address.
    SqlToCBulkConverterWrapper(uint16_t in_columnIndex, const Support::SqlTypeMetadata& in_sqlMetadata,
                               const Support::SqlCTypeMetadata& in_cMetadata,
                               const BulkBufferLayout& in_layout,
                               Support::IWarningListener& in_warningListener,
                               const Support::ISqlToCBulkConverterFactory& in_factory);
    ~SqlToCBulkConverterWrapper() override;

    uint16_t GetColumnIndex() override { return m_columnIndex; }

    // Converts the segment into the rows after those already converted in this fetch.
    uint32_t Process(const Support::AbstractColumnSegment& in_segment) override;

    // Prepares the next fetch with the buffers where they now are.
    void Reset(const BulkBufferLayout& in_layout);

    // 1-based rows of the rowset with a conversion warning or error in this fetch.
    const std::set<uint32_t>& GetWarningRows() const { return m_listener.GetWarningRows(); }
    const std::set<uint32_t>& GetErrorRows() const { return m_listener.GetErrorRows(); }

    SqlToCBulkConverterWrapper(const SqlToCBulkConverterWrapper&) = delete;
    SqlToCBulkConverterWrapper& operator=(const SqlToCBulkConverterWrapper&) = delete;

private:
    void SetLayout(const BulkBufferLayout& in_layout);

    // The address in_row rows of in_stride bytes past in_base; HY090 when it cannot be
    // computed.
    static uint8_t* RowAddress(void* in_base, SQLULEN in_stride, uint64_t in_row);

    Support::AutoPtr<Support::ISqlToCBulkConverter> m_converter;
    uint16_t m_columnIndex;
    BulkBufferLayout m_layout;
    uint32_t m_currentRow = 1;
    uint32_t m_rowsDone = 0;
    Support::MultiRowsConversionListener m_listener;
    std::vector<int32_t> m_lengths;
};

} // namespace ODBC
} // namespace Varav

#endif
