// Conditions in one line for the tests of the condition builders and processors.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_BOOLEAN_AECONDITIONDUMP_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_BOOLEAN_AECONDITIONDUMP_H

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Boolean/AEQuantifiedComparison.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"

#include <string>

namespace Varav
{
namespace Tests
{

// A condition in one line: connectives and predicates as functions, comparison operators as their
// log names, a one-value list as its value, columns as TABLE.COLUMN, literals as their text, a
// proxy column as PROXY and what it stands for, a sub-query as SUBQUERY (with "correlated" when it
// refers outward, and the condition of its first filter or else of its first join).
inline std::string AEConditionDump(SQLEngine::AENode* in_node);

inline std::string AEConditionDumpChildren(SQLEngine::AENode* in_node, const std::string& in_name)
{
    std::string text = in_name + "(";
    for (uint32_t i = 0; i < in_node->GetChildCount(); ++i)
    {
        text += (0 == i) ? "" : ", ";
        text += AEConditionDump(in_node->GetChild(i));
    }
    return text + ")";
}

// The log text after the class name and ": ".
inline std::string AEConditionLogDetail(SQLEngine::AENode* in_node)
{
    const std::string log = in_node->GetLogString().GetAsUTF8();
    const size_t colon = log.find(": ");
    return (std::string::npos == colon) ? log : log.substr(colon + 2);
}

inline std::string AEConditionDump(SQLEngine::AENode* in_node)
{
    switch (in_node->GetNodeType())
    {
    case SQLEngine::AE_NT_AND:
        return AEConditionDumpChildren(in_node, "AND");
    case SQLEngine::AE_NT_OR:
        return AEConditionDumpChildren(in_node, "OR");
    case SQLEngine::AE_NT_NOT:
        return AEConditionDumpChildren(in_node, "NOT");
    case SQLEngine::AE_NT_COMPARISON:
        return AEConditionDumpChildren(in_node, AEConditionLogDetail(in_node));
    case SQLEngine::AE_NT_QUANTIFIED_COMPARISON:
    {
        const SQLEngine::AEQuantifiedComparison* node =
            in_node->GetAsBooleanExpr()->GetAsQuantifiedComparison();
        return AEConditionDumpChildren(
            in_node, AEConditionLogDetail(in_node) +
                         ((SQLEngine::SE_QUANT_ALL == node->GetQuantifierType()) ? " ALL" : " ANY"));
    }
    case SQLEngine::AE_NT_IN_PREDICATE:
        return AEConditionDumpChildren(in_node, "IN");
    case SQLEngine::AE_NT_LIKE_PREDICATE:
        return AEConditionDumpChildren(in_node, "LIKE");
    case SQLEngine::AE_NT_NULL_PREDICATE:
        return AEConditionDumpChildren(in_node, "ISNULL");
    case SQLEngine::AE_NT_EXISTS_PREDICATE:
        return AEConditionDumpChildren(in_node, "EXISTS");
    case SQLEngine::AE_NT_SUB_QUERY:
    {
        std::string text = in_node->GetAsRelationalExpr()->GetAsSubQuery()->IsCorrelated()
                               ? "SUBQUERY correlated"
                               : "SUBQUERY";
        SQLEngine::AENode* filter =
            SQLEngine::AEUtils::FindNextAENodeOfType(in_node, SQLEngine::AE_NT_SELECT);
        if (nullptr != filter)
        {
            return text + " WHERE " + AEConditionDump(filter->GetChild(1));
        }
        SQLEngine::AENode* join = SQLEngine::AEUtils::FindNextAENodeOfType(in_node, SQLEngine::AE_NT_JOIN);
        return (nullptr == join) ? text : text + " ON " + AEConditionDump(join->GetChild(2));
    }
    case SQLEngine::AE_NT_AGGR_FUNCTION:
        return AEConditionDumpChildren(in_node, AEConditionLogDetail(in_node));
    case SQLEngine::AE_NT_PROXY_COLUMN:
    {
        const std::string detail = AEConditionLogDetail(in_node);
        return "PROXY " + ((0 == detail.find("STORE.")) ? detail.substr(6) : detail);
    }
    case SQLEngine::AE_NT_VALUE_LIST:
        return (1 == in_node->GetChildCount()) ? AEConditionDump(in_node->GetChild(0))
                                               : AEConditionDumpChildren(in_node, "");
    case SQLEngine::AE_NT_COLUMN:
    {
        // "STORE"."PEOPLE"."ID" gives PEOPLE.ID.
        std::string name;
        for (char c : AEConditionLogDetail(in_node))
        {
            if ('"' != c)
            {
                name += c;
            }
        }
        return (0 == name.find("STORE.")) ? name.substr(6) : name;
    }
    case SQLEngine::AE_NT_LITERAL:
    {
        const std::string detail = AEConditionLogDetail(in_node);
        return detail.substr(0, detail.find(';'));
    }
    default:
        return in_node->GetLogString().GetAsUTF8();
    }
}

} // namespace Tests
} // namespace Varav

#endif
