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

    Support::AutoPtr<Support::IWStreamConverter> m_streamConverter;
    int32_t m_chunkSize;
    Support::EncodingType m_sourceEncoding;
    Support::EncodingType m_targetEncoding;
};

} // namespace ODBC
} // namespace Varav

#endif
