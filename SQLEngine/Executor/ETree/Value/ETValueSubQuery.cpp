#include "SQLEngine/Executor/ETree/Value/ETValueSubQuery.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETCorrelatedIndexScan.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// Every step through the sub-query: the next row.
ETMoveRequest ValueSubQueryNext()
{
    return ETMoveRequest(DSI::DSI_DIR_NEXT, 0);
}

} // namespace

ETValueSubQuery::ETValueSubQuery(AutoPtr<ETRelationalExpr> in_subQuery, SqlTypeMetadata* in_type,
                                 bool in_isCorrelated)
    : ETUnaryExprT<ETValueExpr, ETRelationalExpr, AutoPtr<ETRelationalExpr>>(std::move(in_subQuery)),
      m_isCorrelated(in_isCorrelated)
{
    m_value.CreateSqlData(in_type, true);
    m_value.SetMaxSize(-1);
    if (m_isCorrelated)
    {
        GetOperand()->SetCanReopenAfterClose();
    }
    ETCorrelatedIndexScan::CollectOwned(GetOperand(), m_indexScans);
}

ETValueSubQuery::~ETValueSubQuery() {}

void ETValueSubQuery::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitValueSubQuery(this);
}

varav_wstring ETValueSubQuery::GetLogString() const
{
    return varav_wstring(L"ETValueSubQuery");
}

void ETValueSubQuery::Open()
{
    SECheckRowStackLeft();
    ETRelationalExpr* subQuery = GetOperand();
    // A value shared by several expressions (the tested value of IN over a list, which becomes
    // one comparison per item) is opened by each of them: the first open computes it, and a
    // second one must not read on past its only row.
    if (m_isCorrelated || subQuery->IsOpen())
    {
        return;
    }
    subQuery->Open(DSI::DSI_FORWARD_ONLY);
    const ETMoveRequest next = ValueSubQueryNext();
    SqlData* value = m_value.GetSqlData();
    if (!subQuery->Move(next))
    {
        value->SetNull(true);
        return;
    }
    value->SetLength(0);
    m_value.SetOffset(0);
    m_value.SetMaxSize(-1);
    value->SetNull(false);
    subQuery->RetrieveData(0, m_value);
    ValidateSQResult(next);
}

void ETValueSubQuery::Close()
{
    SECheckRowStackLeft();
    GetOperand()->Close();
    for (ETCorrelatedIndexScan* scan : m_indexScans)
    {
        scan->ReleaseIndex();
    }
}

bool ETValueSubQuery::IsOpen() const
{
    SECheckRowStackLeft();
    return m_isCorrelated || GetOperand()->IsOpen();
}

void ETValueSubQuery::Reset()
{
    SECheckRowStackLeft();
    if (!m_isCorrelated)
    {
        GetOperand()->Reset();
    }
}

bool ETValueSubQuery::RetrieveData(ETDataRequest& io_request)
{
    CheckStackLeftPerRow();
    SqlData* target = io_request.GetSqlData();
    if (m_isCorrelated)
    {
        ETRelationalExpr* subQuery = GetOperand();
        subQuery->Close();
        subQuery->Open(DSI::DSI_FORWARD_ONLY);
        const ETMoveRequest next = ValueSubQueryNext();
        if (!subQuery->Move(next))
        {
            target->SetNull(true);
            return false;
        }
        const bool more = subQuery->RetrieveData(0, io_request);
        ValidateSQResult(next);
        return more;
    }
    SqlData* kept = m_value.GetSqlData();
    if (kept->IsNull())
    {
        target->SetNull(true);
        return false;
    }
    const SqlTypeMetadata* type = target->GetMetadata();
    if (type->IsAnyCharacterType() || type->IsBinaryType())
    {
        target->SetNull(false);
        return io_request.SatisfyWith(kept->GetBuffer(), kept->GetLength());
    }
    target->SetNull(false);
    // A fixed-size value keeps its own size: never more than that is written into it.
    target->SetLength(kept->GetLength());
    const uint32_t length = std::min(kept->GetLength(), target->GetLength());
    if (0 != length)
    {
        std::memcpy(target->GetBuffer(), kept->GetBuffer(), length);
    }
    return false;
}

void ETValueSubQuery::ValidateSQResult(const ETMoveRequest& in_request)
{
    if (GetOperand()->Move(in_request))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_VALUE_SUB_QUERY));
    }
}

} // namespace SQLEngine
} // namespace Varav
