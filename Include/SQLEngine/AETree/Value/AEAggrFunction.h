// A built-in set function over one value (AVG, COUNT, MAX, MIN, STDDEV, STDDEV_POP, SUM, VAR,
// VAR_POP), with ALL or DISTINCT. The operand's type is checked when the node is built, and the
// node keeps the result type and column description it derives from it.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEAGGRFUNCTION_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEAGGRFUNCTION_H

#include "SQLEngine/AETree/Value/AEUnaryValueExpr.h"
#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/DSIExt/SESetQuantifier.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEAggrFunction final : public AEUnaryValueExpr
{
public:
    // Shares the operand (a null one throws SEInvalidArgumentException), checks its type
    // (InvalidOperandTypeForSetFn, 42000) and derives the result type. COUNT(*) and ids outside
    // the functions above are refused (InvalidAET).
    AEAggrFunction(SEAggrFunctionID in_functionId, SESetQuantifier in_setQuantifier,
                   Support::SharedPtr<AEValueExpr> in_operand);

    // Clones the operand and copies the result type and column description.
    AEAggrFunction(const AEAggrFunction& in_other);

    ~AEAggrFunction() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEAggrFunction(*this); }
    AENodeType GetNodeType() const override { return AE_NT_AGGR_FUNCTION; }

    // "AEAggrFunction: " with the function's name and ALL or DISTINCT.
    Support::varav_wstring GetLogString() const override;

    // Checks the operand's type against the function, then the children.
    void Validate() override;

    // The same function and quantifier; the operands are compared as children.
    bool IsEqual(const AENode* in_other) const override;

    AEAggrFunction* GetAsAggrFunction() override { return this; }
    const AEAggrFunction* GetAsAggrFunction() const override { return this; }

    // The node's own result type and column description.
    Support::SqlTypeMetadata* GetMetadata() override;
    DSI::DSIColumnMetadata* GetColumnMetadata() override;

    // Derives the result type again from the operand's type as it is now (a parameter in the
    // operand takes the type of its bound value when the statement runs); true.
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;

    // The result type's column size for the column description's length.
    uint32_t GetColumnSize() override;

    // Every function but COUNT yields NULL over an empty group, whatever its operand; the other
    // column queries are the operand's.
    int32_t IsNullable() override;

    SEAggrFunctionID GetFunctionID() const { return m_functionId; }
    const Support::varav_wstring& GetFunctionName() const { return m_functionName; }
    SESetQuantifier GetSetQuantifier() const { return m_setQuantifier; }

private:
    // Refuses an operand type the function does not take (InvalidOperandTypeForSetFn).
    void CheckOperandType();

    // Derives the result type and column description from the operand.
    void InitializeMetadata();

    SEAggrFunctionID m_functionId;
    Support::varav_wstring m_functionName;
    SESetQuantifier m_setQuantifier;
};

} // namespace SQLEngine
} // namespace Varav

#endif
