// The table leaf of an index access path: an ETTable whose result set, from the first move on,
// visits only the rows whose bookmarks its bookmark source delivers, in the source's order.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDTABLE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDTABLE_H

#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETBookmarkSource;

class ETIndexedTable : public ETTable
{
public:
    // Takes the source over, also when it throws (null: InvalidArgument).
    ETIndexedTable(Support::SharedPtr<DSIExtResultSet> in_resultSet,
                   Support::AutoPtr<ETBookmarkSource> in_source, bool in_isOuterJoin);
    ~ETIndexedTable() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_INDEXED_TABLE; }
    uint32_t GetChildCount() const override { return 1; }
    // The bookmark source for 0; anything else is refused (InvalidArgument).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    // Detaches and closes the source, then closes the table's cursor.
    void Close() override;
    // Forward-only only (InvalidArgument otherwise); the source waits for the first move.
    void Open(DSI::DSICursorType in_cursorType) override;
    uint64_t GetRowCount() override { return ROW_COUNT_UNKNOWN; }
    bool IsOffsetSupported() override { return false; }

    // Refused (InvalidOperation): rows are not inserted through an index path.
    void AppendRow() override;

    ETBookmarkSource* GetBookmarkSource() const { return m_source.Get(); }

protected:
    // Direction next only (InvalidArgument otherwise). The first move opens the source and
    // attaches it to the result set.
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    Support::AutoPtr<ETBookmarkSource> m_source;
    bool m_isAttached;
};

} // namespace SQLEngine
} // namespace Varav

#endif
