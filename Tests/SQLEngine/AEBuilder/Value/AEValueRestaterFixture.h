// What the value composer and outer-reference processor tests share: STORE.PEOPLE (ID, NAME,
// CITY, AGE, DEPT_ID) as the FROM table of an outer scope and of a scope nested in it, values
// over its columns built by hand, and a description of what the processing left.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AEVALUERESTATERFIXTURE_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AEVALUERESTATERFIXTURE_H

#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{

class AEValueRestaterStore
{
public:
    typedef Support::SharedPtr<SQLEngine::AEValueExpr> Value;

    AEValueRestaterStore()
        : m_store(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed"),
          m_people(m_store.Open("STORE", "PEOPLE")), m_outer(), m_inner(&m_outer)
    {
        m_inner.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
    }

    SQLEngine::AEQueryScope& Outer() { return m_outer; }
    SQLEngine::AEQueryScope& Inner() { return m_inner; }
    SQLEngine::AETable* People() { return m_people.Get(); }

    static Value Number(const char* in_text)
    {
        return Value(new SQLEngine::AELiteral(SQLEngine::PS_LT_USINT, Support::varav_wstring(in_text), false, true));
    }

    static Value Add(Value in_left, Value in_right) { return Value(new SQLEngine::AEAdd(nullptr, in_left, in_right)); }

    static Value Sum(Value in_argument)
    {
        return Value(new SQLEngine::AEAggrFunction(SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_ALL,
                                                   in_argument));
    }

    // One line per node, four spaces per level: proxies as "proxy <scope> #<position>" (their
    // log text needs the aggregation node, which the query builder makes later), the other
    // nodes by their log text.
    std::string Describe(SQLEngine::AENode* in_node, int in_level = 0)
    {
        std::string text(4 * in_level, ' ');
        if (SQLEngine::AE_NT_PROXY_COLUMN == in_node->GetNodeType())
        {
            SQLEngine::AEProxyColumn* proxy = in_node->GetAsValueExpr()->GetAsProxyColumn();
            text += std::string("proxy ") + ((proxy->GetQueryScope() == &m_outer) ? "outer" : "inner") +
                    " #" + std::to_string(proxy->GetColumnNumber()) + "\n";
            return text;
        }
        text += in_node->GetLogString().GetAsUTF8() + "\n";
        for (uint32_t i = 0; i < in_node->GetChildCount(); ++i)
        {
            text += Describe(in_node->GetChild(i), in_level + 1);
        }
        return text;
    }

    // One description per element of the list.
    std::string DescribeElements(SQLEngine::AEValueList* in_list)
    {
        std::string text;
        for (uint32_t i = 0; i < in_list->GetChildCount(); ++i)
        {
            text += Describe(in_list->GetChild(i));
        }
        return text;
    }

protected:
    // A column of PEOPLE resolved in the scope, an outer reference when asked.
    Value MakeColumn(SQLEngine::AEQueryScope& in_scope, const char* in_name, bool in_isOuter)
    {
        uint16_t number = 0;
        EXPECT_TRUE(m_people->FindColumn(Support::varav_wstring(in_name), number, true)) << in_name;
        SQLEngine::AEColumnInfo info;
        info.m_queryScope = &in_scope;
        info.m_namedRelationalExpr = m_people.Get();
        info.m_columnNum = number;
        info.m_isOuterReference = in_isOuter;
        return Value(new SQLEngine::AEColumn(info));
    }

    AEStoreTest::StoreEngine m_store;
    Support::AutoPtr<SQLEngine::AETable> m_people;
    SQLEngine::AEQueryScope m_outer;
    SQLEngine::AEQueryScope m_inner;
};

// A list of the values, in order.
inline Support::AutoPtr<SQLEngine::AEValueList> AEValueRestaterList(
    std::initializer_list<AEValueRestaterStore::Value> in_values)
{
    Support::AutoPtr<SQLEngine::AEValueList> list(new SQLEngine::AEValueList());
    for (AEValueRestaterStore::Value value : in_values)
    {
        list->AddNode(value);
    }
    return list;
}

} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav

#endif
