// The base of the conditions value op ANY (sub-query) and value op ALL (sub-query): it holds
// the quantifier on top of the value, the sub-query (of which only column 0 is read) and the
// two values of the one comparison type. The working nodes are its class templates over a
// comparison functor, made by ETComparisonFactory::MakeNewQuantifiedComparison; each
// evaluation resets the sub-query and reads it again from its first row, stopping at the first
// row that decides the answer (the typed forms read a sub-query that does not depend on the outer
// rows only once).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETQUANTIFIEDCOMPARISON_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETQUANTIFIEDCOMPARISON_H

#include "SQLEngine/DSIExt/SEQuantifierType.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComplexBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"

namespace Varav
{
namespace SQLEngine
{

class ETQuantifiedComparison : public ETComplexBooleanExpr
{
public:
    ~ETQuantifiedComparison() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_QUANTIFIED_COMPARISON; }

    // "ETQuantifiedComparison ALL" or "ETQuantifiedComparison ANY"; another quantifier is
    // refused (InvalidArgument).
    Support::varav_wstring GetLogString() const override;

    SEQuantifierType GetQuantifier() const { return m_quantifier; }

protected:
    // The quantifier is kept as given; a missing value, sub-query or type is refused
    // (InvalidArgument) by the base.
    ETQuantifiedComparison(SEQuantifierType in_quantifier, Support::SqlTypeMetadata* in_operandType,
                           Support::SharedPtr<ETValueExpr> in_left,
                           Support::AutoPtr<ETRelationalExpr> in_subQuery);

    // Starts an evaluation: clears both values, resets the sub-query to before its first row and
    // reads the left value anew.
    void StartEvaluation();

    // Moves the sub-query to its next row (false after the last one) without reading it.
    bool MoveToNextRow();

    // Moves the sub-query to its next row and reads its column 0 into the right value, whose
    // NULL flag and length are cleared first so that nothing of the previous row remains;
    // false after the last row.
    bool FetchNextRow();

    // The quantifier Q's answer over the rows left in the sub-query, each row answered by
    // in_rowAnswer(): ANY stops at the first TRUE row and ALL at the first FALSE one (later rows
    // are not read); otherwise UNKNOWN when some row gave UNKNOWN, else AnswerOverNoRow<Q>().
    template <SEQuantifierType Q, class A> ETBoolean QuantifyRows(const A& in_rowAnswer)
    {
        const ETBoolean decisive = (SE_QUANT_ANY == Q) ? ET_TRUE : ET_FALSE;
        bool isUnknownSeen = false;
        while (FetchNextRow())
        {
            const ETBoolean answer = in_rowAnswer();
            if (answer == decisive)
            {
                return decisive;
            }
            isUnknownSeen = isUnknownSeen || answer.IsUnknown();
        }
        return isUnknownSeen ? ETBoolean(ET_UNKNOWN) : AnswerOverNoRow<Q>();
    }

    // FALSE for ANY, TRUE for ALL: the answer over an empty sub-query.
    template <SEQuantifierType Q> static ETBoolean AnswerOverNoRow()
    {
        return (SE_QUANT_ANY == Q) ? ET_FALSE : ET_TRUE;
    }

    bool IsLeftNull() const;
    bool IsRightNull() const;

    // Quantifier as a text for the log strings of this class and its character variant:
    // "ALL" or "ANY"; another value is refused (InvalidArgument) in the name of in_path.
    Support::varav_wstring GetQuantifierName(const char* in_path) const;

private:
    SEQuantifierType m_quantifier;
    ETMoveRequest m_moveRequest;
};

} // namespace SQLEngine
} // namespace Varav

#endif
