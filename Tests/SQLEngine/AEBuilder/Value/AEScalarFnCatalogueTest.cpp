// The scalar function catalogue as a table: each built-in function called in a SELECT over the
// seeded store, with the result type and the argument types it is given, or the SQL error its
// call raises. The rows live in one header per family of functions.
#include "AEBuilder/AEBuildHarness.h"
#include "AEBuilder/Value/AEScalarFnConversionCases.h"
#include "AEBuilder/Value/AEScalarFnDateTimeCases.h"
#include "AEBuilder/Value/AEScalarFnNumericCases.h"
#include "AEBuilder/Value/AEScalarFnStringCases.h"
#include "AEBuilder/Value/AEScalarFnSystemCases.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AETree/AENodeType.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEScalarFnCatalogueTest
{
namespace
{

std::string CatalogueTypeText(const Support::SqlTypeMetadata* in_type)
{
    if (nullptr == in_type)
    {
        return "(none)";
    }
    std::string text =
        Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_type->GetSqlType()).GetAsUTF8();
    text += "(" + std::to_string(in_type->GetLengthOrIntervalPrecision()) + ", " +
            std::to_string(in_type->GetPrecision()) + ", " + std::to_string(in_type->GetScale()) + ")";
    // As the type says: the type factory marks character and other non-numeric types unsigned.
    if (in_type->IsUnsigned())
    {
        text += " UNSIGNED";
    }
    return text;
}

// A text of types with the unsigned mark kept after numbers only: the type factory marks
// character, date and other types unsigned too, which rows may show or leave out.
std::string CatalogueSignOfNumbers(const std::string& in_text)
{
    static const char* const kNumbers[] = {"SQL_TINYINT(",  "SQL_SMALLINT(", "SQL_INTEGER(", "SQL_BIGINT(",
                                           "SQL_NUMERIC(",  "SQL_DECIMAL(",  "SQL_REAL(",    "SQL_FLOAT(",
                                           "SQL_DOUBLE("};
    if (0 == in_text.find("error "))
    {
        return in_text;
    }
    std::string result;
    std::string::size_type start = 0;
    while (start <= in_text.size())
    {
        std::string::size_type end = in_text.find("; ", start);
        const std::string::size_type length = (std::string::npos == end) ? std::string::npos : end - start;
        std::string item = in_text.substr(start, length);
        bool isNumber = false;
        for (const char* number : kNumbers)
        {
            isNumber = isNumber || (0 == item.find(number));
        }
        const std::string mark = " UNSIGNED";
        if (!isNumber && (item.size() > mark.size()) &&
            (0 == item.compare(item.size() - mark.size(), mark.size(), mark)))
        {
            item.erase(item.size() - mark.size());
        }
        result += (0 == start) ? item : "; " + item;
        if (std::string::npos == end)
        {
            break;
        }
        start = end + 2;
    }
    return result;
}

struct CatalogueAnswer
{
    std::string m_result;
    std::string m_arguments;
    // The number of the call typed; SE_SCALAR_FN_COUNT when none was.
    int m_id = SQLEngine::SE_SCALAR_FN_COUNT;
};

CatalogueAnswer CataloguePrepare(const AEScalarFnCase& in_case)
{
    AEBuildTest::AEBuildHarness harness(AEBuildTest::AEBuildStoreSeed());
    std::string sql = std::string("SELECT ") + in_case.m_call;
    if (nullptr != in_case.m_from)
    {
        sql += std::string(" FROM ") + in_case.m_from;
    }
    CatalogueAnswer answer;
    try
    {
        Support::AutoPtr<SQLEngine::AEStatements> statements = harness.Build(sql);
        SQLEngine::AEScalarFn* call = AEBuildTest::AEBuildFirstScalarFn(statements->GetStatement(0));
        if (nullptr == call)
        {
            answer.m_result = "no built-in call";
            return answer;
        }
        answer.m_id = call->GetScalarFnID();
        answer.m_result = CatalogueTypeText(call->GetMetadata());
        const char* separator = "";
        for (const Support::SqlTypeMetadata* argument : call->GetExpectedArgMetadata())
        {
            answer.m_arguments += separator + CatalogueTypeText(argument);
            separator = "; ";
        }
    }
    catch (const Support::ErrorException& e)
    {
        answer.m_result = "error " + AEBuildTest::AEBuildErrorOf(e).Text();
    }
    return answer;
}

// Calls of every argument kind that type: the float kind takes any number, the date and time
// kinds their own types and text.
const AEScalarFnCase kScalarFnKindCases[] = {
    {"ATAN(TI)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"COS(UBI)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"COT(NUM)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"EXP(R)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"LOG(F)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"LOG10(DEC)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"SIN(-D)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"TAN(2.5)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"RADIANS(I)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"SECOND(TS)", "MOMENTS", "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0)"},
    {"SECOND(V)", "TEXTS", "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0)"},
    {"WEEK_ISO(DT)", "MOMENTS", "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0)"},
    {"WEEK_ISO('2024-02-29')", nullptr, "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0)"},
};

struct CatalogueFamily
{
    const char* m_name;
    const AEScalarFnCase* m_cases;
    size_t m_count;
};

#define CATALOGUE_FAMILY(in_name, in_cases) {in_name, in_cases, sizeof(in_cases) / sizeof(in_cases[0])}

const CatalogueFamily kCatalogueFamilies[] = {
    CATALOGUE_FAMILY("numeric", kScalarFnNumericCases),
    CATALOGUE_FAMILY("string", kScalarFnStringCases),
    CATALOGUE_FAMILY("date and time", kScalarFnDateTimeCases),
    CATALOGUE_FAMILY("conversion", kScalarFnConversionCases),
    CATALOGUE_FAMILY("system", kScalarFnSystemCases),
    CATALOGUE_FAMILY("argument kinds", kScalarFnKindCases),
};

#undef CATALOGUE_FAMILY

TEST(AEScalarFnCatalogueTest, CallsHaveTheirTypesOrErrors)
{
    std::vector<bool> typed(SQLEngine::SE_SCALAR_FN_COUNT, false);
    for (const CatalogueFamily& family : kCatalogueFamilies)
    {
        SCOPED_TRACE(family.m_name);
        for (size_t i = 0; i < family.m_count; ++i)
        {
            const AEScalarFnCase& c = family.m_cases[i];
            SCOPED_TRACE(c.m_call);
            const CatalogueAnswer answer = CataloguePrepare(c);
            if (answer.m_id < SQLEngine::SE_SCALAR_FN_COUNT)
            {
                typed[answer.m_id] = true;
            }
            EXPECT_EQ(CatalogueSignOfNumbers(c.m_result), CatalogueSignOfNumbers(answer.m_result))
                << answer.m_result;
            if (nullptr != c.m_arguments)
            {
                EXPECT_EQ(CatalogueSignOfNumbers(c.m_arguments), CatalogueSignOfNumbers(answer.m_arguments))
                    << answer.m_arguments;
            }
        }
    }
    // Every function of the catalogue has a row that types a call of it.
    for (int id = 0; id < SQLEngine::SE_SCALAR_FN_COUNT; ++id)
    {
        EXPECT_TRUE(typed[id]) << "no row types "
                               << SQLEngine::SEGetStringForScalarFn(static_cast<SQLEngine::SEScalarFnID>(id))
                                      .GetAsUTF8();
    }
}

std::string CatalogueRepeat(char in_character, size_t in_count)
{
    return std::string(in_count, in_character);
}

// What every family shares: the argument kinds and their checks, the character result types by
// length (fixed up to 256, varying up to 4097, long above) and kind of source, the type of a
// negated argument, and LOWER and UPPER checked as LCASE and UCASE but named as written.
TEST(AEScalarFnCatalogueTest, TheSharedRulesHoldForEveryFamily)
{
    const std::string text256 = "UCASE('" + CatalogueRepeat('a', 256) + "')";
    const std::string text257 = "UCASE('" + CatalogueRepeat('a', 257) + "')";
    const std::string text4097 = "UCASE('" + CatalogueRepeat('a', 4097) + "')";
    const std::string text4098 = "UCASE('" + CatalogueRepeat('a', 4098) + "')";
    const AEScalarFnCase kCases[] = {
        // Character results: the narrow kind for a narrow source, of the source's length.
        {"UCASE(C)", "TEXTS", "SQL_CHAR(8, 1, 0) UNSIGNED", "SQL_CHAR(8, 1, 0) UNSIGNED"},
        {"UCASE(V)", "TEXTS", "SQL_CHAR(40, 1, 0) UNSIGNED", "SQL_CHAR(40, 1, 0) UNSIGNED"},
        {"UCASE(LV)", "TEXTS", "SQL_VARCHAR(2000, 1, 0) UNSIGNED", "SQL_VARCHAR(2000, 1, 0) UNSIGNED"},
        // The wide kind for a wide source, by the same thresholds.
        {"UCASE(WC)", "TEXTS", "SQL_WCHAR(8, 0, 0) UNSIGNED", "SQL_WCHAR(8, 0, 0) UNSIGNED"},
        {text256.c_str(), nullptr, "SQL_WCHAR(256, 0, 0) UNSIGNED", nullptr},
        {text257.c_str(), nullptr, "SQL_WVARCHAR(257, 0, 0) UNSIGNED", nullptr},
        {text4097.c_str(), nullptr, "SQL_WVARCHAR(4097, 0, 0) UNSIGNED", nullptr},
        {text4098.c_str(), nullptr, "SQL_WLONGVARCHAR(4098, 0, 0) UNSIGNED", nullptr},
        // A source that is no character type gives a wide type of 256.
        {"UCASE(ID)", "TEXTS", "SQL_WCHAR(256, 0, 0) UNSIGNED", "SQL_WCHAR(256, 0, 0) UNSIGNED"},
        {"LTRIM({d '2020-01-01'})", nullptr, "SQL_WCHAR(256, 0, 0) UNSIGNED",
         "SQL_WCHAR(256, 0, 0) UNSIGNED"},
        // A parameter is text that nothing bounds: the long type of the largest length.
        {"UCASE(?)", nullptr, "SQL_LONGVARCHAR(2147483647, 1, 0) UNSIGNED",
         "SQL_LONGVARCHAR(2147483647, 1, 0) UNSIGNED"},
        // Positions are INTEGER.
        {"SUBSTRING(V, 2, 3)", "TEXTS", "SQL_CHAR(40, 1, 0) UNSIGNED",
         "SQL_CHAR(40, 1, 0) UNSIGNED; SQL_INTEGER(10, 10, 0); SQL_INTEGER(10, 10, 0)"},
        // The string kind accepts every type the conversion table knows, dates included.
        {"LENGTH(DT)", "MOMENTS", "SQL_INTEGER(10, 10, 0)", nullptr},
        {"LTRIM(BIN)", "TEXTS", "SQL_WCHAR(256, 0, 0) UNSIGNED", nullptr},
        // The count kind refuses dates, times, timestamps, binary values and GUIDs, and BIGINT
        // is no count.
        {"SUBSTRING(V, TS)", "TEXTS, MOMENTS",
         "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_TIMESTAMP, 2, SUBSTRING2", nullptr},
        {"LEFT(V, G)", "TEXTS, MOMENTS",
         "error IncompatibleArgTypeForScalarFn 22018: SQL_GUID, 2, LEFT", nullptr},
        {"RIGHT(V, BIN)", "TEXTS",
         "error IncompatibleArgTypeForScalarFn 22018: SQL_BINARY, 2, RIGHT", nullptr},
        {"SUBSTRING(V, 1, DT)", "TEXTS, MOMENTS",
         "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 3, SUBSTRING3", nullptr},
        // Intervals convert to the exact numeric types but not to the approximate ones.
        {"LEFT(V, IY)", "TEXTS, MOMENTS", "SQL_CHAR(40, 1, 0) UNSIGNED", nullptr},
        {"SQRT(IY)", "MOMENTS",
         "error IncompatibleArgTypeForScalarFn 22018: SQL_INTERVAL_YEAR, 1, SQRT", nullptr},
        {"SQRT(TM)", "MOMENTS",
         "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_TIME, 1, SQRT", nullptr},
        // A negation is checked through to its operand; a date has none.
        {"SQRT(-IY)", "MOMENTS",
         "error IncompatibleArgTypeForScalarFn 22018: SQL_INTERVAL_YEAR, 1, SQRT", nullptr},
        {"SQRT(-{d '2020-01-01'})", nullptr, "error InvalidArithmeticOperandType 42000: SQL_TYPE_DATE, negation",
         nullptr},
        {"UCASE(-5)", nullptr, "SQL_WCHAR(256, 0, 0) UNSIGNED", nullptr},
        // LOWER and UPPER: counts named as written, kinds checked as LCASE and UCASE.
        {"Lower(V, C)", "TEXTS", "error InvalidScalarFnArgCount 42000: Lower", nullptr},
        {"upper()", nullptr, "error InvalidScalarFnArgCount 42000: upper", nullptr},
        {"LCASE()", nullptr, "error InvalidScalarFnArgCount 42000: LCASE", nullptr},
        // The other functions name their name text.
        {"length(V, C)", "TEXTS", "error InvalidScalarFnArgCount 42000: LENGTH", nullptr},
        {"acos()", nullptr, "error InvalidScalarFnArgCount 42000: ACOS", nullptr},
    };
    for (const AEScalarFnCase& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_call).substr(0, 60));
        const CatalogueAnswer answer = CataloguePrepare(c);
        EXPECT_EQ(CatalogueSignOfNumbers(c.m_result), CatalogueSignOfNumbers(answer.m_result))
            << answer.m_result;
        if (nullptr != c.m_arguments)
        {
            EXPECT_EQ(CatalogueSignOfNumbers(c.m_arguments), CatalogueSignOfNumbers(answer.m_arguments))
                << answer.m_arguments;
        }
    }
}

} // namespace
} // namespace AEScalarFnCatalogueTest
} // namespace Tests
} // namespace Varav
