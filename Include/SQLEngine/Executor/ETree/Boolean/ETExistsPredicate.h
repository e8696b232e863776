// EXISTS (sub-query): every evaluation rewinds the sub-query and reads at most one row; TRUE
// when there is one (whatever it holds), FALSE otherwise. Never UNKNOWN.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETEXISTSPREDICATE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETEXISTSPREDICATE_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETUnaryExprT.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETExistsPredicate
    : public ETUnaryExprT<ETBooleanExpr, ETRelationalExpr, Support::AutoPtr<ETRelationalExpr>>
{
public:
    // Takes the sub-query over (null: InvalidArgument).
    explicit ETExistsPredicate(Support::AutoPtr<ETRelationalExpr> in_subQuery);

    ~ETExistsPredicate() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_EXISTS_PREDICATE; }
    Support::varav_wstring GetLogString() const override;

    // Opens the sub-query forward-only.
    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    ETBoolean Evaluate() override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
