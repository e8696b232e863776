// MAX and MIN over character strings (through the aggregate's collation) and over BINARY and
// VARBINARY strings (byte by byte), F being ETMaxCharFunctor or ETMinCharFunctor. The extreme is
// kept whole, long values included, in a byte vector that only grows; of values that compare
// equal the first one stays. An empty string is a value, not NULL.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETEXTREMECHARACCUMULATORT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETEXTREMECHARACCUMULATORT_H

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/ICollation.h"
#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnSettings.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class F> class ETExtremeCharAccumulatorT
{
public:
    static const bool NEEDS_VALUE = true;

    static SEAggrFunctionID GetFunctionID(const ETAggrFnSettings&) { return F::FUNCTION_ID; }

    ETExtremeCharAccumulatorT(const Support::SqlTypeMetadata& in_argumentType,
                              const ETAggrFnSettings& in_settings)
        : m_length(-1)
    {
        const uint32_t octets = in_argumentType.GetOctetLength();
        m_bytes.resize(((0 < octets) && (octets <= INITIAL_LIMIT)) ? octets : INITIAL_SIZE);
        if (in_argumentType.IsAnyCharacterType())
        {
            Support::SharedPtr<DSI::ICollation> collation;
            if (nullptr != in_settings.m_columnMetadata)
            {
                collation = in_settings.m_columnMetadata->m_collation;
            }
            if (collation.IsNull())
            {
                collation = DSI::DSIColumnMetadata::GetDefaultCollation();
            }
            m_functor.SetCollator(collation->CreateCollator(in_argumentType.GetEncoding()));
        }
    }

    void Reset() { m_length = -1; }

    void Add(Support::SqlData& in_value)
    {
        if ((-1 != m_length) && !m_functor(m_bytes.data(), static_cast<uint32_t>(m_length), &in_value))
        {
            return;
        }
        const uint32_t length = in_value.GetLength();
        // Grow first, then record the length: a failed growth keeps the previous extreme.
        if (length > m_bytes.size())
        {
            m_bytes.resize((length <= (SIZE_MAX / 2)) ? size_t(length) * 2 : size_t(length));
        }
        if (0 != length)
        {
            std::memcpy(m_bytes.data(), in_value.GetBuffer(), length);
        }
        m_length = length;
    }

    bool Retrieve(ETDataRequest& io_request) const
    {
        Support::SqlData* result = io_request.GetSqlData();
        if (-1 == m_length)
        {
            result->SetNull(true);
            return false;
        }
        if (0 == m_length)
        {
            result->SetLength(0);
            return false;
        }
        return io_request.SatisfyWith(m_bytes.data(), static_cast<uint32_t>(m_length));
    }

    Support::varav_wstring GetLogString(bool) const { return Support::varav_wstring(L"ETExtremeCharAggrFn"); }

private:
    static const uint32_t INITIAL_SIZE = 256;
    // A declared octet length above this is not allocated up front.
    static const uint32_t INITIAL_LIMIT = 65536;

    int64_t m_length;
    std::vector<uint8_t> m_bytes;
    F m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
