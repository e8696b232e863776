// value IN (sub-query): TRUE when column 0 of some row of the sub-query equals the value. As it
// stands the node tests each row through a data engine's functor, which sees both values
// whatever they hold; the typed and character forms derive from it and test equality with a
// built-in functor and the NULL rules of SQL.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETINSQPREDICATE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETINSQPREDICATE_H

#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComplexBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETInSQPredicate : public ETComplexBooleanExpr
{
public:
    // Takes the sub-query and the functor over (the functor may be empty only for a subclass
    // that evaluates by itself). A missing value or sub-query, or a null type: InvalidArgument.
    ETInSQPredicate(Support::SqlTypeMetadata* in_operandType, Support::SharedPtr<ETValueExpr> in_left,
                    Support::AutoPtr<ETRelationalExpr> in_subQuery,
                    Support::AutoPtr<DSIExtBinaryBooleanFunctor> in_functor);

    ~ETInSQPredicate() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_IN_SQ_PREDICATE; }
    Support::varav_wstring GetLogString() const override;

    // Rewinds the sub-query and asks the functor row by row: TRUE at the first TRUE, else
    // UNKNOWN when some row gave UNKNOWN, else FALSE.
    ETBoolean Evaluate() override;

protected:
    // The next row of the sub-query, its column 0 in the right request with the previous
    // row's length cleared first, so that no byte of an earlier row is read with this one.
    bool FetchNextRow();

private:
    ETMoveRequest m_moveRequest;
    DSIExtBinaryBooleanFunctor* m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
