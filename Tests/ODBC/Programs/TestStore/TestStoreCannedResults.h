// The statements the test store answers, each naming a canned result:
//   ROWS <n>    a result set of n generated rows (see TestStoreGeneratedResult)
//   COUNT <n>   a count of n affected rows and no result set
//   TYPES, LONG, MULTI ...   see TestStoreResultVerbs
// Words are case-insensitive and separated by blanks; n is a decimal number from 0 to 1000000.
// Any other text (general SQL included) is refused as a feature the store lacks (HYC00).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECANNEDRESULTS_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECANNEDRESULTS_H

#include "DSI/Client/IResult.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace TestStore
{

enum TestStoreCannedKind
{
    CANNED_ROWS,
    CANNED_COUNT,
    CANNED_TYPES,
    CANNED_LONG,
    CANNED_MULTI
};

struct TestStoreCannedQuery
{
    TestStoreCannedKind kind;
    uint32_t number;
    // The statements of a MULTI, in order.
    std::vector<TestStoreCannedQuery> parts = {};
};

class TestStoreCannedResults
{
public:
    static const uint32_t MAX_NUMBER = 1000000;

    // Throws ErrorException (HYC00) for a text that names no canned result.
    static TestStoreCannedQuery Parse(const std::string& in_text);

    // The result the query names, positioned before its first row.
    static Support::AutoPtr<DSI::IResult> MakeResult(const TestStoreCannedQuery& in_query);
};

} // namespace TestStore
} // namespace Varav

#endif
