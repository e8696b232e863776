#include "SQLEngine/Executor/ETree/Relational/ETCorrelatedIndexScan.h"

#include "DSI/DSIException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedResult.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETCorrelatedIndexScanImpl
{
const char PATH[] = "ETree/Relational/ETCorrelatedIndexScan";

// Whether the exception is the memory manager refusing more memory: to the rows of the index
// or to the index itself.
bool IsOutOfMemory(const DSI::DSIException& in_error)
{
    const varav_wstring key = in_error.GetMessageKeyOrText();
    return (varav_wstring("DSIMemAllocErr") == key) || (varav_wstring("DSIIndexMemLimitErr") == key);
}
} // namespace ETCorrelatedIndexScanImpl

using namespace ETCorrelatedIndexScanImpl;

ETCorrelatedIndexScan::ETCorrelatedIndexScan(AutoPtr<ETRelationalExpr> in_child)
    : ETUnaryRelationalExpr(std::move(in_child)),
      m_indexed(ETIndexedJoinProbe::AsIndexedResult(m_operand.Get(), PATH)), m_rows(m_indexed->GetOperand()),
      m_isOpen(false), m_needSeek(true), m_isAtEnd(false), m_isRowByRow(false), m_rowsOpen(false),
      m_isAnswerPerKey(false)
{
}

ETCorrelatedIndexScan::~ETCorrelatedIndexScan() {}

void ETCorrelatedIndexScan::SetProbe(const std::vector<ETValueExpr*>& in_probeExprs,
                                     const std::vector<SqlTypeMetadata*>& in_probeTypes,
                                     const std::vector<ETValueExpr*>& in_keyExprs,
                                     const std::vector<DSI::DSIColumnMetadata*>& in_probeColumns,
                                     DSIExtCustomBehaviorProvider* in_provider)
{
    m_probe = new ETIndexedJoinProbe(in_probeExprs, in_probeTypes, DSIEXT_SEEK_EQUAL);
    m_probe->SetSeekRange(in_keyExprs, static_cast<uint16_t>(in_keyExprs.size()), in_probeColumns,
                          in_provider);
}

void ETCorrelatedIndexScan::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitCorrelatedIndexScan(this);
}

varav_wstring ETCorrelatedIndexScan::GetLogString() const
{
    return varav_wstring("ETCorrelatedIndexScan");
}

void ETCorrelatedIndexScan::Open(DSI::DSICursorType /*in_cursorType*/)
{
    SECheckRowStackLeft();
    if (m_probe.IsNull())
    {
        SETHROW_INVALID_OPR_IN("Open", PATH);
    }
    if (!m_isRowByRow && !m_indexed->IsOpen())
    {
        try
        {
            m_indexed->Open(DSI::DSI_FORWARD_ONLY);
        }
        catch (const DSI::DSIException& error)
        {
            if (!IsOutOfMemory(error))
            {
                throw;
            }
            // Not even the first blocks of the index's rows fit beside what the statement
            // holds already (the indexes of other sub-queries): the operand is read per outer
            // row instead.
            if (m_indexed->IsOpen())
            {
                m_indexed->Close();
            }
            if (m_rows->IsOpen())
            {
                m_rows->Close();
            }
            m_isRowByRow = true;
        }
    }
    m_isOpen = true;
    m_needSeek = true;
    m_isAtEnd = false;
}

void ETCorrelatedIndexScan::Close()
{
    SECheckRowStackLeft();
    m_isOpen = false;
    m_needSeek = true;
    m_isAtEnd = false;
}

void ETCorrelatedIndexScan::Reset()
{
    SECheckRowStackLeft();
    m_needSeek = true;
    m_isAtEnd = false;
}

void ETCorrelatedIndexScan::ReleaseIndex()
{
    SECheckRowStackLeft();
    if (m_rowsOpen)
    {
        m_rows->Close();
        m_rowsOpen = false;
    }
    if (m_indexed->IsOpen())
    {
        m_indexed->Close();
    }
    m_isOpen = false;
    m_needSeek = true;
    m_isAtEnd = false;
    m_isRowByRow = false;
}

const DSIExtIndexKey& ETCorrelatedIndexScan::ReadProbeKey()
{
    if (m_probe.IsNull())
    {
        SETHROW_INVALID_OPR_IN("ReadProbeKey", PATH);
    }
    return m_probe->BuildKey();
}

DSI::IColumn* ETCorrelatedIndexScan::GetColumn(uint16_t in_column)
{
    return m_operand->GetColumn(in_column);
}

DSI::IColumns* ETCorrelatedIndexScan::GetColumns()
{
    return m_operand->GetColumns();
}

uint16_t ETCorrelatedIndexScan::GetColumnCount()
{
    return m_operand->GetColumnCount();
}

bool ETCorrelatedIndexScan::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    return m_isRowByRow ? m_rows->RetrieveData(in_column, io_request)
                        : m_operand->RetrieveData(in_column, io_request);
}

void ETCorrelatedIndexScan::GetBookmark(uint8_t* /*out_bookmark*/)
{
    SETHROW_INVALID_OPR_IN("GetBookmark", PATH);
}

bool ETCorrelatedIndexScan::GotoBookmark(const uint8_t* /*in_bookmark*/)
{
    SETHROW_INVALID_OPR_IN("GotoBookmark", PATH);
}

bool ETCorrelatedIndexScan::HasNullProbe() const
{
    const DSIExtIndexKey* key = m_probe->GetCurrentKey();
    if (nullptr == key)
    {
        return true;
    }
    for (uint16_t i = 0; i < key->GetSegmentCount(); ++i)
    {
        if (nullptr == key->GetSegment(i).first)
        {
            return true;
        }
    }
    return false;
}

bool ETCorrelatedIndexScan::MoveInIndex(const ETMoveRequest& in_request)
{
    if (m_needSeek)
    {
        if (!m_indexed->IsCacheComplete())
        {
            // A first move reads the whole operand and builds the index: only a seek can then
            // run out of memory, before any row of an outer row was given.
            m_indexed->Move(in_request);
        }
        // An equality with NULL is never true: such a probe has no rows, whatever the index
        // holds under a NULL key.
        return m_probe->Seek(m_indexed) && !HasNullProbe() && m_probe->IsInRange();
    }
    return m_indexed->Move(in_request) && m_probe->IsInRange();
}

bool ETCorrelatedIndexScan::MoveInOperand(const ETMoveRequest& in_request)
{
    if (m_needSeek)
    {
        if (m_rowsOpen)
        {
            m_rows->Close();
            m_rowsOpen = false;
        }
        m_rows->Open(DSI::DSI_FORWARD_ONLY);
        m_rowsOpen = true;
    }
    return m_rows->Move(in_request);
}

bool ETCorrelatedIndexScan::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    if (!m_isOpen || (DSI::DSI_DIR_NEXT != in_request.m_direction))
    {
        SETHROW_INVALID_ARG_IN(PATH);
    }
    if (m_isAtEnd)
    {
        return false;
    }
    bool found = false;
    if (!m_isRowByRow)
    {
        try
        {
            found = MoveInIndex(in_request);
        }
        catch (const DSI::DSIException& error)
        {
            if (!IsOutOfMemory(error) || !m_needSeek || m_indexed->IsCacheComplete())
            {
                throw;
            }
            // The index outgrew the memory while it was read: without it, the operand is read
            // again for this outer row and every later one.
            m_indexed->Close();
            m_isRowByRow = true;
            m_needSeek = true;
        }
    }
    if (m_isRowByRow)
    {
        found = MoveInOperand(in_request);
    }
    m_needSeek = false;
    m_isAtEnd = !found;
    return found;
}

void ETCorrelatedIndexScan::CollectOwned(ETNode* in_subtree, std::vector<ETCorrelatedIndexScan*>& io_scans)
{
    if (nullptr == in_subtree)
    {
        return;
    }
    // Iterative: the subtree may be as deep as the tree.
    std::vector<ETNode*> pending(1, in_subtree);
    while (!pending.empty())
    {
        ETNode* node = pending.back();
        pending.pop_back();
        const ETNodeType type = node->GetNodeType();
        if ((node != in_subtree) && ((ET_NT_SUBQUERY == type) || (ET_NT_VALUE_SUBQUERY == type)))
        {
            continue;
        }
        if (ET_NT_CORRELATED_INDEX_SCAN == type)
        {
            io_scans.push_back(static_cast<ETCorrelatedIndexScan*>(node));
            // The indexed result below reads the operand alone: nothing there to own.
            continue;
        }
        for (uint32_t i = node->GetChildCount(); i > 0; --i)
        {
            ETNode* child = node->GetChild(i - 1);
            if (nullptr != child)
            {
                pending.push_back(child);
            }
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
