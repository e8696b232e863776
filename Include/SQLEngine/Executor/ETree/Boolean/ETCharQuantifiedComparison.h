// The base of the character quantified comparisons, value op ANY (sub-query) and value op ALL
// (sub-query) over character values compared through a collator. Unlike the typed ones they
// read every row also when the value is NULL: the answer comes from the comparison of each row.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARQUANTIFIEDCOMPARISON_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARQUANTIFIEDCOMPARISON_H

#include "SQLEngine/Executor/ETree/Boolean/ETQuantifiedComparison.h"

namespace Varav
{
namespace SQLEngine
{

class ETCharQuantifiedComparison : public ETQuantifiedComparison
{
public:
    ~ETCharQuantifiedComparison() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CHAR_QUANTIFIED_COMPARISON; }

    // "ETCharQuantifiedComparison ALL" or "ETCharQuantifiedComparison ANY"; another quantifier
    // is refused (InvalidArgument).
    Support::varav_wstring GetLogString() const override;

protected:
    ETCharQuantifiedComparison(SEQuantifierType in_quantifier, Support::SqlTypeMetadata* in_operandType,
                               Support::SharedPtr<ETValueExpr> in_left,
                               Support::AutoPtr<ETRelationalExpr> in_subQuery);
};

} // namespace SQLEngine
} // namespace Varav

#endif
