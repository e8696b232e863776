// The result set of one query execution: it pulls rows forward only from the query's tree. The
// ODBC layer sets the cursor type (which opens the tree), moves next, reads columns (long values
// in pieces) and closes the cursor; setting the cursor type again opens the tree again.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTSET_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTSET_H

#include "SQLEngine/Executor/ETree/ETResult.h"
#include "SQLEngine/Executor/ETree/Statement/ETQuery.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <memory>

namespace Varav
{
namespace DSI
{
class DSIResultSetColumns;
}

namespace SQLEngine
{

class AEQuery;
class DSIExtExecutorContext;
class ETRelationalExpr;

class ETResultSet : public ETResult
{
public:
    // Describes its columns from the algebra query (deleted with the result set when
    // in_ownsQuery, also when describing fails) and reads the rows of the executable query.
    // A null query or statement is refused (InvalidArgument).
    ETResultSet(AEQuery* in_query, bool in_ownsQuery, Support::SharedPtr<ETQuery> in_statement);

    // The same over a query shared with others that run the same tree, one after another;
    // the query goes when the last of them lets it go, after the tree.
    ETResultSet(std::shared_ptr<AEQuery> in_query, Support::SharedPtr<ETQuery> in_statement);

    // Columns given directly, for a tree that no algebra query describes (taken over).
    ETResultSet(Support::AutoPtr<DSI::DSIResultSetColumns> in_columns,
                Support::SharedPtr<ETQuery> in_statement);

    ~ETResultSet() override;

    // Claims the tree for the calling thread and opens it with the cursor type; an opening that
    // fails closes the tree again before the failure goes on.
    void SetCursorType(DSI::DSICursorType in_cursorType) override;

    // Only next (ResultSetTraverseDirNotSupported otherwise); before SetCursorType or after
    // CloseCursor InvalidOperation.
    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;

    // The values the tree computes are whole in memory; those it reads from the data store's
    // tables are whole when every table (and every index over one) the tree reads says so. So
    // a piece of a value read by offset can tell what remains of it.
    bool HasWholeValues() override;

    // Closes the tree.
    void CloseCursor() override;

    uint64_t GetRowCount() override;
    bool HasRowCount() override;
    DSI::IColumns* GetSelectColumns() override;
    DSI::DSIResultType GetResultType() override { return DSI::DSI_RESULT_SET; }
    void MarkCell(uint16_t) override {}

    ETResultSet* GetAsResultSet() override { return this; }

    ETQuery* GetStatement() const { return m_statement.Get(); }

    // The execution the result set belongs to (not owned; null: none). With one, every move
    // first checks the execution's cancel flag (HY008), and a cancel that an expired time-out
    // caused is reported as the time-out (HYT00).
    void SetExecutorContext(DSIExtExecutorContext* in_context) { m_context = in_context; }

    ETResultSet(const ETResultSet&) = delete;
    ETResultSet& operator=(const ETResultSet&) = delete;

private:
    // Closes the tree whose opening failed; a failure of the closing is dropped.
    void CloseAfterFailure();

    AEQuery* m_query;
    bool m_ownsQuery;
    // Before the tree: it goes after it.
    std::shared_ptr<AEQuery> m_sharedQuery;
    Support::SharedPtr<ETQuery> m_statement;
    ETRelationalExpr* m_root;
    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    bool m_isOpened;
    DSIExtExecutorContext* m_context;
    // HasWholeValues, found on its first call: -1 not yet, else 0 or 1.
    int m_hasWholeValues;
};

} // namespace SQLEngine
} // namespace Varav

#endif
