/*
 * Converts text from the source's encoding to the one the C type needs, part by part, through a
 * stream converter that keeps its state between calls. Convert feeds it chunks from the adaptor
 * until the application's buffer is full or the value ends. Converted data that did not fit waits
 * in the stream converter and goes out first on the next call. For a cut value, the remaining
 * length comes from reading ahead if the target is bound, or from a count made before the first
 * read if the adaptor has the whole value.
 */
#include "ODBC/OutputDataWStreamStrategy.h"

#include "ODBC/AppBuffer.h"
#include "DSI/DSIDriverSingleton.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/OutputDataSourceAdaptor.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

#include <vector>

namespace Varav
{
namespace ODBC
{

namespace
{

// The chunk size a data store gets when no driver has set one.
constexpr int32_t DEFAULT_CHUNK_SIZE = 65532;
// Scratch output is only counted and then overwritten, so its size does not limit the length of a
// value.
constexpr int32_t SCRATCH_SIZE = 1024;

} // namespace

OutputDataWStreamStrategy::OutputDataWStreamStrategy(OutputDataMultipartConverter& in_converter,
                                                     OutputDataSourceAdaptor& in_adaptor, int16_t in_cType,
                                                     bool in_isBound)
    : OutputDataMultipartStrategy(in_converter, in_adaptor, in_cType, true, in_isBound),
      m_chunkSize((0 < DSI::DSIDriverSingleton::m_maxRetrieveDataChunkSize)
                      ? DSI::DSIDriverSingleton::m_maxRetrieveDataChunkSize
                      : DEFAULT_CHUNK_SIZE),
      m_sourceEncoding(in_adaptor.GetMetadata()->GetEncoding()),
      m_targetEncoding((SQL_C_CHAR == in_cType) ? Support::varav_wstring::s_appCharEncoding
                                                : Support::varav_wstring::s_driverManagerEncoding)
{
    Support::WideStreamConverterFactory factory;
    m_streamConverter = factory.MakeNewWStreamConverter(m_sourceEncoding, m_targetEncoding, true);
}

OutputDataWStreamStrategy::~OutputDataWStreamStrategy() {}

void OutputDataWStreamStrategy::ChildReInitialize()
{
    m_streamConverter->ReInitialize();
    // A negative length means not measured yet, so the next value is measured afresh.
    m_wholeLength = -1;
    m_delivered = 0;
}

// Finds the length of the value in target bytes by converting all of it into a scratch buffer. A
// converter of its own is used, so the state of m_streamConverter stays untouched for the real
// delivery.
void OutputDataWStreamStrategy::MeasureWholeValue()
{
    // Replaces the "not measured" mark even for a NULL, which keeps Convert from measuring again.
    m_wholeLength = 0;
    Support::SqlData* const value = m_adaptor.GetData(0, -1);
    if (!value->IsNull())
    {
        Support::WideStreamConverterFactory factory;
        Support::AutoPtr<Support::IWStreamConverter> counter =
            factory.MakeNewWStreamConverter(m_sourceEncoding, m_targetEncoding, true);
        std::vector<unsigned char> scratch(SCRATCH_SIZE);
        counter->SetSource(static_cast<const unsigned char*>(value->GetBuffer()),
                           static_cast<int>(value->GetLength()));
        // A return of -1 means that the source ran out before the scratch was full; the final
        // Convert(true) then gives the last count. Returns of 1000, 1000 and -1, followed by 500,
        // add up to 2500.
        for (;;)
        {
            counter->SetTarget(scratch.data(), SCRATCH_SIZE);
            const int written = counter->Convert(false);
            if (-1 == written)
            {
                m_wholeLength += counter->Convert(true);
                break;
            }
            m_wholeLength += written;
        }
    }
    // The value is read again from its start.
    m_adaptor.SetMoreData(true);
}

SQLLEN OutputDataWStreamStrategy::TruncatedLength(int32_t in_written)
{
    if (m_isBound)
    {
        return static_cast<SQLLEN>(CalculateLengthToEnd(in_written));
    }
    // Convert raises m_delivered only after asking for this length, so the result includes the
    // part just written. With 100 bytes in all and 40 delivered by earlier calls it is 60, however
    // many of those 60 this call wrote.
    return (0 <= m_wholeLength) ? static_cast<SQLLEN>(m_wholeLength - m_delivered) : SQL_NO_TOTAL;
}

// Serves a call whose buffer cannot take even one code unit. It counts as truncated with nothing
// converted, and m_delivered stays as it is, so a later call with room loses nothing.
bool OutputDataWStreamStrategy::ReportWhatRemains(SQLLEN* out_length)
{
    m_target->SetNull(false);
    m_target->SetConvertedLength(0);
    m_hasMoreData = true;
    if (nullptr != out_length)
    {
        AppBuffer::Write(out_length, TruncatedLength(0));
    }
    return true;
}

bool OutputDataWStreamStrategy::Convert(SQLLEN* out_length, SQLLEN* out_indicator)
{
    if (!m_isBound && (m_wholeLength < 0) && (0 == m_sourceOffset) && m_adaptor.IsValueWhole())
    {
        // Measured once, before anything is read of it, so that each cut part tells what
        // remains.
        MeasureWholeValue();
    }
    const int32_t unitSize = Support::EncodingInfo::GetNumBytesInCodeUnit(m_targetEncoding);
    uint8_t* const buffer = m_target->GetBuffer();
    // A missing buffer is treated as one of length 0, so both cases share the path without room.
    const int32_t bufferLength = (nullptr == buffer) ? 0 : GetBufferLength();
    const bool hasRoom = bufferLength >= unitSize;
    if (hasRoom)
    {
        m_streamConverter->SetTarget(buffer, bufferLength);
    }
    if (nullptr != out_indicator)
    {
        AppBuffer::Write(out_indicator, 0);
    }
    if (!hasRoom && m_streamConverter->HasTargetDataLeft())
    {
        // Converted data waits for a buffer with room, which this one is not: it only learns
        // what remains. The converter's target is still the last call's buffer, which nothing
        // may be written into (nor counted as delivered).
        return ReportWhatRemains(out_length);
    }
    for (;;)
    {
        // Feeds source parts until the converter has something to give. More than one round may be
        // needed, as a part need not yield output by itself.
        while (!m_streamConverter->HasTargetDataLeft())
        {
            if (!m_adaptor.HasMoreData())
            {
                // The source is used up, so the converter is told to finish. Without room no
                // target was set for this call, and the converter must not write.
                const int32_t written = hasRoom ? m_streamConverter->Convert(true) : 0;
                m_target->SetNull(false);
                m_target->SetConvertedLength(written);
                if (nullptr != out_length)
                {
                    AppBuffer::Write(out_length, written);
                }
                m_hasMoreData = false;
                return false;
            }
            Support::SqlData* const part =
                m_adaptor.GetData(static_cast<int32_t>(m_sourceOffset), m_chunkSize);
            if (part->IsNull())
            {
                HandleNull(out_indicator);
                return false;
            }
            // Counts source bytes, while m_delivered counts target bytes. The two differ as soon
            // as the encodings do, so neither can stand in for the other.
            m_sourceOffset += part->GetLength();
            m_streamConverter->SetSource(static_cast<const unsigned char*>(part->GetBuffer()),
                                         static_cast<int>(part->GetLength()));
            // The part is read even without room, because only that shows whether the value is
            // NULL. It stays in the converter for the next call, and the offset is already past
            // it.
            if (!hasRoom)
            {
                // Nothing can be written: report what the value holds.
                return ReportWhatRemains(out_length);
            }
        }
        const int written = m_streamConverter->Convert(false);
        // The part ran out before the buffer was full. The target is not set again, so the next
        // part continues in the same buffer.
        if (-1 == written)
        {
            continue;
        }
        m_target->SetNull(false);
        m_target->SetConvertedLength(written);
        // The value is complete only when both the adaptor and the converter are empty; either one
        // may still hold the rest.
        if (!m_adaptor.HasMoreData() && !m_streamConverter->HasTargetDataLeft())
        {
            m_hasMoreData = false;
            if (nullptr != out_length)
            {
                AppBuffer::Write(out_length, written);
            }
            return false;
        }
        m_hasMoreData = true;
        if (nullptr != out_length)
        {
            AppBuffer::Write(out_length, TruncatedLength(written));
        }
        m_delivered += written;
        return true;
    }
}

// Returns the bytes written plus those the rest of the value would take, found by converting the
// rest into scratch. This uses up the converter's pending data, so the value cannot be continued
// afterwards without a restart. With 20 written, one full scratch counted as 1000 and a final 300,
// the result is 1320.
int64_t OutputDataWStreamStrategy::CalculateLengthToEnd(int32_t in_written)
{
    const int32_t limit = DSI::DSIDriverSingleton::m_maxExtraRetrieveDataChunkSize;
    // Reading ahead is switched off, so only what was written is reported.
    if (limit <= 0)
    {
        return in_written;
    }
    std::vector<unsigned char> scratch(SCRATCH_SIZE);
    int64_t total = in_written;
    int64_t extra = 0;
    m_streamConverter->SetTarget(scratch.data(), SCRATCH_SIZE);
    for (;;)
    {
        if (m_streamConverter->HasTargetDataLeft())
        {
            const int written = m_streamConverter->Convert(false);
            if (-1 != written)
            {
                // The scratch is full: count it and start it again.
                total += written;
                // Without a new target the converter would have no room left and could not go on.
                m_streamConverter->SetTarget(scratch.data(), SCRATCH_SIZE);
                if (extra >= limit)
                {
                    return total;
                }
                continue;
            }
        }
        // The limit is in source bytes and is tested between parts. With a limit of 100 and a
        // first part of 4000 bytes, that part is still counted but no other is fetched, so the
        // total can be less than the full length.
        if (!m_adaptor.HasMoreData() || (extra >= limit))
        {
            return total + m_streamConverter->Convert(true);
        }
        // m_sourceOffset itself is not moved; the bytes read ahead are tracked in extra alone.
        Support::SqlData* const part =
            m_adaptor.GetData(static_cast<int32_t>(m_sourceOffset + extra), m_chunkSize);
        if (part->IsNull())
        {
            throw ODBCInternalException(Support::varav_wstring("InvalidSrcData"));
        }
        extra += part->GetLength();
        m_streamConverter->SetSource(static_cast<const unsigned char*>(part->GetBuffer()),
                                     static_cast<int>(part->GetLength()));
    }
}

} // namespace ODBC
} // namespace Varav
