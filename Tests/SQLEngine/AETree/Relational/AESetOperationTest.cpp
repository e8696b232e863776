/*
 * Checks the set operation nodes AEUnion, AEExcept and AEIntersect on trees built by hand over
 * small test tables. A test describes columns as specs, SetOpTable turns them into column
 * metadata, a node is built on two such tables, and SetOpColumnDump turns a result column back
 * into text to compare. A union makes result columns of its own, typed by a coercion handler or
 * else by the engine's rules, while the other two pass on the left operand's columns. Later tests
 * cover visitors, equivalence, needed-column marks, cloning and very deep trees.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "TestStoreCoercionHandler.h"

#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEExcept.h"
#include "SQLEngine/AETree/Relational/AEIntersect.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/DSIExt/DSIExtCoercionHandler.h"

#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AECrossJoin;
using SQLEngine::AEExcept;
using SQLEngine::AEIntersect;
using SQLEngine::AENode;
using SQLEngine::AERelationalExpr;
using SQLEngine::AESetOperation;
using SQLEngine::AETable;
using SQLEngine::AETableConstructor;
using SQLEngine::AEUnion;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;
using SQLEngine::DSIExtResultSet;
using SQLEngine::ICoercionHandler;

// One column of a set-operation test table, with its length or precision and scale.
struct SetOpColumnSpec
{
    const char* m_name;
    int16_t m_type;
    bool m_isUnsigned;
    int32_t m_nullable;
    // Read for character types alone, as precision and scale below are read for DECIMAL and
    // NUMERIC alone. An INTEGER spec leaves them 0 and keeps the values its type metadata was
    // created with.
    uint32_t m_length;
    int16_t m_precision;
    int16_t m_scale;
};

// Covers narrow, wide and long character types in one question, so the code that sets a length and
// the code that prints one agree on which types have it.
bool IsSetOpCharType(int16_t in_type)
{
    return Support::SqlDataTypeUtilities::GetInstance().IsAnyCharacterType(in_type);
}

bool IsSetOpExactType(int16_t in_type)
{
    return (SQL_DECIMAL == in_type) || (SQL_NUMERIC == in_type);
}

// A FakeTable given no columns of its own, with GetSelectColumns overridden to return columns
// built from the specs. That lets a test choose type, sign, length, scale and nullability for each
// column, in the order of the specs.
class SetOpTable : public FakeTable
{
public:
    SetOpTable(const char* in_name, const std::vector<SetOpColumnSpec>& in_columns)
        : FakeTable("K", "S", in_name, {}), m_columns(new DSI::DSIResultSetColumns(true))
    {
        for (const SetOpColumnSpec& spec : in_columns)
        {
            AutoPtr<Support::SqlTypeMetadata> type =
                Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(spec.m_type,
                                                                                        spec.m_isUnsigned);
            // Length, precision and scale go in before the column length is worked out below,
            // because that is computed from the type's current values.
            if (IsSetOpCharType(spec.m_type))
            {
                type->SetLengthOrIntervalPrecision(spec.m_length);
            }
            if (IsSetOpExactType(spec.m_type))
            {
                type->SetPrecision(spec.m_precision);
                type->SetScale(spec.m_scale);
            }
            DSI::DSIColumnMetadata* columnMetadata = new DSI::DSIColumnMetadata();
            columnMetadata->m_name = varav_wstring(spec.m_name);
            columnMetadata->m_label = varav_wstring(spec.m_name);
            columnMetadata->m_tableName = varav_wstring(in_name);
            columnMetadata->m_nullable = spec.m_nullable;
            columnMetadata->m_unnamed = false;
            // Read from the type while this scope still owns it; the next statement detaches it
            // and leaves the pointer empty. For a VARCHAR(10) spec the length passed in is 10.
            columnMetadata->m_columnLength = type->GetColumnSize(type->GetLengthOrIntervalPrecision());
            m_columns->AddColumn(new DSI::DSIResultSetColumn(type.Detach(), columnMetadata));
        }
    }

    DSI::IColumns* GetSelectColumns() override { return m_columns.Get(); }

private:
    AutoPtr<DSI::DSIResultSetColumns> m_columns;
};

// Each call makes a new result set, held through the node. Tests that need to look at the result
// set afterwards build it themselves and keep a SharedPtr to it.
AutoPtr<AERelationalExpr> SetOpTableOf(const char* in_name, const std::vector<SetOpColumnSpec>& in_columns)
{
    return AutoPtr<AERelationalExpr>(
        new AETable(SharedPtr<DSIExtResultSet>(new SetOpTable(in_name, in_columns))));
}

// VALUES (NULL): one column of the NULL literal.
AutoPtr<AERelationalExpr> SetOpNullRow()
{
    AutoPtr<AEValueList> row(new AEValueList());
    row->AddNode(SharedPtr<AEValueExpr>(new SQLEngine::AENull()));
    return AutoPtr<AERelationalExpr>(new AETableConstructor(std::move(row)));
}

// Looks the code up by a linear search and falls back to the number as text, so a type missing
// from the table still gives a usable dump. SQL_TINYINT is such a type and comes out as -6.
std::string SetOpTypeName(int16_t in_type)
{
    struct Name
    {
        int16_t m_type;
        const char* m_name;
    };
    static const Name kNames[] = {
        {SQL_CHAR, "CHAR"},
        {SQL_VARCHAR, "VARCHAR"},
        {SQL_LONGVARCHAR, "LONGVARCHAR"},
        {SQL_WCHAR, "WCHAR"},
        {SQL_WVARCHAR, "WVARCHAR"},
        {SQL_WLONGVARCHAR, "WLONGVARCHAR"},
        {SQL_DECIMAL, "DECIMAL"},
        {SQL_NUMERIC, "NUMERIC"},
        {SQL_SMALLINT, "SMALLINT"},
        {SQL_INTEGER, "INTEGER"},
        {SQL_BIGINT, "BIGINT"},
        {SQL_REAL, "REAL"},
        {SQL_DOUBLE, "DOUBLE"},
        {SQL_TYPE_DATE, "DATE"},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP"},
        {SQL_GUID, "GUID"},
    };
    for (const Name& name : kNames)
    {
        if (name.m_type == in_type)
        {
            return name.m_name;
        }
    }
    return std::to_string(in_type);
}

// A compact typed dump of an output column: name, type with its length or precision and scale,
// sign and nullability, such as "a DECIMAL(12,2) NULL" or "u INTEGER UNSIGNED NOT NULL".
std::string SetOpColumnDump(DSI::IColumn* in_column)
{
    const Support::SqlTypeMetadata& type = *in_column->GetMetadata();
    std::string dump = NameOf(in_column) + " " + SetOpTypeName(type.GetSqlType());
    if (IsSetOpCharType(type.GetSqlType()))
    {
        dump += "(" + std::to_string(type.GetLengthOrIntervalPrecision()) + ")";
    }
    if (IsSetOpExactType(type.GetSqlType()))
    {
        dump += "(" + std::to_string(type.GetPrecision()) + "," + std::to_string(type.GetScale()) + ")";
    }
    const int16_t sqlType = type.GetSqlType();
    const bool isInteger = (SQL_TINYINT == sqlType) || (SQL_SMALLINT == sqlType) ||
                           (SQL_INTEGER == sqlType) || (SQL_BIGINT == sqlType);
    if (isInteger && type.IsUnsigned())
    {
        dump += " UNSIGNED";
    }
    // The default branch takes SQL_NULLABLE_UNKNOWN, which is where a union with VALUES (NULL)
    // ends up, and whatever else is not one of the two named values.
    switch (in_column->IsNullable())
    {
    case SQL_NO_NULLS:
        dump += " NOT NULL";
        break;
    case SQL_NULLABLE:
        dump += " NULL";
        break;
    default:
        dump += " NULLABLE UNKNOWN";
        break;
    }
    return dump;
}

// One column of T1 united with one column of T2 (a null left spec, or a right spec without a
// name, stands for VALUES (NULL)),
// with the engine's rules alone: the SQL text the case stands for and the dump of the result.
struct UnionTypeCase
{
    const char* m_sql;
    // A pointer, so that null can stand for the NULL row and several cases can share one spec. The
    // right spec is held by value and uses a null name for the same purpose.
    const SetOpColumnSpec* m_left;
    SetOpColumnSpec m_right;
    // Starts with the left column's name. When the left side is VALUES (NULL) that name is empty,
    // so the text begins with a blank, as in " INTEGER NULLABLE UNKNOWN".
    const char* m_dump;
};

const SetOpColumnSpec kUnionInteger = {"a", SQL_INTEGER, false, SQL_NULLABLE, 0, 0, 0};
const SetOpColumnSpec kUnionIntegerNotNull = {"a", SQL_INTEGER, false, SQL_NO_NULLS, 0, 0, 0};
const SetOpColumnSpec kUnionUnsigned = {"u", SQL_INTEGER, true, SQL_NO_NULLS, 0, 0, 0};
const SetOpColumnSpec kUnionVarchar10 = {"v", SQL_VARCHAR, false, SQL_NO_NULLS, 10, 0, 0};
const SetOpColumnSpec kUnionChar200 = {"c", SQL_CHAR, false, SQL_NO_NULLS, 200, 0, 0};
const SetOpColumnSpec kUnionDecimal = {"n", SQL_DECIMAL, false, SQL_NULLABLE, 0, 10, 2};
const SetOpColumnSpec kUnionDate = {"dt", SQL_TYPE_DATE, false, SQL_NULLABLE, 0, 0, 0};
const SetOpColumnSpec kUnionWvarchar = {"w", SQL_WVARCHAR, false, SQL_NULLABLE, 5, 0, 0};

// Decimal results keep the larger integer part and the larger scale. DECIMAL(10,2) has 8 integer
// digits and INTEGER 10, so 10 + 2 gives DECIMAL(12,2); with DECIMAL(5,4), max(8, 1) + max(2, 4)
// gives DECIMAL(12,4). Character results take the longer length and turn wide if one side is wide;
// at 3000 the result is a LONGVARCHAR. Signed with unsigned INTEGER moves up to BIGINT. One
// nullable side makes the result nullable, and a NULL literal makes it unknown.
const UnionTypeCase kUnionTypeCases[] = {
    {"SELECT a FROM T1 UNION SELECT b FROM T2 -- INTEGER, DOUBLE", &kUnionInteger,
     {"b", SQL_DOUBLE, false, SQL_NO_NULLS, 0, 0, 0}, "a DOUBLE NULL"},
    {"SELECT a FROM T1 UNION SELECT b FROM T2 -- INTEGER NOT NULL twice", &kUnionIntegerNotNull,
     {"b", SQL_INTEGER, false, SQL_NO_NULLS, 0, 0, 0}, "a INTEGER NOT NULL"},
    {"SELECT v FROM T1 UNION SELECT b FROM T2 -- VARCHAR(10), VARCHAR(20)", &kUnionVarchar10,
     {"b", SQL_VARCHAR, false, SQL_NO_NULLS, 20, 0, 0}, "v VARCHAR(20) NOT NULL"},
    {"SELECT v FROM T1 UNION SELECT b FROM T2 -- VARCHAR(10), CHAR(5)", &kUnionVarchar10,
     {"b", SQL_CHAR, false, SQL_NO_NULLS, 5, 0, 0}, "v VARCHAR(10) NOT NULL"},
    {"SELECT c FROM T1 UNION SELECT b FROM T2 -- CHAR(200), VARCHAR(3000)", &kUnionChar200,
     {"b", SQL_VARCHAR, false, SQL_NO_NULLS, 3000, 0, 0}, "c LONGVARCHAR(3000) NOT NULL"},
    {"SELECT w FROM T1 UNION SELECT b FROM T2 -- WVARCHAR(5), VARCHAR(10)", &kUnionWvarchar,
     {"b", SQL_VARCHAR, false, SQL_NO_NULLS, 10, 0, 0}, "w WVARCHAR(10) NULL"},
    {"SELECT n FROM T1 UNION SELECT b FROM T2 -- DECIMAL(10,2), INTEGER", &kUnionDecimal,
     {"b", SQL_INTEGER, false, SQL_NO_NULLS, 0, 0, 0}, "n DECIMAL(12,2) NULL"},
    {"SELECT n FROM T1 UNION SELECT b FROM T2 -- DECIMAL(10,2), DECIMAL(5,4)", &kUnionDecimal,
     {"b", SQL_DECIMAL, false, SQL_NO_NULLS, 0, 5, 4}, "n DECIMAL(12,4) NULL"},
    {"SELECT u FROM T1 UNION SELECT b FROM T2 -- INTEGER UNSIGNED twice", &kUnionUnsigned,
     {"b", SQL_INTEGER, true, SQL_NO_NULLS, 0, 0, 0}, "u INTEGER UNSIGNED NOT NULL"},
    {"SELECT u FROM T1 UNION SELECT b FROM T2 -- INTEGER UNSIGNED, INTEGER", &kUnionUnsigned,
     {"b", SQL_INTEGER, false, SQL_NO_NULLS, 0, 0, 0}, "u BIGINT NOT NULL"},
    {"SELECT dt FROM T1 UNION SELECT b FROM T2 -- DATE, TIMESTAMP", &kUnionDate,
     {"b", SQL_TYPE_TIMESTAMP, false, SQL_NO_NULLS, 0, 0, 0}, "dt TIMESTAMP NULL"},
    {"VALUES (NULL) UNION SELECT b FROM T2 -- NULL, INTEGER", nullptr,
     {"b", SQL_INTEGER, false, SQL_NO_NULLS, 0, 0, 0}, " INTEGER NULLABLE UNKNOWN"},
    {"SELECT a FROM T1 UNION VALUES (NULL) -- INTEGER NOT NULL, NULL", &kUnionIntegerNotNull,
     {nullptr, 0, false, 0, 0, 0, 0}, "a INTEGER NULLABLE UNKNOWN"},
    {"VALUES (NULL) UNION SELECT b FROM T2 -- NULL, VARCHAR(20)", nullptr,
     {"b", SQL_VARCHAR, false, SQL_NO_NULLS, 20, 0, 0}, " WVARCHAR(20) NULLABLE UNKNOWN"},
};

// Runs the cases with no handler, the default one and the store's, and expects the same dumps, so
// a handler without an answer of its own must give way to the engine's rules.
TEST(AESetOperationTest, UnionColumnsTakeTheEngineTypeWhenTheHandlerHasNone)
{
    SQLEngine::DSIExtCoercionHandler defaultHandler;
    TestStore::TestStoreCoercionHandler storeHandler;
    ICoercionHandler* const handlers[] = {nullptr, &defaultHandler, &storeHandler};
    for (ICoercionHandler* handler : handlers)
    {
        for (const UnionTypeCase& c : kUnionTypeCases)
        {
            SCOPED_TRACE(c.m_sql);
            AutoPtr<AERelationalExpr> left =
                (nullptr == c.m_left) ? SetOpNullRow() : SetOpTableOf("T1", {*c.m_left});
            AutoPtr<AERelationalExpr> right =
                (nullptr == c.m_right.m_name) ? SetOpNullRow() : SetOpTableOf("T2", {c.m_right});
            AEUnion united(handler, std::move(left), std::move(right), false);
            ASSERT_EQ(1u, united.GetColumnCount());
            DSI::IColumn* column = united.GetColumn(0);
            EXPECT_EQ(c.m_dump, SetOpColumnDump(column));
            // Named and labelled after the left column, and never unnamed.
            varav_wstring label;
            column->GetLabel(label);
            EXPECT_EQ(NameOf(column), label.GetAsUTF8());
            EXPECT_FALSE(column->IsUnnamed());
            // A union makes a column object of its own even when the type equals the left one's,
            // unlike EXCEPT and INTERSECT.
            EXPECT_NE(united.GetLeftOperand()->GetColumn(0), column);
            EXPECT_EQ(handler, united.GetCoercionHandler());
        }
    }
}

TEST(AESetOperationTest, AUnionOfTypesWithoutACommonOneIsRefusedNamingBothColumns)
{
    // The first columns match, INTEGER with INTEGER, so the refusal must come from the second pair
    // and name dt and b. The stores are kept in SharedPtr here so that their reference counts can
    // be read after the failure.
    SharedPtr<DSIExtResultSet> leftStore(new SetOpTable("T1", {kUnionInteger, kUnionDate}));
    SharedPtr<DSIExtResultSet> rightStore(
        new SetOpTable("T2", {kUnionInteger, {"b", SQL_GUID, false, SQL_NULLABLE, 0, 0, 0}}));
    const CaughtAlgebraError caught = CatchAlgebraError(
        [&]
        {
            // The constructor throws, so united does not come into being and its destructor does
            // not run; what the operands held must still be released.
            AEUnion united(nullptr, AutoPtr<AERelationalExpr>(new AETable(leftStore)),
                           AutoPtr<AERelationalExpr>(new AETable(rightStore)), true);
        });
    EXPECT_EQ("IncompatibleUnionColumnTypes", caught.m_key);
    EXPECT_EQ("42000", caught.m_sqlState);
    EXPECT_EQ((std::vector<std::string>{"T1.dt", "T2.b"}), caught.m_params);
    // The node under construction went with its operands.
    EXPECT_EQ(1, leftStore->GetRefCount());
    // A count of 1 is this test's own pointer; a higher one would mean that an AETable had been
    // left behind.
    EXPECT_EQ(1, rightStore->GetRefCount());
}

// BIGINT for every pair of the second column, whatever the tables say; the description is
// marked not searchable after the engine merged it.
class SetOpBigintHandler : public SQLEngine::DSIExtCoercionHandler
{
public:
    // Logs each question, then answers BIGINT when the left type is DATE and an empty pointer
    // otherwise. The empty pointer leaves the pair to the engine's union table. The sizes are
    // logged after the types, as in "DATE/GUID 10/36".
    AutoPtr<Support::SqlTypeMetadata> CoerceUnionType(const Support::SqlTypeMetadata& in_left,
                                                      const Support::SqlTypeMetadata& in_right,
                                                      uint32_t in_leftSize, uint32_t in_rightSize) override
    {
        m_asked.push_back(SetOpTypeName(in_left.GetSqlType()) + "/" + SetOpTypeName(in_right.GetSqlType()) +
                          " " + std::to_string(in_leftSize) + "/" + std::to_string(in_rightSize));
        if (SQL_TYPE_DATE != in_left.GetSqlType())
        {
            return AutoPtr<Support::SqlTypeMetadata>();
        }
        return Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIGINT);
    }

    // Runs for each result column after the engine has filled in io_result, so what is written
    // here stands: the second column ends up labelled dt_u. The name is left alone, and the dump
    // still begins with dt.
    void CoerceUnionColumnMetadata(const DSI::DSIColumnMetadata& in_left, const DSI::DSIColumnMetadata&,
                                   DSI::DSIColumnMetadata& io_result) override
    {
        // The engine has merged the nullability by now.
        m_nullableSeen.push_back(io_result.m_nullable);
        io_result.m_searchable = SQL_PRED_NONE;
        io_result.m_label = in_left.m_name + varav_wstring("_u");
    }

    std::vector<std::string> m_asked;
    std::vector<int32_t> m_nullableSeen;
};

TEST(AESetOperationTest, TheCoercionHandlerDecidesBeforeTheUnionTable)
{
    SetOpBigintHandler handler;
    // Both left columns are nullable and both right ones NOT NULL, which makes each merged column
    // nullable.
    AEUnion united(&handler, SetOpTableOf("T1", {kUnionInteger, kUnionDate}),
                   SetOpTableOf("T2", {kUnionIntegerNotNull, {"b", SQL_GUID, false, SQL_NO_NULLS, 0, 0, 0}}),
                   false);
    // The union table refuses DATE with GUID; the handler's answer stands.
    EXPECT_EQ((std::vector<std::string>{"INTEGER/INTEGER 10/10", "DATE/GUID 10/36"}), handler.m_asked);
    EXPECT_EQ("a INTEGER NULL", SetOpColumnDump(united.GetColumn(0)));
    EXPECT_EQ("dt BIGINT NULL", SetOpColumnDump(united.GetColumn(1)));
    EXPECT_EQ((std::vector<int32_t>{SQL_NULLABLE, SQL_NULLABLE}), handler.m_nullableSeen);
    EXPECT_EQ(SQL_PRED_NONE, united.GetColumn(1)->GetSearchable());
    varav_wstring label;
    united.GetColumn(1)->GetLabel(label);
    EXPECT_EQ("dt_u", label.GetAsUTF8());
    // 19 is the column size of a signed BIGINT, so the size follows the handler's type and not
    // DATE's 10.
    EXPECT_EQ(19u, united.GetColumn(1)->GetColumnSize());
}

// Each row is a kind of operation with or without ALL; the log text is the same for both, so the
// option has to be read through IsAllOptPresent.
TEST(AESetOperationTest, EachSetOperationHasItsCodeLogTextAndAllOption)
{
    struct KindCase
    {
        const char* m_sql;
        SQLEngine::AENodeType m_type;
        const char* m_log;
        bool m_isAll;
    };
    const KindCase kKindCases[] = {
        {"TABLE T1 UNION TABLE T2", SQLEngine::AE_NT_UNION, "AEUnion", false},
        {"TABLE T1 UNION ALL TABLE T2", SQLEngine::AE_NT_UNION, "AEUnion", true},
        {"TABLE T1 EXCEPT TABLE T2", SQLEngine::AE_NT_EXCEPT, "AEExcept", false},
        {"TABLE T1 EXCEPT ALL TABLE T2", SQLEngine::AE_NT_EXCEPT, "AEExcept", true},
        {"TABLE T1 INTERSECT TABLE T2", SQLEngine::AE_NT_INTERSECT, "AEIntersect", false},
        {"TABLE T1 INTERSECT ALL TABLE T2", SQLEngine::AE_NT_INTERSECT, "AEIntersect", true},
    };
    for (const KindCase& c : kKindCases)
    {
        SCOPED_TRACE(c.m_sql);
        AutoPtr<AERelationalExpr> left = SetOpTableOf("T1", {kUnionInteger, kUnionVarchar10});
        AutoPtr<AERelationalExpr> right = SetOpTableOf("T2", {kUnionIntegerNotNull, kUnionVarchar10});
        AutoPtr<AERelationalExpr> node;
        switch (c.m_type)
        {
        case SQLEngine::AE_NT_UNION:
            // Attach hands the new node to the empty holder. The matching GetAs call returns the
            // node itself, and a call for another kind throws rather than returning null; each
            // branch tries a different wrong kind.
            node.Attach(new AEUnion(nullptr, std::move(left), std::move(right), c.m_isAll));
            EXPECT_EQ(node.Get(), node->GetAsUnion());
            EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { node->GetAsExcept(); }).m_key);
            break;
        case SQLEngine::AE_NT_EXCEPT:
            node.Attach(new AEExcept(std::move(left), std::move(right), c.m_isAll));
            EXPECT_EQ(node.Get(), node->GetAsExcept());
            EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { node->GetAsIntersect(); }).m_key);
            break;
        default:
            node.Attach(new AEIntersect(std::move(left), std::move(right), c.m_isAll));
            EXPECT_EQ(node.Get(), node->GetAsIntersect());
            EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { node->GetAsUnion(); }).m_key);
            break;
        }
        EXPECT_EQ(c.m_type, node->GetNodeType());
        EXPECT_EQ(c.m_log, node->GetLogString().GetAsUTF8());
        EXPECT_EQ(2u, node->GetChildCount());
        EXPECT_EQ(node.Get(), node->GetChild(0)->GetParent());
        EXPECT_EQ(node.Get(), node->GetChild(1)->GetParent());
        EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { node->GetChild(2); }).m_key);
        // The cast is unchecked. It holds because the switch above built one of the three set
        // operations; a join is a binary relation as well and would not fit.
        AESetOperation* operation = static_cast<AESetOperation*>(node->GetAsBinaryRelationalExpr());
        EXPECT_EQ(c.m_isAll, operation->IsAllOptPresent());
        // The option is flipped before cloning, so the copy must carry the node's present value
        // and not the one given to the constructor. For UNION ALL, true becomes false here and
        // false is expected on the copy.
        operation->SetAllOptPresent(!c.m_isAll);
        EXPECT_EQ(!c.m_isAll, operation->IsAllOptPresent());
        EXPECT_EQ(c.m_log, node->GetLogString().GetAsUTF8());
        ASSERT_EQ(2u, node->GetColumnCount());
        EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { node->GetColumn(2); }).m_key);
        node->Validate();

        // The copy keeps the kind and the option, with operands of its own.
        AutoPtr<AENode> copy(node->Clone());
        EXPECT_EQ(c.m_type, copy->GetNodeType());
        const AESetOperation* copied =
            static_cast<AESetOperation*>(copy->GetAsRelationalExpr()->GetAsBinaryRelationalExpr());
        EXPECT_EQ(!c.m_isAll, copied->IsAllOptPresent());
        EXPECT_NE(node->GetChild(0), copy->GetChild(0));
        EXPECT_EQ(copy.Get(), copy->GetChild(0)->GetParent());
        EXPECT_EQ(node.Get(), copy->GetAsRelationalExpr()->GetOrigin());
        EXPECT_TRUE(node->IsEquivalent(copy.Get()));
    }
}

// Records which visit each node reached.
class SetOpVisitRecorder : public SQLEngine::AENodeVisitor
{
public:
    void VisitUnion(AEUnion* in_node) override { Record("VisitUnion", in_node); }
    void VisitExcept(AEExcept* in_node) override { Record("VisitExcept", in_node); }
    void VisitIntersect(AEIntersect* in_node) override { Record("VisitIntersect", in_node); }
    void VisitJoin(SQLEngine::AEJoin* in_node) override { Record("VisitJoin", in_node); }
    void VisitCrossJoin(AECrossJoin* in_node) override { Record("VisitCrossJoin", in_node); }
    void DefaultVisit(AENode* in_node) override { Record("DefaultVisit", in_node); }

    std::string m_visit;
    // Kept as a plain address. It is converted from the concrete node type and compared with one
    // converted from AERelationalExpr, and the two match as long as the base part starts the
    // object.
    const void* m_node = nullptr;

private:
    // Keeps the last visit alone. The visits do not go down to the children, so what remains is
    // the node AcceptVisitor was called on.
    void Record(const char* in_visit, const void* in_node)
    {
        m_visit = in_visit;
        m_node = in_node;
    }
};

TEST(AESetOperationTest, EachBinaryRelationReachesItsOwnVisit)
{
    std::vector<std::pair<std::unique_ptr<AERelationalExpr>, const char*>> nodes;
    nodes.emplace_back(std::unique_ptr<AERelationalExpr>(new AEUnion(nullptr, SetOpTableOf("T1", {kUnionInteger}),
                                                             SetOpTableOf("T2", {kUnionInteger}), false)),
                       "VisitUnion");
    nodes.emplace_back(std::unique_ptr<AERelationalExpr>(new AEExcept(SetOpTableOf("T1", {kUnionInteger}),
                                                              SetOpTableOf("T2", {kUnionInteger}), false)),
                       "VisitExcept");
    nodes.emplace_back(std::unique_ptr<AERelationalExpr>(new AEIntersect(SetOpTableOf("T1", {kUnionInteger}),
                                                                 SetOpTableOf("T2", {kUnionInteger}), false)),
                       "VisitIntersect");
    nodes.emplace_back(std::unique_ptr<AERelationalExpr>(new SQLEngine::AEJoin(
                           SQLEngine::AE_INNER_JOIN, SetOpTableOf("T1", {kUnionInteger}),
                           SetOpTableOf("T2", {kUnionInteger}))),
                       "VisitJoin");
    nodes.emplace_back(std::unique_ptr<AERelationalExpr>(new AECrossJoin(SetOpTableOf("T1", {kUnionInteger}),
                                                                 SetOpTableOf("T2", {kUnionInteger}))),
                       "VisitCrossJoin");
    for (auto& node : nodes)
    {
        SCOPED_TRACE(node.second);
        SetOpVisitRecorder recorder;
        node.first->AcceptVisitor(recorder);
        EXPECT_EQ(node.second, recorder.m_visit);
        EXPECT_EQ(static_cast<const void*>(node.first.get()), recorder.m_node);
    }
}

// UNION and UNION ALL over the same operands give different rows, and so do the kinds.
TEST(AESetOperationTest, SetOperationsAreAlikeOnlyWithTheSameKindAndAllOption)
{
    // Builds new tables on every call, so two alike results share no tables and equivalence has to
    // rest on content. The three returns must have the same type for the lambda's return type to
    // be deduced.
    auto make = [](SQLEngine::AENodeType in_type, bool in_isAll)
    {
        AutoPtr<AERelationalExpr> left = SetOpTableOf("T1", {kUnionInteger});
        AutoPtr<AERelationalExpr> right = SetOpTableOf("T2", {kUnionInteger});
        if (SQLEngine::AE_NT_UNION == in_type)
        {
            return AutoPtr<AERelationalExpr>(
                new AEUnion(nullptr, std::move(left), std::move(right), in_isAll));
        }
        if (SQLEngine::AE_NT_EXCEPT == in_type)
        {
            return AutoPtr<AERelationalExpr>(new AEExcept(std::move(left), std::move(right), in_isAll));
        }
        return AutoPtr<AERelationalExpr>(new AEIntersect(std::move(left), std::move(right), in_isAll));
    };
    const SQLEngine::AENodeType kTypes[] = {SQLEngine::AE_NT_UNION, SQLEngine::AE_NT_EXCEPT,
                                            SQLEngine::AE_NT_INTERSECT};
    for (SQLEngine::AENodeType firstType : kTypes)
    {
        for (SQLEngine::AENodeType secondType : kTypes)
        {
            // Bit 0 of options is ALL on the first operation and bit 1 ALL on the second: 2 means
            // first without, second with. Over 3 by 3 kinds and 4 options that is 36 pairs, of
            // which 6 are alike, options 0 and 3 for each kind.
            for (int options = 0; options < 4; ++options)
            {
                const bool isFirstAll = (0 != (options & 1));
                const bool isSecondAll = (0 != (options & 2));
                SCOPED_TRACE(std::to_string(firstType) + (isFirstAll ? " ALL / " : " / ") +
                             std::to_string(secondType) + (isSecondAll ? " ALL" : ""));
                AutoPtr<AERelationalExpr> one = make(firstType, isFirstAll);
                AutoPtr<AERelationalExpr> other = make(secondType, isSecondAll);
                const bool isSame = (firstType == secondType) && (isFirstAll == isSecondAll);
                EXPECT_EQ(isSame, one->IsEquivalent(other.Get()));
            }
        }
    }
}

TEST(AESetOperationTest, ExceptAndIntersectShowTheLeftColumnsThemselves)
{
    // The right tables have other types, DECIMAL and CHAR(200), which a union would merge into its
    // result. Here they must leave no trace.
    AutoPtr<AERelationalExpr> except(new AEExcept(SetOpTableOf("T1", {kUnionInteger, kUnionVarchar10}),
                                                  SetOpTableOf("T2", {kUnionDecimal, kUnionChar200}), false));
    AutoPtr<AERelationalExpr> intersect(
        new AEIntersect(SetOpTableOf("T1", {kUnionInteger, kUnionVarchar10}),
                        SetOpTableOf("T2", {kUnionDecimal, kUnionChar200}), true));
    for (AERelationalExpr* node : {except.Get(), intersect.Get()})
    {
        SCOPED_TRACE(node->GetLogString().GetAsUTF8());
        AERelationalExpr* left = node->GetChild(0)->GetAsRelationalExpr();
        ASSERT_EQ(2u, node->GetColumnCount());
        // These must be the very same column objects, not equal copies, so they belong to the left
        // operand.
        EXPECT_EQ(left->GetColumn(0), node->GetColumn(0));
        EXPECT_EQ(left->GetColumn(1), node->GetColumn(1));
        EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { node->GetColumn(2); }).m_key);
        // With the left slot empty the shape is broken.
        AutoPtr<AERelationalExpr> taken = node->GetAsBinaryRelationalExpr()->TakeLeftOperand();
        EXPECT_EQ("InvalidAET", CatchAlgebraError([&] { node->GetColumnCount(); }).m_key);
        // 0 is a valid column, so the error comes from the missing operand and not from the index.
        EXPECT_EQ("InvalidAET", CatchAlgebraError([&] { node->GetColumn(0); }).m_key);
        EXPECT_EQ("InvalidAET", CatchAlgebraError([&] { node->SetDataNeeded(0, true); }).m_key);
        // The operand goes back and the count is 2 again, so the failed calls left the node
        // usable.
        node->GetAsBinaryRelationalExpr()->SetLeftOperand(taken);
        EXPECT_EQ(2u, node->GetColumnCount());
    }
}

TEST(AESetOperationTest, TheNeededMarkReachesBothOperandsAtTheSamePosition)
{
    for (SQLEngine::AENodeType type :
         {SQLEngine::AE_NT_UNION, SQLEngine::AE_NT_EXCEPT, SQLEngine::AE_NT_INTERSECT})
    {
        SCOPED_TRACE(type);
        // The stores are held here because the operands move into the node; the marks land on the
        // result sets and are read back from them.
        SharedPtr<DSIExtResultSet> leftStore(new SetOpTable("T1", {kUnionInteger, kUnionVarchar10}));
        SharedPtr<DSIExtResultSet> rightStore(new SetOpTable("T2", {kUnionInteger, kUnionVarchar10}));
        AutoPtr<AERelationalExpr> left(new AETable(leftStore));
        AutoPtr<AERelationalExpr> right(new AETable(rightStore));
        AutoPtr<AERelationalExpr> node;
        if (SQLEngine::AE_NT_UNION == type)
        {
            node.Attach(new AEUnion(nullptr, std::move(left), std::move(right), false));
        }
        else if (SQLEngine::AE_NT_EXCEPT == type)
        {
            node.Attach(new AEExcept(std::move(left), std::move(right), false));
        }
        else
        {
            node.Attach(new AEIntersect(std::move(left), std::move(right), false));
        }
        // Marks position 1 and then looks at both positions on both sides, so a mark sent to the
        // wrong column or to one side alone would be noticed.
        node->SetDataNeeded(1, true);
        EXPECT_TRUE(leftStore->GetDataNeeded(1));
        EXPECT_TRUE(rightStore->GetDataNeeded(1));
        EXPECT_FALSE(leftStore->GetDataNeeded(0));
        EXPECT_FALSE(rightStore->GetDataNeeded(0));
        node->SetDataNeeded(1, false);
        EXPECT_FALSE(leftStore->GetDataNeeded(1));
        EXPECT_FALSE(rightStore->GetDataNeeded(1));
    }
}

// A copy has result columns of its own, alike in type and description, whether the union is
// copied alone or inside a larger tree (whose nodes are copied after their parents), and it
// outlives its source.
TEST(AESetOperationTest, ACopiedUnionHasColumnsOfItsOwnAlikeToTheSources)
{
    // Declared first, since the source and its copies keep a pointer to it.
    SetOpBigintHandler handler;
    AutoPtr<AERelationalExpr> source(new AEUnion(
        &handler, SetOpTableOf("T1", {kUnionInteger, kUnionDate}),
        SetOpTableOf("T2", {kUnionIntegerNotNull, {"b", SQL_GUID, false, SQL_NO_NULLS, 0, 0, 0}}), true));
    // Taken as text now, because source is moved into the tree next and the tree is freed before
    // the copies are checked.
    const std::vector<std::string> dumps = {SetOpColumnDump(source->GetColumn(0)),
                                            SetOpColumnDump(source->GetColumn(1))};
    // The union sits two levels down, below a subquery that is the left child of the cross join;
    // hence GetChild(0) twice to get at it.
    AutoPtr<AERelationalExpr> tree(new AECrossJoin(
        AutoPtr<AERelationalExpr>(
            new SQLEngine::AESubQuery(std::move(source), varav_wstring("x"), false, true)),
        SetOpTableOf("T3", {kUnionInteger})));
    AEUnion* original = tree->GetChild(0)->GetChild(0)->GetAsRelationalExpr()->GetAsUnion();

    AutoPtr<AENode> alone(original->Clone());
    AutoPtr<AENode> treeCopy(tree->Clone());
    tree.Clear();
    AEUnion* copies[] = {alone->GetAsRelationalExpr()->GetAsUnion(),
                         treeCopy->GetChild(0)->GetChild(0)->GetAsRelationalExpr()->GetAsUnion()};
    for (AEUnion* copy : copies)
    {
        ASSERT_EQ(2u, copy->GetColumnCount());
        EXPECT_EQ(dumps[0], SetOpColumnDump(copy->GetColumn(0)));
        EXPECT_EQ(dumps[1], SetOpColumnDump(copy->GetColumn(1)));
        // This mark came from the handler, so the copy must take over the column's description and
        // not just its type.
        EXPECT_EQ(SQL_PRED_NONE, copy->GetColumn(1)->GetSearchable());
        EXPECT_EQ(&handler, copy->GetCoercionHandler());
        EXPECT_TRUE(copy->IsAllOptPresent());
        EXPECT_EQ(copy, copy->GetLeftOperand()->GetParent());
        EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { copy->GetColumn(2); }).m_key);
    }
    EXPECT_NE(copies[0]->GetColumn(0), copies[1]->GetColumn(0));
    // The copies were not typed again: the handler was asked for the source alone.
    EXPECT_EQ(2u, handler.m_asked.size());
    // Two columns come from the union through the subquery and one from T3.
    EXPECT_EQ(3u, treeCopy->GetAsRelationalExpr()->GetColumnCount());
}

// VALUES (1, 'a'), (2, 'b'), ... unites its rows one at a time, so unions nest as deep as the
// list is long; EXCEPT chains nest as deep as they are written.
TEST(AESetOperationTest, LongValuesListsAndSetOperationChainsAreHandledOnASmallStack)
{
    // The loop makes one node per row after the first, so 20000 rows nest 19999 levels. A method
    // that recursed once per level would use stack in proportion to that.
    for (uint32_t rows : {500u, 20000u})
    {
        SCOPED_TRACE(rows);
        // The work runs inside the helper, which reports back as text; an empty string is the
        // result wanted.
        const std::string failure = RunAlgebraOnSmallStack(
            [&]
            {
                SharedPtr<DSIExtResultSet> firstStore(new SetOpTable("T1", {kUnionInteger, kUnionVarchar10}));
                SharedPtr<DSIExtResultSet> lastStore(new SetOpTable("T2", {kUnionInteger, kUnionVarchar10}));
                AutoPtr<AERelationalExpr> values(new AETable(firstStore));
                AutoPtr<AERelationalExpr> chain(new AETable(firstStore));
                DSI::IColumn* firstColumn = chain->GetColumn(1);
                for (uint32_t i = 1; i < rows; ++i)
                {
                    AutoPtr<AEValueList> row(new AEValueList());
                    row->AddNode(Value("n", SQL_INTEGER));
                    row->AddNode(Value("s", SQL_VARCHAR));
                    AutoPtr<AERelationalExpr> next(new AETableConstructor(std::move(row)));
                    if (i + 1 == rows)
                    {
                        // The last row is a table on lastStore in place of the constructor, which
                        // Attach releases. As the unions nest to the left, firstStore lies at the
                        // bottom and lastStore directly under the top node, so marks on both show
                        // that the whole depth was covered.
                        next.Attach(new AETable(lastStore));
                    }
                    // The old tree is moved into the new union before Attach puts that union in
                    // the same variable, so nothing is released on the way.
                    values.Attach(new AEUnion(nullptr, std::move(values), std::move(next), true));
                    AutoPtr<AERelationalExpr> other(new AETable(lastStore));
                    // Odd i gives INTERSECT and even i EXCEPT, so the innermost node, at i = 1, is
                    // an INTERSECT.
                    if (0 == i % 2)
                    {
                        chain.Attach(new AEExcept(std::move(chain), std::move(other), false));
                    }
                    else
                    {
                        chain.Attach(new AEIntersect(std::move(chain), std::move(other), false));
                    }
                }
                EXPECT_EQ(2u, values->GetColumnCount());
                // Named after the first row's columns.
                EXPECT_EQ("a INTEGER NULL", SetOpColumnDump(values->GetColumn(0)));
                EXPECT_EQ("v", NameOf(values->GetColumn(1)));
                values->SetDataNeeded(1, true);
                EXPECT_TRUE(firstStore->GetDataNeeded(1));
                EXPECT_TRUE(lastStore->GetDataNeeded(1));
                EXPECT_EQ(2u, chain->GetColumnCount());
                // The first table's column object comes up unchanged through the whole chain.
                EXPECT_EQ(firstColumn, chain->GetColumn(1));
                // Column 0 this time: column 1 was marked through values already, and both trees
                // use the same stores, so marking it again would prove nothing.
                chain->SetDataNeeded(0, true);
                EXPECT_TRUE(firstStore->GetDataNeeded(0));
                EXPECT_TRUE(lastStore->GetDataNeeded(0));
                values->Validate();
                chain->Validate();
                // The copies are made and, at the end of the lambda, destroyed on the small stack
                // too, as are the source trees.
                AutoPtr<AENode> valuesCopy(values->Clone());
                AutoPtr<AENode> chainCopy(chain->Clone());
                EXPECT_EQ(2u, valuesCopy->GetAsRelationalExpr()->GetColumnCount());
                EXPECT_EQ(2u, chainCopy->GetAsRelationalExpr()->GetColumnCount());
            });
        EXPECT_EQ("", failure);
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
