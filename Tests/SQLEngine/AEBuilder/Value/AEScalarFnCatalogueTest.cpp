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

std::string CatalogueSeed()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

std::string CatalogueTypeText(const Support::SqlTypeMetadata* in_type)
{
    if (nullptr == in_type)
    {
        return "(none)";
    }
    std::string text = Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_type->GetSqlType()).GetAsUTF8();
    text += "(" + std::to_string(in_type->GetLengthOrIntervalPrecision()) + ", " +
            std::to_string(in_type->GetPrecision()) + ", " + std::to_string(in_type->GetScale()) + ")";
    if (in_type->IsUnsigned())
    {
        text += " UNSIGNED";
    }
    return text;
}

// The first built-in call of the tree, in the order the tree log writes it: the outermost.
SQLEngine::AEScalarFn* CatalogueFirstCall(SQLEngine::AENode* in_root)
{
    for (SQLEngine::AETreeWalker walker(in_root); walker.HasMore();)
    {
        SQLEngine::AENode* node = walker.GetNext();
        if (SQLEngine::AE_NT_SCALAR_FN == node->GetNodeType())
        {
            return static_cast<SQLEngine::AEScalarFn*>(node);
        }
    }
    return nullptr;
}

struct CatalogueAnswer
{
    std::string m_result;
    std::string m_arguments;
};

CatalogueAnswer CataloguePrepare(const AEScalarFnCase& in_case)
{
    AEBuildTest::AEBuildHarness harness(CatalogueSeed());
    std::string sql = std::string("SELECT ") + in_case.m_call;
    if (nullptr != in_case.m_from)
    {
        sql += std::string(" FROM ") + in_case.m_from;
    }
    CatalogueAnswer answer;
    try
    {
        Support::AutoPtr<SQLEngine::AEStatements> statements = harness.Build(sql);
        SQLEngine::AEScalarFn* call = CatalogueFirstCall(statements->GetStatement(0));
        if (nullptr == call)
        {
            answer.m_result = "no built-in call";
            return answer;
        }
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
};

#undef CATALOGUE_FAMILY

TEST(AEScalarFnCatalogueTest, CallsHaveTheirTypesOrErrors)
{
    for (const CatalogueFamily& family : kCatalogueFamilies)
    {
        SCOPED_TRACE(family.m_name);
        for (size_t i = 0; i < family.m_count; ++i)
        {
            const AEScalarFnCase& c = family.m_cases[i];
            SCOPED_TRACE(c.m_call);
            const CatalogueAnswer answer = CataloguePrepare(c);
            EXPECT_EQ(c.m_result, answer.m_result);
            if (nullptr != c.m_arguments)
            {
                EXPECT_EQ(c.m_arguments, answer.m_arguments);
            }
        }
    }
}

} // namespace
} // namespace AEScalarFnCatalogueTest
} // namespace Tests
} // namespace Varav
