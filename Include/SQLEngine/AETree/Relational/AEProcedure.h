// The call of a data engine's stored procedure as a relation: it shares the procedure, owns the
// argument list (the return-value placeholder first when the call has one), keeps the type each
// argument is expected in, and checks the call against the procedure's parameter descriptions.
// Its columns are those of the procedure's current result.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEPROCEDURE_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEPROCEDURE_H

#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace DSI
{
class IResult;
}

namespace SQLEngine
{

class AEProcedure final : public AERelationalExpr
{
public:
    // Shares the procedure (a null one throws SEInvalidArgumentException), takes the argument
    // list over when there is one, derives the expected argument types from the procedure's
    // parameter descriptions and validates the call. The procedure's SQL errors
    // (DuplicateParameterIndex, InvalidParameterIndex, InvalidReturnValueIndex,
    // InvalidDefaultParam, InvalidNumberProcedureParameters, DefaultSpecForNonDefaultParam,
    // InvalidOutputParameter, InvalidNumberStoredProcedureResults) leave the constructor.
    AEProcedure(Support::SharedPtr<DSIExtProcedure> in_procedure, Support::AutoPtr<AEValueList> in_arguments,
                bool in_hasReturnValue);

    // Shares the procedure, clones the arguments and derives the expected types anew; the copy
    // is not validated again.
    AEProcedure(const AEProcedure& in_other);

    ~AEProcedure() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEProcedure(*this); }
    AENodeType GetNodeType() const override { return AE_NT_PROCEDURE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEProcedure: "); }

    // 1 while there is an argument list (also an empty one), else 0.
    uint32_t GetChildCount() const override;

    // The argument list for 0 (SEInvalidOperationException without one); any other index
    // throws SEInvalidArgumentException.
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    // The current result's columns; InvalidAET when it has none.
    uint16_t GetColumnCount() const override;
    DSI::IColumn* GetColumn(uint16_t in_column) override;

    void SetDataNeeded(uint16_t, bool) override {}

    // Checks the arguments against the procedure's parameters (count, DEFAULT markers, output
    // positions) and that the procedure gives exactly one result, then validates the
    // argument list.
    void Validate() override;

    AEProcedure* GetAsProcedure() override { return this; }
    const AEProcedure* GetAsProcedure() const override { return this; }

    // Takes the list over and becomes its parent. A node with a non-empty list refuses another
    // (SEInvalidOperationException) and a null one (SEInvalidArgumentException); a node without
    // one, or with an empty one, refuses a null list with SEInvalidArgumentException as well.
    void SetArguments(Support::AutoPtr<AEValueList> in_arguments);

    // The list, still owned by the node; SEInvalidOperationException without one.
    AEValueList* GetArguments();

    // Hands the list out; SEInvalidOperationException without one.
    Support::AutoPtr<AEValueList> TakeArguments();

    // Whether there is an argument list with at least one element.
    bool HasArguments() const;

    // Whether the call has a return-value placeholder ({? = call ...}).
    bool HasReturnValue() const { return m_hasReturnValue; }

    // The procedure, still shared by the node; SEInvalidOperationException without one.
    DSIExtProcedure* GetProcedure() const;

    // One type per procedure parameter, at the index of the parameter's number.
    const Support::AutoVector<Support::SqlTypeMetadata>& GetExpectedArgMetadata() const
    {
        return m_expectedArgMetadata;
    }

    // The current result of the procedure's results; null when there is none.
    DSI::IResult* GetCurrentResult() const;

private:
    // One type per parameter description, at the parameter's number: the return value must be
    // number 0, the numbers must run from 0 without repeats, and output parameters take no
    // default.
    void InitializeExpectedArgMetadata();

    // Element in_position of the argument list; SEInvalidArgumentException past its ends.
    AEValueExpr* GetArgumentAt(int64_t in_position) const;

    Support::AutoPtr<AEValueList> m_arguments;
    Support::SharedPtr<DSIExtProcedure> m_procedure;
    Support::AutoVector<Support::SqlTypeMetadata> m_expectedArgMetadata;
    bool m_hasReturnValue;
};

} // namespace SQLEngine
} // namespace Varav

#endif
