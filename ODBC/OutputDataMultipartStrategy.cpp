/*
 * Keeps the reading state common to the multipart strategies: the offset into the source, whether
 * data remains, and the target of the current call. Derived strategies do the conversion and use
 * the helpers here for buffer size, NULL and length reporting. Restart has to run between two
 * values.
 */
#include "ODBC/OutputDataMultipartStrategy.h"

#include "ODBC/ODBCInternalException.h"
#include "ODBC/OutputDataMultipartConverter.h"
#include "ODBC/OutputDataSourceAdaptor.h"
#include "Support/TypedDataWrapper/SqlCData.h"

#include <limits>

namespace Varav
{
namespace ODBC
{

OutputDataMultipartStrategy::OutputDataMultipartStrategy(OutputDataMultipartConverter& in_converter,
                                                         OutputDataSourceAdaptor& in_adaptor,
                                                         int16_t in_cType, bool in_hasReinitialize,
                                                         bool in_isBound)
    : m_converter(in_converter), m_adaptor(in_adaptor), m_cType(in_cType),
      m_hasReinitialize(in_hasReinitialize), m_isBound(in_isBound)
{
}

void OutputDataMultipartStrategy::Restart()
{
    m_sourceOffset = 0;
    m_hasMoreData = true;
    // Only strategies that announced state of their own get this call.
    if (m_hasReinitialize)
    {
        ChildReInitialize();
    }
}

bool OutputDataMultipartStrategy::IsLengthToEndReported()
{
    return m_isBound || m_adaptor.IsValueWhole();
}

int32_t OutputDataMultipartStrategy::GetBufferLength() const
{
    // Buffers over 2 GiB are used up to the largest length a converter can report.
    const uint32_t length = m_target->GetMetadata()->GetOctetLength();
    // A length of 3,000,000,000 becomes 2,147,483,647; a plain cast could turn it negative.
    return (length > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(length);
}

void OutputDataMultipartStrategy::HandleNull(SQLLEN* out_indicator)
{
    // NULL belongs to a value as a whole, so a NULL part after bytes were already read means that
    // the source contradicts itself.
    if (0 != m_sourceOffset)
    {
        throw ODBCInternalException(Support::varav_wstring("InvalidSrcData"));
    }
    m_target->SetNull(true);
    m_hasMoreData = false;
    m_converter.SetTargetNull(out_indicator);
}

} // namespace ODBC
} // namespace Varav
