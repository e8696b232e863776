// Keeps a condition that was taken out of its node for an offer to the data engine, and puts it
// back (with any clauses the offer had already detached) when the offer ends by an exception.
// A handler is outside code: its exception must not leave a statement without its condition.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNCONDITIONGUARD_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNCONDITIONGUARD_H

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEPassdownFilter;

class AEPassdownConditionGuard
{
public:
    // Puts io_condition into in_holder's condition slot.
    typedef void (*PutBackFunction)(AENode* in_holder, Support::AutoPtr<AEBooleanExpr>& io_condition);

    // Guards io_condition (already taken out of in_holder); in_filter, when given, is the
    // pass-down whose detached clauses are joined back first.
    AEPassdownConditionGuard(Support::AutoPtr<AEBooleanExpr>& io_condition, AENode* in_holder,
                             PutBackFunction in_putBack, AEPassdownFilter* in_filter);

    // Unless released, puts the condition back; never throws.
    ~AEPassdownConditionGuard();

    // The offer went through: the caller now decides where the condition goes.
    void Release() { m_isReleased = true; }

private:
    Support::AutoPtr<AEBooleanExpr>& m_condition;
    AENode* m_holder;
    PutBackFunction m_putBack;
    AEPassdownFilter* m_filter;
    bool m_isReleased;

    AEPassdownConditionGuard(const AEPassdownConditionGuard&) = delete;
    AEPassdownConditionGuard& operator=(const AEPassdownConditionGuard&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
