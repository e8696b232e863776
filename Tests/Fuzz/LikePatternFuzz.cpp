// The LIKE pattern parser and matcher of the binary and Unicode collations over any pattern,
// escape and value bytes, in UTF-8, UTF-16LE, UTF-32LE and Latin-1.
// Invariant: no sanitizer report, no leak, no hang; making the matcher and matching either
// answer or throw an ErrorException with a message key; a UTF-8 pattern without wildcards,
// blanks or escape matches itself under the binary collation.
#include "FuzzInput.h"

#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSICollatingSequence.h"
#include "DSI/DSIUnicodeCollation.h"
#include "DSI/ICollation.h"
#include "DSI/ILikeMatcher.h"
#include "Support/SharedPtr.h"

#include <string>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

const EncodingType kEncodings[] = {ENC_UTF8, ENC_UTF16_LE, ENC_UTF32_LE, ENC_LATIN1};

ICollation& Collation(size_t in_choice)
{
    static SharedPtr<ICollation> binary(new DSIBinaryCollation());
    static SharedPtr<ICollation> exact = []()
    {
        DSICollatingSequence sequence;
        sequence.m_language = "root";
        return SharedPtr<ICollation>(new DSIUnicodeCollation(sequence));
    }();
    static SharedPtr<ICollation> loose = []()
    {
        DSICollatingSequence sequence;
        sequence.m_language = "root";
        sequence.m_caseSensitive = false;
        sequence.m_accentSensitive = false;
        return SharedPtr<ICollation>(new DSIUnicodeCollation(sequence));
    }();
    switch (in_choice)
    {
    case 0:
        return *binary;
    case 1:
        return *exact;
    default:
        return *loose;
    }
}

bool IsPlain(const std::string& in_pattern)
{
    for (char c : in_pattern)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (('%' == c) || ('_' == c) || (' ' == c) || ('\t' == c) || (u >= 0x80) || (u < 0x20))
        {
            return false;
        }
    }
    return !in_pattern.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::FuzzInput input(in_data, in_size);
    const size_t collationChoice = input.Pick(3);
    const EncodingType encoding = kEncodings[input.Pick(sizeof(kEncodings) / sizeof(kEncodings[0]))];
    const std::string escape = input.Bytes(input.Pick(5));
    const std::string pattern = input.Bytes(input.Pick(97));
    const std::string value = input.Bytes(512);
    ICollation& collation = Collation(collationChoice);

    AutoPtr<ILikeMatcher> matcher;
    const bool isMade = VaravFuzz::ValueOrDiagnostic(
        [&]()
        {
            matcher =
                collation.CreateLikeMatcher(pattern.data(), static_cast<uint32_t>(pattern.size()),
                                            escape.data(), static_cast<uint32_t>(escape.size()), encoding);
        });
    if (!isMade)
    {
        return 0;
    }
    VaravFuzz::Require(nullptr != matcher.Get(), "a matcher made without an object");
    // Matching twice gives the same answer: the matcher keeps no state between values.
    bool first = false;
    bool second = false;
    const bool isFirst = VaravFuzz::ValueOrDiagnostic(
        [&]() { first = matcher->Match(value.data(), static_cast<uint32_t>(value.size())); });
    const bool isSecond = VaravFuzz::ValueOrDiagnostic(
        [&]() { second = matcher->Match(value.data(), static_cast<uint32_t>(value.size())); });
    VaravFuzz::Require(isFirst == isSecond, "a second match of one value failed differently");
    VaravFuzz::Require(!isFirst || (first == second), "a second match of one value answered differently");

    if ((0 == collationChoice) && (ENC_UTF8 == encoding) && escape.empty() && IsPlain(pattern))
    {
        bool isSelf = false;
        VaravFuzz::Require(
            VaravFuzz::ValueOrDiagnostic(
                [&]() { isSelf = matcher->Match(pattern.data(), static_cast<uint32_t>(pattern.size())); }),
            "a plain pattern failed against itself");
        VaravFuzz::Require(isSelf, "a plain pattern does not match itself");
    }
    return 0;
}
