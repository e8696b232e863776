/*
 * Checks the tables that give the result type of a binary operation, a comparison or a union from
 * the SQL types of its two operands. Expected cells are read from a text data file and compared
 * with both the raw arrays and the lookup function, which must agree. The remaining tests pin down
 * what the lookup does around the tables: mapping older date and time codes, widening an unsigned
 * operand that meets a signed one, and refusing bad pairs, types or codes. Operand order matters
 * throughout, as the left type picks the row and the right type the column.
 */
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;

// The type names of the data file and their codes.
const std::map<std::string, int16_t> kTypeCodes = {
    {"CHAR", SQL_CHAR},
    {"VARCHAR", SQL_VARCHAR},
    {"LONGVARCHAR", SQL_LONGVARCHAR},
    {"BIT", SQL_BIT},
    {"TINYINT", SQL_TINYINT},
    {"SMALLINT", SQL_SMALLINT},
    {"INTEGER", SQL_INTEGER},
    {"BIGINT", SQL_BIGINT},
    {"FLOAT", SQL_FLOAT},
    {"REAL", SQL_REAL},
    {"DOUBLE", SQL_DOUBLE},
    {"DECIMAL", SQL_DECIMAL},
    {"NUMERIC", SQL_NUMERIC},
    {"TIMESTAMP", SQL_TYPE_TIMESTAMP},
    {"DATE", SQL_TYPE_DATE},
    {"TIME", SQL_TYPE_TIME},
    {"WCHAR", SQL_WCHAR},
    {"WVARCHAR", SQL_WVARCHAR},
    {"WLONGVARCHAR", SQL_WLONGVARCHAR},
    {"BINARY", SQL_BINARY},
    {"VARBINARY", SQL_VARBINARY},
    {"LONGVARBINARY", SQL_LONGVARBINARY},
    {"I_DAY", SQL_INTERVAL_DAY},
    {"I_DAY_HOUR", SQL_INTERVAL_DAY_TO_HOUR},
    {"I_DAY_MINUTE", SQL_INTERVAL_DAY_TO_MINUTE},
    {"I_DAY_SECOND", SQL_INTERVAL_DAY_TO_SECOND},
    {"I_HOUR", SQL_INTERVAL_HOUR},
    {"I_HOUR_MINUTE", SQL_INTERVAL_HOUR_TO_MINUTE},
    {"I_HOUR_SECOND", SQL_INTERVAL_HOUR_TO_SECOND},
    {"I_MINUTE", SQL_INTERVAL_MINUTE},
    {"I_MINUTE_SECOND", SQL_INTERVAL_MINUTE_TO_SECOND},
    {"I_MONTH", SQL_INTERVAL_MONTH},
    {"I_SECOND", SQL_INTERVAL_SECOND},
    {"I_YEAR", SQL_INTERVAL_YEAR},
    {"I_YEAR_MONTH", SQL_INTERVAL_YEAR_TO_MONTH},
    {"GUID", SQL_GUID},
};

// Links a table's name in the data file with its lookup code and its raw cells, so one loop can
// check both ways of reading it.
struct TableInfo
{
    const char* m_name;
    AELookupTableCode m_code;
    const int16_t* m_cells;
};

// Each name must be spelled as in the data file, because the rows are fetched with at(), which
// throws for an unknown name. A wrong pairing of code and array shows up as soon as their cells
// differ.
const TableInfo kTables[] = {
    {"s_binaryPlusTableHybrid", AE_LUT_ADD, AESqlTypesLookupTable::s_binaryPlusTableHybrid},
    {"s_binaryMinusTableHybrid", AE_LUT_SUBTRACT, AESqlTypesLookupTable::s_binaryMinusTableHybrid},
    {"s_divisionTable", AE_LUT_DIVIDE, AESqlTypesLookupTable::s_divisionTable},
    {"s_multiplicationTableHybrid", AE_LUT_MULTIPLY, AESqlTypesLookupTable::s_multiplicationTableHybrid},
    {"s_booleanExprCoercionTableVaz", AE_LUT_BOOLEAN, AESqlTypesLookupTable::s_booleanExprCoercionTableVaz},
    {"s_unionTable", AE_LUT_UNION, AESqlTypesLookupTable::s_unionTable},
};

struct ExpectedTables
{
    // The right-hand types in file order; cell n of a row belongs to column name n.
    std::vector<std::string> m_columns;
    // Per table name, per left type name, the cells.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> m_cells;
};

// Reads the file line by line. A "columns" line adds the right-hand types, a "table" line names
// the current table, and any other line is a row such as "BIT : x y z", meaning left type,
// separator, cells. Rows go to the table named last, so a table line has to come before its rows.
ExpectedTables LoadExpectedTables()
{
    ExpectedTables expected;
    std::ifstream file(std::string(VARAV_SOURCE_DIR) +
                       "/Tests/SQLEngine/AETree/Data/SqlTypesLookupTables.txt");
    // An ASSERT can't be used in a function that returns a value, so a missing file is only
    // recorded here. The caller's size checks then stop the test.
    EXPECT_TRUE(file.good());
    std::string line;
    std::string table;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string first;
        // Skips blank lines and those whose first word starts with '#'.
        if (!(words >> first) || ('#' == first[0]))
        {
            continue;
        }
        if ("columns" == first)
        {
            for (std::string word; words >> word;)
            {
                expected.m_columns.push_back(word);
            }
        }
        else if ("table" == first)
        {
            words >> table;
        }
        else
        {
            // The separator is read and dropped. It must stand apart from the type name by a
            // space, or the first cell would be lost in its place.
            std::string colon;
            words >> colon;
            // Creates the table and the row on first use. A row given twice would grow to 72 cells
            // and fail the later check for 36.
            std::vector<std::string>& cells = expected.m_cells[table][first];
            for (std::string word; words >> word;)
            {
                cells.push_back(word);
            }
        }
    }
    return expected;
}

TEST(AESqlTypesLookupTableTest, EveryCellOfEveryTableMatchesTheDataFile)
{
    // The sizes are asserted before any cell is read: 36 types make 36 * 36 = 1296 cells per
    // table, or 7776 over the six tables.
    const ExpectedTables expected = LoadExpectedTables();
    ASSERT_EQ(36u, expected.m_columns.size());
    ASSERT_EQ(6u, expected.m_cells.size());
    for (const TableInfo& table : kTables)
    {
        SCOPED_TRACE(table.m_name);
        const auto& rows = expected.m_cells.at(table.m_name);
        ASSERT_EQ(36u, rows.size());
        for (const std::string& left : expected.m_columns)
        {
            const int16_t leftType = kTypeCodes.at(left);
            const std::vector<std::string>& cells = rows.at(left);
            // Ensures that every cell has a column name, since the loop below indexes the column
            // list by cell position.
            ASSERT_EQ(36u, cells.size()) << left;
            for (size_t c = 0; c < cells.size(); ++c)
            {
                const std::string& right = expected.m_columns[c];
                const int16_t rightType = kTypeCodes.at(right);
                SCOPED_TRACE(left + " with " + right);
                // The arrays are stored row by row. With a left index of 2 and a right index of 5
                // the cell is 2 * 36 + 5 = 77. GetIndexForType supplies both indexes, so the order
                // of types in the data file need not match the arrays.
                const int index = AESqlTypesLookupTable::GetIndexForType(leftType) * 36 +
                                  AESqlTypesLookupTable::GetIndexForType(rightType);
                // A dash marks a pair that isn't allowed: the raw cell holds AE_LUT_NOT_ALLOWED,
                // and the lookup throws instead of returning that marker.
                if ("-" == cells[c])
                {
                    EXPECT_EQ(AE_LUT_NOT_ALLOWED, table.m_cells[index]);
                    EXPECT_THROW(
                        AESqlTypesLookupTable::GetEntry(table.m_code, leftType, false, rightType, false),
                        SESqlErrorException);
                }
                else
                {
                    const int16_t result = kTypeCodes.at(cells[c]);
                    EXPECT_EQ(result, table.m_cells[index]);
                    // Both operands are passed as unsigned here and as signed in the refused
                    // branch. Operands of equal signedness aren't widened, so the lookup must
                    // return the table's own cell.
                    EXPECT_EQ(result,
                              AESqlTypesLookupTable::GetEntry(table.m_code, leftType, true, rightType, true));
                }
            }
        }
    }
}

TEST(AESqlTypesLookupTableTest, TheTellingCasesOfTheTypingRules)
{
    // 0 marks an operation that is not allowed.
    struct Case
    {
        AELookupTableCode m_code;
        int16_t m_left;
        int16_t m_right;
        int16_t m_result;
    };
    // Many rules depend on operand order. DECIMAL + VARCHAR is DECIMAL, but VARCHAR + DECIMAL is
    // refused; NUMERIC + INTEGER is DECIMAL, but the reverse is NUMERIC. SECOND + MINUTE gives
    // HOUR TO SECOND, while MINUTE + SECOND gives MINUTE TO SECOND. Even equal operands may change
    // type: INTEGER + INTEGER is DOUBLE, and CHAR united with CHAR is VARCHAR. Don't add a
    // mirrored case without looking up its own cell.
    const Case kCases[] = {
        {AE_LUT_ADD, SQL_INTEGER, SQL_INTEGER, SQL_DOUBLE},
        {AE_LUT_ADD, SQL_INTEGER, SQL_DECIMAL, SQL_DECIMAL},
        {AE_LUT_ADD, SQL_NUMERIC, SQL_INTEGER, SQL_DECIMAL},
        {AE_LUT_ADD, SQL_INTEGER, SQL_NUMERIC, SQL_NUMERIC},
        {AE_LUT_ADD, SQL_FLOAT, SQL_FLOAT, SQL_DOUBLE},
        {AE_LUT_ADD, SQL_FLOAT, SQL_DECIMAL, SQL_FLOAT},
        {AE_LUT_ADD, SQL_CHAR, SQL_VARCHAR, SQL_CHAR},
        {AE_LUT_ADD, SQL_VARCHAR, SQL_CHAR, SQL_VARCHAR},
        {AE_LUT_ADD, SQL_CHAR, SQL_WVARCHAR, SQL_WCHAR},
        {AE_LUT_ADD, SQL_VARCHAR, SQL_WLONGVARCHAR, SQL_WLONGVARCHAR},
        {AE_LUT_ADD, SQL_DECIMAL, SQL_VARCHAR, SQL_DECIMAL},
        {AE_LUT_ADD, SQL_VARCHAR, SQL_DECIMAL, 0},
        {AE_LUT_ADD, SQL_TYPE_DATE, SQL_INTEGER, SQL_TYPE_DATE},
        {AE_LUT_ADD, SQL_BIT, SQL_TYPE_DATE, 0},
        {AE_LUT_ADD, SQL_TYPE_DATE, SQL_INTERVAL_DAY, 0},
        {AE_LUT_ADD, SQL_INTERVAL_HOUR, SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP},
        {AE_LUT_ADD, SQL_INTERVAL_SECOND, SQL_INTERVAL_MINUTE, SQL_INTERVAL_HOUR_TO_SECOND},
        {AE_LUT_ADD, SQL_INTERVAL_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND, SQL_INTERVAL_HOUR_TO_SECOND},
        {AE_LUT_ADD, SQL_INTERVAL_MINUTE, SQL_INTERVAL_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND},
        {AE_LUT_ADD, SQL_INTERVAL_DAY, SQL_INTERVAL_HOUR, SQL_INTERVAL_DAY_TO_HOUR},
        {AE_LUT_ADD, SQL_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_SECOND, SQL_INTERVAL_HOUR_TO_SECOND},
        {AE_LUT_ADD, SQL_INTERVAL_MONTH, SQL_INTERVAL_YEAR, SQL_INTERVAL_YEAR_TO_MONTH},
        {AE_LUT_ADD, SQL_INTERVAL_YEAR, SQL_INTERVAL_DAY, 0},
        {AE_LUT_SUBTRACT, SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, SQL_DOUBLE},
        {AE_LUT_SUBTRACT, SQL_TYPE_TIMESTAMP, SQL_INTERVAL_DAY, SQL_TYPE_TIMESTAMP},
        {AE_LUT_SUBTRACT, SQL_INTERVAL_DAY, SQL_TYPE_TIMESTAMP, 0},
        {AE_LUT_SUBTRACT, SQL_VARCHAR, SQL_TYPE_TIMESTAMP, SQL_INTEGER},
        {AE_LUT_SUBTRACT, SQL_TYPE_TIMESTAMP, SQL_CHAR, SQL_DOUBLE},
        {AE_LUT_MULTIPLY, SQL_INTERVAL_DAY, SQL_DOUBLE, SQL_INTERVAL_DAY},
        {AE_LUT_DIVIDE, SQL_DOUBLE, SQL_BIT, 0},
        {AE_LUT_DIVIDE, SQL_BIT, SQL_DOUBLE, SQL_DOUBLE},
        {AE_LUT_BOOLEAN, SQL_VARBINARY, SQL_VARBINARY, 0},
        {AE_LUT_BOOLEAN, SQL_CHAR, SQL_INTERVAL_DAY, SQL_INTERVAL_DAY},
        {AE_LUT_BOOLEAN, SQL_INTERVAL_DAY, SQL_CHAR, 0},
        {AE_LUT_BOOLEAN, SQL_VARCHAR, SQL_WCHAR, SQL_WCHAR},
        {AE_LUT_BOOLEAN, SQL_WCHAR, SQL_LONGVARCHAR, SQL_LONGVARCHAR},
        {AE_LUT_BOOLEAN, SQL_LONGVARCHAR, SQL_INTEGER, SQL_LONGVARCHAR},
        {AE_LUT_BOOLEAN, SQL_CHAR, SQL_INTEGER, SQL_INTEGER},
        {AE_LUT_BOOLEAN, SQL_DECIMAL, SQL_NUMERIC, SQL_DECIMAL},
        {AE_LUT_BOOLEAN, SQL_REAL, SQL_FLOAT, SQL_REAL},
        {AE_LUT_BOOLEAN, SQL_INTEGER, SQL_TYPE_TIME, 0},
        {AE_LUT_BOOLEAN, SQL_TYPE_DATE, SQL_DOUBLE, 0},
        {AE_LUT_BOOLEAN, SQL_TYPE_TIMESTAMP, SQL_VARCHAR, SQL_TYPE_TIMESTAMP},
        {AE_LUT_BOOLEAN, SQL_TYPE_TIME, SQL_TYPE_DATE, 0},
        {AE_LUT_BOOLEAN, SQL_TYPE_DATE, SQL_TYPE_TIME, 0},
        {AE_LUT_BOOLEAN, SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP},
        {AE_LUT_BOOLEAN, SQL_GUID, SQL_INTEGER, 0},
        {AE_LUT_BOOLEAN, SQL_CHAR, SQL_GUID, SQL_GUID},
        {AE_LUT_UNION, SQL_BIT, SQL_TINYINT, 0},
        {AE_LUT_UNION, SQL_TINYINT, SQL_BIT, SQL_TINYINT},
        {AE_LUT_UNION, SQL_TYPE_DATE, SQL_TYPE_TIME, 0},
        {AE_LUT_UNION, SQL_TYPE_DATE, SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP},
        {AE_LUT_UNION, SQL_CHAR, SQL_CHAR, SQL_VARCHAR},
        {AE_LUT_UNION, SQL_BINARY, SQL_VARBINARY, SQL_VARBINARY},
        {AE_LUT_UNION, SQL_FLOAT, SQL_NUMERIC, SQL_FLOAT},
        {AE_LUT_UNION, SQL_REAL, SQL_SMALLINT, SQL_DOUBLE},
        {AE_LUT_UNION, SQL_INTEGER, SQL_NUMERIC, SQL_NUMERIC},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_code) + ": " + std::to_string(c.m_left) + " with " +
                     std::to_string(c.m_right));
        // Zero can serve as the marker because it is no type of these tables; the last test shows
        // that it is refused as an operand.
        if (0 == c.m_result)
        {
            EXPECT_THROW(AESqlTypesLookupTable::GetEntry(c.m_code, c.m_left, false, c.m_right, false),
                         SESqlErrorException);
        }
        else
        {
            EXPECT_EQ(c.m_result,
                      AESqlTypesLookupTable::GetEntry(c.m_code, c.m_left, false, c.m_right, false));
        }
    }
}

TEST(AESqlTypesLookupTableTest, ARefusedOperationNamesBothTypesAndTheOperation)
{
    // Caught by hand rather than with EXPECT_THROW, because the key, state and parameters have to
    // be examined.
    try
    {
        AESqlTypesLookupTable::GetEntry(AE_LUT_ADD, SQL_TYPE_DATE, false, SQL_INTERVAL_DAY, false);
        FAIL() << "nothing thrown";
    }
    catch (const SESqlErrorException& e)
    {
        EXPECT_EQ("IncompatibleBinaryOperandTypes", e.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_EQ(Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, e.GetStateKey());
        ASSERT_EQ(3u, e.GetMessageParams().size());
        // The parameters follow the operands: left type, right type, then the operation's readable
        // name. Both types are allowed in the tables; it is their pairing that is refused.
        EXPECT_EQ("SQL_TYPE_DATE", e.GetMessageParams()[0].GetAsUTF8());
        EXPECT_EQ("SQL_INTERVAL_DAY", e.GetMessageParams()[1].GetAsUTF8());
        EXPECT_EQ("binary plus", e.GetMessageParams()[2].GetAsUTF8());
    }
}

TEST(AESqlTypesLookupTableTest, AnUnsignedOperandMetWithASignedOneIsWidenedOneStep)
{
    struct Case
    {
        const char* m_name;
        AELookupTableCode m_code;
        int16_t m_left;
        bool m_isLeftUnsigned;
        int16_t m_right;
        bool m_isRightUnsigned;
        int16_t m_result;
    };
    // When exactly one operand is unsigned, it moves up one step before the lookup: TINYINT to
    // SMALLINT, INTEGER to BIGINT, BIGINT to DECIMAL. The result still comes from the table, so
    // unsigned INTEGER + INTEGER stays DOUBLE, while unsigned BIGINT + INTEGER becomes DECIMAL.
    // Two unsigned operands are left alone. The older codes SQL_DATE, SQL_TIME and SQL_TIMESTAMP
    // are looked up as their SQL_TYPE counterparts.
    const Case kCases[] = {
        // Looked up as BIGINT with INTEGER: the comparison type is BIGINT.
        {"unsigned INTEGER = INTEGER", AE_LUT_BOOLEAN, SQL_INTEGER, true, SQL_INTEGER, false, SQL_BIGINT},
        {"INTEGER = unsigned INTEGER", AE_LUT_BOOLEAN, SQL_INTEGER, false, SQL_INTEGER, true, SQL_BIGINT},
        // Looked up as DECIMAL against SMALLINT.
        {"unsigned BIGINT = SMALLINT", AE_LUT_BOOLEAN, SQL_BIGINT, true, SQL_SMALLINT, false, SQL_DECIMAL},
        {"unsigned TINYINT UNION TINYINT", AE_LUT_UNION, SQL_TINYINT, true, SQL_TINYINT, false, SQL_SMALLINT},
        {"two unsigned operands stay", AE_LUT_UNION, SQL_TINYINT, true, SQL_TINYINT, true, SQL_TINYINT},
        {"unsigned INTEGER + INTEGER", AE_LUT_ADD, SQL_INTEGER, true, SQL_INTEGER, false, SQL_DOUBLE},
        {"unsigned BIGINT + INTEGER is a decimal sum", AE_LUT_ADD, SQL_BIGINT, true, SQL_INTEGER, false,
         SQL_DECIMAL},
        {"ODBC 2 date + INTEGER", AE_LUT_ADD, SQL_DATE, false, SQL_INTEGER, false, SQL_TYPE_DATE},
        {"ODBC 2 timestamp - timestamp", AE_LUT_SUBTRACT, SQL_TIMESTAMP, false, SQL_TYPE_TIMESTAMP, false,
         SQL_DOUBLE},
        {"ODBC 2 time = TIME", AE_LUT_BOOLEAN, SQL_TIME, false, SQL_TYPE_TIME, false, SQL_TYPE_TIME},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(c.m_result, AESqlTypesLookupTable::GetEntry(c.m_code, c.m_left, c.m_isLeftUnsigned,
                                                              c.m_right, c.m_isRightUnsigned));
    }
    // The overload taking metadata must read type and signedness from the objects. This repeats
    // the unsigned BIGINT with SMALLINT case and expects the same DECIMAL; the right side's sign
    // flag keeps its default.
    Support::SqlTypeMetadata left;
    left.SetSqlType(SQL_BIGINT);
    left.SetIsUnsigned(true);
    Support::SqlTypeMetadata right;
    right.SetSqlType(SQL_SMALLINT);
    EXPECT_EQ(SQL_DECIMAL, AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, left, right));
}

TEST(AESqlTypesLookupTableTest, CodesMapToOperatorsWithDivisionAndMultiplicationSwapped)
{
    struct Case
    {
        AELookupTableCode m_code;
        SEOperatorID m_operator;
        const char* m_name;
    };
    // The boolean code is left out of these pairs because it has a name but no operator, as the
    // checks further down show.
    const Case kCases[] = {
        {AE_LUT_ADD, SE_OP_ADD, "binary plus"},  {AE_LUT_SUBTRACT, SE_OP_SUBTRACT, "binary minus"},
        {AE_LUT_DIVIDE, SE_OP_DIVIDE, "divide"}, {AE_LUT_MULTIPLY, SE_OP_MULTIPLY, "multiply"},
        {AE_LUT_UNION, SE_OP_UNION, "union"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(c.m_operator, AESqlTypesLookupTable::LUTCodeToOperatorID(c.m_code));
        EXPECT_EQ(c.m_name, AESqlTypesLookupTable::GetStringForLUTCode(c.m_code).GetAsUTF8());
    }
    // The numbers themselves are pinned: division is 3 and multiplication is 2. Renumbering the
    // operators would break this even if the names still matched.
    EXPECT_EQ(3, static_cast<int>(AESqlTypesLookupTable::LUTCodeToOperatorID(AE_LUT_DIVIDE)));
    EXPECT_EQ(2, static_cast<int>(AESqlTypesLookupTable::LUTCodeToOperatorID(AE_LUT_MULTIPLY)));
    // Division by an INTEGER is read from the division table, not the multiplication table.
    EXPECT_EQ(SQL_INTERVAL_DAY,
              AESqlTypesLookupTable::GetEntry(AE_LUT_DIVIDE, SQL_INTERVAL_DAY, false, SQL_INTEGER, false));
    // An interval may be divided by a number, but not a number by an interval. Multiplication
    // accepts that same operand order, so the two checks together show which table was read.
    EXPECT_THROW(AESqlTypesLookupTable::GetEntry(AE_LUT_DIVIDE, SQL_INTEGER, false, SQL_INTERVAL_DAY, false),
                 SESqlErrorException);
    EXPECT_EQ(SQL_INTERVAL_DAY,
              AESqlTypesLookupTable::GetEntry(AE_LUT_MULTIPLY, SQL_INTEGER, false, SQL_INTERVAL_DAY, false));
    EXPECT_EQ("boolean operation", AESqlTypesLookupTable::GetStringForLUTCode(AE_LUT_BOOLEAN).GetAsUTF8());
    // A comparison code covers no single operator, so asking for one is an argument error.
    EXPECT_THROW(AESqlTypesLookupTable::LUTCodeToOperatorID(AE_LUT_BOOLEAN), SEInvalidArgumentException);
    EXPECT_THROW(AESqlTypesLookupTable::LUTCodeToOperatorID(static_cast<AELookupTableCode>(6)),
                 SEInvalidArgumentException);
    EXPECT_THROW(AESqlTypesLookupTable::GetStringForLUTCode(static_cast<AELookupTableCode>(6)),
                 SEInvalidArgumentException);
    // An unknown code raises the argument exception, not the SQL error used for a refused pair of
    // types.
    EXPECT_THROW(AESqlTypesLookupTable::GetEntry(static_cast<AELookupTableCode>(6), SQL_INTEGER, false,
                                                 SQL_INTEGER, false),
                 SEInvalidArgumentException);
}

TEST(AESqlTypesLookupTableTest, TypesOutsideTheTablesGiveError126)
{
    // The explicit int16_t conversions give the list a single element type. The last value lies
    // far from the interval code it is built from, so it must not be taken for an interval.
    for (int16_t type : {int16_t(0), int16_t(-150), int16_t(-155), int16_t(SQL_INTERVAL_DAY + 1000)})
    {
        SCOPED_TRACE(type);
        try
        {
            // The bad type is on the left and the right one is valid, so the error can come only
            // from the left operand.
            AESqlTypesLookupTable::GetEntry(AE_LUT_ADD, type, false, SQL_INTEGER, false);
            FAIL() << "nothing thrown";
        }
        catch (const SESqlErrorException& e)
        {
            // A type without a place in the tables has its own key and state, distinct from the
            // incompatible-operands error for two known types that don't go together.
            EXPECT_EQ("InvalidSqlDataType", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_EQ(Support::DIAG_INVALID_SQL_DATA_TYPE, e.GetStateKey());
            ASSERT_EQ(3u, e.GetMessageParams().size());
            EXPECT_EQ("AETree/AESqlTypesLookupTable", e.GetMessageParams()[1].GetAsUTF8());
        }
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
