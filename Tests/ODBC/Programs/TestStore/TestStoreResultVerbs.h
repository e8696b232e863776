// The test store's canned results for reading data back:
//   TYPES        one result set with a column of every SQL type the store knows and three rows:
//                ordinary values, NULL wherever the column allows it, and values at the edges
//                of their types
//   LONG         one row of long values: 25 characters, wide text with characters outside the
//                basic plane, 20 bytes of binary, and an INTEGER
//   MULTI a; b   the results of each part in turn (parts are canned statements separated by
//                ';'), e.g. "MULTI COUNT 2; ROWS 3; ROWS 1"
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORERESULTVERBS_H
#define VARAV_TESTS_TESTSTORE_TESTSTORERESULTVERBS_H

#include "DSI/Client/IResult.h"
#include "Support/AutoPtr.h"

#include <string>
#include <vector>

namespace Varav
{
namespace TestStore
{

struct TestStoreCannedQuery;

class TestStoreResultVerbs
{
public:
    // The query of a text that starts with one of these verbs; false for any other verb.
    // Throws ErrorException (HYC00) for a verb of this family with bad arguments.
    static bool Parse(const std::vector<std::string>& in_words, const std::string& in_text,
                      TestStoreCannedQuery& out_query);

    // The result of a TYPES or LONG query, positioned before its first row.
    static Support::AutoPtr<DSI::IResult> MakeResult(const TestStoreCannedQuery& in_query);

    // The text values of the TYPES rows, by row and column ("" stands for the empty text; a
    // null pointer for NULL). Binary columns hold hexadecimal digits.
    static const char* GetTypesValue(size_t in_row, size_t in_column);
    static size_t GetTypesRowCount();
};

} // namespace TestStore
} // namespace Varav

#endif
