// How a multipart converter moves character or binary data into the application's buffer:
// by plain copy, by transcoding through a stream converter, or by conversion from or to
// binary. One strategy serves one C type and keeps the position within the current value.
#ifndef VARAV_ODBC_OUTPUTDATAMULTIPARTSTRATEGY_H
#define VARAV_ODBC_OUTPUTDATAMULTIPARTSTRATEGY_H

#include <sql.h>

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlCData;
}

namespace ODBC
{

class OutputDataMultipartConverter;
class OutputDataSourceAdaptor;

class OutputDataMultipartStrategy
{
public:
    virtual ~OutputDataMultipartStrategy() {}

    // Delivers the next part into the target: true when the value was truncated (more data
    // remains). The two pointers may be the same variable, and either may be null.
    virtual bool Convert(SQLLEN* out_length, SQLLEN* out_indicator) = 0;

    // Starts a new value.
    void Restart();

    void SetTarget(Support::SqlCData* in_target) { m_target = in_target; }
    int16_t GetCType() const { return m_cType; }
    bool HasMoreData() const { return m_hasMoreData; }

    OutputDataMultipartStrategy(const OutputDataMultipartStrategy&) = delete;
    OutputDataMultipartStrategy& operator=(const OutputDataMultipartStrategy&) = delete;

protected:
    OutputDataMultipartStrategy(OutputDataMultipartConverter& in_converter,
                                OutputDataSourceAdaptor& in_adaptor, int16_t in_cType,
                                bool in_hasReinitialize, bool in_isBound);

    // Per-value state of a subclass, dropped at each restart.
    virtual void ChildReInitialize() {}

    // The target's buffer length in bytes, at most what a 32-bit length can describe.
    int32_t GetBufferLength() const;

    // The NULL value at offset 0: SQL_NULL_DATA through the indicator (22002 without one);
    // a NULL part later in a value is the data store's fault.
    void HandleNull(SQLLEN* out_indicator);

    // Whether a cut value reports the length of what remains: a bound buffer always, a
    // SQLGetData call when the whole value is in memory (SQL_NO_TOTAL otherwise).
    bool IsLengthToEndReported();

    OutputDataMultipartConverter& m_converter;
    OutputDataSourceAdaptor& m_adaptor;
    Support::SqlCData* m_target = nullptr;
    int16_t m_cType;
    int64_t m_sourceOffset = 0;
    bool m_hasMoreData = true;
    bool m_hasReinitialize;
    bool m_isBound;
};

} // namespace ODBC
} // namespace Varav

#endif
