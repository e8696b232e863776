/*
 * Parses a statement text into a kind and a number, and builds the result for them. Both steps are
 * shared with TestStoreResultVerbs: Parse offers it the words first and then tries ROWS and COUNT
 * itself, while MakeResult hands it TYPES and LONG.
 */
#include "TestStoreCannedResults.h"

#include "TestStoreGeneratedResult.h"
#include "TestStoreResultVerbs.h"

#include "DSI/Client/DSISimpleRowCountResult.h"
#include "Support/ErrorException.h"

#include <cctype>
#include <sstream>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{
namespace
{

const int kStoreComponent = 200;

std::string Upper(std::string in_word)
{
    for (char& c : in_word)
    {
        // toupper is undefined for negative values, which a plain char can hold, hence the cast.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return in_word;
}

// The number, or false when the word is not a decimal number within the limit.
bool ParseNumber(const std::string& in_word, uint32_t& out_number)
{
    // Seven digits hold the limit of 1000000 and keep the sum at 9999999 or less, far from
    // overflowing. Leading zeros count too, so 00000005 is refused.
    if (in_word.empty() || (in_word.size() > 7))
    {
        return false;
    }
    uint32_t number = 0;
    for (char c : in_word)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
        {
            return false;
        }
        number = number * 10 + static_cast<uint32_t>(c - '0');
    }
    if (number > TestStoreCannedResults::MAX_NUMBER)
    {
        return false;
    }
    out_number = number;
    return true;
}

} // namespace

TestStoreCannedQuery TestStoreCannedResults::Parse(const std::string& in_text)
{
    std::istringstream stream(in_text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word)
    {
        words.push_back(word);
    }
    TestStoreCannedQuery query = {CANNED_ROWS, 0, {}};
    if (TestStoreResultVerbs::Parse(words, in_text, query))
    {
        return query;
    }
    // The number may be stored before the verb is known; an unknown verb throws, so that query
    // never leaves.
    if (2 == words.size() && ParseNumber(words[1], query.number))
    {
        const std::string verb = Upper(words[0]);
        if ("ROWS" == verb)
        {
            query.kind = CANNED_ROWS;
            return query;
        }
        if ("COUNT" == verb)
        {
            query.kind = CANNED_COUNT;
            return query;
        }
    }
    throw ErrorException(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, kStoreComponent,
                         varav_wstring("TestStoreUnknownQuery"));
}

AutoPtr<DSI::IResult> TestStoreCannedResults::MakeResult(const TestStoreCannedQuery& in_query)
{
    if ((CANNED_TYPES == in_query.kind) || (CANNED_LONG == in_query.kind))
    {
        return TestStoreResultVerbs::MakeResult(in_query);
    }
    if (CANNED_COUNT == in_query.kind)
    {
        return AutoPtr<DSI::IResult>(new DSI::DSISimpleRowCountResult(in_query.number));
    }
    // A MULTI is not taken apart here; the executor passes its parts one by one.
    return AutoPtr<DSI::IResult>(new TestStoreGeneratedResult(in_query.number));
}

} // namespace TestStore
} // namespace Varav
