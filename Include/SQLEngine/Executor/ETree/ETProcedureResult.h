// The result set one execution of a procedure call produced: it keeps the algebra call and the
// execution tree of its parameter set alive and forwards cursor and data operations to the
// result the procedure node stands on.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETPROCEDURERESULT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETPROCEDURERESULT_H

#include "SQLEngine/Executor/ETree/ETResult.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEProcedureCall;
class ETProcedureCall;

class ETProcedureResult : public ETResult
{
public:
    // Takes the algebra call over and shares the statement (a null one is refused,
    // InvalidArgument); stands on the procedure node's current result.
    ETProcedureResult(Support::AutoPtr<AEProcedureCall> in_call,
                      Support::SharedPtr<ETProcedureCall> in_statement);
    ~ETProcedureResult() override;

    // Always a result set, whatever the forwarded result says.
    DSI::DSIResultType GetResultType() override { return DSI::DSI_RESULT_SET; }

    // Opens the procedure node when it is closed (which runs the procedure again for this
    // result's parameter set), then readies its current result.
    void SetCursorType(DSI::DSICursorType in_cursorType) override;

    // Closes the current result's cursor, then the procedure node.
    void CloseCursor() override;

    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    void MarkCell(uint16_t in_column) override;
    bool HasRowCount() override;
    uint64_t GetRowCount() override;
    DSI::IColumns* GetSelectColumns() override;
    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;
    bool GetDataNeeded(uint16_t in_column) override;
    void SetDataNeeded(uint16_t in_column, bool in_needed) override;

    ETProcedureResult* GetAsProcedureResult() override { return this; }

    ETProcedureResult(const ETProcedureResult&) = delete;
    ETProcedureResult& operator=(const ETProcedureResult&) = delete;

private:
    Support::AutoPtr<AEProcedureCall> m_call;
    Support::SharedPtr<ETProcedureCall> m_statement;
    DSI::IResult* m_currentResult;
};

} // namespace SQLEngine
} // namespace Varav

#endif
