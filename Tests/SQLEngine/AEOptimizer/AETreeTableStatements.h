// The statements of the builders' tree tables, for the tests that sweep an optimizer pass over all
// of them, and the search for the deepest nesting the parser accepts.
#ifndef VARAV_TESTS_SQLENGINE_AEOPTIMIZER_AETREETABLESTATEMENTS_H
#define VARAV_TESTS_SQLENGINE_AEOPTIMIZER_AETREETABLESTATEMENTS_H

#include "AEBuilder/AEBuildTreeCases.h"
#include "AEBuilder/Statement/AEDmlCases.h"
#include "AEBuilder/Value/AECaseCases.h"
#include "AEBuilder/Value/AEScalarFnConversionCases.h"
#include "AEBuilder/Value/AEScalarFnDateTimeCases.h"
#include "AEBuilder/Value/AEScalarFnNumericCases.h"
#include "AEBuilder/Value/AEScalarFnStringCases.h"
#include "AEBuilder/Value/AEScalarFnSystemCases.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace Tests
{

// A statement and the engine setting it is prepared under (nullptr: none).
typedef std::pair<std::string, const char*> AETreeTableStatement;

// Every statement of the tree, DML, CASE and scalar function tables.
inline std::vector<AETreeTableStatement> AETreeTableStatements()
{
    std::vector<AETreeTableStatement> statements;
    for (const AEBuildTest::AEBuildTreeCase& c : AEBuildTest::kAEBuildTreeCases)
    {
        statements.push_back(std::make_pair(std::string(c.m_sql), c.m_settings));
    }
    for (const AEBuildTest::AEDmlCase& c : AEBuildTest::kAEDmlCases)
    {
        statements.push_back(std::make_pair(std::string(c.m_sql), c.m_settings));
    }
    for (const AEBuildTest::AECaseCase& c : AEBuildTest::kAECaseCases)
    {
        statements.push_back(std::make_pair(std::string(c.m_sql), nullptr));
    }
    using AEScalarFnCatalogueTest::AEScalarFnCase;
    const std::pair<const AEScalarFnCase*, size_t> fnTables[] = {
        {AEScalarFnCatalogueTest::kScalarFnSystemCases, std::size(AEScalarFnCatalogueTest::kScalarFnSystemCases)},
        {AEScalarFnCatalogueTest::kScalarFnNumericCases, std::size(AEScalarFnCatalogueTest::kScalarFnNumericCases)},
        {AEScalarFnCatalogueTest::kScalarFnStringCases, std::size(AEScalarFnCatalogueTest::kScalarFnStringCases)},
        {AEScalarFnCatalogueTest::kScalarFnDateTimeCases,
         std::size(AEScalarFnCatalogueTest::kScalarFnDateTimeCases)},
        {AEScalarFnCatalogueTest::kScalarFnConversionCases,
         std::size(AEScalarFnCatalogueTest::kScalarFnConversionCases)},
    };
    for (const std::pair<const AEScalarFnCase*, size_t>& table : fnTables)
    {
        for (size_t i = 0; i < table.second; ++i)
        {
            const AEScalarFnCase& c = table.first[i];
            std::string sql = std::string("SELECT ") + c.m_call;
            if (nullptr != c.m_from)
            {
                sql += std::string(" FROM ") + c.m_from;
            }
            statements.push_back(std::make_pair(sql, nullptr));
        }
    }
    return statements;
}

// The most levels of in_make that in_parses accepts, searched between 1 and 4096; 0 (and a
// failure naming in_name) when the limit is not in that range.
inline int AETreeTableDeepest(const char* in_name,
                              const std::function<std::string(int)>& in_make,
                              const std::function<bool(const std::string&)>& in_parses)
{
    int accepted = 1;
    int refused = 4096;
    if (!in_parses(in_make(accepted)) || in_parses(in_make(refused)))
    {
        ADD_FAILURE() << in_name << ": the parser's limit is not between 1 and 4096 levels";
        return 0;
    }
    while (refused - accepted > 1)
    {
        const int middle = accepted + (refused - accepted) / 2;
        (in_parses(in_make(middle)) ? accepted : refused) = middle;
    }
    return accepted;
}

} // namespace Tests
} // namespace Varav

#endif
