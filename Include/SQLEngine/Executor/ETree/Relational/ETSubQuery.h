// A sub-query evaluated again for each outer row. A correlated one closes its whole subtree on
// every Reset and opens it again at the next read (a move, a value, a bookmark), which reads the
// outer values afresh; it is first opened that way after its first Reset unless it stands in a
// FROM clause. An uncorrelated one only resets its child. On the inner side of an outer join a
// read without a current row gives NULL. The correlated index scans it owns keep their indexes
// over those resets and lose them when the sub-query is closed.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSUBQUERY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSUBQUERY_H

#include "SQLEngine/Executor/ETree/Relational/ETUnaryRelationalExpr.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETCorrelatedIndexScan;

class ETSubQuery : public ETUnaryRelationalExpr
{
public:
    // A null child is refused (InvalidArgument). A correlated sub-query marks its child as
    // opened again after a close.
    ETSubQuery(Support::AutoPtr<ETRelationalExpr> in_child, bool in_isCorrelated, bool in_isOuterJoin,
               bool in_isInFrom);
    ~ETSubQuery() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SUBQUERY; }
    Support::varav_wstring GetLogString() const override;

    void Open(DSI::DSICursorType in_cursorType) override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    DSI::IColumn* GetColumn(uint16_t in_column) override;
    uint16_t GetColumnCount() override;
    uint64_t GetRowCount() override;
    bool IsOffsetSupported() override { return false; }
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    bool IsCorrelated() const { return m_isCorrelated; }

    // Marks the sub-query as read on the padded side of an outer join (also when it stands inside
    // a join there): while it stands on no row its columns read NULL.
    void SetOuterJoin() { m_isOuterJoin = true; }

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    // Opens the child when a Reset has closed it since the last read.
    void OpenPending();

    // The correlated index scans of the subtree not owned by a nested sub-query.
    std::vector<ETCorrelatedIndexScan*> m_indexScans;
    bool m_isCorrelated;
    bool m_isOuterJoin;
    bool m_isInFrom;
    bool m_hasRow;
    // Whether this node opened the child and has not closed it since.
    bool m_childOpen;
    // A Reset of a correlated sub-query closed the child; the next read opens it.
    bool m_openPending;
};

} // namespace SQLEngine
} // namespace Varav

#endif
