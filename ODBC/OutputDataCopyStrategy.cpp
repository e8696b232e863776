#include "ODBC/OutputDataCopyStrategy.h"

#include "ODBC/AppBuffer.h"
#include "ODBC/OutputDataSourceAdaptor.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

namespace Varav
{
namespace ODBC
{

template <int N> bool OutputDataCopyStrategy<N>::Convert(SQLLEN* out_length, SQLLEN* out_indicator)
{
    const int32_t bufferLength = GetBufferLength();
    uint8_t* const buffer = m_target->GetBuffer();
    if ((bufferLength < N) || (nullptr == buffer))
    {
        // No room even for the terminator: learn whether the value is NULL.
        Support::SqlData* const part = m_adaptor.GetData(static_cast<int32_t>(m_sourceOffset), 0);
        if (part->IsNull())
        {
            HandleNull(out_indicator);
            return false;
        }
        // What remains is cut, an empty rest too, whose terminator does not fit either: the
        // next call with room hands it out.
        m_hasMoreData = true;
        m_target->SetConvertedLength(0);
        SetLengthAndIndicatorPointers(out_length, out_indicator, 0, 0);
        return true;
    }
    const int32_t room = bufferLength - N;
    Support::SqlData* const part = m_adaptor.GetData(static_cast<int32_t>(m_sourceOffset), room);
    if (part->IsNull())
    {
        HandleNull(out_indicator);
        return false;
    }
    m_target->SetNull(false);
    const int64_t total = part->GetLength();
    // Whole code units only, should a source hand back more than was asked for.
    const int64_t copied = std::min<int64_t>(room - (room % N), total);
    if (0 != copied)
    {
        std::memcpy(buffer, part->GetBuffer(), static_cast<size_t>(copied));
    }
    std::memset(buffer + copied, 0, N);
    m_sourceOffset += copied;
    m_hasMoreData = m_adaptor.HasMoreData() || (copied < total);
    m_target->SetConvertedLength(static_cast<int32_t>(copied));
    SetLengthAndIndicatorPointers(out_length, out_indicator, total, copied);
    return m_hasMoreData;
}

template <int N>
void OutputDataCopyStrategy<N>::SetLengthAndIndicatorPointers(SQLLEN* out_length, SQLLEN* out_indicator,
                                                              int64_t in_total, int64_t in_copied)
{
    if (nullptr != out_indicator)
    {
        AppBuffer::Write(out_indicator, 0);
    }
    if (nullptr == out_length)
    {
        return;
    }
    if (!m_hasMoreData)
    {
        AppBuffer::Write(out_length,
                         static_cast<SQLLEN>((out_length == out_indicator) ? in_copied : in_total));
        return;
    }
    if (!IsLengthToEndReported())
    {
        AppBuffer::Write(out_length, SQL_NO_TOTAL);
        return;
    }
    // The whole length: what was written, what the part held beyond it, and the rest of the
    // value after the part (a store may hand out fewer bytes than remain). The value's end is
    // found once: asking for the rest again at every part would read a value of n bytes in
    // parts of k in n * n / k.
    if (m_valueLength < 0)
    {
        int64_t rest = in_total - in_copied;
        if (m_adaptor.HasMoreData())
        {
            rest += m_adaptor.GetData(static_cast<int32_t>(m_sourceOffset + rest), -1)->GetLength();
        }
        m_valueLength = m_sourceOffset + rest;
    }
    AppBuffer::Write(out_length, static_cast<SQLLEN>(in_copied + (m_valueLength - m_sourceOffset)));
}

template <int N> void OutputDataCopyStrategy<N>::ChildReInitialize()
{
    m_valueLength = -1;
}

template class OutputDataCopyStrategy<1>;
template class OutputDataCopyStrategy<2>;
template class OutputDataCopyStrategy<4>;

} // namespace ODBC
} // namespace Varav
