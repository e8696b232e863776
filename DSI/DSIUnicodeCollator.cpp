/*
 * Compares two strings of bytes by the rules of a collating sequence, through an ICU collator. The
 * constructor opens the collator for a locale name built from the sequence, then sets its strength
 * and other attributes, and the destructor closes it. A comparison checks both lengths, trims both
 * sides on the right, and picks the ICU call that suits the encoding: directly on the code units,
 * through an iterator, or on a converted copy. The result is -1, 0 or 1.
 */
#include "DSI/DSIUnicodeCollator.h"

#include "DSI/DSIExceptionUtilities.h"
#include "DSI/DSIExtCollationTypeTable.h"
#include "DSI/VerifyICUStatusCode.h"
#include "Support/EncodingInfo.h"
#include "Support/varav_wstring.h"

#include <unicode/uiter.h>

#include <cstdint>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

int32_t Sign(UCollationResult in_result)
{
    return (UCOL_LESS == in_result) ? -1 : ((UCOL_GREATER == in_result) ? 1 : 0);
}

} // namespace

DSIUnicodeCollator::DSIUnicodeCollator(const DSICollatingSequence& in_sequence, EncodingType in_encoding)
    : m_encoding(in_encoding), m_sequence(in_sequence), m_localeString(BuildLocaleString(in_sequence)),
      m_collator(nullptr)
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open(m_localeString.c_str(), &status);
    if (U_FAILURE(status) && (nullptr != m_collator))
    {
        ucol_close(m_collator);
        m_collator = nullptr;
    }
    VerifyICUStatusCode(status, "ucol_open");
    // A constructor that throws gets no destructor call, so the collator opened above has to be
    // closed here before the exception goes on.
    try
    {
        SetUpCollator();
        m_leftTrimmer = RightTrimmer::CreateRightTrimmer(in_encoding);
        m_rightTrimmer = RightTrimmer::CreateRightTrimmer(in_encoding);
    }
    catch (...)
    {
        ucol_close(m_collator);
        throw;
    }
}

DSIUnicodeCollator::~DSIUnicodeCollator()
{
    ucol_close(m_collator);
}

// Joins language, country and variant with underscores, leaving out an empty country or variant:
// "de" and "AT" give "de_AT".
std::string DSIUnicodeCollator::BuildLocaleString(const DSICollatingSequence& in_sequence)
{
    std::string locale = in_sequence.m_language;
    if (!in_sequence.m_country.empty())
    {
        locale += "_" + in_sequence.m_country;
    }
    if (!in_sequence.m_variant.empty())
    {
        locale += "_" + in_sequence.m_variant;
    }
    const int type = static_cast<int>(in_sequence.m_collationType);
    // Only types in this range add a collation keyword; for others the locale's own default
    // applies.
    if ((type >= DSI_COLLATION_BIG5HAN) && (type <= DSI_COLLATION_ZHUYIN))
    {
        locale += "@collation=" + DSIExtCollationTypeTable::GetValue(in_sequence.m_collationType);
    }
    return locale;
}

// Later steps override earlier ones, so their order matters: the case and accent flags choose a
// base strength, the quaternary flag raises it, and the identical flag wins over both. A setting
// whose value matches no branch keeps what the locale opened with.
void DSIUnicodeCollator::SetUpCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    const DSICollatingSequence& seq = m_sequence;
    if (seq.m_caseSensitive && seq.m_accentSensitive)
    {
        ucol_setStrength(m_collator, UCOL_TERTIARY);
    }
    else if (seq.m_caseSensitive)
    {
        // Primary strength ignores accents and case alike; the case level adds case back on its
        // own, so "a" and "A" differ while "a" and "á" do not.
        ucol_setStrength(m_collator, UCOL_PRIMARY);
        ucol_setAttribute(m_collator, UCOL_CASE_LEVEL, UCOL_ON, &status);
        VerifyICUStatusCode(status, "ucol_setAttribute");
    }
    else if (seq.m_accentSensitive)
    {
        ucol_setStrength(m_collator, UCOL_SECONDARY);
    }
    else
    {
        ucol_setStrength(m_collator, UCOL_PRIMARY);
    }
    if (seq.m_quaternary)
    {
        ucol_setStrength(m_collator, UCOL_QUATERNARY);
    }
    if (seq.m_identical)
    {
        ucol_setStrength(m_collator, UCOL_IDENTICAL);
    }

    // ICU calls do nothing when handed a failed status, so each group of settings starts from a
    // fresh one.
    status = U_ZERO_ERROR;
    if (1 == seq.m_caseFirst)
    {
        ucol_setAttribute(m_collator, UCOL_CASE_FIRST, UCOL_LOWER_FIRST, &status);
        VerifyICUStatusCode(status, "ucol_setAttribute");
    }
    else if (2 == seq.m_caseFirst)
    {
        ucol_setAttribute(m_collator, UCOL_CASE_FIRST, UCOL_UPPER_FIRST, &status);
        VerifyICUStatusCode(status, "ucol_setAttribute");
    }

    status = U_ZERO_ERROR;
    if (0 == seq.m_alternate)
    {
        ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        VerifyICUStatusCode(status, "ucol_setAttribute");
    }
    else if ((1 == seq.m_alternate) || (2 == seq.m_alternate))
    {
        ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
        VerifyICUStatusCode(status, "ucol_setAttribute");
        // Value 2 asks for a fourth level, so that shifted characters can still break ties. The
        // guard keeps this from lowering an identical strength set above.
        if ((2 == seq.m_alternate) && !seq.m_identical && !seq.m_quaternary)
        {
            ucol_setStrength(m_collator, UCOL_QUATERNARY);
        }
    }

    status = U_ZERO_ERROR;
    // The value counts on from the space group: 0 is spaces, 1 punctuation, 2 symbols and 3
    // currency signs, each taking in the groups before it.
    if ((seq.m_maxVariable >= 0) && (seq.m_maxVariable <= 3))
    {
        ucol_setMaxVariable(
            m_collator, static_cast<UColReorderCode>(UCOL_REORDER_CODE_SPACE + seq.m_maxVariable), &status);
        VerifyICUStatusCode(status, "ucol_setMaxVariable");
    }

    status = U_ZERO_ERROR;
    // When the flag is off nothing is set, so a locale that turns on backwards accent ordering by
    // itself keeps it.
    if (seq.m_french)
    {
        ucol_setAttribute(m_collator, UCOL_FRENCH_COLLATION, UCOL_ON, &status);
        VerifyICUStatusCode(status, "ucol_setAttribute");
    }
    status = U_ZERO_ERROR;
    if (seq.m_numeric)
    {
        ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        VerifyICUStatusCode(status, "ucol_setAttribute");
    }
    status = U_ZERO_ERROR;
    if (seq.m_normalization)
    {
        ucol_setAttribute(m_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        VerifyICUStatusCode(status, "ucol_setAttribute");
    }
}

void DSIUnicodeCollator::CheckWholeCodeUnits(EncodingType in_encoding, uint32_t in_length)
{
    // A two-byte encoding with length 5 is refused, as 5 % 2 leaves half a unit. Testing for units
    // above one also keeps a size of zero out of the division.
    const uint32_t unit = static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(in_encoding));
    // ICU takes signed lengths, and reads a negative one as "up to a NUL".
    if (((unit > 1) && (0 != (in_length % unit))) || (in_length > static_cast<uint32_t>(INT32_MAX)))
    {
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("length", __FILE__, __LINE__);
    }
}

int32_t DSIUnicodeCollator::Compare(const void* in_left, uint32_t in_leftLength, const void* in_right,
                                    uint32_t in_rightLength)
{
    CheckWholeCodeUnits(m_encoding, in_leftLength);
    CheckWholeCodeUnits(m_encoding, in_rightLength);
    // The left result is still in use after the right side is trimmed, and each side has a trimmer
    // of its own.
    const RightTrimmer::Result left =
        m_leftTrimmer->RightTrim(static_cast<const unsigned char*>(in_left), in_leftLength);
    const RightTrimmer::Result right =
        m_rightTrimmer->RightTrim(static_cast<const unsigned char*>(in_right), in_rightLength);
    const int32_t leftLength = static_cast<int32_t>(left.second);
    const int32_t rightLength = static_cast<int32_t>(right.second);

    switch (m_encoding)
    {
    case ENC_UTF16_LE:
    {
        // ICU reads these bytes in place as UChar, which needs aligned addresses. It counts units,
        // so the byte lengths are halved.
        if ((0 == (reinterpret_cast<uintptr_t>(left.first) % alignof(UChar))) &&
            (0 == (reinterpret_cast<uintptr_t>(right.first) % alignof(UChar))))
        {
            return Sign(ucol_strcoll(m_collator, reinterpret_cast<const UChar*>(left.first), leftLength / 2,
                                     reinterpret_cast<const UChar*>(right.first), rightLength / 2));
        }
        // Unaligned code units are copied before ICU reads them.
        varav_wstring leftText(left.first, leftLength, ENC_UTF16_LE);
        varav_wstring rightText(right.first, rightLength, ENC_UTF16_LE);
        return Sign(ucol_strcoll(m_collator, leftText.GetConstBuffer(), leftText.GetLength(),
                                 rightText.GetConstBuffer(), rightText.GetLength()));
    }
    case ENC_UTF16_BE:
    case ENC_UTF8:
    {
        // The iterators decode while ICU reads, so no converted copy is made. They take their
        // lengths in bytes, unlike ucol_strcoll.
        UCharIterator leftIter;
        UCharIterator rightIter;
        const char* leftBytes = reinterpret_cast<const char*>(left.first);
        const char* rightBytes = reinterpret_cast<const char*>(right.first);
        if (ENC_UTF8 == m_encoding)
        {
            uiter_setUTF8(&leftIter, leftBytes, leftLength);
            uiter_setUTF8(&rightIter, rightBytes, rightLength);
        }
        else
        {
            uiter_setUTF16BE(&leftIter, leftBytes, leftLength);
            uiter_setUTF16BE(&rightIter, rightBytes, rightLength);
        }
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = ucol_strcollIter(m_collator, &leftIter, &rightIter, &status);
        // A failed comparison has no order: it must not read as "equal".
        VerifyICUStatusCode(status, "ucol_strcollIter");
        return Sign(result);
    }
    default:
    {
        varav_wstring leftText(left.first, leftLength, m_encoding);
        varav_wstring rightText(right.first, rightLength, m_encoding);
        return Sign(ucol_strcoll(m_collator, leftText.GetConstBuffer(), leftText.GetLength(),
                                 rightText.GetConstBuffer(), rightText.GetLength()));
    }
    }
}

} // namespace DSI
} // namespace Varav
