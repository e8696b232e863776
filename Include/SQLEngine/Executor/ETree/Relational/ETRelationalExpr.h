// A relation of the execution tree: tables, selections, projections, joins, sorts, sub-queries
// and unions all pull rows the same way. A consumer opens the expression once, calls Move with
// direction next until it answers false, reads the columns of each current row with
// RetrieveData (long values in pieces), may Reset to scan again, and closes it.
//
// Row counts are 64-bit; ROW_COUNT_UNKNOWN (all ones) means the count cannot be told in
// advance, and an operator combining two counts gives ROW_COUNT_UNKNOWN when either is.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRELATIONALEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRELATIONALEXPR_H

#include "DSI/Client/DSICursorType.h"
#include "DSI/IBookmarkable.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class IColumn;
class IColumns;
} // namespace DSI

namespace SQLEngine
{

class ETCacheInvalidationListener;
class ETJoin;
class ETTable;
class ETUpdatableRelationalExpr;

class ETRelationalExpr : public ETExpr, public DSI::IBookmarkable
{
public:
    static constexpr uint64_t ROW_COUNT_UNKNOWN = UINT64_MAX;

    ~ETRelationalExpr() override;

    bool IsRelationalExpr() const override { return true; }

    // Whether every per-row call of the expression into its value and condition operands comes
    // right after SECheckRowStackLeft, so that the operands may skip their own checks
    // (ETStackCoverage).
    virtual bool MakesRoomForItsOperands() const { return false; }

    // Switches off the row caches of relational children, recursively; operators whose
    // inner input is scanned again for every outer row recurse into their outer input only.
    virtual void DisableCacheSelectivelyInSubtree();

    // Opens the expression and, recursively, what it owns; operators open a child they read
    // once from the start with DSI_FORWARD_ONLY and pass the cursor type on otherwise.
    virtual void Open(DSI::DSICursorType in_cursorType) = 0;

    virtual bool IsJoinExpr() const { return false; }
    virtual bool IsUpdatableRelationalExpr() const { return false; }

    // Safe down-casts: InvalidOperation unless the class overrides them.
    virtual ETTable* GetAsTable();
    virtual ETUpdatableRelationalExpr* GetAsUpdatableRelationalExpr();
    virtual ETJoin* GetAsJoin();

    // The output columns, 0-based; InvalidOperation unless overridden.
    virtual DSI::IColumn* GetColumn(uint16_t in_column);
    virtual DSI::IColumns* GetColumns();
    virtual uint16_t GetColumnCount() = 0;

    // Whether the column's values have to be fetched.
    virtual bool GetDataNeeded(uint16_t in_column);

    // The number of rows the expression will produce, or ROW_COUNT_UNKNOWN.
    virtual uint64_t GetRowCount() = 0;

    // Whether absolute and relative moves are honoured without reading the skipped rows.
    virtual bool IsOffsetSupported() = 0;

    // Writes the column of the current row into the request from its offset, at most its
    // maximum size, and sets the NULL flag (a missing row answers NULL); true when more of the
    // value remains.
    virtual bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) = 0;

    // Marks the expression and its relational subtree as opened again after a close; a second
    // call returns at once.
    virtual void SetCanReopenAfterClose();

    // Bookmarks, where an operator supports them; InvalidOperation here (size 0). An override
    // marks the registered listeners invalidated when it goes to a row, as Move does.
    uint32_t GetBookmarkSize() override;
    void GetBookmark(uint8_t* out_bookmark) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    // Moves through DoMove; a successful move marks every registered listener invalidated, in
    // registration order. A failed move (false or an exception) leaves them alone. A cancel of
    // the execution (its flag set) ends the move first, with "OperationCanceled" (HY008): the
    // rows an operator reads and drops before it finds one (a filter, a join) move its inputs,
    // so however many it passes over, it stops within one row of a cancel or a time-out.
    bool Move(const ETMoveRequest& in_request);

    // The execution's cancel flag (not owned; it outlives the tree), polled by Move; null (the
    // default) is never set.
    void SetCancelFlag(const std::atomic<bool>* in_isCanceled) { m_isCanceled = in_isCanceled; }

    bool CanReopenAfterClose() const { return m_canReopenAfterClose; }

    // Adds the listener unless it is there already; a null one is refused (InvalidArgument).
    void RegisterCacheInvalidationListener(ETCacheInvalidationListener* in_listener);

protected:
    ETRelationalExpr() : m_isCanceled(nullptr), m_canReopenAfterClose(false) {}

    virtual bool DoMove(const ETMoveRequest& in_request) = 0;

    // Marks every registered listener invalidated, in registration order: for an expression
    // that changes its current row otherwise than through Move (a seek, a bookmark).
    void InvalidateCacheListeners();

private:
    std::vector<ETCacheInvalidationListener*> m_listeners;
    const std::atomic<bool>* m_isCanceled;
    bool m_canReopenAfterClose;
};

} // namespace SQLEngine
} // namespace Varav

#endif
