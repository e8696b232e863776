// Reads a seed of the test store: plain typed text, one directive a line (see
// Tests/SQLEngine/Corpus/README.md). Input that does not follow the format is refused with an
// ErrorException (HY000) naming the file and the line; nothing is half-loaded.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESEEDLOADER_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESEEDLOADER_H

#include "TestStoreSeed.h"

#include <memory>
#include <string>

namespace Varav
{
namespace TestStore
{

// The message component of the test store's messages (TestStoreMessages.xml).
constexpr int TESTSTORE_SEED_COMPONENT_ID = 200;

class TestStoreSeedLoader
{
public:
    // The seed in the file; "TestStoreSeedUnreadable" when it cannot be read or is larger than
    // 64 MiB.
    static std::shared_ptr<const TestStoreSeed> Load(const std::string& in_path);

    // The seed in the text; in_name stands for the file in messages. "TestStoreSeedLineInvalid"
    // (name, line number) for a line that does not follow the format.
    static std::shared_ptr<const TestStoreSeed> Parse(const std::string& in_text, const std::string& in_name);
};

} // namespace TestStore
} // namespace Varav

#endif
