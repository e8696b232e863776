// Character data in an encoding other than the application's: transcoded through a stream
// converter, reading the value from the data store a chunk at a time.
#ifndef VARAV_ODBC_OUTPUTDATAWSTREAMSTRATEGY_H
#define VARAV_ODBC_OUTPUTDATAWSTREAMSTRATEGY_H

#include "ODBC/OutputDataMultipartStrategy.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IWStreamConverter.h"

namespace Varav
{
namespace ODBC
{

class OutputDataWStreamStrategy : public OutputDataMultipartStrategy
{
public:
    // The target encoding is the application's for SQL_C_CHAR, the driver manager's wide
    // encoding otherwise.
    OutputDataWStreamStrategy(OutputDataMultipartConverter& in_converter, OutputDataSourceAdaptor& in_adaptor,
                              int16_t in_cType, bool in_isBound);
    ~OutputDataWStreamStrategy() override;

    bool Convert(SQLLEN* out_length, SQLLEN* out_indicator) override;

protected:
    void ChildReInitialize() override;

private:
    // The bytes written plus the converted size of the rest of the value, reading at most the
    // extra chunk limit of further source; the strategy's position does not move.
    int64_t CalculateLengthToEnd(int32_t in_written);

    // The converted length of a value whole in memory, read from its start before any part
    // of it is delivered.
    void MeasureWholeValue();

    // What a cut part reports: the whole length for a bound buffer, what remained before this
    // call for a measured value, SQL_NO_TOTAL otherwise.
    SQLLEN TruncatedLength(int32_t in_written);

    // A call whose buffer has no room for a code unit: nothing is written, the length is what
    // remains of the value, and more is to come (true).
    bool ReportWhatRemains(SQLLEN* out_length);

    Support::AutoPtr<Support::IWStreamConverter> m_streamConverter;
    int32_t m_chunkSize;
    Support::EncodingType m_sourceEncoding;
    Support::EncodingType m_targetEncoding;
    // The measured length of the current value (-1 when not measured) and the bytes of it
    // delivered so far.
    int64_t m_wholeLength = -1;
    int64_t m_delivered = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
