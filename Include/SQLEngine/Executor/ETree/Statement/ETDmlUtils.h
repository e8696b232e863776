// What INSERT, UPDATE and DELETE share: the start and end of a batch on their target, the scan
// of the rows a condition selects (in one walk, or deciding them in a first walk and changing
// them in a second), the piece size of a column's request, the truncation error and the copy of
// one value, piece by piece, from its producer into the table.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDMLUTILS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDMLUTILS_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETUpdatableRelationalExpr.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class ETDmlUtils
{
public:
    // Opens the target forward-only and starts a batch of the given kind on it, then marks the
    // batch started.
    static void StartBatch(ETUpdatableRelationalExpr& io_target, DSIExtResultSet::DMLType in_type,
                           uint32_t in_expectedRowCount, bool& out_isBatchStarted);

    // Finishes the batch when one was started (clearing the mark first, so a failing finish is
    // not tried again) and closes the target.
    static void FinishBatch(ETUpdatableRelationalExpr& io_target, bool& io_isBatchStarted);

    // Walks the already reset target forward, polling the cancel flag before each row, and calls
    // in_action on each row for which the condition is TRUE, counting it in io_rowCount (set to 0
    // first, so a failure leaves the rows done so far). The condition is open only during the
    // walk.
    template <class ActionT>
    static void ForEachMatchingRow(ETUpdatableRelationalExpr& io_target, ETBooleanExpr& io_condition,
                                   const std::atomic<bool>* in_isCanceled, uint32_t& io_rowCount,
                                   ActionT in_action)
    {
        uint64_t place = 0;
        ForEachMatchingRow(io_target, io_condition, in_isCanceled, io_rowCount, place, in_action);
    }

    // The same, keeping in io_place the place in the walk (from 0) of the row the action is
    // called on.
    template <class ActionT>
    static void ForEachMatchingRow(ETUpdatableRelationalExpr& io_target, ETBooleanExpr& io_condition,
                                   const std::atomic<bool>* in_isCanceled, uint32_t& io_rowCount,
                                   uint64_t& io_place, ActionT in_action)
    {
        try
        {
            // Inside: a condition whose opening fails part-way (a sub-query's rows grouped as it
            // opens) is closed too.
            io_condition.Open();
            io_rowCount = 0;
            io_place = 0;
            const ETMoveRequest next(DSI::DSI_DIR_NEXT, 1);
            for (;; ++io_place)
            {
                ETCancelCheck::Check(in_isCanceled);
                if (!io_target.Move(next))
                {
                    break;
                }
                if (io_condition.Evaluate().IsTrue())
                {
                    in_action();
                    ++io_rowCount;
                }
            }
        }
        catch (...)
        {
            io_condition.Close();
            throw;
        }
        io_condition.Close();
    }

    // The first walk of a statement that decides its rows before changing any (its condition or
    // its values read the target table, whose answers the changes would alter): walks the
    // already reset target forward, changing nothing, polling the cancel flag before each row,
    // and for each row for which the condition is TRUE appends its place in the walk (counted
    // from 0) to out_places and calls in_note on it. The condition is open only during the walk.
    template <class NoteT>
    static void FindMatchingRows(ETUpdatableRelationalExpr& io_target, ETBooleanExpr& io_condition,
                                 const std::atomic<bool>* in_isCanceled, std::vector<uint64_t>& out_places,
                                 NoteT in_note)
    {
        out_places.clear();
        uint32_t matched = 0;
        uint64_t place = 0;
        ForEachMatchingRow(io_target, io_condition, in_isCanceled, matched, place,
                           [&out_places, &place, &in_note]()
                           {
                               out_places.push_back(place);
                               in_note();
                           });
    }

    // The second walk: walks the target, reset again and so walked in the same order, polling
    // the cancel flag before each row, and calls in_action(i) on the row at in_places[i] (in
    // increasing order), counting it in io_rowCount (set to 0 first). It stops after the last
    // place; rows changed before it are behind the walk and never met again. A walk that ends
    // before the last place (a target that broke its promise) is refused (InvalidOperation)
    // rather than leave rows unchanged.
    template <class ActionT>
    static void ForEachFoundRow(ETUpdatableRelationalExpr& io_target, const std::vector<uint64_t>& in_places,
                                const std::atomic<bool>* in_isCanceled, uint32_t& io_rowCount,
                                ActionT in_action)
    {
        io_rowCount = 0;
        const ETMoveRequest next(DSI::DSI_DIR_NEXT, 1);
        uint64_t place = 0;
        size_t found = 0;
        while (found < in_places.size())
        {
            ETCancelCheck::Check(in_isCanceled);
            if (!io_target.Move(next))
            {
                ThrowWalkEnded();
            }
            if (place == in_places[found])
            {
                in_action(found);
                ++found;
                ++io_rowCount;
            }
            ++place;
        }
    }

    // InvalidOperation: the second walk of a statement that decided its rows first ended early.
    [[noreturn]] static void ThrowWalkEnded();

    // Whether values of the type are long (LONGVARCHAR, WLONGVARCHAR, LONGVARBINARY): they
    // travel in pieces and are never held whole.
    static bool IsLongType(const Support::SqlTypeMetadata* in_metadata);

    // A request for values of the column's type, with its own value and its own copy of the
    // type: pieces of the driver's retrieve-data chunk size for a long type when that size is
    // at least 1, else the whole value.
    static ETDataRequest* MakeRequest(Support::SqlTypeMetadata* in_metadata);

    // "RightDataTruncation" (22001) with the row and column numbers.
    [[noreturn]] static void ThrowTruncation(int32_t in_row, int32_t in_column);

    // Reads one value through in_read (which fills the request from its offset and answers
    // whether more remains) and writes it into the column of the target's current row, piece by
    // piece at increasing offsets; a value its producer marks as the default is written with the
    // default flag. A write that answers true (the value does not fit) throws the truncation
    // error with in_errorRow and in_errorColumn.
    template <class ReadT>
    static void CopyValue(ETUpdatableRelationalExpr& io_target, uint16_t in_column, ETDataRequest& io_request,
                          ReadT in_read, int32_t in_errorRow, int32_t in_errorColumn)
    {
        io_request.GetSqlData()->SetNull(false);
        io_request.SetDefault(false);
        int32_t offset = 0;
        bool more = true;
        while (more)
        {
            io_request.SetOffset(offset);
            more = in_read(io_request);
            bool truncated = false;
            if (io_request.IsDefault())
            {
                truncated = io_target.WriteData(in_column, nullptr, 0, true);
                more = false;
            }
            else
            {
                truncated = io_target.WriteData(in_column, io_request.GetSqlData(), offset, false);
                offset += static_cast<int32_t>(io_request.GetSqlData()->GetLength());
            }
            if (truncated)
            {
                ThrowTruncation(in_errorRow, in_errorColumn);
            }
        }
    }

    ETDmlUtils() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
