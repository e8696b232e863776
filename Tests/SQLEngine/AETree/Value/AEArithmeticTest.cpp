/*
 * Checks how the engine's arithmetic nodes derive their result types, compare with one another,
 * copy themselves and report bad input. Operands written as short SQL texts become column or
 * literal nodes over the seeded table S.A, an operator character picks the node class, and the
 * resulting type is flattened to a string that is compared with the expected one. No query is run
 * for these checks: the nodes are built directly, with the coercion handler and the table taken
 * from an opened engine. A test therefore opens the engine first, with or without the coercion
 * override, and builds nodes after that. Leaves whose type can be changed stand in for parameters,
 * so that the tests can watch a parent derive its type again.
 */
#include "DSIExt/EngineTestSupport.h"

#include "TestStoreSeedLoader.h"
#include "TestStoreSqlDataEngine.h"

#include "AETree/AEAlgebraTestSupport.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/IQueryExecutor.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEDivide.h"
#include "SQLEngine/AETree/Value/AEIntervalLiteral.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEMultiply.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AESubtract.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEAdd;
using SQLEngine::AEBinaryValueExpr;
using SQLEngine::AEDivide;
using SQLEngine::AEMultiply;
using SQLEngine::AENegate;
using SQLEngine::AENode;
using SQLEngine::AESubtract;
using SQLEngine::AEValueExpr;
using SQLEngine::ICoercionHandler;
using Support::SqlTypeMetadata;

// The operands of the arithmetic cases: one column per type that arithmetic treats apart.
const char* const kArithmeticSeed = "table S.A\n"
                                    "  column I INTEGER\n"
                                    "  column UI INTEGER UNSIGNED NOT NULL\n"
                                    "  column SI SMALLINT\n"
                                    "  column BI BIGINT\n"
                                    "  column DEC DECIMAL(10,2)\n"
                                    "  column D50 DECIMAL(5,0)\n"
                                    "  column D31 DECIMAL(3,1)\n"
                                    "  column D20 DECIMAL(2,0)\n"
                                    "  column D3810 DECIMAL(38,10)\n"
                                    "  column DBL DOUBLE\n"
                                    "  column R REAL\n"
                                    "  column V3000 VARCHAR(3000)\n"
                                    "  column V2000 VARCHAR(2000)\n"
                                    "  column V2096 VARCHAR(2096)\n"
                                    "  column C10 CHAR(10)\n"
                                    "  column WV WVARCHAR(40)\n"
                                    "  column DT DATE\n"
                                    "  column TM TIME\n"
                                    "  column TS TIMESTAMP(3)\n"
                                    "  column IDAY INTERVAL_DAY(3)\n"
                                    "  column IDS INTERVAL_DAY_TO_SECOND(2,3)\n"
                                    "  column IYM INTERVAL_YEAR_TO_MONTH(3)\n"
                                    "  column IMO INTERVAL_MONTH(4)\n"
                                    "  column B BIT\n"
                                    "end\n";

// Holds the engine, its coercion handler and the open table for one test. Until Open has run, the
// handler is null and there is no table, so Column and Arithmetic may be used only after it. Open
// may be called again within a test to switch the override, but nodes built before that hold the
// earlier handler and table and should be gone by then, as they are in the tests that loop over
// both settings.
class AEArithmeticTest : public ::testing::Test
{
protected:
    // The seed is parsed once here and shared by every engine that Open creates. Members are
    // initialised in their order of declaration, so the connection exists by the time the
    // statement takes its address.
    AEArithmeticTest()
        : m_statement(&m_connection),
          m_seed(TestStore::TestStoreSeedLoader::Parse(kArithmeticSeed, "arith.seed"))
    {
    }

    // The store's engine, with the coercion override when asked, and the table S.A.
    void Open(bool in_isOverriding)
    {
        // Left empty when no override is asked for, which leaves the engine to its own typing
        // rules.
        std::map<std::string, std::string> settings;
        if (in_isOverriding)
        {
            settings["engine.overridecoercion"] = "Y";
        }
        // On a second call the old table goes before the engine that opened it is replaced, so the
        // table does not outlive its engine.
        m_table.Clear();
        m_engine = AutoPtr<TestStore::TestStoreSqlDataEngine>(
            new TestStore::TestStoreSqlDataEngine(&m_statement, m_seed, TestStore::TestStoreSwitches(),
                                                  settings, false, TestStore::TestStoreTypeInfoFactory()));
        // The context, and with it the handler, comes with the first statement.
        try
        {
            // Run for the context it sets up and not for its result, so an ErrorException from the
            // statement is dropped, while other exceptions still fail the test. It has to come
            // before the GetContext call below.
            m_engine->PrepareQuery(varav_wstring("SELECT 1 FROM S.A"));
        }
        catch (const Support::ErrorException&)
        {
        }
        // Fetched anew on each Open, since the handler comes from the context of the engine just
        // created. The pointer is borrowed: nothing here deletes it.
        m_handler = m_engine->GetContext()->GetCustomBehaviorProvider()->GetCoercionHandler();
        m_table = AutoPtr<SQLEngine::AETable>(new SQLEngine::AETable(m_engine->OpenTable(
            varav_wstring(), varav_wstring("S"), varav_wstring("A"), SQLEngine::TABLE_OPEN_READ_ONLY)));
    }

    SharedPtr<AEValueExpr> Column(const std::string& in_name)
    {
        for (uint16_t i = 0; i < m_table->GetColumnCount(); ++i)
        {
            if (NameOf(m_table->GetBaseColumn(i)) == in_name)
            {
                return SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(m_table.Get(), i));
            }
        }
        // ADD_FAILURE marks the test as failed but lets it run on; the fatal FAIL cannot be used
        // in a function that returns a value. The null pointer returned next is then refused by
        // the arithmetic node's constructor with InvalidArgument.
        ADD_FAILURE() << "no column " << in_name;
        return SharedPtr<AEValueExpr>();
    }

    // An operand written as SQL: a column of S.A, a number, a quoted string, a DATE literal or
    // INTERVAL 'n' DAY.
    SharedPtr<AEValueExpr> Operand(const std::string& in_text)
    {
        using SQLEngine::AELiteral;
        // The first characters decide the kind of operand, and text that matches none of the forms
        // is taken as a column name. That works because no column of S.A starts with a quote or a
        // digit, or matches the DATE or INTERVAL prefix with its quote.
        if ('\'' == in_text[0])
        {
            return SharedPtr<AEValueExpr>(
                new AELiteral(SQLEngine::PS_LT_CHAR_STR, varav_wstring(in_text), false, false));
        }
        // A reverse search limited to position 0 is a test for a prefix. The opening quote is part
        // of the prefix, so a column whose name merely begins with DATE would not match.
        if (0 == in_text.rfind("DATE '", 0))
        {
            // Dropping five characters removes the word and its space but keeps the quotes, so
            // DATE '2020-01-31' hands over '2020-01-31' still quoted, just as the character
            // literal above is.
            return SharedPtr<AEValueExpr>(
                new AELiteral(SQLEngine::PS_LT_DATE, varav_wstring(in_text.substr(5)), false, false));
        }
        if (0 == in_text.rfind("INTERVAL '", 0))
        {
            // Here the quotes are dropped: the prefix is ten characters long, so for INTERVAL '3'
            // DAY the value starts at index 10, the closing quote is found at 11, and one
            // character, 3, is taken. What follows the closing quote is not read, and the literal
            // is made a DAY interval whatever it says.
            const std::string value = in_text.substr(10, in_text.find('\'', 10) - 10);
            return SharedPtr<AEValueExpr>(
                new SQLEngine::AEIntervalLiteral(SQLEngine::PS_LT_INTERVAL_DAY, varav_wstring(value), 2, 6));
        }
        // The cast is needed because isdigit is undefined for a negative char other than EOF.
        if (isdigit(static_cast<unsigned char>(in_text[0])))
        {
            // The exponent is looked for before the decimal point, since 1.5E0 has both and must
            // count as approximate. 2.5 becomes a decimal literal and 1 an unsigned integer. A
            // sign is not handled: -1 would be looked up as a column.
            const SQLEngine::PSLiteralType kind =
                (std::string::npos != in_text.find_first_of("eE"))
                    ? SQLEngine::PS_LT_APPROX_NUM
                    : ((std::string::npos != in_text.find('.')) ? SQLEngine::PS_LT_DECIMAL
                                                                : SQLEngine::PS_LT_USINT);
            return SharedPtr<AEValueExpr>(new AELiteral(kind, varav_wstring(in_text), false, true));
        }
        return Column(in_text);
    }

    // Builds the node for one operator character with the current handler. The type is worked out
    // while the node is being constructed, so an incompatible pair throws from here and no node is
    // returned.
    SharedPtr<AEValueExpr> Arithmetic(char in_operator, SharedPtr<AEValueExpr> in_left,
                                      SharedPtr<AEValueExpr> in_right)
    {
        switch (in_operator)
        {
        case '+':
            return SharedPtr<AEValueExpr>(new AEAdd(m_handler, in_left, in_right));
        case '-':
            return SharedPtr<AEValueExpr>(new AESubtract(m_handler, in_left, in_right));
        case '*':
            return SharedPtr<AEValueExpr>(new AEMultiply(m_handler, in_left, in_right));
        // Joining text has no class of its own: it is an AEAdd whose last argument is true, which
        // JoinsText reports later.
        case '|':
            return SharedPtr<AEValueExpr>(new AEAdd(m_handler, in_left, in_right, true));
        // Stands for '/', but any other unknown character also ends up as a division, so a new
        // operator needs its own case above.
        default:
            return SharedPtr<AEValueExpr>(new AEDivide(m_handler, in_left, in_right));
        }
    }

    // Members are destroyed in reverse order of declaration: the table goes first, then the
    // engine, the seed, the statement, the connection and the driver. Keep this order, because the
    // table comes from the engine, and the engine and the statement were given the addresses of
    // the statement and the connection.
    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    std::shared_ptr<const TestStore::TestStoreSeed> m_seed;
    AutoPtr<TestStore::TestStoreSqlDataEngine> m_engine;
    ICoercionHandler* m_handler = nullptr;
    AutoPtr<SQLEngine::AETable> m_table;
};

// A named value whose type a test can change, as a parameter's changes once its value is known.
class ArithmeticLeaf final : public SQLEngine::AETerminalExprT<AEValueExpr>
{
public:
    // Goes through Retype, so that the first type is set in the same way as a later one.
    ArithmeticLeaf(const char* in_name, AutoPtr<SqlTypeMetadata> in_type)
    {
        SetName(varav_wstring(in_name));
        Retype(std::move(in_type));
    }

    ArithmeticLeaf(const ArithmeticLeaf& in_other) : SQLEngine::AETerminalExprT<AEValueExpr>(in_other) {}

    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    AENode* Clone() const override { return new ArithmeticLeaf(*this); }
    // Reports itself as a column, so code that looks at the node type treats the leaf as one.
    SQLEngine::AENodeType GetNodeType() const override { return SQLEngine::AE_NT_COLUMN; }
    varav_wstring GetLogString() const override { return varav_wstring("ArithmeticLeaf"); }

    // Leaves of the same name are alike.
    bool IsEqual(const AENode* in_other) const override
    {
        // The type plays no part: a leaf x of VARCHAR(10) equals a leaf x of DECIMAL(10,2). The
        // other node must be a value expression, because its name is fetched before the node types
        // are compared. The const_casts are there because GetName is called on non-const nodes.
        varav_wstring mine;
        varav_wstring theirs;
        const_cast<ArithmeticLeaf*>(this)->GetName(mine);
        const_cast<AEValueExpr*>(in_other->GetAsValueExpr())->GetName(theirs);
        return (in_other->GetNodeType() == GetNodeType()) && (mine == theirs);
    }

    // Replaces the type without telling the parent. A node above keeps its old result until
    // UpdateMetadata is called on it, and the tests rely on that gap to see whether the update
    // notices the change.
    void Retype(AutoPtr<SqlTypeMetadata> in_type)
    {
        // The length must be read before the next line, which moves the type away and leaves
        // in_type empty. Setting both keeps the column's length in step with the type.
        ColumnMetadata().m_columnLength = in_type->GetLengthOrIntervalPrecision();
        SetMetadata(std::move(in_type));
    }
};

// Makes a type with the factory's defaults and changes only what is given. A length of 0 and a
// negative precision mean "leave as it is", and the scale is ignored unless a precision is given.
// So (SQL_VARCHAR, 10) gives VARCHAR(10), and (SQL_DECIMAL, 0, 10, 2) gives DECIMAL(10,2).
AutoPtr<SqlTypeMetadata> ArithmeticType(int16_t in_sqlType, uint32_t in_length = 0, int16_t in_precision = -1,
                                        int16_t in_scale = 0)
{
    AutoPtr<SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
    if (0 != in_length)
    {
        type->SetLengthOrIntervalPrecision(in_length);
    }
    if (0 <= in_precision)
    {
        type->SetPrecision(in_precision);
        type->SetScale(in_scale);
    }
    return type;
}

// For leaves that are not retyped later. A test that needs Retype keeps a plain ArithmeticLeaf
// pointer beside the holder, because the shared pointer returned here exposes only the base type.
SharedPtr<AEValueExpr> ArithmeticLeafOf(const char* in_name, AutoPtr<SqlTypeMetadata> in_type)
{
    return SharedPtr<AEValueExpr>(new ArithmeticLeaf(in_name, std::move(in_type)));
}

// The type of a value as SQLDescribeCol would report it, and whether an arithmetic node takes
// its operands in their own types: "SQL_DECIMAL(38,2) size 38", "SQL_TYPE_TIMESTAMP(3) size 23
// own types", "SQL_INTERVAL_DAY(9,6) size ...".
std::string ArithmeticDump(AEValueExpr& in_value)
{
    const SqlTypeMetadata& type = *in_value.GetMetadata();
    std::string dump =
        Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(type.GetSqlType()).GetAsUTF8();
    // The suffix is restricted to numeric types, so that an unsigned flag on a character or date
    // type would not show up in the dump.
    if (type.IsUnsigned() && Support::SqlDataTypeUtilities::GetInstance().IsNumericType(type.GetSqlType()))
    {
        dump += " UNSIGNED";
    }
    // What stands in the brackets depends on the type: precision and scale for exact numbers, as
    // in (38,2), leading precision and then fractional seconds for intervals, as in (9,3), and
    // only the fractional seconds for a timestamp, as in (3). Integers, DOUBLE and DATE get no
    // brackets.
    if (type.IsExactNumericType() || type.IsIntervalType() ||
        (Support::ZOV_SQL_TYPE_TIMESTAMP == type.GetZOVType()))
    {
        dump +=
            "(" + std::to_string(type.IsIntervalType() ? static_cast<int>(type.GetLengthOrIntervalPrecision())
                                                       : static_cast<int>(type.GetPrecision()));
        if (type.IsExactNumericType())
        {
            dump += "," + std::to_string(type.GetScale());
        }
        else if (type.IsIntervalType())
        {
            dump += "," + std::to_string(type.GetPrecision());
        }
        dump += ")";
    }
    else if (type.IsAnyCharacterType())
    {
        dump += "(" + std::to_string(type.GetLengthOrIntervalPrecision()) + ")";
    }
    dump += " size " + std::to_string(in_value.GetColumnSize());
    // The shape has to be asked first, because GetAsBinaryValueExpr raises InvalidOperation on a
    // node that is not binary, such as a column or a negation.
    if (in_value.IsBinaryValueExpr() &&
        !static_cast<AEBinaryValueExpr*>(in_value.GetAsBinaryValueExpr())->NeedsOperandConversion())
    {
        dump += " own types";
    }
    return dump;
}

// The dump of the typed node, or the refusal: "error KEY STATE: param, param, param".
std::string ArithmeticDumpOrError(const std::function<SharedPtr<AEValueExpr>()>& in_make)
{
    try
    {
        SharedPtr<AEValueExpr> node = in_make();
        return ArithmeticDump(*node);
    }
    catch (const Support::ErrorException& e)
    {
        return AlgebraErrorText(e);
    }
}

// One operation of the table, as the SQL "SELECT left op right FROM S.A" writes it ('|' for ||),
// with the typed dump the engine gives and, where the store's coercion override changes it, the
// dump under the override.
struct ArithmeticCase
{
    // The two operands are texts in the form Operand reads, and the operator is a character
    // Arithmetic knows.
    const char* m_left;
    char m_operator;
    const char* m_right;
    // Either a type as ArithmeticDump writes it or an error text as ArithmeticDumpOrError returns
    // it.
    const char* m_expected;
    // Null means that the override gives the same result as m_expected, not that nothing is
    // expected.
    const char* m_overridden;
};

const ArithmeticCase kArithmeticCases[] = {
    // Exact numbers: precision and scale by the operator's rule, capped at 38, the widest DECIMAL
    // described; a quotient gives up decimals (down to six) before integer digits.
    {"DEC", '+', "1", "SQL_DECIMAL(38,2) size 38", nullptr},
    {"1", '+', "2.5", "SQL_DECIMAL(38,1) size 38", nullptr},
    {"I", '+', "1.5", "SQL_DECIMAL(38,1) size 38", nullptr},
    {"DEC", '-', "D50", "SQL_DECIMAL(11,2) size 11", nullptr},
    {"DEC", '/', "D50", "SQL_DECIMAL(16,8) size 16", nullptr},
    {"D31", '/', "D20", "SQL_DECIMAL(8,6) size 8", nullptr},
    {"D3810", '*', "D3810", "SQL_DECIMAL(38,20) size 38", nullptr},
    {"D3810", '/', "D3810", "SQL_DECIMAL(38,6) size 38", nullptr},
    {"D3810", '/', "D31", "SQL_DECIMAL(38,9) size 38", nullptr},
    {"DEC", '*', "I", "SQL_DECIMAL(21,2) size 21", nullptr},
    // Integers and approximate numbers; the override widens INTEGER + INTEGER only.
    {"I", '+', "I", "SQL_DOUBLE size 15", "SQL_BIGINT size 19"},
    {"I", '-', "I", "SQL_DOUBLE size 15", nullptr},
    {"I", '+', "SI", "SQL_DOUBLE size 15", nullptr},
    {"UI", '+', "UI", "SQL_DOUBLE size 15", "SQL_BIGINT size 19"},
    {"UI", '+', "I", "SQL_DOUBLE size 15", "SQL_BIGINT size 19"},
    {"I", '*', "BI", "SQL_DOUBLE size 15", nullptr},
    {"I", '/', "I", "SQL_DOUBLE size 15", nullptr},
    {"DBL", '+', "I", "SQL_DOUBLE size 15", nullptr},
    {"R", '*', "R", "SQL_DOUBLE size 15", nullptr},
    {"I", '+', "1.5E0", "SQL_DECIMAL(38,1) size 38", nullptr},
    {"I", '+', "1.5E300", "SQL_DOUBLE size 15", nullptr},
    // Concatenation: the sizes add up; past 4096 characters the string is long.
    {"V3000", '+', "V2000", "SQL_LONGVARCHAR(5000) size 5000", nullptr},
    {"V2096", '+', "V2000", "SQL_VARCHAR(4096) size 4096", nullptr},
    {"C10", '+', "C10", "SQL_CHAR(20) size 20", nullptr},
    {"C10", '+', "'abc'", "SQL_CHAR(13) size 13", nullptr},
    {"'a'", '-', "'b'", "error IncompatibleBinaryOperandTypes 42000: SQL_CHAR, SQL_CHAR, binary minus",
     nullptr},
    {"V3000", '*', "I", "error IncompatibleBinaryOperandTypes 42000: SQL_VARCHAR, SQL_INTEGER, multiply",
     nullptr},
    // || joins text: text with text as + does; a number, a date or a time as its text, as long as
    // its display size, into varying text of the character operand's kind (wide without one),
    // which the override's sum of two integers does not touch; the pairs CONCAT refuses it
    // refuses.
    {"C10", '|', "C10", "SQL_CHAR(20) size 20", nullptr},
    {"V3000", '|', "V2000", "SQL_LONGVARCHAR(5000) size 5000", nullptr},
    {"I", '|', "I", "SQL_WVARCHAR(22) size 22", nullptr},
    {"UI", '|', "I", "SQL_WVARCHAR(21) size 21", nullptr},
    {"C10", '|', "I", "SQL_VARCHAR(21) size 21", nullptr},
    {"I", '|', "WV", "SQL_WVARCHAR(51) size 51", nullptr},
    {"'a'", '|', "DEC", "SQL_VARCHAR(13) size 13", nullptr},
    {"1", '|', "2.5", "SQL_WVARCHAR(45) size 45", nullptr},
    {"V3000", '|', "DBL", "SQL_VARCHAR(3024) size 3024", nullptr},
    {"V2096", '|', "D3810", "SQL_VARCHAR(2136) size 2136", nullptr},
    {"DT", '|', "C10", "SQL_VARCHAR(20) size 20", nullptr},
    {"TS", '|', "TS", "SQL_WVARCHAR(46) size 46", nullptr},
    {"B", '|', "WV", "SQL_WVARCHAR(41) size 41", nullptr},
    {"IDAY", '|', "C10",
     "error IncompatibleBinaryOperandTypes 42000: SQL_INTERVAL_DAY, SQL_CHAR, boolean operation", nullptr},
    {"DT", '|', "I",
     "error IncompatibleBinaryOperandTypes 42000: SQL_TYPE_DATE, SQL_INTEGER, boolean operation", nullptr},
    // Dates, timestamps and intervals: typed by the tables, computed in their own types.
    {"DT", '-', "DT", "SQL_DOUBLE size 15 own types", nullptr},
    {"TS", '+', "INTERVAL '3' DAY", "SQL_TYPE_TIMESTAMP(3) size 23 own types", nullptr},
    {"TS", '-', "IDAY", "SQL_TYPE_TIMESTAMP(3) size 23 own types", nullptr},
    {"DT", '+', "IDAY",
     "error IncompatibleBinaryOperandTypes 42000: SQL_TYPE_DATE, SQL_INTERVAL_DAY, binary plus", nullptr},
    {"DT", '+', "I", "SQL_TYPE_DATE size 10 own types", nullptr},
    {"IDAY", '+', "IDAY", "SQL_INTERVAL_DAY(9,0) size 9", nullptr},
    {"IDAY", '+', "IDS", "SQL_INTERVAL_DAY_TO_SECOND(9,3) size 22", nullptr},
    {"IDAY", '*', "2", "SQL_INTERVAL_DAY(9,0) size 9 own types", nullptr},
    {"2", '*', "IDS", "SQL_INTERVAL_DAY_TO_SECOND(9,3) size 22 own types", nullptr},
    {"IDS", '/', "DBL", "SQL_INTERVAL_DAY_TO_SECOND(9,3) size 22 own types", nullptr},
    {"IYM", '-', "IMO", "SQL_INTERVAL_YEAR_TO_MONTH(9,0) size 12", nullptr},
    {"IDAY", '+', "IYM",
     "error IncompatibleBinaryOperandTypes 42000: SQL_INTERVAL_DAY, "
     "SQL_INTERVAL_YEAR_TO_MONTH, binary plus",
     nullptr},
    {"TS", '+', "TS",
     "error IncompatibleBinaryOperandTypes 42000: SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, "
     "binary plus",
     nullptr},
};

TEST_F(AEArithmeticTest, EachOperandPairIsTypedByTheHandlerFirstAndTheTablesAfter)
{
    for (const bool isOverriding : {false, true})
    {
        Open(isOverriding);
        for (const ArithmeticCase& c : kArithmeticCases)
        {
            // This text only labels a failure and is not run; the node is built from the three
            // fields directly.
            const std::string sql = std::string("SELECT ") + c.m_left + " " + c.m_operator + " " + c.m_right +
                                    " FROM S.A" + (isOverriding ? " (coercion override)" : "");
            SCOPED_TRACE(sql);
            // A row without an overridden result is still checked with the override on, which
            // proves that the override leaves that pair alone.
            const std::string expected =
                (isOverriding && (nullptr != c.m_overridden)) ? c.m_overridden : c.m_expected;
            EXPECT_EQ(expected,
                      ArithmeticDumpOrError(
                          [&] { return Arithmetic(c.m_operator, Operand(c.m_left), Operand(c.m_right)); }));
        }
    }
}

// A literal operand is retyped to suit the other operand before the result is typed: to the
// other operand's exact type, else to the table's result; only the left one when both are
// literals, and never when the types are equal or one is no number.
TEST_F(AEArithmeticTest, ANumericLiteralOperandIsRetypedToSuitTheOtherOperand)
{
    Open(false);
    struct Case
    {
        const char* m_left;
        const char* m_right;
        const char* m_leftAfter;
        const char* m_rightAfter;
    };
    // 1 starts as SMALLINT UNSIGNED. Beside DEC it becomes DECIMAL(38,0), which is why DEC + 1 has
    // 38 digits in the table above; beside DBL it becomes DOUBLE. In 1 + 2.5 the left literal
    // turns exact and the right one keeps its own type. 1 + 2 have equal types and 'abc' is no
    // number, so these stay as they were. Columns keep their types throughout.
    const Case kCases[] = {
        {"1", "2.5", "SQL_DECIMAL(38,0) size 38", "SQL_DECIMAL(38,1) size 38"},
        {"I", "1.5", "SQL_INTEGER size 10", "SQL_DECIMAL(38,1) size 38"},
        {"DEC", "1", "SQL_DECIMAL(10,2) size 10", "SQL_DECIMAL(38,0) size 38"},
        {"1", "DBL", "SQL_DOUBLE size 15", "SQL_DOUBLE size 15"},
        {"1", "2", "SQL_SMALLINT UNSIGNED size 5", "SQL_SMALLINT UNSIGNED size 5"},
        {"C10", "'abc'", "SQL_CHAR(10) size 10", "SQL_CHAR(3) size 3"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string("SELECT ") + c.m_left + " + " + c.m_right + " FROM S.A");
        SharedPtr<AEValueExpr> left = Operand(c.m_left);
        SharedPtr<AEValueExpr> right = Operand(c.m_right);
        // The sum is built for its effect on the operands: the constructor retypes the very nodes
        // held in left and right, which are dumped afterwards.
        SharedPtr<AEValueExpr> sum = Arithmetic('+', left, right);
        EXPECT_EQ(c.m_leftAfter, ArithmeticDump(*left));
        EXPECT_EQ(c.m_rightAfter, ArithmeticDump(*right));
    }
}

// || joins numbers as they are written, never retyped as a sum's operands are; a join is alike
// only with a join of the same operands in the same order (text added by + joins too), and a copy
// joins as well.
TEST_F(AEArithmeticTest, AJoinKeepsItsNumbersAsWrittenAndIsNoSum)
{
    Open(false);
    SharedPtr<AEValueExpr> one = Operand("1");
    SharedPtr<AEValueExpr> half = Operand("2.5");
    SharedPtr<AEValueExpr> joined = Arithmetic('|', one, half);
    // In the sum 1 + 2.5 this same literal would have become DECIMAL(38,0). Its written type has
    // to survive a join, since the length of the joined text comes from it: 5 for SMALLINT
    // UNSIGNED and 40 for DECIMAL(38,1), 45 together.
    EXPECT_EQ("SQL_SMALLINT UNSIGNED size 5", ArithmeticDump(*one));
    EXPECT_EQ("SQL_DECIMAL(38,1) size 38", ArithmeticDump(*half));

    SharedPtr<AEValueExpr> join = Arithmetic('|', Column("I"), Column("DEC"));
    // Asked from both sides, because each node runs its own comparison: the sum must reject the
    // join just as the join rejects the sum, although both are AEAdd nodes over the same columns.
    EXPECT_FALSE(join->IsEquivalent(Arithmetic('+', Column("I"), Column("DEC")).Get()));
    EXPECT_FALSE(Arithmetic('+', Column("I"), Column("DEC"))->IsEquivalent(join.Get()));
    EXPECT_FALSE(join->IsEquivalent(Arithmetic('|', Column("DEC"), Column("I")).Get()));
    EXPECT_TRUE(join->IsEquivalent(Arithmetic('|', Column("I"), Column("DEC")).Get()));
    // With two character operands + joins as well, so the two spellings mean the same and must
    // match even though only one was built with the join flag.
    EXPECT_TRUE(Arithmetic('+', Column("C10"), Column("WV"))
                    ->IsEquivalent(Arithmetic('|', Column("C10"), Column("WV")).Get()));
    // The copy has to carry the join flag along. Without it, the copy of I || DEC would be a
    // numeric sum with another type. The cast below holds because a join is an AEAdd.
    AutoPtr<AENode> copy(join->Clone());
    EXPECT_TRUE(static_cast<AEAdd*>(copy.Get())->JoinsText());
    EXPECT_TRUE(copy->IsEquivalent(join.Get()));
    EXPECT_EQ(ArithmeticDump(*join), ArithmeticDump(*copy->GetAsValueExpr()));
}

TEST_F(AEArithmeticTest, SumsAndProductsAreAlikeWithTheirOperandsInEitherOrder)
{
    Open(false);
    struct Case
    {
        const char* m_label;
        char m_operator;
        // Whether a OP b equals b OP a: true for + and *, false for - and /.
        bool m_isSwappedAlike;
    };
    const Case kCases[] = {
        {"a + b", '+', true}, {"a * b", '*', true}, {"a - b", '-', false}, {"a / b", '/', false}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        SharedPtr<AEValueExpr> inOrder = Arithmetic(c.m_operator, Column("I"), Column("DEC"));
        SharedPtr<AEValueExpr> same = Arithmetic(c.m_operator, Column("I"), Column("DEC"));
        SharedPtr<AEValueExpr> swapped = Arithmetic(c.m_operator, Column("DEC"), Column("I"));
        SharedPtr<AEValueExpr> other = Arithmetic(c.m_operator, Column("I"), Column("DBL"));
        EXPECT_TRUE(inOrder->IsEquivalent(same.Get()));
        // Checked from both sides, so that the answer does not depend on which node is asked.
        EXPECT_EQ(c.m_isSwappedAlike, inOrder->IsEquivalent(swapped.Get()));
        EXPECT_EQ(c.m_isSwappedAlike, swapped->IsEquivalent(inOrder.Get()));
        EXPECT_FALSE(inOrder->IsEquivalent(other.Get()));
        // An operation is not alike with one of its own operands, which also covers comparing
        // nodes of different kinds.
        EXPECT_FALSE(inOrder->IsEquivalent(Column("I").Get()));
    }
    // Nested: (I + DEC) * -(DBL - R) against -(DBL - R) * (DEC + I), and not against
    // -(R - DBL) * (DEC + I).
    auto nested = [&](bool in_isSwapped, bool in_isDifferenceSwapped)
    {
        SharedPtr<AEValueExpr> sum = in_isSwapped ? Arithmetic('+', Column("DEC"), Column("I"))
                                                  : Arithmetic('+', Column("I"), Column("DEC"));
        SharedPtr<AEValueExpr> difference = in_isDifferenceSwapped
                                                ? Arithmetic('-', Column("R"), Column("DBL"))
                                                : Arithmetic('-', Column("DBL"), Column("R"));
        SharedPtr<AEValueExpr> negation(new AENegate(difference));
        return in_isSwapped ? Arithmetic('*', negation, sum) : Arithmetic('*', sum, negation);
    };
    EXPECT_TRUE(nested(false, false)->IsEquivalent(nested(true, false).Get()));
    EXPECT_FALSE(nested(false, false)->IsEquivalent(nested(true, true).Get()));
    // Under another node, the sum still compares both ways.
    SharedPtr<AEValueExpr> outer(new AENegate(nested(false, false)));
    SharedPtr<AEValueExpr> outerSwapped(new AENegate(nested(true, false)));
    EXPECT_TRUE(outer->IsEquivalent(outerSwapped.Get()));
}

TEST_F(AEArithmeticTest, ACopyKeepsTheTypeAndHandlerAndIsRetypedOnlyWhenAnOperandChanged)
{
    for (const bool isOverriding : {false, true})
    {
        SCOPED_TRACE(isOverriding ? "coercion override" : "engine's rules");
        Open(isOverriding);
        // The plain pointer is kept for calling Retype later, while the holder on the next line
        // owns the leaf. The pointer is valid only as long as the holder or the concatenation
        // keeps the leaf alive.
        ArithmeticLeaf* left = new ArithmeticLeaf("x", ArithmeticType(SQL_VARCHAR, 10));
        SharedPtr<AEValueExpr> leftHolder(left);
        SharedPtr<AEValueExpr> concatenation =
            Arithmetic('+', leftHolder, ArithmeticLeafOf("y", ArithmeticType(SQL_VARCHAR, 20)));
        SharedPtr<AEValueExpr> sum = Arithmetic('+', Column("I"), Column("I"));
        // The lengths add up: 10 + 20 = 30.
        EXPECT_EQ("SQL_VARCHAR(30) size 30", ArithmeticDump(*concatenation));

        AutoPtr<AENode> copy(sum->Clone());
        AEBinaryValueExpr* copiedSum =
            static_cast<AEBinaryValueExpr*>(copy->GetAsValueExpr()->GetAsBinaryValueExpr());
        EXPECT_EQ(ArithmeticDump(*sum), ArithmeticDump(*copiedSum));
        // The copy needs the same handler, or a later update could type it by other rules than the
        // original, most visibly for INTEGER + INTEGER under the override.
        EXPECT_EQ(m_handler, copiedSum->GetCoercionHandler());
        // The copy is a tree of its own: it has no parent yet, its operands are new nodes, and
        // they point to the copy and not to the original sum.
        EXPECT_EQ(nullptr, copiedSum->GetParent());
        EXPECT_EQ(copiedSum, copiedSum->GetChild(0)->GetParent());
        EXPECT_NE(sum->GetChild(0), copiedSum->GetChild(0));
        // Nothing changed: no update, also where the handler typed the sum.
        EXPECT_FALSE(copiedSum->UpdateMetadata(nullptr));
        EXPECT_FALSE(sum->UpdateMetadata(nullptr));
        EXPECT_FALSE(concatenation->UpdateMetadata(nullptr));

        // An operand that keeps its SQL type but grows: the concatenation follows.
        left->Retype(ArithmeticType(SQL_VARCHAR, 5000));
        EXPECT_TRUE(concatenation->UpdateMetadata(nullptr));
        EXPECT_EQ("SQL_LONGVARCHAR(5020) size 5020", ArithmeticDump(*concatenation));
        // The update above has taken note of the new operand type, so asking again reports no
        // change.
        EXPECT_FALSE(concatenation->UpdateMetadata(nullptr));
        // An operand that changes its SQL type.
        left->Retype(ArithmeticType(SQL_WVARCHAR, 5));
        EXPECT_TRUE(concatenation->UpdateMetadata(nullptr));
        EXPECT_EQ("SQL_WVARCHAR(25) size 25", ArithmeticDump(*concatenation));
    }
}

TEST_F(AEArithmeticTest, ADecimalResultFollowsAChangedPrecisionOfItsOperand)
{
    Open(false);
    ArithmeticLeaf* left = new ArithmeticLeaf("p", ArithmeticType(SQL_DECIMAL, 0, 10, 2));
    SharedPtr<AEValueExpr> leftHolder(left);
    SharedPtr<AEValueExpr> product = Arithmetic('*', leftHolder, Column("D50"));
    // 10 + 5 + 1 = 16 digits and 2 + 0 = 2 decimals.
    EXPECT_EQ("SQL_DECIMAL(16,2) size 16", ArithmeticDump(*product));
    // The operand stays a DECIMAL and only its digits change, so the update has to compare
    // precision and scale too. The result becomes 20 + 5 + 1 = 26 digits with 4 + 0 = 4 decimals.
    left->Retype(ArithmeticType(SQL_DECIMAL, 0, 20, 4));
    EXPECT_TRUE(product->UpdateMetadata(nullptr));
    EXPECT_EQ("SQL_DECIMAL(26,4) size 26", ArithmeticDump(*product));
}

// Once a parameter is typed, a literal beside it is typed again from the type it was written
// with, as if the operation had been built with the parameter's new type: the DOUBLE the literal
// took beside the stand-in type, or beside the type of an earlier binding, leaves nothing behind.
TEST_F(AEArithmeticTest, ALiteralBesideAChangedOperandIsTypedAsIfBuiltWithTheNewType)
{
    Open(false);
    ArithmeticLeaf* marker = new ArithmeticLeaf("p", ArithmeticType(SQL_INTEGER));
    SharedPtr<AEValueExpr> markerHolder(marker);
    SharedPtr<AEValueExpr> one = Operand("1");
    SharedPtr<AEValueExpr> sum = Arithmetic('+', markerHolder, one);
    // Beside INTEGER the table's result is DOUBLE, so the literal is retyped from SMALLINT
    // UNSIGNED to DOUBLE.
    EXPECT_EQ("SQL_DOUBLE size 15", ArithmeticDump(*one));
    EXPECT_EQ("SQL_DOUBLE size 15", ArithmeticDump(*sum));
    // If the update started from the DOUBLE the literal has now, the sum would stay approximate.
    // Starting from SMALLINT UNSIGNED makes the literal DECIMAL(38,0) and the sum DECIMAL(38,2).
    marker->Retype(ArithmeticType(SQL_DECIMAL, 0, 10, 2));
    EXPECT_TRUE(sum->UpdateMetadata(nullptr));
    // The yardstick is an operation newly built with the final types. Both the literal and the
    // result are compared with it, since a right result could hide a literal left with an old
    // type.
    SharedPtr<AEValueExpr> freshOne = Operand("1");
    SharedPtr<AEValueExpr> freshMarker(new ArithmeticLeaf("p", ArithmeticType(SQL_DECIMAL, 0, 10, 2)));
    SharedPtr<AEValueExpr> fresh = Arithmetic('+', freshMarker, freshOne);
    EXPECT_EQ(ArithmeticDump(*freshOne), ArithmeticDump(*one));
    EXPECT_EQ(ArithmeticDump(*fresh), ArithmeticDump(*sum));
    EXPECT_EQ("SQL_DECIMAL(38,2) size 38", ArithmeticDump(*sum));
    // Back to the first type: the first typing again, nothing changed since.
    marker->Retype(ArithmeticType(SQL_INTEGER));
    EXPECT_TRUE(sum->UpdateMetadata(nullptr));
    EXPECT_EQ("SQL_DOUBLE size 15", ArithmeticDump(*one));
    EXPECT_EQ("SQL_DOUBLE size 15", ArithmeticDump(*sum));
    EXPECT_FALSE(sum->UpdateMetadata(nullptr));

    // The same with a literal that has a scale to lose: 2.5 is DECIMAL(38,1), turns into DOUBLE
    // beside a DOUBLE, and must return to DECIMAL(38,1) beside an exact operand. The scale of 1
    // cannot be read back from DOUBLE, so it has to come from the type as written.
    ArithmeticLeaf* other = new ArithmeticLeaf("q", ArithmeticType(SQL_INTEGER));
    SharedPtr<AEValueExpr> otherHolder(other);
    SharedPtr<AEValueExpr> half = Operand("2.5");
    SharedPtr<AEValueExpr> exact = Arithmetic('+', otherHolder, half);
    EXPECT_EQ("SQL_DECIMAL(38,1) size 38", ArithmeticDump(*half));
    other->Retype(ArithmeticType(SQL_DOUBLE));
    EXPECT_TRUE(exact->UpdateMetadata(nullptr));
    EXPECT_EQ("SQL_DOUBLE size 15", ArithmeticDump(*half));
    EXPECT_EQ("SQL_DOUBLE size 15", ArithmeticDump(*exact));
    other->Retype(ArithmeticType(SQL_DECIMAL, 0, 10, 2));
    EXPECT_TRUE(exact->UpdateMetadata(nullptr));
    EXPECT_EQ("SQL_DECIMAL(38,1) size 38", ArithmeticDump(*half));
}

TEST_F(AEArithmeticTest, NodesRefuseMissingOperandsAndIndexesOutsideTheirShape)
{
    Open(false);
    struct Case
    {
        const char* m_label;
        // Expected to throw. The functions capture by reference, so the sum and the negation they
        // use are declared before the table and outlive it.
        std::function<void()> m_call;
        const char* m_key;
    };
    SharedPtr<AEValueExpr> sum = Arithmetic('+', Column("I"), Column("DEC"));
    SharedPtr<AEValueExpr> negation(new AENegate(Column("DEC")));
    // Children are counted from 0, so 2 is the first index outside a sum and 1 the first outside a
    // negation. The negation without an operand is written with braces because parentheses would
    // make it the declaration of a function.
    const Case kCases[] = {
        {"no left operand", [&] { AEAdd add(m_handler, SharedPtr<AEValueExpr>(), Column("I")); },
         "InvalidArgument"},
        {"no right operand", [&] { AEDivide divide(m_handler, Column("I"), SharedPtr<AEValueExpr>()); },
         "InvalidArgument"},
        {"no negated operand", [&] { AENegate negate{SharedPtr<AEValueExpr>()}; }, "InvalidArgument"},
        {"child 2 of a sum", [&] { sum->GetChild(2); }, "InvalidArgument"},
        {"child 1 of a negation", [&] { negation->GetChild(1); }, "InvalidArgument"},
        {"a sum as a negation", [&] { sum->GetAsUnaryValueExpr(); }, "InvalidOperation"},
        {"a negation as a sum", [&] { negation->GetAsBinaryValueExpr(); }, "InvalidOperation"},
        {"another table's handler call",
         [&]
         {
             // Asks the handler with the lookup table for UNION, which is not an arithmetic one.
             // The metadata of the sum merely serves as two valid types, so the table argument is
             // what gets refused.
             SQLEngine::DSIICoerceType(m_handler, *sum->GetMetadata(), *sum->GetMetadata(), 1, 1,
                                       SQLEngine::AE_LUT_UNION);
         },
         "InvalidArgument"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        // Only the error key is compared; the message parameters are left out.
        EXPECT_EQ(c.m_key, CatchAlgebraError(c.m_call).m_key);
    }
}

TEST_F(AEArithmeticTest, ANegationDescribesItsOperandsColumnAndEachNodeNamesItself)
{
    Open(false);
    SharedPtr<AEValueExpr> column = Column("I");
    // Two negations, so the description has to pass through more than one level to reach the
    // column.
    SharedPtr<AEValueExpr> negation(new AENegate(SharedPtr<AEValueExpr>(new AENegate(column))));
    // For a signed operand the negation hands on the operand's own metadata and does not make a
    // copy, so the two pointers are equal.
    EXPECT_EQ(column->GetMetadata(), negation->GetMetadata());
    EXPECT_EQ(column->GetColumnMetadata(), negation->GetColumnMetadata());
    EXPECT_EQ(column->IsNullable(), negation->IsNullable());
    EXPECT_EQ(column->GetColumnSize(), negation->GetColumnSize());
    EXPECT_TRUE(negation->IsUnaryValueExpr());
    // Its type follows the operand's: the nodes above derive theirs again.
    EXPECT_TRUE(negation->UpdateMetadata(nullptr));
    EXPECT_EQ(column->GetMetadata(), negation->GetMetadata());

    // An unsigned operand's values go below zero: its negation, and every negation over that,
    // is of the next wider signed type; the column is still the operand's.
    SharedPtr<AEValueExpr> unsignedColumn = Column("UI");
    SharedPtr<AEValueExpr> inner(new AENegate(unsignedColumn));
    SharedPtr<AEValueExpr> outer(new AENegate(inner));
    // The outer negation has a signed BIGINT below it and needs no further widening, so both nodes
    // report the same type.
    for (const SharedPtr<AEValueExpr>& node : {inner, outer})
    {
        EXPECT_EQ(SQL_BIGINT, node->GetMetadata()->GetSqlType());
        EXPECT_FALSE(node->GetMetadata()->IsUnsigned());
        EXPECT_EQ(19u, node->GetColumnSize());
        EXPECT_EQ(unsignedColumn->GetColumnMetadata(), node->GetColumnMetadata());
    }

    struct Case
    {
        SharedPtr<AEValueExpr> m_node;
        SQLEngine::AENodeType m_type;
        const char* m_log;
    };
    const Case kCases[] = {
        {Arithmetic('+', Column("I"), Column("I")), SQLEngine::AE_NT_ADD, "AEAdd"},
        {Arithmetic('-', Column("I"), Column("I")), SQLEngine::AE_NT_SUBTRACT, "AESubtract"},
        {Arithmetic('*', Column("I"), Column("I")), SQLEngine::AE_NT_MULTIPLY, "AEMultiply"},
        {Arithmetic('/', Column("I"), Column("I")), SQLEngine::AE_NT_DIVIDE, "AEDivide"},
        {negation, SQLEngine::AE_NT_NEGATE, "AENegate"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_log);
        EXPECT_EQ(c.m_type, c.m_node->GetNodeType());
        EXPECT_EQ(c.m_log, c.m_node->GetLogString().GetAsUTF8());
        // The visitor reaches the node's own visit.
        struct Recorder : SQLEngine::AENodeVisitor
        {
            void DefaultVisit(AENode* in_node) override { m_seen = in_node; }
            AENode* m_seen = nullptr;
        } recorder;
        c.m_node->AcceptVisitor(recorder);
        EXPECT_EQ(c.m_node.Get(), recorder.m_seen);
        // Closes the round for each node class: a copy is alike with its original.
        AutoPtr<AENode> copy(c.m_node->Clone());
        EXPECT_TRUE(copy->IsEquivalent(c.m_node.Get()));
    }
}

TEST_F(AEArithmeticTest, ARefusedOperationLeavesItsOperandsWithoutAParent)
{
    Open(false);
    SharedPtr<AEValueExpr> left = Operand("'a'");
    SharedPtr<AEValueExpr> right = Operand("'b'");
    // The types are refused while the subtraction is being constructed. The operands survive
    // because left and right hold them too, and they must not keep a pointer to a parent that
    // never came to be.
    EXPECT_EQ("IncompatibleBinaryOperandTypes",
              CatchAlgebraError([&] { Arithmetic('-', left, right); }).m_key);
    EXPECT_EQ(nullptr, left->GetParent());
    EXPECT_EQ(nullptr, right->GetParent());
    // The operands can go under another node.
    SharedPtr<AEValueExpr> concatenation = Arithmetic('+', left, right);
    EXPECT_EQ(concatenation.Get(), left->GetParent());
    EXPECT_EQ("SQL_CHAR(2) size 2", ArithmeticDump(*concatenation));
}

TEST_F(AEArithmeticTest, AnOperationOverAParameterDependsOnAParameter)
{
    Open(false);
    SharedPtr<AEValueExpr> marker = ArithmeticLeafOf("marker", ArithmeticType(SQL_INTEGER));
    // The flag is set on the leaf alone; the operations built below have to pick it up from their
    // operand.
    marker->SetDynamicParameterExpr(true);
    // The parameter is tried on the right, on the left and under a negation, since an operation
    // that looked at one side only would miss it. Operations over plain columns serve as the
    // counter-check.
    EXPECT_TRUE(Arithmetic('-', Column("I"), marker)->IsDynamicParameterExpr());
    EXPECT_TRUE(Arithmetic('*', marker, Column("I"))->IsDynamicParameterExpr());
    EXPECT_FALSE(Arithmetic('*', Column("I"), Column("I"))->IsDynamicParameterExpr());
    EXPECT_TRUE(SharedPtr<AEValueExpr>(new AENegate(marker))->IsDynamicParameterExpr());
    EXPECT_FALSE(SharedPtr<AEValueExpr>(new AENegate(Column("I")))->IsDynamicParameterExpr());
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
