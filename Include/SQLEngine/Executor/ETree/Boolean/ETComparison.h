// A comparison of two value expressions of one SQL type (left operator right). As it stands it
// evaluates through a data engine's functor, which sees both values whatever they hold; the
// typed and character comparisons derive from it and evaluate with a built-in functor.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPARISON_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPARISON_H

#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class DSIExtBinaryBooleanFunctor;

class ETComparison : public ETBinaryExprT<ETBooleanExpr, ETValueExpr, ETValueExpr,
                                          Support::SharedPtr<ETValueExpr>, Support::SharedPtr<ETValueExpr>>
{
public:
    // Both operands deliver values of the one type, which each operand request copies (null:
    // InvalidArgument). The functor is taken over; a comparison with none is only made by a
    // subclass that evaluates by itself.
    ETComparison(SEComparisonType in_type, Support::SqlTypeMetadata* in_operandType,
                 Support::SharedPtr<ETValueExpr> in_left, Support::SharedPtr<ETValueExpr> in_right,
                 DSIExtBinaryBooleanFunctor* in_functor);

    ~ETComparison() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_COMPARISON; }
    // "ETComparison: " and the operator's code ("EQ", "NE", ...).
    Support::varav_wstring GetLogString() const override;

    // Left operand, then right; IsOpen asks the right one only when the left one is open.
    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    // Reads both values and returns the data engine's answer unchanged.
    ETBoolean Evaluate() override;

    SEComparisonType GetComparisonType() const { return m_type; }

protected:
    // Clears both values (NULL flag, length 0).
    void ResetCache();

    ETDataRequest m_leftData;
    ETDataRequest m_rightData;

private:
    SEComparisonType m_type;
    DSIExtBinaryBooleanFunctor* m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
