/*
 * Wraps an operand and keeps the last value read from it, so that several readers of one value
 * need not evaluate the operand again. RetrieveData decides whether the cache can serve a request,
 * refills it from the operand if not, and in both cases delivers from the cache. The cache may
 * hold just a piece of the value, described by its offset, its length and whether the operand had
 * more. Nothing here notices that the operand has moved to another row, so the owner has to clear
 * the cache for a new evaluation.
 */
#include "SQLEngine/Executor/ETree/Value/ETCachedValueExpr.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>
#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCachedValueExpr::ETCachedValueExpr(SharedPtr<ETValueExpr> in_operand)
    : m_isCacheValid(false), m_cachedHasMore(false), m_cachedOffset(0), m_operand(std::move(in_operand))
{
    m_cache.SetMaxSize(-1);
}

ETCachedValueExpr::~ETCachedValueExpr()
{
    ReleaseChild(m_operand);
}

// Visitors do not see the wrapper: they are sent straight to the operand.
void ETCachedValueExpr::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    m_operand->AcceptVisitor(in_visitor);
}

ETNode* ETCachedValueExpr::GetChild(uint32_t in_index) const
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETCachedValueExpr");
    }
    return m_operand.Get();
}

varav_wstring ETCachedValueExpr::GetLogString() const
{
    return varav_wstring(L"ETCachedValueExpr");
}

void ETCachedValueExpr::Open()
{
    SECheckRowStackLeft();
    m_operand->Open();
}

void ETCachedValueExpr::Close()
{
    SECheckRowStackLeft();
    m_operand->Close();
}

bool ETCachedValueExpr::IsOpen() const
{
    SECheckRowStackLeft();
    return m_operand->IsOpen();
}

void ETCachedValueExpr::Reset()
{
    SECheckRowStackLeft();
    // Without this a value read before the reset would still be served after it.
    ClearCache();
    m_operand->Reset();
}

// Forwarded, like the column lookup below, so that a caller can recognise a parameter through the
// wrapper.
ETParameter* ETCachedValueExpr::GetAsParameter()
{
    return m_operand->GetAsParameter();
}

const ETParameter* ETCachedValueExpr::GetAsParameter() const
{
    return m_operand->GetAsParameter();
}

ETColumnRef* ETCachedValueExpr::GetAsColumnRef()
{
    return m_operand->GetAsColumnRef();
}

const ETColumnRef* ETCachedValueExpr::GetAsColumnRef() const
{
    return m_operand->GetAsColumnRef();
}

// Returns true when the cached piece cannot answer the request. The order matters: the types and
// offsets of the cache mean something only once it is known to be valid.
bool ETCachedValueExpr::NeedToRefreshCache(ETDataRequest& in_request)
{
    if (!m_isCacheValid)
    {
        return true;
    }
    const SqlTypeMetadata* cachedType = m_cache.GetSqlData()->GetMetadata();
    const SqlTypeMetadata* wantedType = in_request.GetSqlData()->GetMetadata();
    if ((cachedType->GetSqlType() != wantedType->GetSqlType()) ||
        (cachedType->GetZOVType() != wantedType->GetZOVType()))
    {
        // Bytes of another type do not fit the request's value.
        return true;
    }
    if (m_cachedOffset > in_request.GetOffset())
    {
        // Bytes before the cached piece.
        return true;
    }
    if (-1 == in_request.GetMaxSize())
    {
        // The rest of the value: the cache holds it only when the operand had no more.
        return m_cachedHasMore;
    }
    if (!m_cachedHasMore)
    {
        // The cache reaches the end of the value.
        return false;
    }
    // The bytes cached from the requested offset on. With 100 bytes cached at offset 50 and a
    // request at offset 120 this is 50 + 100 - 120 = 30: a request for 30 bytes is served, one for
    // 31 refills the cache.
    const int64_t available = static_cast<int64_t>(m_cachedOffset) + m_cache.GetSqlData()->GetLength() -
                              static_cast<int64_t>(in_request.GetOffset());
    return available < static_cast<int64_t>(in_request.GetMaxSize());
}

// Delivers the requested range and returns whether more of the value follows. It relies on
// NeedToRefreshCache having ruled out an offset before the cached piece, which would make start
// negative.
bool ETCachedValueExpr::RetrieveFromCache(ETDataRequest& io_request)
{
    SqlData* cached = m_cache.GetSqlData();
    SqlData* target = io_request.GetSqlData();
    if (cached->IsNull())
    {
        target->SetNull(true);
        return false;
    }
    const int64_t start = static_cast<int64_t>(io_request.GetOffset()) - m_cachedOffset;
    int64_t available = static_cast<int64_t>(cached->GetLength()) - start;
    bool hasMore = m_cachedHasMore;
    if (available < 0)
    {
        // An offset past the end of the cached value: nothing is left to deliver.
        available = 0;
        hasMore = false;
    }
    uint32_t count = static_cast<uint32_t>(available);
    // The test for -1 comes first because it means no limit and must not be taken as a size. With
    // 100 bytes cached at offset 0 and a request for 40 at offset 30, available is 70: 40 bytes
    // are copied and more is reported, even if the operand itself had no more.
    if ((-1 != io_request.GetMaxSize()) && (static_cast<int64_t>(io_request.GetMaxSize()) < available))
    {
        count = static_cast<uint32_t>(io_request.GetMaxSize());
        hasMore = true;
    }
    target->SetLength(count);
    if (0 != count)
    {
        std::memcpy(target->GetBuffer(), static_cast<uint8_t*>(cached->GetBuffer()) + start, count);
    }
    return hasMore;
}

// Decides whether the value object made for an earlier request can take the next read. All the
// properties compared here have to agree, otherwise RetrieveData makes a new object.
bool ETCachedValueExpr::HoldsValuesOf(const SqlTypeMetadata& in_type) const
{
    const SqlTypeMetadata* held = m_cache.GetMetadata();
    if (nullptr == m_cache.GetSqlData())
    {
        return false;
    }
    return (held->GetSqlType() == in_type.GetSqlType()) && (held->GetZOVType() == in_type.GetZOVType()) &&
           (held->IsUnsigned() == in_type.IsUnsigned()) &&
           (held->GetUserDataType() == in_type.GetUserDataType()) &&
           (held->GetLengthOrIntervalPrecision() == in_type.GetLengthOrIntervalPrecision()) &&
           (held->GetPrecision() == in_type.GetPrecision()) && (held->GetScale() == in_type.GetScale()) &&
           (held->GetIntervalCode() == in_type.GetIntervalCode()) &&
           (held->GetEncoding() == in_type.GetEncoding());
}

bool ETCachedValueExpr::RetrieveData(ETDataRequest& io_request)
{
    if (NeedToRefreshCache(io_request))
    {
        SqlTypeMetadata* wanted = io_request.GetSqlData()->GetMetadata();
        if (!HoldsValuesOf(*wanted))
        {
            // A value of the type is made once and read into again row after row: a new one only
            // when another reader asks for another type.
            m_cache.CreateSqlData(wanted, true);
        }
        m_cache.SetDefault(false);
        // A reused value still carries the null flag and length of the previous read.
        SqlData* cached = m_cache.GetSqlData();
        cached->SetNull(false);
        cached->SetLength(0);
        // The operand is asked for the same window as the request, so a reader that works in
        // pieces caches only the current piece.
        m_cache.SetMaxSize(io_request.GetMaxSize());
        m_cache.SetOffset(io_request.GetOffset());
        // Invalid until the operand has answered: a throwing operand leaves no half-filled cache.
        m_isCacheValid = false;
        m_cachedHasMore = m_operand->RetrieveData(m_cache);
        m_isCacheValid = true;
        m_cachedOffset = io_request.GetOffset();
    }
    return RetrieveFromCache(io_request);
}

} // namespace SQLEngine
} // namespace Varav
