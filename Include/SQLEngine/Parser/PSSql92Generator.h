// Writes a parse tree back as SQL-92 text, one virtual operation per construct, so that a
// dialect derives from it and overrides only the constructs its server writes differently.
// Row limits are written as TOP after SELECT (TOP mode) or as LIMIT at the end (LIMIT mode).
#ifndef VARAV_SQLENGINE_PSSQL92GENERATOR_H
#define VARAV_SQLENGINE_PSSQL92GENERATOR_H

#include "SQLEngine/Parser/ISqlGenerator.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class PSParseNode;
class PSNonTerminalParseNode;
class PSIdentifierParseNode;
class PSLiteralParseNode;
class PSIntervalLiteralParseNode;
class PSParseTreeSqlVisitor;

class PSSql92Generator : public ISqlGenerator
{
public:
    // in_limitMode: true writes row limits as LIMIT, false as TOP. The first flag is kept for
    // dialects; no text depends on it.
    PSSql92Generator(bool in_flag, bool in_limitMode);

    // The order of the virtual operations below is the order of the virtual table, on which
    // dialect generators rely: add new operations at the end only.
    virtual ~PSSql92Generator();

    virtual Support::varav_wstring GenerateSqlStatement() override;
    virtual void SetRootNode(PSRootParseNode* in_rootNode) override;
    virtual Support::varav_wstring GenerateSqlFragment(PSParseNode* in_node);
    virtual Support::varav_wstring GenerateSqlStatement(PSParseNode* in_node);

    virtual Support::varav_wstring GenerateSelectStmt(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateSelectLimit(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateSelectList(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateTableRefList(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateWhereClause(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateGroupByClause(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateHavingClause(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateOrderByClause(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateEqualsOp(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateNotEqualsOp(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateGreaterThanOp(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateGreaterThanOrEqualsOp(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateLessThanOp(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateLessThanOrEqualsOp(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateNot(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateBetweenPredicate(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateExistsPredicate(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateInPredicate(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateLikePredicate(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateNullPredicate(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateQuantifiedComparisonPredicate(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateValueList(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateAnd(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateOr(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateCrossJoin(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateFullOuterJoin(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateInnerJoin(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateLeftOuterJoin(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateRightOuterJoin(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateOuterJoinEscapeSequence(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateExcept(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateExceptAll(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateUnion(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateUnionAll(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateAvg(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateCount(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateMax(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateMin(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateStdDev(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateStdDevPop(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateSum(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateVariance(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateVariancePop(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateColumnReference(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateDerivedColumn(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateTableReference(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateTableName(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateSortSpecificationList(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateSortSpecification(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateGroupingColumnList(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateScalarFn(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateCastScalarFn(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateConvertScalarFn(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateExtractScalarFn(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateParameterList(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateRowValueConstructor(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateSetQuantifier(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateProcedureCall(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateProcedureName(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateProcedureParamList(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateBinaryMinus(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateBinaryPlus(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateConcat(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateDivision(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateMultiplication(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateUnaryMinus(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateUnaryPlus(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateIdentifier(PSIdentifierParseNode* in_node);
    virtual Support::varav_wstring GenerateArithmeticLiteral(PSLiteralParseNode* in_node);
    virtual Support::varav_wstring GenerateCharacterLiteral(PSLiteralParseNode* in_node);
    virtual Support::varav_wstring GenerateCoalesce(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateDataTypeLiteral(PSLiteralParseNode* in_node);
    virtual Support::varav_wstring GenerateDateLiteral(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateIntervalLiteral(PSIntervalLiteralParseNode* in_node);
    virtual Support::varav_wstring GenerateNullIf(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateNullLiteral(PSLiteralParseNode* in_node);
    virtual Support::varav_wstring GenerateTimeLiteral(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateTimestampLiteral(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateSearchedCase(PSNonTerminalParseNode* in_node);
    virtual Support::varav_wstring GenerateSimpleCase(PSNonTerminalParseNode* in_node);

    // Text assembly: append the word; the word and one space; the word and one period.
    void AddWord(Support::varav_wstring& io_text, const Support::varav_wstring& in_word);
    void AddWordWithSpace(Support::varav_wstring& io_text, const Support::varav_wstring& in_word);
    void AddWordWithPeriod(Support::varav_wstring& io_text, const Support::varav_wstring& in_word);

    // Shared routines of the operations above, for dialects too.
    Support::varav_wstring ProcessQualifiedName(PSNonTerminalParseNode* in_node);
    Support::varav_wstring ProcessList(PSNonTerminalParseNode* in_node);
    Support::varav_wstring ProcessSetFunction(PSNonTerminalParseNode* in_node);
    Support::varav_wstring ProcessQualifiedJoin(PSNonTerminalParseNode* in_node);
    Support::varav_wstring ProcessUnary(PSParseNode* in_node, const Support::varav_wstring& in_operator);
    Support::varav_wstring ProcessBinary(PSParseNode* in_node, const Support::varav_wstring& in_operator);

    // The text of a node through the dispatcher: visits it and reads the result at once.
    Support::varav_wstring GetChildText(PSParseNode* in_node);

    // A function name as written when it is a regular identifier, else as a delimited
    // identifier, so that no name text can become SQL of its own.
    static Support::varav_wstring FormatFunctionName(const Support::varav_wstring& in_name);

    // The query, the ORDER BY clause and, in LIMIT mode, the query's limit at the end.
    Support::varav_wstring GenerateOrderedQuery(PSParseNode* in_query, PSParseNode* in_orderBy);

    // A single SELECT and, in LIMIT mode, its limit at the end.
    Support::varav_wstring GenerateQueryWithLimit(PSNonTerminalParseNode* in_query);

    bool IsLimitMode() const { return m_isLimitMode; }

protected:
    PSParseTreeSqlVisitor* GetVisitor() const { return m_visitor; }

private:
    PSSql92Generator(const PSSql92Generator&) = delete;
    PSSql92Generator& operator=(const PSSql92Generator&) = delete;

    // The set-function and join operations: the node's kind checked, then the shared routine.
    Support::varav_wstring GenerateSetFunctionOfType(PSNonTerminalParseNode* in_node, int in_type);
    Support::varav_wstring GenerateJoinOfType(PSNonTerminalParseNode* in_node, int in_type);

    // The operator family: the node's kind checked, the routine's text, parentheses if asked.
    Support::varav_wstring GenerateBinaryOperator(PSNonTerminalParseNode* in_node, int in_type,
                                                  const Support::varav_wstring& in_operator, bool in_enclose);

    // A date, time or timestamp literal: the keyword, one space and the quoted value.
    Support::varav_wstring GenerateDateTimeLiteral(PSNonTerminalParseNode* in_node, int in_type,
                                                   const char* in_keyword);

    // CONVERT or CAST: the checks they share, then the function node's argument list.
    PSNonTerminalParseNode* GetConversionArguments(PSNonTerminalParseNode* in_node,
                                                   const Support::varav_wstring& in_name);

    PSRootParseNode* m_rootNode;
    PSParseTreeSqlVisitor* m_visitor;
    // Kept for dialects; no text depends on it.
    [[maybe_unused]] bool m_flag;
    bool m_isLimitMode;
};

} // namespace SQLEngine
} // namespace Varav

#endif
