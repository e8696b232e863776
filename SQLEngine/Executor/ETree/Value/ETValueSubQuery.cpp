#include "SQLEngine/Executor/ETree/Value/ETValueSubQuery.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETCorrelatedIndexScan.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexMemory.h"
#include "DSI/DSIException.h"
#include "DSI/MemoryManager.h"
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

// The charge of the kept answers grows in steps of this many bytes.
const uint32_t ANSWER_CHARGE_STEP = 64 * 1024;
// What a kept answer costs beyond its key and value bytes (the map's node and strings).
const uint64_t ANSWER_OVERHEAD = 96;

} // namespace

ETValueSubQuery::ETValueSubQuery(AutoPtr<ETRelationalExpr> in_subQuery, SqlTypeMetadata* in_type,
                                 bool in_isCorrelated)
    : ETUnaryExprT<ETValueExpr, ETRelationalExpr, AutoPtr<ETRelationalExpr>>(std::move(in_subQuery)),
      m_keyScan(nullptr), m_answerBytes(0), m_chargedBytes(0), m_isAnswersFull(false), m_isOpen(false),
      m_isValueKept(false), m_isCorrelated(in_isCorrelated)
{
    m_value.CreateSqlData(in_type, true);
    m_value.SetMaxSize(-1);
    if (m_isCorrelated)
    {
        GetOperand()->SetCanReopenAfterClose();
    }
    ETCorrelatedIndexScan::CollectOwned(GetOperand(), m_indexScans);
    if (m_isCorrelated && (1 == m_indexScans.size()) && m_indexScans[0]->IsAnswerPerKey())
    {
        m_keyScan = m_indexScans[0];
    }
}

ETValueSubQuery::~ETValueSubQuery()
{
    ClearAnswers();
}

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
    // Nothing is read yet: the value is due only when a row asks for it (an empty outer table, or
    // a condition decided before it is reached, never needs it, nor meets a second row of it). A
    // value shared by several expressions (the tested value of IN over a list, which becomes one
    // comparison per item) is opened by each of them, and keeps what the first read gave.
    m_isOpen = true;
}

void ETValueSubQuery::ReadValue(ETRelationalExpr* in_subQuery)
{
    in_subQuery->Open(DSI::DSI_FORWARD_ONLY);
    const ETMoveRequest next = ValueSubQueryNext();
    SqlData* value = m_value.GetSqlData();
    if (!in_subQuery->Move(next))
    {
        value->SetNull(true);
        return;
    }
    value->SetLength(0);
    m_value.SetOffset(0);
    m_value.SetMaxSize(-1);
    value->SetNull(false);
    in_subQuery->RetrieveData(0, m_value);
    ValidateSQResult(next);
}

void ETValueSubQuery::Close()
{
    SECheckRowStackLeft();
    m_isOpen = false;
    m_isValueKept = false;
    GetOperand()->Close();
    for (ETCorrelatedIndexScan* scan : m_indexScans)
    {
        scan->ReleaseIndex();
    }
    ClearAnswers();
}

void ETValueSubQuery::ClearAnswers()
{
    if (0 != m_chargedBytes)
    {
        DSI::MemoryManager::GetInstance()->ReleaseReservedBlocks(this);
    }
    std::unordered_map<std::string, std::string>().swap(m_answers);
    m_answerBytes = 0;
    m_chargedBytes = 0;
    m_isAnswersFull = false;
}

bool ETValueSubQuery::IsOpen() const
{
    SECheckRowStackLeft();
    return m_isCorrelated || m_isOpen;
}

void ETValueSubQuery::Reset()
{
    // Nothing to rewind: an uncorrelated value holds from Open to Close, and a correlated one
    // reopens its sub-query for every read. Rewinding the sub-query would read it again for
    // nothing, or, before Open, reach operators that have no rows yet.
}

bool ETValueSubQuery::RetrieveData(ETDataRequest& io_request)
{
    CheckStackLeftPerRow();
    SqlData* target = io_request.GetSqlData();
    if (nullptr != m_keyScan)
    {
        return RetrievePerKey(io_request);
    }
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
    if (!m_isValueKept)
    {
        // The first request since Open reads the value; every later one until Close reads it
        // back. Whether the sub-query is open tells nothing here: a sort or a table of distinct
        // rows holds its table, and says it is open, before anything opened it. It is closed
        // first, as a correlated read does: another copy of the same sub-query (an index seek's
        // key beside the comparison it comes from) reads the same tables of the data engine, and
        // may have left their cursors past their last row.
        GetOperand()->Close();
        ReadValue(GetOperand());
        m_isValueKept = true;
    }
    SqlData* kept = m_value.GetSqlData();
    return Deliver(kept->IsNull(), kept->GetBuffer(), kept->GetLength(), io_request);
}

bool ETValueSubQuery::Deliver(bool in_isNull, const void* in_bytes, uint32_t in_length,
                              ETDataRequest& io_request)
{
    SqlData* target = io_request.GetSqlData();
    if (in_isNull)
    {
        target->SetNull(true);
        return false;
    }
    const SqlTypeMetadata* type = target->GetMetadata();
    if (type->IsAnyCharacterType() || type->IsBinaryType())
    {
        target->SetNull(false);
        return io_request.SatisfyWith(in_bytes, in_length);
    }
    target->SetNull(false);
    // A fixed-size value keeps its own size: never more than that is written into it.
    target->SetLength(in_length);
    const uint32_t length = std::min(in_length, target->GetLength());
    if (0 != length)
    {
        std::memcpy(target->GetBuffer(), in_bytes, length);
    }
    return false;
}

bool ETValueSubQuery::RetrievePerKey(ETDataRequest& io_request)
{
    const DSIExtIndexKey& key = m_keyScan->ReadProbeKey();
    m_keyBytes.clear();
    for (uint16_t i = 0; i < key.GetSegmentCount(); ++i)
    {
        const DSIExtIndexKey::Segment& segment = key.GetSegment(i);
        const uint32_t length = (nullptr == segment.first) ? 0 : segment.second;
        m_keyBytes.push_back((nullptr == segment.first) ? 'N' : 'V');
        m_keyBytes.append(reinterpret_cast<const char*>(&length), sizeof(length));
        if (0 != length)
        {
            m_keyBytes.append(reinterpret_cast<const char*>(segment.first), length);
        }
    }
    std::unordered_map<std::string, std::string>::const_iterator found = m_answers.find(m_keyBytes);
    if (m_answers.end() != found)
    {
        const std::string& answer = found->second;
        return Deliver('N' == answer[0], answer.data() + 1, static_cast<uint32_t>(answer.size() - 1),
                       io_request);
    }

    // The first outer row of the key: the whole value, as an uncorrelated sub-query keeps it.
    ETRelationalExpr* subQuery = GetOperand();
    subQuery->Close();
    ReadValue(subQuery);
    SqlData* value = m_value.GetSqlData();
    if (!m_isAnswersFull)
    {
        std::string answer(1, value->IsNull() ? 'N' : 'V');
        if (!value->IsNull())
        {
            answer.append(static_cast<const char*>(value->GetBuffer()), value->GetLength());
        }
        const uint64_t used = m_answerBytes + m_keyBytes.size() + answer.size() + ANSWER_OVERHEAD;
        try
        {
            ETIndexMemory::Reserve(this, used, m_chargedBytes, ANSWER_CHARGE_STEP);
            m_answers.emplace(m_keyBytes, std::move(answer));
            m_answerBytes = used;
        }
        catch (const DSI::DSIException&)
        {
            // Out of budget: the answers kept stay, later keys are computed each time.
            m_isAnswersFull = true;
        }
    }
    return Deliver(value->IsNull(), value->GetBuffer(), value->GetLength(), io_request);
}

void ETValueSubQuery::ValidateSQResult(const ETMoveRequest& in_request)
{
    if (GetOperand()->Move(in_request))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_VALUE_SUB_QUERY_ROWS));
    }
}

} // namespace SQLEngine
} // namespace Varav
