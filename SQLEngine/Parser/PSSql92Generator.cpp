#include "SQLEngine/Parser/PSSql92Generator.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParameterParseNode.h"
#include "SQLEngine/Parser/PSParseTreeSqlVisitor.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSSqlGeneratorSyntax.h"
#include "SQLEngine/Parser/PSSqlConstants.h"
#include "Support/NumberConverter.h"

#include <unicode/uchar.h>

#include <vector>

#define PS_CHECK_SOURCE_FILE "PSSql92Generator.cpp"
#include "PSGeneratorChecks.h"

namespace Varav
{
namespace SQLEngine
{

using Support::NumberConverter;
using Support::varav_wstring;

namespace
{

bool IsNullNode(const PSParseNode* in_node)
{
    return PS_DT_NULL == in_node->GetDataType();
}

bool IsNonTerminalOfType(const PSParseNode* in_node, PSNonTerminalType in_type)
{
    return (nullptr != in_node) && (PS_DT_NONTERMINAL == in_node->GetDataType()) &&
           (in_type == in_node->GetNonTerminalType());
}

bool HasType(const PSNonTerminalParseNode* in_node, PSNonTerminalType in_type)
{
    return (nullptr != in_node) && (in_type == in_node->GetNonTerminalType());
}

bool IsIdentifier(const PSParseNode* in_node)
{
    return PS_DT_IDENTIFIER == in_node->GetDataType();
}

bool IsLiteralOfKind(const PSParseNode* in_node, PSLiteralType in_kind)
{
    return (PS_DT_LITERAL == in_node->GetDataType()) && (in_kind == in_node->GetLiteralType());
}

bool IsStatementType(PSNonTerminalType in_type)
{
    switch (in_type)
    {
    case PS_NT_SELECT_STATEMENT:
    case PS_NT_TOP_LEVEL_SELECT_STATEMENT:
    case PS_NT_PROCEDURE_CALL:
        return true;
    default:
        return false;
    }
}

// The statements that the generators never write: DDL, DML, GRANT, REVOKE and SET.
bool IsRefusedStatementType(PSNonTerminalType in_type)
{
    switch (in_type)
    {
    case PS_NT_ALTER_TABLE_STATEMENT:
    case PS_NT_CREATE_INDEX_STATEMENT:
    case PS_NT_CREATE_TABLE_STATEMENT:
    case PS_NT_CREATE_VIEW_STATEMENT:
    case PS_NT_DELETE_STATEMENT_SEARCHED:
    case PS_NT_DROP_INDEX_STATEMENT:
    case PS_NT_DROP_TABLE_STATEMENT:
    case PS_NT_DROP_VIEW_STATEMENT:
    case PS_NT_GRANT_STATEMENT:
    case PS_NT_INSERT_STATEMENT:
    case PS_NT_REVOKE_STATEMENT:
    case PS_NT_SET_CATALOG:
    case PS_NT_SET_SCHEMA:
    case PS_NT_UPDATE_STATEMENT_SEARCHED:
        return true;
    default:
        return false;
    }
}

bool IsListType(PSNonTerminalType in_type)
{
    switch (in_type)
    {
    case PS_NT_SELECT_LIST:
    case PS_NT_VALUE_LIST:
    case PS_NT_ROW_VALUE_LIST:
    case PS_NT_PARAMETER_LIST:
    case PS_NT_GROUPBY_EXPRESSION_LIST:
    case PS_NT_SORT_SPECIFICATION_LIST:
    case PS_NT_COALESCE_LIST:
    case PS_NT_COLUMN_NAME_LIST:
        return true;
    default:
        return false;
    }
}

// The value of a quoted literal as stored (enclosing apostrophes kept, inner ones single), written
// back with every inner apostrophe doubled, so the value can never end the literal early.
varav_wstring QuoteStoredLiteral(const varav_wstring& in_stored, const char* in_file, int in_line)
{
    const int length = in_stored.GetLength();
    if ((length < 2) || ('\'' != in_stored.CodeUnitAt(0)) || ('\'' != in_stored.CodeUnitAt(length - 1)))
    {
        GeneratorChecks::ThrowInvalidArgument(in_file, in_line);
    }
    varav_wstring value = in_stored.Substr(1, length - 2);
    value.Replace(PS_SINGLEQUOTE_STR, PS_TWO_SINGLEQUOTE_STR);
    varav_wstring result(PS_SINGLEQUOTE_STR);
    result += value;
    result += PS_SINGLEQUOTE_STR;
    return result;
}

bool IsAsciiLetter(int32_t in_char)
{
    return (('a' <= in_char) && (in_char <= 'z')) || (('A' <= in_char) && (in_char <= 'Z'));
}

bool IsAsciiDigit(int32_t in_char)
{
    return ('0' <= in_char) && (in_char <= '9');
}

bool IsRegularIdentifier(const varav_wstring& in_name)
{
    const int length = in_name.GetLength();
    if (0 == length)
    {
        return false;
    }
    for (int index = 0; index < length; index = in_name.MoveIndex32(index, 1))
    {
        const int32_t c = in_name.Char32At(index);
        const bool isLetter = IsAsciiLetter(c) || ('_' == c) || ((c > 0x7F) && u_isalpha(c));
        if (!isLetter && ((0 == index) || !IsAsciiDigit(c)))
        {
            return false;
        }
    }
    return true;
}

// The texts written as they are stored must be what the parser makes of them, so that a tree
// built or changed elsewhere (a data engine's filters) cannot put SQL of its own into the text.

// A number as the scanner reads it: digits with an optional fraction and exponent, at most one
// leading sign.
bool IsNumberText(const varav_wstring& in_text)
{
    const int length = in_text.GetLength();
    int index = 0;
    auto isSign = [&](int in_index)
    {
        return (in_index < length) &&
               (('+' == in_text.CodeUnitAt(in_index)) || ('-' == in_text.CodeUnitAt(in_index)));
    };
    auto isDigit = [&](int in_index)
    { return (in_index < length) && IsAsciiDigit(in_text.CodeUnitAt(in_index)); };
    if (isSign(index))
    {
        ++index;
    }
    int digits = 0;
    for (; isDigit(index); ++index)
    {
        ++digits;
    }
    if ((index < length) && ('.' == in_text.CodeUnitAt(index)))
    {
        for (++index; isDigit(index); ++index)
        {
            ++digits;
        }
    }
    if (0 == digits)
    {
        return false;
    }
    if ((index < length) && (('e' == in_text.CodeUnitAt(index)) || ('E' == in_text.CodeUnitAt(index))))
    {
        ++index;
        if (isSign(index))
        {
            ++index;
        }
        if (!isDigit(index))
        {
            return false;
        }
        while (isDigit(index))
        {
            ++index;
        }
    }
    return index == length;
}

bool IsUnsignedIntegerText(const varav_wstring& in_text)
{
    const int length = in_text.GetLength();
    for (int index = 0; index < length; ++index)
    {
        if (!IsAsciiDigit(in_text.CodeUnitAt(index)))
        {
            return false;
        }
    }
    return 0 != length;
}

// The keyword of a flag node (DISTINCT, ALL); any other node is refused.
const varav_wstring& KeywordText(PSParseNode* in_node, const char* in_file, int in_line)
{
    if (PS_DT_FLAG != in_node->GetDataType())
    {
        GeneratorChecks::ThrowInvalidArgument(in_file, in_line);
    }
    return in_node->ToString();
}

// A row limit given as a parameter marker moves in the text: to the end of its query in LIMIT
// mode, right after SELECT in TOP mode. Markers are numbered in text order, so when another
// marker of the query would change sides the values would be bound to the wrong markers: such a
// query is not written.
void CheckLimitMarkerStaysInPlace(PSNonTerminalParseNode* in_query, PSParseNode* in_orderBy,
                                  bool in_limitMode)
{
    PSParseNode* limit = in_query->GetChild(1);
    if (IsNullNode(limit) || (0 == limit->GetChildCount()) ||
        (PS_DT_PARAMETER != limit->GetChild(0)->GetDataType()))
    {
        return;
    }
    const uint16_t limitIndex = static_cast<PSParameterParseNode*>(limit->GetChild(0))->GetIndex();
    std::vector<PSParseNode*> pending;
    const uint32_t count = in_query->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        if (1 != index)
        {
            pending.push_back(in_query->GetChild(index));
        }
    }
    if (nullptr != in_orderBy)
    {
        pending.push_back(in_orderBy);
    }
    while (!pending.empty())
    {
        PSParseNode* node = pending.back();
        pending.pop_back();
        if (PS_DT_PARAMETER == node->GetDataType())
        {
            const uint16_t markerIndex = static_cast<PSParameterParseNode*>(node)->GetIndex();
            if (in_limitMode ? (markerIndex > limitIndex) : (markerIndex < limitIndex))
            {
                throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
            }
            continue;
        }
        const uint32_t childCount = node->GetChildCount();
        for (uint32_t index = 0; index < childCount; ++index)
        {
            pending.push_back(node->GetChild(index));
        }
    }
}

} // namespace

PSSql92Generator::PSSql92Generator(bool in_flag, bool in_limitMode)
    : m_rootNode(nullptr), m_visitor(nullptr), m_flag(in_flag), m_isLimitMode(in_limitMode)
{
    m_visitor = new PSParseTreeSqlVisitor(this);
}

PSSql92Generator::~PSSql92Generator()
{
    delete m_visitor;
}

varav_wstring PSSql92Generator::GenerateSqlStatement()
{
    if (nullptr == m_rootNode)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return GenerateSqlStatement(m_rootNode->GetRootNode());
}

void PSSql92Generator::SetRootNode(PSRootParseNode* in_rootNode)
{
    m_rootNode = in_rootNode;
}

varav_wstring PSSql92Generator::GenerateSqlFragment(PSParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    const PSNonTerminalType type = in_node->GetNonTerminalType();
    if (IsStatementType(type) || IsRefusedStatementType(type))
    {
        return GenerateSqlStatement(in_node);
    }
    if (PS_NT_SORTED_SELECT_STATEMENT == type)
    {
        return GenerateOrderedQuery(in_node->GetChild(0), in_node->GetChild(1));
    }
    return GetChildText(in_node);
}

varav_wstring PSSql92Generator::GenerateSqlStatement(PSParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    const PSNonTerminalType type = in_node->GetNonTerminalType();
    switch (type)
    {
    case PS_NT_SELECT_STATEMENT:
        return GenerateQueryWithLimit(in_node->GetAsNonTerminalParseNode());
    case PS_NT_TOP_LEVEL_SELECT_STATEMENT:
        return GenerateOrderedQuery(in_node->GetChild(0), in_node->GetChild(1));
    case PS_NT_UNION:
        return GenerateUnion(in_node->GetAsNonTerminalParseNode());
    case PS_NT_UNION_ALL:
        return GenerateUnionAll(in_node->GetAsNonTerminalParseNode());
    case PS_NT_EXCEPT:
        return GenerateExcept(in_node->GetAsNonTerminalParseNode());
    case PS_NT_EXCEPT_ALL:
        return GenerateExceptAll(in_node->GetAsNonTerminalParseNode());
    case PS_NT_PROCEDURE_CALL:
        return GenerateProcedureCall(in_node->GetAsNonTerminalParseNode());
    default:
        break;
    }
    if (IsRefusedStatementType(type))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
    }
    PS_THROW_INVALID_OPERATION("GenerateSqlStatement");
}

varav_wstring PSSql92Generator::GenerateOrderedQuery(PSParseNode* in_query, PSParseNode* in_orderBy)
{
    PSNonTerminalParseNode* query = in_query->GetAsNonTerminalParseNode();
    varav_wstring text = GenerateSelectStmt(query);
    CheckLimitMarkerStaysInPlace(query, in_orderBy, m_isLimitMode);
    AddWord(text, PS_SPACE_STR);
    AddWord(text, GenerateOrderByClause(in_orderBy->GetAsNonTerminalParseNode()));
    PSParseNode* limit = query->GetChild(1);
    if (m_isLimitMode && !IsNullNode(limit))
    {
        AddWord(text, PS_SPACE_STR);
        AddWord(text, GenerateSelectLimit(limit->GetAsNonTerminalParseNode()));
    }
    return text;
}

varav_wstring PSSql92Generator::GenerateQueryWithLimit(PSNonTerminalParseNode* in_query)
{
    varav_wstring text = GenerateSelectStmt(in_query);
    CheckLimitMarkerStaysInPlace(in_query, nullptr, m_isLimitMode);
    PSParseNode* limit = in_query->GetChild(1);
    if (m_isLimitMode && !IsNullNode(limit))
    {
        AddWord(text, PS_SPACE_STR);
        AddWord(text, GenerateSelectLimit(limit->GetAsNonTerminalParseNode()));
    }
    return text;
}

varav_wstring PSSql92Generator::GetChildText(PSParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    in_node->AcceptVisitor(*m_visitor);
    return m_visitor->GetString();
}

void PSSql92Generator::AddWord(varav_wstring& io_text, const varav_wstring& in_word)
{
    io_text += in_word;
}

void PSSql92Generator::AddWordWithSpace(varav_wstring& io_text, const varav_wstring& in_word)
{
    io_text += in_word;
    io_text += PS_SPACE_STR;
}

void PSSql92Generator::AddWordWithPeriod(varav_wstring& io_text, const varav_wstring& in_word)
{
    io_text += in_word;
    io_text += PS_PERIOD_STR;
}

// Queries and clauses.

varav_wstring PSSql92Generator::GenerateSelectStmt(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SELECT_STATEMENT))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, PS_SELECT_STR);
    PSParseNode* quantifier = in_node->GetChild(0);
    if (!IsNullNode(quantifier))
    {
        AddWordWithSpace(text, KeywordText(quantifier, PS_CHECK_SOURCE_FILE, __LINE__));
    }
    PSParseNode* limit = in_node->GetChild(1);
    if (!m_isLimitMode && !IsNullNode(limit))
    {
        AddWordWithSpace(text, GenerateSelectLimit(limit->GetAsNonTerminalParseNode()));
    }
    AddWord(text, GenerateSelectList(in_node->GetChild(2)->GetAsNonTerminalParseNode()));
    PSParseNode* tables = in_node->GetChild(3);
    if (!IsNullNode(tables))
    {
        AddWord(text, PS_SPACE_STR);
        AddWordWithSpace(text, PS_FROM_STR);
        AddWord(text, GenerateTableRefList(tables->GetAsNonTerminalParseNode()));
    }
    PSParseNode* where = in_node->GetChild(4);
    if (!IsNullNode(where))
    {
        AddWord(text, PS_SPACE_STR);
        AddWord(text, GenerateWhereClause(where->GetAsNonTerminalParseNode()));
    }
    PSParseNode* groupBy = in_node->GetChild(5);
    if (!IsNullNode(groupBy))
    {
        AddWord(text, PS_SPACE_STR);
        AddWord(text, GenerateGroupByClause(groupBy->GetAsNonTerminalParseNode()));
    }
    PSParseNode* having = in_node->GetChild(6);
    if (!IsNullNode(having))
    {
        AddWord(text, PS_SPACE_STR);
        AddWord(text, GenerateHavingClause(having->GetAsNonTerminalParseNode()));
    }
    return text;
}

varav_wstring PSSql92Generator::GenerateSelectLimit(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SELECT_LIMIT))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    if (m_isLimitMode)
    {
        AddWordWithSpace(text, PS_LIMIT_STR);
        AddWord(text, GetChildText(in_node->GetChild(0)));
        return text;
    }
    AddWordWithSpace(text, PS_TOP_STR);
    AddWord(text, GetChildText(in_node->GetChild(0)));
    if (!IsNullNode(in_node->GetChild(1)))
    {
        AddWord(text, PS_SPACE_STR);
        AddWord(text, PS_PERCENT_STR);
    }
    return text;
}

// The four clauses: the keyword, one space and the text of the first child.
#define PS_GENERATE_CLAUSE(in_node, in_type, in_keyword)                                                     \
    do                                                                                                       \
    {                                                                                                        \
        if (!HasType(in_node, in_type))                                                                      \
        {                                                                                                    \
            PS_THROW_INVALID_ARGUMENT();                                                                     \
        }                                                                                                    \
        varav_wstring text;                                                                                  \
        AddWordWithSpace(text, in_keyword);                                                                  \
        AddWord(text, GetChildText(in_node->GetChild(0)));                                                   \
        return text;                                                                                         \
    } while (false)

varav_wstring PSSql92Generator::GenerateWhereClause(PSNonTerminalParseNode* in_node)
{
    PS_GENERATE_CLAUSE(in_node, PS_NT_WHERE_CLAUSE, PS_WHERE_STR);
}

varav_wstring PSSql92Generator::GenerateGroupByClause(PSNonTerminalParseNode* in_node)
{
    PS_GENERATE_CLAUSE(in_node, PS_NT_GROUP_BY, PS_GROUPBY_STR);
}

varav_wstring PSSql92Generator::GenerateHavingClause(PSNonTerminalParseNode* in_node)
{
    PS_GENERATE_CLAUSE(in_node, PS_NT_HAVING, PS_HAVING_STR);
}

varav_wstring PSSql92Generator::GenerateOrderByClause(PSNonTerminalParseNode* in_node)
{
    PS_GENERATE_CLAUSE(in_node, PS_NT_ORDER_BY, PS_ORDERBY_STR);
}

#undef PS_GENERATE_CLAUSE

varav_wstring PSSql92Generator::GenerateSortSpecification(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SORT_SPECIFICATION))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    if (2 != in_node->GetChildCount())
    {
        PS_THROW_INVALID_PARSE_TREE();
    }
    varav_wstring text = GetChildText(in_node->GetChild(0));
    PSParseNode* ordering = in_node->GetChild(1);
    if (!IsNullNode(ordering))
    {
        AddWord(text, PS_SPACE_STR);
        AddWord(text, GetChildText(ordering));
    }
    return text;
}

varav_wstring PSSql92Generator::GenerateSetQuantifier(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SET_QUANTIFIER_OPT))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return in_node->ToString();
}

// Comparisons, boolean connectives, set operations and arithmetic.

varav_wstring PSSql92Generator::ProcessUnary(PSParseNode* in_node, const varav_wstring& in_operator)
{
    if ((nullptr == in_node) || (1 != in_node->GetChildCount()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    const varav_wstring operand = GetChildText(in_node->GetChild(0));
    varav_wstring text;
    AddWordWithSpace(text, in_operator);
    AddWord(text, operand);
    return text;
}

varav_wstring PSSql92Generator::ProcessBinary(PSParseNode* in_node, const varav_wstring& in_operator)
{
    if ((nullptr == in_node) || (2 != in_node->GetChildCount()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    const varav_wstring left = GetChildText(in_node->GetChild(0));
    varav_wstring text;
    AddWordWithSpace(text, left);
    AddWordWithSpace(text, in_operator);
    AddWord(text, GetChildText(in_node->GetChild(1)));
    return text;
}

varav_wstring PSSql92Generator::GenerateBinaryOperator(PSNonTerminalParseNode* in_node, int in_type,
                                                       const varav_wstring& in_operator, bool in_enclose)
{
    if (!HasType(in_node, static_cast<PSNonTerminalType>(in_type)))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    if (!in_enclose)
    {
        return ProcessBinary(in_node, in_operator);
    }
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessBinary(in_node, in_operator));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateEqualsOp(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_EQUALS_OP, PS_EQUALS_STR, false);
}

varav_wstring PSSql92Generator::GenerateNotEqualsOp(PSNonTerminalParseNode* in_node)
{
    // The standard form: servers at a standard conformance level refuse "!=".
    return GenerateBinaryOperator(in_node, PS_NT_NOT_EQUALS_OP, PS_SQL92_NOTEQUALS_STR, false);
}

varav_wstring PSSql92Generator::GenerateGreaterThanOp(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_GREATER_THAN_OP, PS_GREATERTHAN_STR, false);
}

varav_wstring PSSql92Generator::GenerateGreaterThanOrEqualsOp(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_GREATER_THAN_OR_EQUALS_OP, PS_GREATERTHANOREQUALS_STR,
                                  false);
}

varav_wstring PSSql92Generator::GenerateLessThanOp(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_LESS_THAN_OP, PS_LESSTHAN_STR, false);
}

varav_wstring PSSql92Generator::GenerateLessThanOrEqualsOp(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_LESS_THAN_OR_EQUALS_OP, PS_LESSTHANOREQUALS_STR, false);
}

varav_wstring PSSql92Generator::GenerateNot(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_NOT))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessUnary(in_node, PS_NOT_STR));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateAnd(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_AND, PS_AND_STR, true);
}

varav_wstring PSSql92Generator::GenerateOr(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_OR, PS_OR_STR, true);
}

varav_wstring PSSql92Generator::GenerateCrossJoin(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_CROSS_JOIN, PS_CROSSJOIN_STR, true);
}

varav_wstring PSSql92Generator::GenerateExcept(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_EXCEPT, PS_EXCEPT_STR, false);
}

varav_wstring PSSql92Generator::GenerateExceptAll(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_EXCEPT_ALL, PS_EXCEPTALL_STR, false);
}

varav_wstring PSSql92Generator::GenerateUnion(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_UNION, PS_UNION_STR, true);
}

varav_wstring PSSql92Generator::GenerateUnionAll(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_UNION_ALL, PS_UNIONALL_STR, true);
}

varav_wstring PSSql92Generator::GenerateBinaryMinus(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_BINARY_MINUS_SIGN, PS_MINUS_STR, true);
}

varav_wstring PSSql92Generator::GenerateBinaryPlus(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_BINARY_PLUS_SIGN, PS_PLUS_STR, true);
}

varav_wstring PSSql92Generator::GenerateConcat(PSNonTerminalParseNode* in_node)
{
    // "||" and not "+", which a server would run as an addition; enclosed like addition, so that
    // no server precedence can regroup it.
    return GenerateBinaryOperator(in_node, PS_NT_CONCAT_SIGN, PS_SQL92_CONCAT_STR, true);
}

varav_wstring PSSql92Generator::GenerateDivision(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_DIVISION_SIGN, PS_DIVIDE_STR, true);
}

varav_wstring PSSql92Generator::GenerateMultiplication(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_MULTIPLICATION_SIGN, PS_MULTIPLY_STR, true);
}

varav_wstring PSSql92Generator::GenerateUnaryPlus(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_UNARY_PLUS_SIGN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_PLUS_STR);
    AddWord(text, GetChildText(in_node->GetChild(0)));
    return text;
}

varav_wstring PSSql92Generator::GenerateUnaryMinus(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_UNARY_MINUS_SIGN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    const varav_wstring operand = GetChildText(in_node->GetChild(0));
    varav_wstring text(PS_MINUS_STR);
    // Two adjacent minus signs would open a comment on the server and drop the rest of the line.
    // Parentheses (not a space, since "- -x" reads back as x) keep the sign on its operand.
    if (operand.StartsWith(PS_MINUS_STR))
    {
        AddWord(text, PS_LPAREN_STR);
        AddWord(text, operand);
        AddWord(text, PS_RPAREN_STR);
        return text;
    }
    AddWord(text, operand);
    return text;
}

// Names, references and lists.

varav_wstring PSSql92Generator::GenerateIdentifier(PSIdentifierParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring name(in_node->ToString());
    name.Replace(PS_DOUBLEQUOTE_STR, PS_TWO_DOUBLEQUOTES_STR);
    varav_wstring text(PS_DOUBLEQUOTE_STR);
    AddWord(text, name);
    AddWord(text, PS_DOUBLEQUOTE_STR);
    return text;
}

varav_wstring PSSql92Generator::FormatFunctionName(const varav_wstring& in_name)
{
    if (IsRegularIdentifier(in_name))
    {
        return in_name;
    }
    varav_wstring name(in_name);
    name.Replace(PS_DOUBLEQUOTE_STR, PS_TWO_DOUBLEQUOTES_STR);
    varav_wstring text(PS_DOUBLEQUOTE_STR);
    text += name;
    text += PS_DOUBLEQUOTE_STR;
    return text;
}

varav_wstring PSSql92Generator::ProcessQualifiedName(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_TABLE_NAME) && !HasType(in_node, PS_NT_PROCEDURE_NAME))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    PSParseNode* qualifier = in_node->GetChild(0);
    if (!IsNullNode(qualifier))
    {
        PSParseNode* catalog = qualifier->GetChild(0);
        if (!IsNullNode(catalog))
        {
            if (!IsIdentifier(catalog))
            {
                PS_THROW_INVALID_ARGUMENT();
            }
            AddWordWithPeriod(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(catalog)));
        }
        PSParseNode* schema = qualifier->GetChild(1);
        if (!IsNullNode(schema))
        {
            if (!IsIdentifier(schema))
            {
                PS_THROW_INVALID_ARGUMENT();
            }
            AddWordWithPeriod(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(schema)));
        }
        else if (0 != text.GetLength())
        {
            AddWord(text, PS_PERIOD_STR);
        }
    }
    PSParseNode* name = in_node->GetChild(1);
    if (!IsIdentifier(name))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    AddWord(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(name)));
    return text;
}

varav_wstring PSSql92Generator::GenerateTableName(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_TABLE_NAME))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessQualifiedName(in_node);
}

varav_wstring PSSql92Generator::GenerateProcedureName(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_PROCEDURE_NAME))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessQualifiedName(in_node);
}

varav_wstring PSSql92Generator::GenerateDerivedColumn(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_DERIVED_COLUMN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text = GetChildText(in_node->GetChild(0));
    PSParseNode* alias = in_node->GetChild(1);
    if (!IsNullNode(alias))
    {
        if (!IsIdentifier(alias))
        {
            PS_THROW_INVALID_ARGUMENT();
        }
        AddWord(text, PS_SPACE_STR);
        AddWordWithSpace(text, PS_AS_STR);
        AddWord(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(alias)));
    }
    return text;
}

varav_wstring PSSql92Generator::GenerateColumnReference(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_COLUMN_REFERENCE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    for (uint32_t position = 0; position < 3; ++position)
    {
        PSParseNode* part = in_node->GetChild(position);
        if (IsNullNode(part))
        {
            // Catalog without schema, or schema without table: keep the empty place.
            if ((0 != position) && (0 != text.GetLength()))
            {
                AddWord(text, PS_PERIOD_STR);
            }
        }
        else if (IsIdentifier(part))
        {
            AddWordWithPeriod(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(part)));
        }
        else
        {
            PS_THROW_INVALID_ARGUMENT();
        }
    }
    PSParseNode* column = in_node->GetChild(3);
    if (IsIdentifier(column))
    {
        AddWord(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(column)));
    }
    else if ((PS_DT_FLAG == column->GetDataType()) && (PS_FLAG_STAR == column->GetFlagValue()))
    {
        AddWord(text, PS_STAR_STR);
    }
    else
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return text;
}

varav_wstring PSSql92Generator::GenerateTableReference(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_TABLE_REFERENCE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text = GetChildText(in_node->GetChild(0));
    PSParseNode* correlation = in_node->GetChild(1);
    if (IsNullNode(correlation))
    {
        return text;
    }
    if (!IsIdentifier(correlation))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    AddWord(text, PS_SPACE_STR);
    AddWordWithSpace(text, PS_AS_STR);
    AddWord(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(correlation)));
    PSParseNode* columns = in_node->GetChild(2);
    if (!IsNullNode(columns))
    {
        AddWord(text, PS_LPAREN_STR);
        AddWord(text, ProcessList(columns->GetAsNonTerminalParseNode()));
        AddWord(text, PS_RPAREN_STR);
    }
    return text;
}

varav_wstring PSSql92Generator::GenerateTableRefList(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_TABLE_REFERENCE_LIST))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        if (0 != index)
        {
            AddWordWithSpace(text, PS_CROSSJOIN_STR);
        }
        AddWord(text, GetChildText(in_node->GetChild(index)));
        if (index + 1 < count)
        {
            AddWord(text, PS_SPACE_STR);
        }
    }
    return text;
}

varav_wstring PSSql92Generator::ProcessList(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    if (!IsListType(in_node->GetNonTerminalType()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        AddWord(text, GetChildText(in_node->GetChild(index)));
        if (index + 1 < count)
        {
            AddWordWithSpace(text, PS_COMMA_STR);
        }
    }
    return text;
}

varav_wstring PSSql92Generator::GenerateSelectList(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SELECT_LIST))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessList(in_node);
}

varav_wstring PSSql92Generator::GenerateValueList(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_VALUE_LIST))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessList(in_node));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateParameterList(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessList(in_node);
}

varav_wstring PSSql92Generator::GenerateGroupingColumnList(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessList(in_node);
}

varav_wstring PSSql92Generator::GenerateSortSpecificationList(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessList(in_node);
}

varav_wstring PSSql92Generator::GenerateProcedureParamList(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessList(in_node));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateRowValueConstructor(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    if (in_node->GetChildCount() <= 1)
    {
        return ProcessList(in_node);
    }
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessList(in_node));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateCoalesce(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_COALESCE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSNonTerminalParseNode* arguments = in_node->GetChild(0)->GetAsNonTerminalParseNode();
    if (!HasType(arguments, PS_NT_COALESCE_LIST))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_COALESCE_STR);
    AddWord(text, PS_LPAREN_STR);
    AddWord(text, ProcessList(arguments));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

// Functions.

PSNonTerminalParseNode* PSSql92Generator::GetConversionArguments(PSNonTerminalParseNode* in_node,
                                                                 const varav_wstring& in_name)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSParseNode* function = in_node->GetChild(0);
    if (function->GetChild(0)->ToString() != in_name)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSParseNode* arguments = function->GetChild(1);
    // CAST may name a precision and a scale: CAST(x AS DECIMAL(10,2)).
    const uint32_t count = IsNonTerminalOfType(arguments, PS_NT_PARAMETER_LIST) ? arguments->GetChildCount() : 0;
    if ((3 != count) && !((4 == count) && (in_name == PS_SF_CAST_STR)))
    {
        PS_THROW_INVALID_PARSE_TREE();
    }
    return arguments->GetAsNonTerminalParseNode();
}

varav_wstring PSSql92Generator::GenerateConvertScalarFn(PSNonTerminalParseNode* in_node)
{
    PSNonTerminalParseNode* arguments = GetConversionArguments(in_node, PS_SF_CONVERT_STR);
    varav_wstring text(PS_SF_CONVERT_STR);
    AddWord(text, PS_LPAREN_STR);
    AddWord(text, GetChildText(arguments->GetChild(0)));
    AddWordWithSpace(text, PS_COMMA_STR);
    AddWord(text, GetChildText(arguments->GetChild(1)));
    PSParseNode* length = arguments->GetChild(2);
    if (!IsNullNode(length))
    {
        if (!IsLiteralOfKind(length, PS_LT_USINT) || !IsUnsignedIntegerText(length->ToString()))
        {
            PS_THROW_INVALID_PARSE_TREE();
        }
        AddWord(text, PS_LPAREN_STR);
        AddWord(text, length->ToString());
        AddWord(text, PS_RPAREN_STR);
    }
    AddWord(text, PS_SPACE_STR);
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateCastScalarFn(PSNonTerminalParseNode* in_node)
{
    PSNonTerminalParseNode* arguments = GetConversionArguments(in_node, PS_SF_CAST_STR);
    varav_wstring text(PS_SF_CAST_STR);
    AddWord(text, PS_LPAREN_STR);
    AddWordWithSpace(text, GetChildText(arguments->GetChild(0)));
    AddWordWithSpace(text, PS_AS_STR);
    AddWord(text, GetChildText(arguments->GetChild(1)));
    PSParseNode* length = arguments->GetChild(2);
    if (!IsNullNode(length))
    {
        if (!IsLiteralOfKind(length, PS_LT_USINT) || !IsUnsignedIntegerText(length->ToString()))
        {
            PS_THROW_INVALID_PARSE_TREE();
        }
        AddWord(text, PS_LPAREN_STR);
        AddWord(text, length->ToString());
        if (4 == arguments->GetChildCount())
        {
            PSParseNode* scale = arguments->GetChild(3);
            if (!IsLiteralOfKind(scale, PS_LT_USINT) || !IsUnsignedIntegerText(scale->ToString()))
            {
                PS_THROW_INVALID_PARSE_TREE();
            }
            AddWord(text, PS_COMMA_STR);
            AddWord(text, scale->ToString());
        }
        AddWord(text, PS_RPAREN_STR);
    }
    else if (4 == arguments->GetChildCount())
    {
        PS_THROW_INVALID_PARSE_TREE();
    }
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateScalarFn(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SCALAR_OR_AGGR_FN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSNonTerminalParseNode* function = in_node->GetChild(0)->GetAsNonTerminalParseNode();
    varav_wstring text = FormatFunctionName(function->GetChild(0)->ToString());
    AddWord(text, PS_LPAREN_STR);
    if (PS_NT_CUSTOM_AGGR == function->GetNonTerminalType())
    {
        PSParseNode* quantifier = function->GetChild(1);
        if (!IsNullNode(quantifier))
        {
            AddWordWithSpace(text, KeywordText(quantifier, PS_CHECK_SOURCE_FILE, __LINE__));
        }
        AddWord(text, GenerateParameterList(function->GetChild(2)->GetAsNonTerminalParseNode()));
    }
    else
    {
        PSParseNode* arguments = function->GetChild(1);
        if (!IsNullNode(arguments))
        {
            AddWord(text, GenerateParameterList(arguments->GetAsNonTerminalParseNode()));
        }
    }
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateExtractScalarFn(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSParseNode* function = in_node->GetChild(0);
    if (function->GetChild(0)->ToString() != PS_SF_EXTRACT_STR)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSParseNode* arguments = function->GetChild(1);
    if (!IsNonTerminalOfType(arguments, PS_NT_PARAMETER_LIST) || (2 != arguments->GetChildCount()))
    {
        PS_THROW_INVALID_PARSE_TREE();
    }
    varav_wstring text;
    AddWordWithSpace(text, PS_SF_EXTRACT_STR);
    AddWord(text, PS_LPAREN_STR);
    AddWordWithSpace(text, GetChildText(arguments->GetChild(0)));
    AddWordWithSpace(text, PS_FROM_STR);
    AddWord(text, GetChildText(arguments->GetChild(1)));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

// Predicates.

varav_wstring PSSql92Generator::GenerateInPredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_IN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    if (PS_FLAG_NOT == in_node->GetChild(1)->GetFlagValue())
    {
        AddWordWithSpace(text, PS_NOT_STR);
    }
    AddWordWithSpace(text, PS_IN_STR);
    AddWord(text, GetChildText(in_node->GetChild(2)));
    return text;
}

varav_wstring PSSql92Generator::GenerateExistsPredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_EXISTS))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, PS_EXISTS_STR);
    AddWord(text, GetChildText(in_node->GetChild(0)));
    return text;
}

varav_wstring PSSql92Generator::GenerateBetweenPredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_BETWEEN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    if (PS_FLAG_NOT == in_node->GetChild(1)->GetFlagValue())
    {
        AddWordWithSpace(text, PS_NOT_STR);
    }
    AddWordWithSpace(text, PS_BETWEEN_STR);
    PSParseNode* range = in_node->GetChild(2);
    if (!IsNonTerminalOfType(range, PS_NT_AND) || (2 != range->GetChildCount()))
    {
        PS_THROW_INVALID_PARSE_TREE();
    }
    AddWordWithSpace(text, GetChildText(range->GetChild(0)));
    AddWordWithSpace(text, PS_AND_STR);
    AddWord(text, GetChildText(range->GetChild(1)));
    return text;
}

varav_wstring PSSql92Generator::GenerateLikePredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_LIKE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    if (PS_FLAG_NOT == in_node->GetChild(1)->GetFlagValue())
    {
        AddWordWithSpace(text, PS_NOT_STR);
    }
    AddWordWithSpace(text, PS_LIKE_STR);
    const varav_wstring pattern = GetChildText(in_node->GetChild(2));
    PSParseNode* escape = in_node->GetChild(3);
    if (IsNullNode(escape))
    {
        AddWord(text, pattern);
        return text;
    }
    AddWordWithSpace(text, pattern);
    AddWordWithSpace(text, PS_ESCAPE_STR);
    AddWord(text, GetChildText(escape));
    return text;
}

varav_wstring PSSql92Generator::GenerateNullPredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_NULL))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    AddWordWithSpace(text, PS_IS_STR);
    AddWord(text, (PS_FLAG_IS == in_node->GetChild(1)->GetFlagValue()) ? PS_NULL_STR : PS_NOTNULL_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateQuantifiedComparisonPredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_QUANTIFIED_COMPARISON_PREDICATE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSNonTerminalParseNode* comparison = in_node->GetChild(0)->GetAsNonTerminalParseNode();
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(comparison->GetChild(0)));
    // Not-equals in its standard form, as GenerateNotEqualsOp writes it.
    AddWordWithSpace(text, (PS_NT_NOT_EQUALS_OP == comparison->GetNonTerminalType())
                               ? PS_SQL92_NOTEQUALS_STR
                               : comparison->ToString());
    AddWordWithSpace(text, GetChildText(in_node->GetChild(1)));
    AddWord(text, GetChildText(comparison->GetChild(1)));
    return text;
}

varav_wstring PSSql92Generator::GenerateNullIf(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_NULLIF))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_NULLIF_STR);
    AddWord(text, PS_LPAREN_STR);
    AddWord(text, GetChildText(in_node->GetChild(0)));
    AddWordWithSpace(text, PS_COMMA_STR);
    AddWord(text, GetChildText(in_node->GetChild(1)));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateProcedureCall(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_PROCEDURE_CALL))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_LBRACE_STR);
    if (!IsNullNode(in_node->GetChild(0)))
    {
        AddWordWithSpace(text, PS_RETURNVAL_STR);
    }
    AddWordWithSpace(text, PS_PROCEDURECALL_STR);
    PSParseNode* procedure = in_node->GetChild(1);
    AddWordWithSpace(text, GenerateProcedureName(procedure->GetChild(0)->GetAsNonTerminalParseNode()));
    PSParseNode* parameters = procedure->GetChild(1);
    if (!IsNullNode(parameters))
    {
        AddWordWithSpace(text, GenerateProcedureParamList(parameters->GetAsNonTerminalParseNode()));
    }
    AddWord(text, PS_RBRACE_STR);
    return text;
}

// Joins and set functions.

varav_wstring PSSql92Generator::ProcessQualifiedJoin(PSNonTerminalParseNode* in_node)
{
    if ((nullptr == in_node) || (3 != in_node->GetChildCount()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    AddWordWithSpace(text, in_node->ToString());
    const varav_wstring right = GetChildText(in_node->GetChild(1));
    PSParseNode* condition = in_node->GetChild(2);
    if (IsNullNode(condition))
    {
        AddWord(text, right);
        return text;
    }
    AddWordWithSpace(text, right);
    AddWordWithSpace(text, PS_ON_STR);
    AddWordWithSpace(text, GetChildText(condition));
    return text;
}

varav_wstring PSSql92Generator::GenerateJoinOfType(PSNonTerminalParseNode* in_node, int in_type)
{
    if (!HasType(in_node, static_cast<PSNonTerminalType>(in_type)))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessQualifiedJoin(in_node));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateFullOuterJoin(PSNonTerminalParseNode* in_node)
{
    return GenerateJoinOfType(in_node, PS_NT_FULL_OUTER_JOIN);
}

varav_wstring PSSql92Generator::GenerateInnerJoin(PSNonTerminalParseNode* in_node)
{
    return GenerateJoinOfType(in_node, PS_NT_INNER_JOIN);
}

varav_wstring PSSql92Generator::GenerateLeftOuterJoin(PSNonTerminalParseNode* in_node)
{
    return GenerateJoinOfType(in_node, PS_NT_LEFT_OUTER_JOIN);
}

varav_wstring PSSql92Generator::GenerateRightOuterJoin(PSNonTerminalParseNode* in_node)
{
    return GenerateJoinOfType(in_node, PS_NT_RIGHT_OUTER_JOIN);
}

varav_wstring PSSql92Generator::GenerateOuterJoinEscapeSequence(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_OUTER_JOIN_VT))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_LBRACE_STR);
    AddWordWithSpace(text, PS_OUTERJOINVT_STR);
    AddWord(text, ProcessQualifiedJoin(in_node->GetChild(0)->GetAsNonTerminalParseNode()));
    AddWord(text, PS_RBRACE_STR);
    return text;
}

varav_wstring PSSql92Generator::ProcessSetFunction(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(in_node->ToString());
    AddWord(text, PS_LPAREN_STR);
    PSParseNode* quantifier = in_node->GetChild(0);
    if (!IsNullNode(quantifier))
    {
        // A quantifier, or the asterisk of COUNT(*).
        const bool isAsterisk = IsIdentifier(quantifier) && (quantifier->ToString() == PS_STAR_STR);
        AddWordWithSpace(text,
                         isAsterisk ? PS_STAR_STR : KeywordText(quantifier, PS_CHECK_SOURCE_FILE, __LINE__));
    }
    if (in_node->GetChildCount() > 1)
    {
        AddWord(text, GetChildText(in_node->GetChild(1)));
    }
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateSetFunctionOfType(PSNonTerminalParseNode* in_node, int in_type)
{
    if (!HasType(in_node, static_cast<PSNonTerminalType>(in_type)))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessSetFunction(in_node);
}

varav_wstring PSSql92Generator::GenerateAvg(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_AVG);
}

varav_wstring PSSql92Generator::GenerateCount(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_COUNT);
}

varav_wstring PSSql92Generator::GenerateMax(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_MAX);
}

varav_wstring PSSql92Generator::GenerateMin(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_MIN);
}

varav_wstring PSSql92Generator::GenerateStdDev(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_STDDEV);
}

varav_wstring PSSql92Generator::GenerateStdDevPop(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_STDDEV_POP);
}

varav_wstring PSSql92Generator::GenerateSum(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_SUM);
}

varav_wstring PSSql92Generator::GenerateVariance(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_VAR);
}

varav_wstring PSSql92Generator::GenerateVariancePop(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_VAR_POP);
}

// CASE.

// The WHEN clauses, the optional ELSE and END, shared by both forms of CASE.
#define PS_GENERATE_CASE_BODY(text, whenList, elsePart, listType, clauseType)                                \
    do                                                                                                       \
    {                                                                                                        \
        if (!IsNonTerminalOfType(whenList, listType) || (0 == whenList->GetChildCount()))                    \
        {                                                                                                    \
            PS_THROW_INVALID_ARGUMENT();                                                                     \
        }                                                                                                    \
        const uint32_t clauseCount = whenList->GetChildCount();                                              \
        for (uint32_t index = 0; index < clauseCount; ++index)                                               \
        {                                                                                                    \
            PSParseNode* clause = whenList->GetChild(index);                                                 \
            if (!IsNonTerminalOfType(clause, clauseType))                                                    \
            {                                                                                                \
                PS_THROW_INVALID_ARGUMENT();                                                                 \
            }                                                                                                \
            AddWordWithSpace(text, PS_WHEN_STR);                                                             \
            AddWordWithSpace(text, GetChildText(clause->GetChild(0)));                                       \
            AddWordWithSpace(text, PS_THEN_STR);                                                             \
            AddWordWithSpace(text, GetChildText(clause->GetChild(1)));                                       \
        }                                                                                                    \
        if (nullptr == elsePart)                                                                             \
        {                                                                                                    \
            PS_THROW_INVALID_ARGUMENT();                                                                     \
        }                                                                                                    \
        if (!IsNullNode(elsePart))                                                                           \
        {                                                                                                    \
            if (!IsNonTerminalOfType(elsePart, PS_NT_ELSE_CLAUSE))                                           \
            {                                                                                                \
                PS_THROW_INVALID_ARGUMENT();                                                                 \
            }                                                                                                \
            AddWordWithSpace(text, PS_ELSE_STR);                                                             \
            AddWordWithSpace(text, GetChildText(elsePart->GetChild(0)));                                     \
        }                                                                                                    \
        AddWord(text, PS_END_STR);                                                                           \
    } while (false)

varav_wstring PSSql92Generator::GenerateSimpleCase(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SIMPLE_CASE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, PS_CASE_STR);
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    PSParseNode* whenList = in_node->GetChild(1);
    PSParseNode* elsePart = (in_node->GetChildCount() > 2) ? in_node->GetChild(2) : nullptr;
    PS_GENERATE_CASE_BODY(text, whenList, elsePart, PS_NT_SIMPLE_WHEN_CLAUSE_LIST, PS_NT_SIMPLE_WHEN_CLAUSE);
    return text;
}

varav_wstring PSSql92Generator::GenerateSearchedCase(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SEARCHED_CASE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, PS_CASE_STR);
    PSParseNode* whenList = in_node->GetChild(0);
    PSParseNode* elsePart = (in_node->GetChildCount() > 1) ? in_node->GetChild(1) : nullptr;
    PS_GENERATE_CASE_BODY(text, whenList, elsePart, PS_NT_SEARCHED_WHEN_CLAUSE_LIST,
                          PS_NT_SEARCHED_WHEN_CLAUSE);
    return text;
}

#undef PS_GENERATE_CASE_BODY

// Literals.

varav_wstring PSSql92Generator::GenerateNullLiteral(PSLiteralParseNode* in_node)
{
    if ((nullptr == in_node) || (PS_LT_NULL != in_node->GetLiteralType()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return PS_NULL_STR;
}

varav_wstring PSSql92Generator::GenerateArithmeticLiteral(PSLiteralParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    const PSLiteralType kind = in_node->GetLiteralType();
    if ((PS_LT_APPROX_NUM != kind) && (PS_LT_DECIMAL != kind) && (PS_LT_USINT != kind))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // A number as the scanner reads it.
    if (!IsNumberText(in_node->ToString()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return in_node->ToString();
}

varav_wstring PSSql92Generator::GenerateDataTypeLiteral(PSLiteralParseNode* in_node)
{
    if ((nullptr == in_node) || (PS_LT_DATATYPE != in_node->GetLiteralType()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // A type or field keyword.
    if (!IsRegularIdentifier(in_node->ToString()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return in_node->ToString();
}

varav_wstring PSSql92Generator::GenerateCharacterLiteral(PSLiteralParseNode* in_node)
{
    if ((nullptr == in_node) || (PS_LT_CHAR_STR != in_node->GetLiteralType()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return QuoteStoredLiteral(in_node->ToString(), PS_CHECK_SOURCE_FILE, __LINE__);
}

varav_wstring PSSql92Generator::GenerateDateTimeLiteral(PSNonTerminalParseNode* in_node, int in_type,
                                                        const char* in_keyword)
{
    if (!HasType(in_node, static_cast<PSNonTerminalType>(in_type)))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The value keeps its enclosing apostrophes but its inner ones are single again: they are
    // doubled as in a character literal, so the value cannot end the literal early.
    varav_wstring text(in_keyword);
    AddWord(text, QuoteStoredLiteral(in_node->GetChild(0)->ToString(), PS_CHECK_SOURCE_FILE, __LINE__));
    return text;
}

varav_wstring PSSql92Generator::GenerateDateLiteral(PSNonTerminalParseNode* in_node)
{
    return GenerateDateTimeLiteral(in_node, PS_NT_DATE_LITERAL, "DATE ");
}

varav_wstring PSSql92Generator::GenerateTimeLiteral(PSNonTerminalParseNode* in_node)
{
    return GenerateDateTimeLiteral(in_node, PS_NT_TIME_LITERAL, "TIME ");
}

varav_wstring PSSql92Generator::GenerateTimestampLiteral(PSNonTerminalParseNode* in_node)
{
    return GenerateDateTimeLiteral(in_node, PS_NT_TIMESTAMP_LITERAL, "TIMESTAMP ");
}

namespace
{

// The interval qualifier of each literal kind: the leading field, the trailing field (none for a
// single field) and whether the seconds carry a fractional precision.
struct IntervalQualifier
{
    PSLiteralType m_kind;
    const varav_wstring* m_leading;
    const varav_wstring* m_trailing;
    bool m_hasFraction;
};

const IntervalQualifier* FindIntervalQualifier(PSLiteralType in_kind)
{
    static const IntervalQualifier s_qualifiers[] = {
        {PS_LT_INTERVAL_YEAR, &PS_YEAR_STR, nullptr, false},
        {PS_LT_INTERVAL_YEAR_TO_MONTH, &PS_YEAR_STR, &PS_MONTH_STR, false},
        {PS_LT_INTERVAL_MONTH, &PS_MONTH_STR, nullptr, false},
        {PS_LT_INTERVAL_DAY, &PS_DAY_STR, nullptr, false},
        {PS_LT_INTERVAL_DAY_TO_HOUR, &PS_DAY_STR, &PS_HOUR_STR, false},
        {PS_LT_INTERVAL_DAY_TO_MINUTE, &PS_DAY_STR, &PS_MINUTE_STR, false},
        {PS_LT_INTERVAL_DAY_TO_SECOND, &PS_DAY_STR, &PS_SECOND_STR, true},
        {PS_LT_INTERVAL_HOUR, &PS_HOUR_STR, nullptr, false},
        {PS_LT_INTERVAL_HOUR_TO_MINUTE, &PS_HOUR_STR, &PS_MINUTE_STR, false},
        {PS_LT_INTERVAL_HOUR_TO_SECOND, &PS_HOUR_STR, &PS_SECOND_STR, true},
        {PS_LT_INTERVAL_MINUTE, &PS_MINUTE_STR, nullptr, false},
        {PS_LT_INTERVAL_MINUTE_TO_SECOND, &PS_MINUTE_STR, &PS_SECOND_STR, true},
        {PS_LT_INTERVAL_SECOND, &PS_SECOND_STR, nullptr, true},
    };
    for (const IntervalQualifier& qualifier : s_qualifiers)
    {
        if (qualifier.m_kind == in_kind)
        {
            return &qualifier;
        }
    }
    return nullptr;
}

} // namespace

varav_wstring PSSql92Generator::GenerateIntervalLiteral(PSIntervalLiteralParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    const IntervalQualifier* qualifier = FindIntervalQualifier(in_node->GetLiteralType());
    if (nullptr == qualifier)
    {
        PS_THROW_INVALID_OPERATION("GenerateIntervalLiteral");
    }
    const varav_wstring leading =
        NumberConverter::ConvertUInt32ToWString(in_node->GetLeadingFieldPrecision());
    const varav_wstring fraction =
        NumberConverter::ConvertUInt32ToWString(in_node->GetFractionalSecondsPrecision());

    // The value is stored without its apostrophes: inner ones are doubled, so that the value
    // cannot end the literal early.
    varav_wstring value(in_node->ToString());
    value.Replace(PS_SINGLEQUOTE_STR, PS_TWO_SINGLEQUOTE_STR);
    varav_wstring text("INTERVAL '");
    AddWord(text, value);
    AddWord(text, PS_SINGLEQUOTE_STR);
    AddWord(text, PS_SPACE_STR);

    AddWord(text, *qualifier->m_leading);
    AddWord(text, PS_LPAREN_STR);
    AddWord(text, leading);
    if ((nullptr == qualifier->m_trailing) && qualifier->m_hasFraction)
    {
        AddWordWithSpace(text, PS_COMMA_STR);
        AddWord(text, fraction);
    }
    AddWord(text, PS_RPAREN_STR);
    if (nullptr != qualifier->m_trailing)
    {
        AddWord(text, PS_SPACE_STR);
        AddWordWithSpace(text, PS_TO_STR);
        AddWord(text, *qualifier->m_trailing);
        if (qualifier->m_hasFraction)
        {
            AddWord(text, PS_LPAREN_STR);
            AddWord(text, fraction);
            AddWord(text, PS_RPAREN_STR);
        }
    }
    return text;
}

} // namespace SQLEngine
} // namespace Varav
