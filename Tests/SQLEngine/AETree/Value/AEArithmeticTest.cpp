#include "DSIExt/EngineTestSupport.h"

#include "TestStoreSeedLoader.h"
#include "TestStoreSqlDataEngine.h"

#include "AETree/AEAlgebraTestSupport.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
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

class AEArithmeticTest : public ::testing::Test
{
protected:
    AEArithmeticTest()
        : m_statement(&m_connection), m_seed(TestStore::TestStoreSeedLoader::Parse(kArithmeticSeed, "arith.seed"))
    {
    }

    // The store's engine, with the coercion override when asked, and the table S.A.
    void Open(bool in_isOverriding)
    {
        std::map<std::string, std::string> settings;
        if (in_isOverriding)
        {
            settings["engine.overridecoercion"] = "Y";
        }
        m_table.Clear();
        m_engine = AutoPtr<TestStore::TestStoreSqlDataEngine>(new TestStore::TestStoreSqlDataEngine(
            &m_statement, m_seed, TestStore::TestStoreSwitches(), settings, false,
            TestStore::TestStoreTypeInfoFactory()));
        // The context, and with it the handler, comes with the first statement.
        try
        {
            m_engine->PrepareQuery(varav_wstring("SELECT 1 FROM S.A"));
        }
        catch (const Support::ErrorException&)
        {
        }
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
        ADD_FAILURE() << "no column " << in_name;
        return SharedPtr<AEValueExpr>();
    }

    // An operand written as SQL: a column of S.A, a number, a quoted string, a DATE literal or
    // INTERVAL 'n' DAY.
    SharedPtr<AEValueExpr> Operand(const std::string& in_text)
    {
        using SQLEngine::AELiteral;
        if ('\'' == in_text[0])
        {
            return SharedPtr<AEValueExpr>(
                new AELiteral(SQLEngine::PS_LT_CHAR_STR, varav_wstring(in_text), false, false));
        }
        if (0 == in_text.rfind("DATE '", 0))
        {
            return SharedPtr<AEValueExpr>(
                new AELiteral(SQLEngine::PS_LT_DATE, varav_wstring(in_text.substr(5)), false, false));
        }
        if (0 == in_text.rfind("INTERVAL '", 0))
        {
            const std::string value = in_text.substr(10, in_text.find('\'', 10) - 10);
            return SharedPtr<AEValueExpr>(
                new SQLEngine::AEIntervalLiteral(SQLEngine::PS_LT_INTERVAL_DAY, varav_wstring(value), 2, 6));
        }
        if (isdigit(static_cast<unsigned char>(in_text[0])))
        {
            const SQLEngine::PSLiteralType kind =
                (std::string::npos != in_text.find_first_of("eE"))
                    ? SQLEngine::PS_LT_APPROX_NUM
                    : ((std::string::npos != in_text.find('.')) ? SQLEngine::PS_LT_DECIMAL : SQLEngine::PS_LT_USINT);
            return SharedPtr<AEValueExpr>(new AELiteral(kind, varav_wstring(in_text), false, true));
        }
        return Column(in_text);
    }

    SharedPtr<AEValueExpr> Arithmetic(char in_operator, SharedPtr<AEValueExpr> in_left, SharedPtr<AEValueExpr> in_right)
    {
        switch (in_operator)
        {
        case '+':
            return SharedPtr<AEValueExpr>(new AEAdd(m_handler, in_left, in_right));
        case '-':
            return SharedPtr<AEValueExpr>(new AESubtract(m_handler, in_left, in_right));
        case '*':
            return SharedPtr<AEValueExpr>(new AEMultiply(m_handler, in_left, in_right));
        default:
            return SharedPtr<AEValueExpr>(new AEDivide(m_handler, in_left, in_right));
        }
    }

    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    std::shared_ptr<const TestStore::TestStoreSeed> m_seed;
    AutoPtr<TestStore::TestStoreSqlDataEngine> m_engine;
    ICoercionHandler* m_handler = nullptr;
    AutoPtr<SQLEngine::AETable> m_table;
};

// The type of a value as SQLDescribeCol would report it, and whether an arithmetic node takes
// its operands in their own types: "SQL_DECIMAL(41,2) size 41", "SQL_TYPE_TIMESTAMP(3) size 23
// own types", "SQL_INTERVAL_DAY(9,6) size ...".
std::string TypedDump(AEValueExpr& in_value)
{
    const SqlTypeMetadata& type = *in_value.GetMetadata();
    std::string dump = Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(type.GetSqlType()).GetAsUTF8();
    if (type.IsUnsigned() && Support::SqlDataTypeUtilities::GetInstance().IsNumericType(type.GetSqlType()))
    {
        dump += " UNSIGNED";
    }
    if (type.IsExactNumericType() || type.IsIntervalType() || (Support::ZOV_SQL_TYPE_TIMESTAMP == type.GetZOVType()))
    {
        dump += "(" + std::to_string(type.IsIntervalType() ? static_cast<int>(type.GetLengthOrIntervalPrecision())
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
    if (in_value.IsBinaryValueExpr() &&
        !static_cast<AEBinaryValueExpr*>(in_value.GetAsBinaryValueExpr())->NeedsOperandConversion())
    {
        dump += " own types";
    }
    return dump;
}

// The dump of the typed node, or the refusal: "error KEY STATE: param, param, param".
std::string DumpOrError(const std::function<SharedPtr<AEValueExpr>()>& in_make)
{
    try
    {
        SharedPtr<AEValueExpr> node = in_make();
        return TypedDump(*node);
    }
    catch (const Support::ErrorException& e)
    {
        std::string text = "error " + e.GetMessageKeyOrText().GetAsUTF8() + " " +
                           Support::SQLState(e.GetStateKey()).c_str() + ":";
        const char* separator = " ";
        for (const varav_wstring& param : e.GetMessageParams())
        {
            text += separator + param.GetAsUTF8();
            separator = ", ";
        }
        return text;
    }
}

// One operation of the table, as the SQL "SELECT left op right FROM S.A" writes it, with the
// typed dump the engine gives and, where the store's coercion override changes it, the dump
// under the override.
struct ArithmeticCase
{
    const char* m_left;
    char m_operator;
    const char* m_right;
    const char* m_expected;
    const char* m_overridden;
};

const ArithmeticCase kArithmeticCases[] = {
    // Exact numbers: precision and scale by the operator's rule, capped at 72.
    {"DEC", '+', "1", "SQL_DECIMAL(41,2) size 41", nullptr},
    {"1", '+', "2.5", "SQL_DECIMAL(40,1) size 40", nullptr},
    {"I", '+', "1.5", "SQL_DECIMAL(39,1) size 39", nullptr},
    {"DEC", '-', "D50", "SQL_DECIMAL(11,2) size 11", nullptr},
    {"DEC", '/', "D50", "SQL_DECIMAL(16,8) size 16", nullptr},
    {"D31", '/', "D20", "SQL_DECIMAL(8,6) size 8", nullptr},
    {"D3810", '*', "D3810", "SQL_DECIMAL(72,20) size 72", nullptr},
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
    {"I", '+', "1.5E0", "SQL_DECIMAL(39,1) size 39", nullptr},
    {"I", '+', "1.5E300", "SQL_DOUBLE size 15", nullptr},
    // Concatenation: the sizes add up; past 4096 characters the string is long.
    {"V3000", '+', "V2000", "SQL_LONGVARCHAR(5000) size 5000", nullptr},
    {"V2096", '+', "V2000", "SQL_VARCHAR(4096) size 4096", nullptr},
    {"C10", '+', "C10", "SQL_CHAR(20) size 20", nullptr},
    {"C10", '+', "'abc'", "SQL_CHAR(13) size 13", nullptr},
    {"'a'", '-', "'b'", "error IncompatibleBinaryOperandTypes 42000: SQL_CHAR, SQL_CHAR, binary minus", nullptr},
    {"V3000", '*', "I", "error IncompatibleBinaryOperandTypes 42000: SQL_VARCHAR, SQL_INTEGER, multiply",
     nullptr},
    // Dates, timestamps and intervals: typed by the tables, computed in their own types.
    {"DT", '-', "DT", "SQL_DOUBLE size 15 own types", nullptr},
    {"TS", '+', "INTERVAL '3' DAY", "SQL_TYPE_TIMESTAMP(3) size 23 own types", nullptr},
    {"TS", '-', "IDAY", "SQL_TYPE_TIMESTAMP(3) size 23 own types", nullptr},
    {"DT", '+', "IDAY", "error IncompatibleBinaryOperandTypes 42000: SQL_TYPE_DATE, SQL_INTERVAL_DAY, binary plus",
     nullptr},
    {"DT", '+', "I", "SQL_TYPE_DATE size 10 own types", nullptr},
    {"IDAY", '+', "IDAY", "SQL_INTERVAL_DAY(9,0) size 9", nullptr},
    {"IDAY", '+', "IDS", "SQL_INTERVAL_DAY_TO_SECOND(9,3) size 22", nullptr},
    {"IDAY", '*', "2", "SQL_INTERVAL_DAY(9,0) size 9 own types", nullptr},
    {"2", '*', "IDS", "SQL_INTERVAL_DAY_TO_SECOND(9,3) size 22 own types", nullptr},
    {"IDS", '/', "DBL", "SQL_INTERVAL_DAY_TO_SECOND(9,3) size 22 own types", nullptr},
    {"IYM", '-', "IMO", "SQL_INTERVAL_YEAR_TO_MONTH(9,0) size 12", nullptr},
    {"IDAY", '+', "IYM", "error IncompatibleBinaryOperandTypes 42000: SQL_INTERVAL_DAY, "
                         "SQL_INTERVAL_YEAR_TO_MONTH, binary plus",
     nullptr},
    {"TS", '+', "TS", "error IncompatibleBinaryOperandTypes 42000: SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, "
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
            const std::string sql = std::string("SELECT ") + c.m_left + " " + c.m_operator + " " + c.m_right +
                                    " FROM S.A" + (isOverriding ? " (coercion override)" : "");
            SCOPED_TRACE(sql);
            const std::string expected = (isOverriding && (nullptr != c.m_overridden)) ? c.m_overridden : c.m_expected;
            EXPECT_EQ(expected, DumpOrError([&] { return Arithmetic(c.m_operator, Operand(c.m_left), Operand(c.m_right)); }));
        }
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
