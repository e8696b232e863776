#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AEBuilder/Value/AEScalarOrAggrFnBuilder.h"
#include "SQLEngine/DSIExt/SEUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEScalarOrAggrFnBuilder;

TEST(AEScalarOrAggrFnBuilderTest, ANameAndArgumentCountGiveTheFunctionsNumber)
{
    struct Case
    {
        const char* m_name;
        uint32_t m_count;
        int m_id;
    };
    const Case kCases[] = {
        {"lower", 1, 74},
        {"LoWeR", 1, 74},
        {"LCASE", 1, 4},
        {"UPPER", 1, 75},
        {"ucase", 1, 18},
        {"SUBSTRING", 2, 17},
        {"substring", 3, 16},
        {"LOCATE", 2, 7},
        {"locate", 3, 8},
        {"CURRENT_TIMESTAMP", 0, 24},
        {"current_timestamp", 1, 25},
        {"CURRENT_TIME", 0, 22},
        {"CURRENT_TIME", 1, 23},
        {"RAND", 0, 60},
        {"rand", 1, 61},
        {"ABS", 2, 43},
        {"log10", 1, 55},
        {"LOG", 1, 54},
        {"week_iso", 1, 41},
        {"INSERT", 4, 3},
        {"CHAR", 1, 1},
        {"CAST", 2, 73},
        {"CONVERT", 2, 72},
        {"user", 0, 71},
        {"IFNULL", 2, 69},
        {"NULL", 0, 70},
        {"TIMESTAMPDIFF", 3, 39},
        {"", 0, 76},
        {"myfn", 1, 76},
        {"ABSX", 1, 76},
        {"AB", 1, 76},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_name) + " with " + std::to_string(c.m_count));
        EXPECT_EQ(c.m_id, AEScalarOrAggrFnBuilder::GetScalarFnID(varav_wstring(c.m_name), c.m_count));
    }
    // Every number is found by its own name.
    for (int id = 0; id < SQLEngine::SE_SCALAR_FN_COUNT; ++id)
    {
        std::string name =
            SQLEngine::SEGetStringForScalarFn(static_cast<SQLEngine::SEScalarFnID>(id)).GetAsUTF8();
        uint32_t count = 0;
        if ((name != "LOG10") && (name != "ATAN2") && isdigit(static_cast<unsigned char>(name.back())))
        {
            count = static_cast<uint32_t>(name.back() - '0');
            name.pop_back();
        }
        SCOPED_TRACE(name);
        EXPECT_EQ(id, AEScalarOrAggrFnBuilder::GetScalarFnID(varav_wstring(name), count));
    }
}

TEST(AEScalarOrAggrFnBuilderTest, ANameWithAVariantPerCountRefusesOtherCounts)
{
    struct Case
    {
        const char* m_name;
        uint32_t m_count;
        const char* m_param;
    };
    const Case kCases[] = {
        {"LOCATE", 1, "LOCATE"},
        {"Substring", 4, "SUBSTRING"},
        {"current_timestamp", 2, "CURRENT_TIMESTAMP"},
        {"CURRENT_TIME", 2, "CURRENT_TIME"},
        {"RAND", 2, "RAND"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        const CaughtAlgebraError caught = CatchAlgebraError(
            [&] { AEScalarOrAggrFnBuilder::GetScalarFnID(varav_wstring(c.m_name), c.m_count); });
        EXPECT_EQ("InvalidScalarFnArgCount", caught.m_key);
        EXPECT_EQ("42000", caught.m_sqlState);
        EXPECT_EQ(std::vector<std::string>{c.m_param}, caught.m_params);
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
