/*
 * Supplies the steps of a LIKE match over UTF-16 text under a collating sequence. A pattern is
 * first decoded, stripped of its escapes and reduced to a list of wildcard groups, from which
 * nodes are built. Matching then works through a value by skipping characters, comparing a literal
 * at a position, searching for one, or testing that the last node reaches the end. These
 * operations take byte offsets, while ICU counts two-byte units. They move shared ICU iterators
 * and a cached search text, so one helper serves one match at a time.
 */
#include "DSI/DSIUnicodeLikeHelper.h"

#include "DSI/DSIExceptionUtilities.h"
#include "DSI/LikeNodeTreeBuilder.h"
#include "DSI/VerifyICUStatusCode.h"
#include "Support/EncodingInfo.h"
#include "Support/ICUUtils.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

// Byte offsets and lengths are divided by this before they reach ICU and multiplied by it on the
// way out: byte offset 6 is unit 3.
const int32_t DSIUnicodeLikeHelper::CODE_UNIT_SIZE = EncodingInfo::GetNumBytesInCodeUnit(ENC_UTF16_LE);
const varav_wstring DSIUnicodeLikeHelper::MULTIPLE_WILDCARD(L"%");
const varav_wstring DSIUnicodeLikeHelper::SINGLE_WILDCARD(L"_");

namespace
{

const char16_t SPACE = 0x20;
const char16_t PERCENT = 0x25;
const char16_t UNDERSCORE = 0x5F;

// This only casts, so the bytes must already be aligned for UChar and outlive the use of the
// result.
const UChar* Units(const unsigned char* in_bytes)
{
    return reinterpret_cast<const UChar*>(in_bytes);
}

// Only U+0020 counts as a space here; a text of nothing but spaces trims to zero units.
int32_t TrimmedUnits(const char16_t* in_text, int32_t in_units)
{
    while ((in_units > 0) && (SPACE == in_text[in_units - 1]))
    {
        --in_units;
    }
    return in_units;
}

// An ICU converter that stops at the first ill-formed sequence instead of substituting it.
class StrictConverter
{
public:
    explicit StrictConverter(EncodingType in_encoding) : m_converter(ICUUtils::OpenConverter(in_encoding))
    {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setToUCallBack(m_converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        // The destructor does not run when a constructor throws, so the converter is closed before
        // the status is reported.
        if (U_FAILURE(status))
        {
            ucnv_close(m_converter);
            VerifyICUStatusCode(status, "ucnv_setToUCallBack");
        }
    }

    ~StrictConverter() { ucnv_close(m_converter); }

    StrictConverter(const StrictConverter&) = delete;
    StrictConverter& operator=(const StrictConverter&) = delete;

    UConverter* Get() const { return m_converter; }

    // Hands the converter to the caller, who must close it. The member becomes null, and closing
    // null does nothing in ICU.
    UConverter* Detach()
    {
        UConverter* converter = m_converter;
        m_converter = nullptr;
        return converter;
    }

private:
    UConverter* m_converter;
};

} // namespace

DSIUnicodeLikeHelper::DSIUnicodeLikeHelper(const DSICollatingSequence& in_sequence, EncodingType in_encoding)
    : DSIUnicodeCollator(in_sequence, in_encoding), m_search(nullptr), m_breakIterator(nullptr),
      m_searchBreakIterator(nullptr), m_keepSearchText(false), m_searchText(nullptr), m_searchTextUnits(0),
      m_searchPattern(nullptr), m_searchPatternUnits(0), m_valueEncoding(in_encoding),
      m_valueConverter(nullptr)
{
    // ICU refuses to open a search on an empty text or pattern, so a single space stands in until
    // the first real search sets both.
    static const UChar s_space[] = {SPACE, 0};
    UErrorCode status = U_ZERO_ERROR;
    // The search borrows the collator owned by the base class, whose constructor has already set
    // its strength and attributes by now.
    m_search = usearch_openFromCollator(s_space, 1, s_space, 1, GetCollator(), nullptr, &status);
    if (U_FAILURE(status))
    {
        usearch_close(m_search);
        m_search = nullptr;
        VerifyICUStatusCode(status, "usearch_openFromCollator");
    }
    status = U_ZERO_ERROR;
    m_breakIterator = ubrk_open(UBRK_CHARACTER, GetLocaleString().c_str(), s_space, 1, &status);
    if (U_SUCCESS(status))
    {
        // The search keeps an iterator of its own over its text, so that the other operations
        // may point theirs elsewhere without resetting the search.
        m_searchBreakIterator = ubrk_open(UBRK_CHARACTER, GetLocaleString().c_str(), s_space, 1, &status);
    }
    // Either open may have failed, and ICU's close functions accept null. Everything opened so far
    // is closed here, because this class's destructor will not run after a throw.
    if (U_FAILURE(status))
    {
        ubrk_close(m_searchBreakIterator);
        ubrk_close(m_breakIterator);
        usearch_close(m_search);
        VerifyICUStatusCode(status, "ubrk_open");
    }
    status = U_ZERO_ERROR;
    usearch_setCollator(m_search, GetCollator(), &status);
    if (U_SUCCESS(status))
    {
        status = U_ZERO_ERROR;
        usearch_setBreakIterator(m_search, m_searchBreakIterator, &status);
    }
    if (U_FAILURE(status))
    {
        ubrk_close(m_searchBreakIterator);
        ubrk_close(m_breakIterator);
        usearch_close(m_search);
        VerifyICUStatusCode(status, "usearch_setBreakIterator");
    }
}

// The search goes first because it uses the break iterator closed next, and the base class closes
// the collator after this body. The converter exists only if a value was decoded from an encoding
// other than UTF-16LE.
DSIUnicodeLikeHelper::~DSIUnicodeLikeHelper()
{
    usearch_close(m_search);
    ubrk_close(m_searchBreakIterator);
    ubrk_close(m_breakIterator);
    if (nullptr != m_valueConverter)
    {
        ucnv_close(m_valueConverter);
    }
}

// Starts a walk over one value and turns on reuse of the search's text and pattern. Reuse is
// decided by address and length alone, so call this before each new value: another value of the
// same length in the same buffer would otherwise be searched as the old one. Until the first call,
// each search sets both again.
void DSIUnicodeLikeHelper::BeginValue()
{
    m_keepSearchText = true;
    m_searchText = nullptr;
    m_searchTextUnits = 0;
    m_searchPattern = nullptr;
    m_searchPatternUnits = 0;
}

void DSIUnicodeLikeHelper::SetBreakText(const char16_t* in_text, int32_t in_units)
{
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(m_breakIterator, in_text, in_units, &status);
    VerifyICUStatusCode(status, "ubrk_setText");
}

// Moves in_count characters on from a byte position, where a letter and its combining accent count
// as one. With text "abcd", position 2 and count 2, the start is unit 1, the boundaries reached
// are 2 and 3, and out_skipped is (3 - 1) * 2 = 4. Too little text left gives false with nothing
// skipped; a count of zero or less succeeds at once.
bool DSIUnicodeLikeHelper::SkipN(const unsigned char* in_text, int32_t in_textLength, int32_t in_position,
                                 int32_t in_count, int32_t& out_skipped)
{
    out_skipped = 0;
    const int32_t units = in_textLength / CODE_UNIT_SIZE;
    const int32_t start = in_position / CODE_UNIT_SIZE;
    if ((in_count <= 0) || (start >= units))
    {
        return (in_count <= 0);
    }
    SetBreakText(Units(in_text), units);
    // The first boundary after the start already ends one character, so the loop counts from 1.
    int32_t boundary = ubrk_following(m_breakIterator, start);
    for (int32_t i = 1; (i < in_count) && (UBRK_DONE != boundary); ++i)
    {
        boundary = ubrk_next(m_breakIterator);
    }
    if (UBRK_DONE == boundary)
    {
        return false;
    }
    out_skipped = (ubrk_current(m_breakIterator) - start) * CODE_UNIT_SIZE;
    return true;
}

// Measures the literal in characters, takes as many from the text at the position, and lets the
// collator compare the two pieces. They may differ in units: a one-unit "é" can match "e" plus a
// combining accent, and out_consumed is then 4 bytes, the length on the text's side. Trailing
// spaces count on neither side.
bool DSIUnicodeLikeHelper::StartsWith(const unsigned char* in_literal, int32_t in_literalLength,
                                      const unsigned char* in_text, int32_t in_textLength,
                                      int32_t in_position, int32_t& out_consumed)
{
    out_consumed = 0;
    const int32_t literalUnits = in_literalLength / CODE_UNIT_SIZE;
    int32_t characters = 0;
    if (literalUnits > 0)
    {
        SetBreakText(Units(in_literal), literalUnits);
        ubrk_first(m_breakIterator);
        while (UBRK_DONE != ubrk_next(m_breakIterator))
        {
            ++characters;
        }
    }

    const int32_t start = in_position / CODE_UNIT_SIZE;
    // A position past the end leaves an empty rest, which matches only a literal that compares
    // equal to nothing, such as an empty one or one of spaces.
    const int32_t restUnits = std::max<int32_t>(0, in_textLength / CODE_UNIT_SIZE - start);
    const char16_t* rest = Units(in_text) + start;
    int32_t pieceUnits = 0;
    if ((restUnits > 0) && (characters > 0))
    {
        SetBreakText(rest, restUnits);
        ubrk_first(m_breakIterator);
        pieceUnits = restUnits;
        // When the text runs out early, the piece ends at its last boundary and the comparison
        // decides: literal "ab" with two trailing spaces against text "ab" asks for four
        // characters, gets two, and matches after trimming.
        for (int32_t i = 0; i < characters; ++i)
        {
            if (UBRK_DONE == ubrk_next(m_breakIterator))
            {
                break;
            }
            pieceUnits = ubrk_current(m_breakIterator);
        }
    }
    if (0 != CompareTrimmed(Units(in_literal), literalUnits, rest, pieceUnits))
    {
        return false;
    }
    out_consumed = pieceUnits * CODE_UNIT_SIZE;
    return true;
}

// Returns the byte offset of an occurrence, or -1, and its matched length in bytes, which can
// differ from the literal's. A forward search begins at in_start; a backward one asks for the last
// occurrence in the whole text, so the caller must check that it does not lie before its own
// position.
int32_t DSIUnicodeLikeHelper::SearchHelper(const unsigned char* in_literal, int32_t in_literalLength,
                                           const unsigned char* in_text, int32_t in_textLength,
                                           int32_t in_start, bool in_fromEnd, int32_t& out_length)
{
    out_length = 0;
    const int32_t literalUnits = in_literalLength / CODE_UNIT_SIZE;
    const int32_t textUnits = in_textLength / CODE_UNIT_SIZE;
    const int32_t start = in_start / CODE_UNIT_SIZE;
    // A start equal to the text's length passes, so that an empty literal can still be found at
    // the very end.
    if ((textUnits <= 0) || (start > textUnits))
    {
        return -1;
    }
    if (literalUnits <= 0)
    {
        // An empty literal stands at the start (or the end, searching backwards).
        return (in_fromEnd ? textUnits : start) * CODE_UNIT_SIZE;
    }

    // Setting the search's text copies it: within one walk over a value it is set once.
    UErrorCode status = U_ZERO_ERROR;
    if (!m_keepSearchText || (m_searchText != Units(in_text)) || (m_searchTextUnits != textUnits))
    {
        // The iterator must hold the same text as the search that uses it, so both are set
        // together. Clearing the remembered pattern below then makes the pattern be set again too.
        ubrk_setText(m_searchBreakIterator, Units(in_text), textUnits, &status);
        VerifyICUStatusCode(status, "ubrk_setText");
        status = U_ZERO_ERROR;
        usearch_setText(m_search, Units(in_text), textUnits, &status);
        VerifyICUStatusCode(status, "usearch_setText");
        m_searchText = Units(in_text);
        m_searchTextUnits = textUnits;
        m_searchPattern = nullptr;
    }
    if (!m_keepSearchText || (m_searchPattern != Units(in_literal)) || (m_searchPatternUnits != literalUnits))
    {
        status = U_ZERO_ERROR;
        usearch_setPattern(m_search, Units(in_literal), literalUnits, &status);
        VerifyICUStatusCode(status, "usearch_setPattern");
        m_searchPattern = Units(in_literal);
        m_searchPatternUnits = literalUnits;
    }
    status = U_ZERO_ERROR;
    int32_t found = USEARCH_DONE;
    if (in_fromEnd)
    {
        found = usearch_last(m_search, &status);
        VerifyICUStatusCode(status, "usearch_last");
    }
    else
    {
        found = usearch_following(m_search, start, &status);
        VerifyICUStatusCode(status, "usearch_following");
    }
    int32_t length = (USEARCH_DONE == found) ? 0 : usearch_getMatchedLength(m_search);

    // ICU's string search does not honour the case level of a primary strength: confirm each
    // occurrence with the collator itself.
    if (GetSequence().m_caseSensitive && !GetSequence().m_accentSensitive)
    {
        while ((USEARCH_DONE != found) &&
               (0 != CompareTrimmed(Units(in_text) + found, length, Units(in_literal), literalUnits)))
        {
            // The search resumes after the rejected match and at least one unit on, so a match of
            // zero length cannot hold the loop in place.
            status = U_ZERO_ERROR;
            found = usearch_following(m_search, found + std::max<int32_t>(length, 1), &status);
            VerifyICUStatusCode(status, "usearch_following");
            length = (USEARCH_DONE == found) ? 0 : usearch_getMatchedLength(m_search);
        }
    }
    if (USEARCH_DONE == found)
    {
        return -1;
    }
    out_length = length * CODE_UNIT_SIZE;
    return found * CODE_UNIT_SIZE;
}

// A forward search with a yes or no answer. An empty text never matches here, not even with an
// empty literal, and out_position is -1 on failure.
bool DSIUnicodeLikeHelper::Search(int32_t in_start, const unsigned char* in_literal, int32_t in_literalLength,
                                  const unsigned char* in_text, int32_t in_textLength, int32_t& out_length,
                                  int32_t& out_position)
{
    out_length = 0;
    out_position = -1;
    if ((in_textLength <= 0) || (in_start > in_textLength))
    {
        return false;
    }
    out_position =
        SearchHelper(in_literal, in_literalLength, in_text, in_textLength, in_start, false, out_length);
    return (out_position >= 0);
}

// Matches the final node and accepts only if nothing but spaces follows it, except that a search
// node without a literal accepts any rest. Skip and literal nodes report the bytes they consumed
// even if the tail then fails; a search node leaves out_consumed at zero.
bool DSIUnicodeLikeHelper::EndsWith(const LikeNode& in_node, const unsigned char* in_text,
                                    int32_t in_textLength, int32_t in_position, int32_t& out_consumed)
{
    out_consumed = 0;
    const int32_t units = in_textLength / CODE_UNIT_SIZE;
    int32_t position = in_position;
    switch (in_node.m_kind)
    {
    case LIKE_NODE_SEARCH:
    {
        if ((nullptr == in_node.m_literal) || (0 == in_node.m_length))
        {
            return true;
        }
        if (0 == in_textLength)
        {
            return false;
        }
        int32_t length = 0;
        // The last occurrence is the one tested. For text "abcab" with two trailing spaces,
        // literal "ab" and position 2, it is found at byte 6 with length 4; (6 + 4) / 2 = 5, and
        // units 5 and 6 are spaces, so the node matches.
        const int32_t found =
            SearchHelper(in_node.m_literal, in_node.m_length, in_text, in_textLength, position, true, length);
        if ((found < 0) || (found < position))
        {
            return false;
        }
        return CheckForTrailingSpaces(in_text, units, (found + length) / CODE_UNIT_SIZE);
    }
    case LIKE_NODE_SKIP:
    {
        int32_t skipped = 0;
        if (!SkipN(in_text, in_textLength, position, in_node.m_count, skipped))
        {
            return false;
        }
        position += skipped;
        out_consumed = skipped;
        break;
    }
    case LIKE_NODE_LITERAL:
    {
        if ((nullptr != in_node.m_literal) && (0 != in_node.m_length))
        {
            int32_t consumed = 0;
            if (!StartsWith(in_node.m_literal, in_node.m_length, in_text, in_textLength, position, consumed))
            {
                return false;
            }
            position += consumed;
            out_consumed = consumed;
        }
        break;
    }
    default:
        return false;
    }
    return (position == in_textLength) || CheckForTrailingSpaces(in_text, units, position / CODE_UNIT_SIZE);
}

// Takes lengths in bytes and compares the ranges as they stand, without the trimming that
// CompareTrimmed does.
int32_t DSIUnicodeLikeHelper::CompareICU(const unsigned char* in_left, int32_t in_leftLength,
                                         const unsigned char* in_right, int32_t in_rightLength)
{
    const UCollationResult result =
        ucol_strcoll(GetCollator(), Units(in_left), in_leftLength / CODE_UNIT_SIZE, Units(in_right),
                     in_rightLength / CODE_UNIT_SIZE);
    return (UCOL_LESS == result) ? -1 : ((UCOL_GREATER == result) ? 1 : 0);
}

int32_t DSIUnicodeLikeHelper::CompareTrimmed(const char16_t* in_left, int32_t in_leftUnits,
                                             const char16_t* in_right, int32_t in_rightUnits)
{
    const UCollationResult result = ucol_strcoll(GetCollator(), in_left, TrimmedUnits(in_left, in_leftUnits),
                                                 in_right, TrimmedUnits(in_right, in_rightUnits));
    return (UCOL_LESS == result) ? -1 : ((UCOL_GREATER == result) ? 1 : 0);
}

// in_position counts units here, not bytes. A position at the end leaves nothing to check and
// gives true; one outside the text gives false.
bool DSIUnicodeLikeHelper::CheckForTrailingSpaces(const unsigned char* in_text, int32_t in_units,
                                                  int32_t in_position)
{
    if ((in_position < 0) || (in_position > in_units))
    {
        return false;
    }
    const char16_t* text = Units(in_text);
    for (int32_t i = in_position; i < in_units; ++i)
    {
        if (SPACE != text[i])
        {
            return false;
        }
    }
    return true;
}

void DSIUnicodeLikeHelper::DecodeValue(const void* in_bytes, uint32_t in_length,
                                       std::vector<char16_t>& out_units)
{
    // Opened on first need and kept for later values. UTF-16LE needs none, since DecodeStrict
    // returns before it would use one.
    if ((nullptr == m_valueConverter) && (ENC_UTF16_LE != m_valueEncoding))
    {
        m_valueConverter = StrictConverter(m_valueEncoding).Detach();
    }
    DecodeStrict(in_bytes, in_length, m_valueEncoding, out_units, m_valueConverter);
}

// Null or empty input gives an empty result, and ill-formed input is an error rather than replaced
// text. A converter passed in is used but stays the caller's to close; without one, a local
// converter is opened for this call.
void DSIUnicodeLikeHelper::DecodeStrict(const void* in_bytes, uint32_t in_length, EncodingType in_encoding,
                                        std::vector<char16_t>& out_units, UConverter* in_converter)
{
    out_units.clear();
    CheckWholeCodeUnits(in_encoding, in_length);
    if ((nullptr == in_bytes) || (0 == in_length))
    {
        return;
    }
    if (in_length > static_cast<uint32_t>(INT32_MAX / 2))
    {
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("length", __FILE__, __LINE__);
    }
    if (ENC_UTF16_LE == in_encoding)
    {
        out_units.resize(in_length / 2);
        // Copying rather than casting also handles input that is not aligned for 16-bit reads.
        std::memcpy(out_units.data(), in_bytes, in_length);
        // Well-formed UTF-16 pairs every surrogate.
        for (size_t i = 0; i < out_units.size(); ++i)
        {
            const char16_t unit = out_units[i];
            if (U16_IS_LEAD(unit) && (i + 1 < out_units.size()) && U16_IS_TRAIL(out_units[i + 1]))
            {
                // Steps over the trail unit of a pair, so a surrogate that reaches the next branch
                // has no partner.
                ++i;
            }
            else if (U16_IS_SURROGATE(unit))
            {
                ICUUtils::ThrowError("ICUConvErr");
            }
        }
        return;
    }
    std::unique_ptr<StrictConverter> local;
    UConverter* converter = in_converter;
    if (nullptr == converter)
    {
        local.reset(new StrictConverter(in_encoding));
        converter = local->Get();
    }
    // Room for two units per byte plus two, so 3 bytes get 8 units. If that is too small, ICU
    // returns the length it needs and the conversion runs again from the start, with one more unit
    // for the closing NUL.
    out_units.resize(static_cast<size_t>(in_length) * 2 + 2);
    UErrorCode status = U_ZERO_ERROR;
    int32_t units =
        ucnv_toUChars(converter, out_units.data(), static_cast<int32_t>(out_units.size()),
                      static_cast<const char*>(in_bytes), static_cast<int32_t>(in_length), &status);
    if (U_BUFFER_OVERFLOW_ERROR == status)
    {
        out_units.resize(static_cast<size_t>(units) + 1);
        status = U_ZERO_ERROR;
        units = ucnv_toUChars(converter, out_units.data(), static_cast<int32_t>(out_units.size()),
                              static_cast<const char*>(in_bytes), static_cast<int32_t>(in_length), &status);
    }
    if (U_MEMORY_ALLOCATION_ERROR == status)
    {
        throw std::bad_alloc();
    }
    if (U_FAILURE(status))
    {
        ICUUtils::ThrowError("ICUConvErr");
    }
    out_units.resize(static_cast<size_t>(units));
}

// Lets callers ask for an index beyond either end of the list: they get a lone -1 with no wildcard
// kind.
LikeWildCard DSIUnicodeLikeHelper::GetMetaCharPair(int32_t in_index, const LikeWildCardList& in_list)
{
    if ((in_index < 0) || (static_cast<size_t>(in_index) >= in_list.size()))
    {
        return LikeWildCard(std::vector<int32_t>(1, -1), LIKE_WILDCARD_NONE);
    }
    return in_list[static_cast<size_t>(in_index)];
}

// Removes the escapes from io_pattern and lists the wildcards left, by unit position in the new
// pattern. With escape "\", the pattern "a\%b%" has an escape at 1 and becomes "a%b%"; the "%" at
// 1 is literal, so only the one at 3 is listed.
LikeWildCardList DSIUnicodeLikeHelper::FindIndexesInString(varav_wstring& io_pattern,
                                                           const varav_wstring& in_escape)
{
    const int32_t length = io_pattern.GetLength();
    const char16_t* pattern = io_pattern.GetConstBuffer();
    std::vector<int32_t> escapes;
    const int32_t escapeLength = in_escape.GetLength();
    if (escapeLength > 0)
    {
        const char16_t escapeFirst = in_escape.GetConstBuffer()[0];
        int32_t start = 0;
        while (start < length)
        {
            const int32_t hit = io_pattern.Find(in_escape, start);
            if (hit < 0)
            {
                break;
            }
            const int32_t next = hit + escapeLength;
            // An escape counts only before "%", "_" or the first unit of the escape itself;
            // elsewhere it stays in the text. The scan resumes past the escaped unit, so the
            // second half of a doubled escape does not start another.
            if ((next < length) && ((PERCENT == pattern[next]) || (UNDERSCORE == pattern[next]) ||
                                    (escapeFirst == pattern[next])))
            {
                escapes.push_back(hit);
                start = next + 1;
            }
            else
            {
                start = hit + 1;
            }
        }
    }

    // Remove the escapes; each escaped character's position in the unescaped pattern.
    std::vector<int32_t> escaped;
    std::u16string unescaped;
    unescaped.reserve(static_cast<size_t>(length));
    int32_t from = 0;
    for (size_t k = 0; k < escapes.size(); ++k)
    {
        unescaped.append(pattern + from, pattern + escapes[k]);
        from = escapes[k] + escapeLength;
        // Each earlier escape shifts the text left by its length: in "\%\_" the escapes at 0 and 2
        // give positions 0 and 1.
        escaped.push_back(escapes[k] - static_cast<int32_t>(k) * escapeLength);
    }
    unescaped.append(pattern + from, pattern + length);
    if (!escapes.empty())
    {
        io_pattern = varav_wstring(reinterpret_cast<const unsigned char*>(unescaped.data()),
                                   static_cast<int>(unescaped.size() * 2), ENC_UTF16_LE);
    }

    LikeWildCardList raw;
    size_t nextEscaped = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(unescaped.size()); ++i)
    {
        const char16_t unit = unescaped[static_cast<size_t>(i)];
        if ((PERCENT != unit) && (UNDERSCORE != unit))
        {
            continue;
        }
        // Both sequences rise, so one forward pass pairs them. Escaped positions that hold no
        // wildcard, as from a doubled escape, are stepped over.
        while ((nextEscaped < escaped.size()) && (escaped[nextEscaped] < i))
        {
            ++nextEscaped;
        }
        if ((nextEscaped < escaped.size()) && (escaped[nextEscaped] == i))
        {
            continue;
        }
        raw.push_back(LikeWildCard(std::vector<int32_t>(1, i),
                                   (PERCENT == unit) ? LIKE_WILDCARD_MULTIPLE : LIKE_WILDCARD_SINGLE));
    }
    return raw;
}

// Each entry holds four numbers: the group's first byte offset, the last offset of its kind, the
// next wildcard's offset (-2 when the group's own "%" follows, -1 when there is none), and the
// count of "_", or -1 for "%". For "a_%b%" the entries are {2, 2, -2, 1}, {4, 4, 8, -1} and {8, 8,
// -1, -1}.
void DSIUnicodeLikeHelper::ParsePatternAndEscapeStrings(const void* in_pattern, uint32_t in_patternLength,
                                                        const void* in_escape, uint32_t in_escapeLength,
                                                        EncodingType in_encoding, varav_wstring& out_pattern,
                                                        LikeWildCardList& out_wildcards)
{
    std::vector<char16_t> units;
    DecodeStrict(in_pattern, in_patternLength, in_encoding, units);
    out_pattern = varav_wstring(reinterpret_cast<const unsigned char*>(units.data()),
                                static_cast<int>(units.size() * 2), ENC_UTF16_LE);
    if (units.empty())
    {
        out_pattern = varav_wstring(L"");
    }
    varav_wstring escape;
    // Without an escape string, escape stays empty and FindIndexesInString treats every "%" and
    // "_" as a wildcard.
    if ((nullptr != in_escape) && (in_escapeLength > 0))
    {
        DecodeStrict(in_escape, in_escapeLength, in_encoding, units);
        escape = varav_wstring(reinterpret_cast<const unsigned char*>(units.data()),
                               static_cast<int>(units.size() * 2), ENC_UTF16_LE);
    }
    LikeWildCardList raw = FindIndexesInString(out_pattern, escape);

    // "%_" reads as "_%", so that a run of "_" always stands before the "%" that touches it, and
    // a "%" right before another "%" is dropped.
    for (size_t i = 0; i + 1 < raw.size(); ++i)
    {
        // One pass is enough because the "%" moves right along with the index: "%_%" becomes
        // "_%%", and then the middle "%" is dropped. Escaped wildcards are not in the list, so
        // they break a run.
        if ((LIKE_WILDCARD_MULTIPLE == raw[i].second) && (raw[i + 1].first[0] == raw[i].first[0] + 1))
        {
            if (LIKE_WILDCARD_SINGLE == raw[i + 1].second)
            {
                std::swap(raw[i].second, raw[i + 1].second);
            }
            else if (LIKE_WILDCARD_MULTIPLE == raw[i + 1].second)
            {
                raw[i].second = LIKE_WILDCARD_IGNORED;
            }
        }
    }

    // Group each run of adjacent wildcards: its "_" first, then its one remaining "%".
    const int32_t unit = CODE_UNIT_SIZE;
    out_wildcards.clear();
    size_t i = 0;
    while (i < raw.size())
    {
        size_t end = i + 1;
        while ((end < raw.size()) && (raw[end].first[0] == raw[end - 1].first[0] + 1))
        {
            ++end;
        }
        const int32_t nextWildcard = (end < raw.size()) ? raw[end].first[0] * unit : -1;
        int32_t singles = 0;
        int32_t lastSingle = -1;
        int32_t percent = -1;
        for (size_t k = i; k < end; ++k)
        {
            if (LIKE_WILDCARD_SINGLE == raw[k].second)
            {
                ++singles;
                lastSingle = raw[k].first[0];
            }
            else if (LIKE_WILDCARD_MULTIPLE == raw[k].second)
            {
                percent = raw[k].first[0];
            }
        }
        if (singles > 0)
        {
            std::vector<int32_t> entry;
            // A group starts at its first wildcard, a dropped "%" included.
            entry.push_back(raw[i].first[0] * unit);
            entry.push_back(lastSingle * unit);
            entry.push_back((percent >= 0) ? -2 : nextWildcard);
            entry.push_back(singles);
            out_wildcards.push_back(LikeWildCard(entry, LIKE_WILDCARD_SINGLE));
        }
        if (percent >= 0)
        {
            std::vector<int32_t> entry;
            // Without a "_" the entry starts at the group's first wildcard, so "a%%b" gives first
            // offset 2 and last offset 4, which covers the dropped "%".
            entry.push_back(((singles > 0) ? percent : raw[i].first[0]) * unit);
            entry.push_back(percent * unit);
            entry.push_back(nextWildcard);
            entry.push_back(-1);
            out_wildcards.push_back(LikeWildCard(entry, LIKE_WILDCARD_MULTIPLE));
        }
        i = end;
    }
}

// The pattern must be the unescaped one that came with these wildcards, as their byte offsets
// index into it.
std::vector<LikeNode> DSIUnicodeLikeHelper::InitializeLikeNodeTree(const varav_wstring& in_pattern,
                                                                   const LikeWildCardList& in_wildcards)
{
    return LikeNodeTreeBuilder::Build(reinterpret_cast<const unsigned char*>(in_pattern.GetConstBuffer()),
                                      in_pattern.GetLengthInBytes(), in_wildcards, CODE_UNIT_SIZE);
}

} // namespace DSI
} // namespace Varav
