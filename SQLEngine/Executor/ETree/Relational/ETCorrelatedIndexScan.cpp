#include "SQLEngine/Executor/ETree/Relational/ETCorrelatedIndexScan.h"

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
}

using namespace ETCorrelatedIndexScanImpl;

ETCorrelatedIndexScan::ETCorrelatedIndexScan(AutoPtr<ETRelationalExpr> in_child,
                                             const std::vector<ETValueExpr*>& in_probeExprs,
                                             const std::vector<SqlTypeMetadata*>& in_probeTypes)
    : ETUnaryRelationalExpr(std::move(in_child)), m_probe(in_probeExprs, in_probeTypes, DSIEXT_SEEK_EQUAL),
      m_indexed(ETIndexedJoinProbe::AsIndexedResult(m_operand.Get(), PATH)), m_isOpen(false), m_needSeek(true),
      m_isAtEnd(false)
{
}

ETCorrelatedIndexScan::~ETCorrelatedIndexScan() {}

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
    SECheckStackLeft();
    if (!m_indexed->IsOpen())
    {
        m_indexed->Open(DSI::DSI_FORWARD_ONLY);
    }
    m_isOpen = true;
    m_needSeek = true;
    m_isAtEnd = false;
}

void ETCorrelatedIndexScan::Close()
{
    SECheckStackLeft();
    m_isOpen = false;
    m_needSeek = true;
    m_isAtEnd = false;
}

void ETCorrelatedIndexScan::Reset()
{
    SECheckStackLeft();
    m_needSeek = true;
    m_isAtEnd = false;
}

void ETCorrelatedIndexScan::ReleaseIndex()
{
    SECheckStackLeft();
    if (m_indexed->IsOpen())
    {
        m_indexed->Close();
    }
    m_isOpen = false;
    m_needSeek = true;
    m_isAtEnd = false;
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
    SECheckStackLeft();
    return m_operand->RetrieveData(in_column, io_request);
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
    const DSIExtIndexKey* key = m_probe.GetCurrentKey();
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

bool ETCorrelatedIndexScan::DoMove(const ETMoveRequest& in_request)
{
    SECheckStackLeft();
    if (!m_isOpen || (DSI::DSI_DIR_NEXT != in_request.m_direction))
    {
        SETHROW_INVALID_ARG_IN(PATH);
    }
    if (m_isAtEnd)
    {
        return false;
    }
    bool found = false;
    if (m_needSeek)
    {
        m_needSeek = false;
        // An equality with NULL is never true: such a probe has no rows, whatever the index
        // holds under a NULL key.
        found = m_probe.Seek(m_indexed) && !HasNullProbe() && m_probe.IsInRange();
    }
    else
    {
        found = m_indexed->Move(in_request) && m_probe.IsInRange();
    }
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
