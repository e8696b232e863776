// The test store's seed reader over any text.
// Invariant: no sanitizer report, no leak, no hang; parsing either gives a seed or throws an
// ErrorException (HY000, "TestStoreSeedLineInvalid") naming the text and a line of it, and a
// second parse of the same text gives the same answer.
#include <string>

#include "FuzzInput.h"
#include "FuzzValues.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "TestStoreSeedLoader.h"

using namespace Varav::Support;
using namespace Varav::TestStore;

namespace
{

// The line the refusal names, or 0 when the text parsed.
unsigned long Outcome(const std::string& in_text)
{
    try
    {
        TestStoreSeedLoader::Parse(in_text, "fuzz.seed");
        return 0;
    }
    catch (ErrorException& e)
    {
        VaravFuzz::Require(std::string("HY000") == SQLState(e.GetStateKey()).c_str(),
                           "a refusal other than HY000");
        VaravFuzz::Require(e.GetMessageKeyOrText() == varav_wstring("TestStoreSeedLineInvalid"),
                           "a refusal without the seed's key");
        VaravFuzz::Require(2 == e.GetMessageParams().size(), "a refusal without its file and line");
        const unsigned long line = std::stoul(e.GetMessageParams()[1].GetAsUTF8());
        VaravFuzz::Require(0 < line, "a refusal naming no line");
        return line;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::InitializePlatformOnce();
    VaravFuzz::FuzzInput input(in_data, in_size);
    const std::string text = input.Rest();
    VaravFuzz::Require(Outcome(text) == Outcome(text), "two parses of one text disagree");
    return 0;
}
