/*
 * Checks AERename, the node for a select-list alias: name and label come from the alias, while
 * type, nullability, size and collation come from the single operand. The first test builds
 * renames over columns of a seeded store table and compares each with its operand; the others use
 * simple values to check refusals, cloning and the parameter flag. Operand and rename are linked
 * both ways, the operand shared with the caller and its parent set to the rename.
 */
#include "AETree/AETestPaths.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestNodes.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AERename.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AERename;
using SQLEngine::AEValueExpr;

class RenameTestVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitRename(AERename* in_node) override { m_visited = in_node; }
    AERename* m_visited = nullptr;
};

// Takes the getter as a member pointer, so one helper serves name, label, table, schema and
// catalog, which share a signature with an out parameter.
std::string RenameTestText(void (DSI::IColumn::*in_getter)(varav_wstring&), DSI::IColumn* in_column)
{
    varav_wstring text;
    (in_column->*in_getter)(text);
    return text.GetAsUTF8();
}

// A select-list item with AS, over STORE.PEOPLE: the alias names it, the operand types it.
TEST(AERenameTest, TheAliasNamesAndTheOperandTypes)
{
    AEStoreTest::StoreEngine store(std::string(AETestSourceDir()) +
                                   "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    AutoPtr<SQLEngine::AETable> people = store.Open("STORE", "PEOPLE");
    SQLEngine::ICoercionHandler* handler = store.CoercionHandler();
    auto column = [&](uint16_t in_number)
    { return SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(people.Get(), in_number)); };
    struct Case
    {
        const char* m_sql;
        // A factory, because building a rename sets the operand's parent; each row gets a fresh
        // operand.
        std::function<SharedPtr<AEValueExpr>()> m_operand;
        const char* m_alias;
        // The rename's column as the test store describes it; empty when only the operand's
        // own description is compared.
        const char* m_column;
    };
    // Column numbers count from zero: 0 is ID, 1 is NAME and 3 is AGE. The sum has no table column
    // behind it, so its row leaves m_column empty and is checked against the operand only.
    const Case kCases[] = {
        {"ID AS x", [&] { return column(0); }, "x", "x INTEGER(10) NOT NULL"},
        {"NAME AS \"my name\"", [&] { return column(1); }, "my name", "my name VARCHAR(20)"},
        {"AGE + 1 AS y",
         [&]
         {
             return SharedPtr<AEValueExpr>(
                 new SQLEngine::AEAdd(handler, column(3),
                                      SharedPtr<AEValueExpr>(new SQLEngine::AELiteral(
                                          SQLEngine::PS_LT_USINT, varav_wstring("1"), false, true))));
         },
         "y", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        SharedPtr<AEValueExpr> operand = c.m_operand();
        AutoPtr<AERename> rename(new AERename(operand, varav_wstring(c.m_alias)));
        EXPECT_EQ(operand.Get(), rename->GetChild(0));
        EXPECT_EQ(rename.Get(), operand->GetParent());
        EXPECT_EQ(1u, rename->GetChildCount());
        EXPECT_EQ(c.m_alias, RenameTestText(&DSI::IColumn::GetName, rename.Get()));
        EXPECT_EQ(c.m_alias, RenameTestText(&DSI::IColumn::GetLabel, rename.Get()));
        // Table, schema and catalog are empty even for ID and NAME, whose operands are table
        // columns: a renamed item no longer presents itself as a column of that table.
        EXPECT_EQ("", RenameTestText(&DSI::IColumn::GetTableName, rename.Get()));
        EXPECT_EQ("", RenameTestText(&DSI::IColumn::GetSchemaName, rename.Get()));
        EXPECT_EQ("", RenameTestText(&DSI::IColumn::GetCatalogName, rename.Get()));
        EXPECT_FALSE(rename->IsUnnamed());
        EXPECT_EQ(std::string("AERename: ") + c.m_alias, rename->GetLogString().GetAsUTF8());
        EXPECT_EQ(operand->GetMetadata(), rename->GetMetadata());
        EXPECT_EQ(operand->IsNullable(), rename->IsNullable());
        EXPECT_EQ(operand->GetColumnSize(), rename->GetColumnSize());
        EXPECT_EQ(operand->GetCollation().Get(), rename->GetCollation().Get());
        if (0 != *c.m_column)
        {
            EXPECT_EQ(c.m_column, AEStoreTest::StoreColumnText(rename.Get()));
        }
        // Through the column interface alike.
        DSI::IColumn* asColumn = rename.Get();
        EXPECT_EQ(c.m_alias, RenameTestText(&DSI::IColumn::GetName, asColumn));
        EXPECT_EQ(operand->GetMetadata(), asColumn->GetMetadata());

        RenameTestVisitor visitor;
        rename->AcceptVisitor(visitor);
        EXPECT_EQ(rename.Get(), visitor.m_visited);
        EXPECT_EQ(SQLEngine::AE_NT_RENAME, rename->GetNodeType());
        EXPECT_TRUE(rename->IsUnaryValueExpr());
        EXPECT_EQ(rename.Get(), rename->GetAsUnaryValueExpr());
    }
}

TEST(AERenameTest, AnEmptyAliasIsRefused)
{
    const AETest::ThrownError thrown =
        AETest::CatchThrownError([] { AERename(Value("a"), varav_wstring("")); });
    EXPECT_EQ("InvalidArgument", thrown.m_key);
    // A default-constructed string is refused like an empty one, and so is a null operand.
    EXPECT_THROW(AERename(Value("a"), varav_wstring()), SQLEngine::SEInvalidArgumentException);
    EXPECT_THROW(AERename(SharedPtr<AEValueExpr>(), varav_wstring("x")),
                 SQLEngine::SEInvalidArgumentException);

    AERename rename(Value("a"), varav_wstring("x"));
    EXPECT_THROW(rename.SetName(varav_wstring("")), SQLEngine::SEInvalidArgumentException);
    // The refused SetName left the old alias in place, so the check comes before the assignment.
    // An accepted one changes the label along with the name.
    EXPECT_EQ("x", RenameTestText(&DSI::IColumn::GetName, &rename));
    rename.SetName(varav_wstring("z"));
    EXPECT_EQ("z", RenameTestText(&DSI::IColumn::GetLabel, &rename));
}

TEST(AERenameTest, ACopyCarriesTheAliasAndAnOperandOfItsOwn)
{
    SharedPtr<AEValueExpr> operand = Value("a", SQL_VARCHAR);
    AutoPtr<AERename> rename(new AERename(operand, varav_wstring("x")));
    AutoPtr<AENode> clone(rename->Clone());
    AERename* copy = static_cast<AERename*>(clone.Get());
    EXPECT_EQ("x", RenameTestText(&DSI::IColumn::GetName, copy));
    // The clone has its own operand, with the clone as its parent. Sharing it would leave one node
    // with two renames claiming to be its parent.
    EXPECT_NE(static_cast<AENode*>(operand.Get()), copy->GetChild(0));
    EXPECT_EQ(copy, copy->GetChild(0)->GetParent());
    EXPECT_TRUE(rename->IsEquivalent(copy));
    copy->SetName(varav_wstring("y"));
    EXPECT_EQ("x", RenameTestText(&DSI::IColumn::GetName, rename.Get()));
    // With the rename and the last outside hold on its operand released, the type has to come from
    // the clone's own operand.
    rename.Clear();
    operand.Clear();
    EXPECT_EQ(SQL_VARCHAR, copy->GetMetadata()->GetSqlType());
}

// A value that depends on a parameter marker still does under an alias.
TEST(AERenameTest, AnAliasOfAValueOverAParameterMarkerDependsOnIt)
{
    SharedPtr<AEValueExpr> dependent = Value("a");
    // The flag is set before the rename is built; the second rename, over an unmarked value, shows
    // that the flag is not simply always on.
    dependent->SetDynamicParameterExpr(true);
    AERename ofDependent(dependent, varav_wstring("p"));
    EXPECT_TRUE(ofDependent.IsDynamicParameterExpr());
    AERename ofValue(Value("a"), varav_wstring("p"));
    EXPECT_FALSE(ofValue.IsDynamicParameterExpr());
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
