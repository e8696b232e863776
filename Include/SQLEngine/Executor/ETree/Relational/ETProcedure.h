// The leaf that runs a data engine's stored procedure. Each open turns the call's arguments into
// parameter values, executes the procedure once, readies every result set it produced for
// reading and stands on its first result; the procedure-call statement steps from one result to
// the next with MoveToNextResult, and moves and reads go to the result it stands on.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETPROCEDURE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETPROCEDURE_H

#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <memory>
#include <vector>

namespace Varav
{
namespace DSI
{
class IResult;
class IResults;
} // namespace DSI

namespace SQLEngine
{

class DSIExtProcedure;
class ETValueList;

class ETProcedure : public ETRelationalExpr
{
public:
    // The procedure is not owned (the algebra call keeps it alive). The types, one per value
    // exchanged with the procedure (the return value's first when it has one), are copied. The
    // arguments are taken over, the return-value marker first when in_hasReturnMarker ({? = call
    // ...}). A null procedure or argument list is refused (InvalidArgument).
    ETProcedure(DSIExtProcedure* in_procedure,
                const std::vector<Support::SqlTypeMetadata*>& in_parameterTypes,
                Support::AutoPtr<ETValueList> in_arguments, bool in_hasReturnMarker);

    ~ETProcedure() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_PROCEDURE; }

    // "ETProcedure: " and the qualified name, catalog and schema only when not empty.
    Support::varav_wstring GetLogString() const override;

    // The arguments'.
    uint32_t GetChildCount() const override;
    ETNode* GetChild(uint32_t in_index) const override;

    // Opens the arguments, executes the procedure, sets the cursor type on each result set it
    // produced and stands on its first result. Nothing when already open; a failure leaves the
    // node closed.
    void Open(DSI::DSICursorType in_cursorType) override;

    // When open: closes the arguments and the procedure.
    void Close() override;

    bool IsOpen() const override { return m_isOpen; }

    // Back on the procedure's first result, without executing it again.
    void Reset() override;

    // Builds one value per parameter type from the arguments and runs the procedure.
    void Execute();

    // Stands on the procedure's next result; false when there is none.
    bool MoveToNextResult();

    // The result the node stands on; without one LogicError.
    DSI::IResult* GetCurrentResult() const;

    // The current result's; without one LogicError.
    uint16_t GetColumnCount() override;
    bool GetDataNeeded(uint16_t in_column) override;
    uint64_t GetRowCount() override;

    bool IsOffsetSupported() override { return false; }

    // The current result's; without one InvalidOperation.
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    uint32_t GetBookmarkSize() override { return 0; }
    void GetBookmark(uint8_t*) override {}
    bool GotoBookmark(const uint8_t*) override { return false; }

    ETValueList* GetArguments() const { return m_arguments.Get(); }
    DSIExtProcedure* GetProcedure() const { return m_procedure; }

protected:
    // The current result's Move; without one InvalidOperation.
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    DSI::IResults* GetProcedureResults() const;

    DSIExtProcedure* m_procedure;
    std::vector<std::unique_ptr<Support::SqlTypeMetadata>> m_parameterTypes;
    Support::AutoPtr<ETValueList> m_arguments;
    DSI::IResult* m_currentResult;
    bool m_isOpen;
    bool m_hasReturnMarker;
};

} // namespace SQLEngine
} // namespace Varav

#endif
