// The statements, queries and clauses of PSSql92Generator, and the entry points that write a whole
// statement or a fragment of one.
#include "SQLEngine/Parser/PSSql92Generator.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParameterParseNode.h"
#include "SQLEngine/Parser/PSParseTreeSqlVisitor.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSSqlConstants.h"

#include <vector>

// KeywordText receives this name together with __LINE__, so it has to follow the file when the
// file is renamed.
#define PS_CHECK_SOURCE_FILE "PSSql92Generator.cpp"
#include "PSGeneratorChecks.h"
#include "PSSql92GeneratorHelpers.h"

namespace Varav
{
namespace SQLEngine
{

using Support::varav_wstring;
using namespace Sql92GeneratorHelpers;

namespace
{

// PS_NT_UNION and the other set operations are absent on purpose of routing: GenerateSqlFragment
// sends them to the visitor, whose cases call the same generators as GenerateSqlStatement.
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
    // A statement type that is not listed here is not reported as an unsupported feature:
    // GenerateSqlStatement ends with an invalid operation for it unless it has a case there.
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

// A row limit given as a parameter marker moves in the text: to the end of its query in LIMIT
// mode, right after SELECT in TOP mode. Markers are numbered in text order, so when another
// marker of the query would change sides the values would be bound to the wrong markers: such a
// query is not written.
void CheckLimitMarkerStaysInPlace(PSNonTerminalParseNode* in_query, PSParseNode* in_orderBy,
                                  bool in_limitMode)
{
    // Child 1 of a select node is its limit, and child 0 of the limit is the row count. A literal
    // count binds no value and may move freely, so the walk below is needed for a parameter marker
    // alone.
    PSParseNode* limit = in_query->GetChild(1);
    if (IsNullNode(limit) || (0 == limit->GetChildCount()) ||
        (PS_DT_PARAMETER != limit->GetChild(0)->GetDataType()))
    {
        return;
    }
    const uint16_t limitIndex = static_cast<PSParameterParseNode*>(limit->GetChild(0))->GetIndex();
    // An explicit stack keeps a deeply nested query from using up the call stack. The order of the
    // walk does not matter, because each marker is compared with the limit marker alone.
    std::vector<PSParseNode*> pending;
    const uint32_t count = in_query->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        if (1 != index)
        {
            pending.push_back(in_query->GetChild(index));
        }
    }
    // The ORDER BY is not a child of the select node, yet it is written ahead of LIMIT, so its
    // markers have to be compared too.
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
            // Take SELECT TOP ? a FROM t WHERE b = ? with indexes 1 and 2. LIMIT mode would write
            // the limit marker last, and 2 > 1 refuses the query; TOP mode keeps the order, and 2
            // < 1 is false. When the limit came last in the source, with index 2 after a marker 1,
            // LIMIT mode accepts it and TOP mode refuses it because 1 < 2.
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

// in_limitMode decides where a row limit goes: true writes LIMIT at the end of the query, false
// writes TOP near its start.
PSSql92Generator::PSSql92Generator(bool in_flag, bool in_limitMode)
    : m_rootNode(nullptr), m_visitor(nullptr), m_flag(in_flag), m_isLimitMode(in_limitMode)
{
    m_visitor = new PSParseTreeSqlVisitor(this);
}

// Frees the visitor made in the constructor. The tree given to SetRootNode is not owned and stays
// untouched.
PSSql92Generator::~PSSql92Generator()
{
    delete m_visitor;
}

// Needs a prior SetRootNode. A missing holder is refused here, and a holder whose root node is
// null is refused by the overload.
varav_wstring PSSql92Generator::GenerateSqlStatement()
{
    if (nullptr == m_rootNode)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return GenerateSqlStatement(m_rootNode->GetRootNode());
}

// Stores the pointer alone, so the tree has to outlive the GenerateSqlStatement() calls that use
// it.
void PSSql92Generator::SetRootNode(PSRootParseNode* in_rootNode)
{
    m_rootNode = in_rootNode;
}

// Accepts a node from anywhere in a tree. Queries are kept away from the visitor, which would put
// them in parentheses, and refused statements go to GenerateSqlStatement so that they are reported
// as unsupported features and not as invalid arguments. Other nodes, set operations and leaves
// included, take the visitor path.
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
    // Tells a known statement that is not offered, such as PS_NT_INSERT_STATEMENT, from a node
    // that is no statement at all, such as PS_NT_AND.
    if (IsRefusedStatementType(type))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
    }
    PS_THROW_INVALID_OPERATION("GenerateSqlStatement");
}

// Adds the ordering after the select text and, in LIMIT mode, the limit after the ordering, as
// LIMIT has to follow ORDER BY. In TOP mode GenerateSelectStmt has already written the limit.
varav_wstring PSSql92Generator::GenerateOrderedQuery(PSParseNode* in_query, PSParseNode* in_orderBy)
{
    PSNonTerminalParseNode* query = in_query->GetAsNonTerminalParseNode();
    varav_wstring text = GenerateSelectStmt(query);
    // Comes after GenerateSelectStmt, which has rejected anything but a select statement, so child
    // 1 can be read as the limit.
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

// The counterpart of GenerateOrderedQuery for a query without ORDER BY. It adds no parentheses;
// the visitor puts them around a nested query.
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

// The way back into the recursion: the child calls the matching visit method, which may call this
// generator again. The shared visitor keeps one result, so the text is fetched at once, before
// another visit replaces it.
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

// Leaves a trailing space, so it suits words that are sure to be followed by another one.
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
    // The child positions are fixed: quantifier, limit, select list, tables, where, group by,
    // having. Parts ahead of the select list bring a trailing space and parts after it a leading
    // one, so an absent part leaves no double blank, as in SELECT TOP 5 a FROM t.
    varav_wstring text;
    AddWordWithSpace(text, PS_SELECT_STR);
    PSParseNode* quantifier = in_node->GetChild(0);
    if (!IsNullNode(quantifier))
    {
        AddWordWithSpace(text, KeywordText(quantifier, PS_CHECK_SOURCE_FILE, __LINE__));
    }
    PSParseNode* limit = in_node->GetChild(1);
    // In LIMIT mode the limit is left to the callers, because it must come after an ORDER BY that
    // this method does not see.
    if (!m_isLimitMode && !IsNullNode(limit))
    {
        AddWordWithSpace(text, GenerateSelectLimit(limit->GetAsNonTerminalParseNode()));
    }
    // The select list is the one child used without a null node test, so a select node must have
    // it.
    AddWord(text, GenerateSelectList(in_node->GetChild(2)->GetAsNonTerminalParseNode()));
    PSParseNode* tables = in_node->GetChild(3);
    // A query may lack a FROM, as in SELECT 1.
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

// Writes the limit alone, without outer spaces; the callers choose its place by the same
// m_isLimitMode.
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
    // In TOP mode a second child that is not a null node adds the percent keyword after the count,
    // as in TOP 10 PERCENT.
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

// The condition is fetched through the visitor, so a query nested in it comes back in parentheses.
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

// Called by GenerateOrderedQuery and not by GenerateSelectStmt, because the ordering hangs beside
// the select node and not below it.
varav_wstring PSSql92Generator::GenerateOrderByClause(PSNonTerminalParseNode* in_node)
{
    PS_GENERATE_CLAUSE(in_node, PS_NT_ORDER_BY, PS_ORDERBY_STR);
}

#undef PS_GENERATE_CLAUSE

// Writes one sort key and its optional direction. A wrong node type is the caller's mistake and
// gives an invalid argument, while a child count other than 2 means a malformed tree and is
// reported as such.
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
    // With no direction given nothing is added, so the key a stays a, and the target database
    // applies its default order.
    if (!IsNullNode(ordering))
    {
        AddWord(text, PS_SPACE_STR);
        AddWord(text, GetChildText(ordering));
    }
    return text;
}

// Serves visits of the quantifier node. GenerateSelectStmt does not come through here, as it takes
// the quantifier from KeywordText.
varav_wstring PSSql92Generator::GenerateSetQuantifier(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SET_QUANTIFIER_OPT))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return in_node->ToString();
}

} // namespace SQLEngine
} // namespace Varav
