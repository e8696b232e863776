// The base of the arithmetic nodes over two shared operands. The result type is settled when
// the node is built: the data engine's coercion handler has the first word, the engine's lookup
// tables and precision rules the last. A numeric literal operand is first retyped to suit the
// other operand. A node that joins text (||) types a result of text whatever its operands.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEBINARYVALUEEXPR_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEBINARYVALUEEXPR_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
}

namespace SQLEngine
{

class AELiteral;
class ICoercionHandler;

class AEBinaryValueExpr
    : public AEBinaryExprT<AEValueExpr, AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>,
                           Support::SharedPtr<AEValueExpr>>
{
public:
    typedef AEBinaryExprT<AEValueExpr, AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>,
                          Support::SharedPtr<AEValueExpr>>
        ShapeT;

    ~AEBinaryValueExpr() override;

    bool IsBinaryValueExpr() const override { return true; }
    AEBinaryValueExpr* GetAsBinaryValueExpr() override { return this; }
    const AEBinaryValueExpr* GetAsBinaryValueExpr() const override { return this; }

    // Whether the execution node gets both operands converted to the result type first (true),
    // or each in its own type with both operands' metadata (date, timestamp and mixed interval
    // arithmetic).
    bool NeedsOperandConversion() const { return m_needsOperandConversion; }

    // The data engine's handler, not owned; may be null.
    ICoercionHandler* GetCoercionHandler() const { return m_coercionHandler; }

    // Whether the node is the concatenation operator ||, which joins its operands as text: a
    // number, a date or a time joins as its text, as CONCAT joins it.
    bool JoinsText() const { return m_joinsText; }

protected:
    // Shares both operands and becomes their parent (a null one throws
    // SEInvalidArgumentException); the node depends on a parameter when either operand does.
    // in_joinsText makes it the concatenation operator (JoinsText).
    AEBinaryValueExpr(ICoercionHandler* in_coercionHandler, Support::SharedPtr<AEValueExpr> in_left,
                      Support::SharedPtr<AEValueExpr> in_right, bool in_joinsText = false);

    // Clones both operands; keeps the handler and the conversion and concatenation flags.
    AEBinaryValueExpr(const AEBinaryValueExpr& in_other);

    // Settles the type again from the operands' current types, as InitializeMetadata does for a
    // literal operand given back the type it was written with: the types a parameter stood in
    // with while the statement was prepared, or was bound with before, leave nothing behind.
    // True when the result changed.
    bool DoUpdateMetadata(AELookupTableCode in_code);

    // Settles the result type and column from the operands.
    void InitializeMetadata(AELookupTableCode in_code);

    // InitializeMetadata for a constructor: when it throws, the node will not exist, so the
    // operands, which their other holders keep, no longer name it as their parent.
    void InitializeNewMetadata(AELookupTableCode in_code);

    // Retypes a numeric literal operand to suit the other operand.
    void UpdateLiteralMetadata(AELookupTableCode in_code);

    // Equivalence of an operation whose operands may stand in either order. Chains of these
    // operations are compared without recursing along the chain.
    bool IsEquivalentInEitherOrder(const AENode* in_other) const;

private:
    // The result type and column from the operands' current types, literals as they are.
    void ComputeResultMetadata(AELookupTableCode in_code);

    // The operand that is a literal, the left one first; null when neither is.
    AELiteral* GetLiteralOperand();

    ICoercionHandler* m_coercionHandler;
    bool m_needsOperandConversion;
    bool m_joinsText;
};

// The handler's type for the operation of the code (add, subtract, divide, multiply), a new
// type owned by the caller, or null when the handler leaves it to the engine. Any other code
// throws SEInvalidArgumentException.
Support::AutoPtr<Support::SqlTypeMetadata> DSIICoerceType(ICoercionHandler* in_handler,
                                                          const Support::SqlTypeMetadata& in_left,
                                                          const Support::SqlTypeMetadata& in_right,
                                                          uint32_t in_leftSize, uint32_t in_rightSize,
                                                          AELookupTableCode in_code);

// Lets the handler adjust the result's column description for the operation of the code.
void DSIICoerceColumnMetadata(ICoercionHandler* in_handler, const DSI::DSIColumnMetadata& in_left,
                              const DSI::DSIColumnMetadata& in_right, DSI::DSIColumnMetadata& io_result,
                              AELookupTableCode in_code);

} // namespace SQLEngine
} // namespace Varav

#endif
