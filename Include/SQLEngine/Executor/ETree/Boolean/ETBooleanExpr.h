// A condition of the execution tree (a filter, a join condition, the condition of a searched
// UPDATE or DELETE, a WHEN, a screening condition). Its owner opens it once, evaluates it once
// per candidate row, may reset it and closes it at the end. A row is accepted only on TRUE.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETBOOLEANEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETBOOLEANEXPR_H

#include "SQLEngine/Executor/ETree/ETBoolean.h"
#include "SQLEngine/Executor/ETree/ETExpr.h"

namespace Varav
{
namespace SQLEngine
{

class ETBooleanExpr : public ETExpr
{
public:
    // The filter factor a condition starts with.
    static const float s_defaultFilterFactor;

    ~ETBooleanExpr() override;

    // Resets the operands; nothing for a node without any.
    void Reset() override {}

    // Opens the operands; called before the first Evaluate.
    virtual void Open() = 0;

    // The truth value for the current rows of the operators that feed the operands.
    virtual ETBoolean Evaluate() = 0;

    float GetFilterFactor() const { return m_filterFactor; }
    void SetFilterFactor(float in_filterFactor) { m_filterFactor = in_filterFactor; }

protected:
    ETBooleanExpr();

private:
    float m_filterFactor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
