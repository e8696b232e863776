/*
 * Compiles LIKE patterns and supplies the matching steps that run over encoded values. Parsing
 * finds the escapes, removes them, then lists the remaining wildcards by byte offset in the
 * cleaned pattern, and a node tree is built from both. The stepping methods take a value and an
 * offset, report how many bytes they used and leave it to the caller to advance. Offsets and
 * lengths are in bytes but move by whole code units or characters, so the encoding must be set up
 * before anything else runs.
 */
#include "DSI/DSIBinaryLikeHelper.h"

#include "DSI/DSIEncodedText.h"
#include "DSI/LikeNodeTreeBuilder.h"
#include "Support/EncodingInfo.h"

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

// The result is exactly one code unit long: a shorter encoding is padded with zero bytes and a
// longer one is cut. Later comparisons rely on this width when they test one unit at a time.
std::string EncodeOneCharacter(const char* in_character, EncodingType in_encoding, int32_t in_codeUnitSize)
{
    std::string unit = DSIEncodedText::Encode(varav_wstring(in_character), in_encoding);
    unit.resize(static_cast<size_t>(in_codeUnitSize), '\0');
    return unit;
}

// The bytes of the character that starts at in_bytes (in_length > 0, at least one code unit), no
// more than remain: a UTF-8 lead byte with its continuation bytes, a UTF-16 unit or surrogate pair.
int32_t CharacterLength(const unsigned char* in_bytes, int32_t in_length, EncodingType in_encoding)
{
    if (ENC_UTF8 == in_encoding)
    {
        int32_t length = 1;
        // Continuation bytes have the form 10xxxxxx. For E2 82 AC 41 the loop passes 82 and AC,
        // stops at 41 and gives 3; a sequence cut off by the end of the value gives just the bytes
        // left.
        while ((length < in_length) && (0x80 == (in_bytes[length] & 0xC0)))
        {
            ++length;
        }
        return length;
    }
    const bool isLittleEndian = (ENC_UTF16_LE == in_encoding);
    const unsigned int high = isLittleEndian ? in_bytes[1] : in_bytes[0];
    // Lead surrogates run from D800 to DBFF, so masking the high byte with FC leaves D8 for D8 to
    // DB. A lead with no trail unit after it counts as a single two-byte unit.
    const bool isLeadSurrogate = (0xD8 == (high & 0xFC));
    if (isLeadSurrogate && (in_length >= 4))
    {
        const unsigned int nextHigh = isLittleEndian ? in_bytes[3] : in_bytes[2];
        if (0xDC == (nextHigh & 0xFC))
        {
            return 4;
        }
    }
    return 2;
}

bool UnitAt(const std::string& in_text, int32_t in_offset, const std::string& in_unit)
{
    const size_t offset = static_cast<size_t>(in_offset);
    // The size test must come first, because compare throws when the offset lies past the end of
    // the text.
    return (offset + in_unit.size() <= in_text.size()) &&
           (0 == in_text.compare(offset, in_unit.size(), in_unit));
}

} // namespace

DSIBinaryLikeHelper::DSIBinaryLikeHelper(EncodingType in_encoding, const std::string& in_percent,
                                         const std::string& in_underscore, const std::string& in_space,
                                         int32_t in_codeUnitSize)
    : DSIBinaryCollator(in_encoding), m_percent(in_percent), m_underscore(in_underscore), m_space(in_space),
      m_unitSize(in_codeUnitSize)
{
}

void DSIBinaryLikeHelper::IntializeEncoding(EncodingType in_encoding, std::string& out_percent,
                                            std::string& out_underscore, std::string& out_space,
                                            int32_t& out_codeUnitSize)
{
    out_codeUnitSize = EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    // The scans advance by this size, so zero or a negative value would keep them from ending.
    if (out_codeUnitSize < 1)
    {
        out_codeUnitSize = 1;
    }
    out_percent = EncodeOneCharacter("%", in_encoding, out_codeUnitSize);
    out_underscore = EncodeOneCharacter("_", in_encoding, out_codeUnitSize);
    out_space = EncodeOneCharacter(" ", in_encoding, out_codeUnitSize);
}

std::vector<int32_t> DSIBinaryLikeHelper::FindIndexesInString(const std::string& in_pattern,
                                                              const std::string& in_escape,
                                                              const std::string& in_percent,
                                                              const std::string& in_underscore,
                                                              int32_t in_codeUnitSize)
{
    std::vector<int32_t> escapes;
    if (in_escape.empty())
    {
        return escapes;
    }
    const int32_t length = static_cast<int32_t>(in_pattern.size());
    const int32_t escapeLength = static_cast<int32_t>(in_escape.size());
    // Only code-unit boundaries count: in UTF-16 a byte pair across two units is no character.
    int32_t offset = 0;
    while (offset + escapeLength <= length)
    {
        if (!UnitAt(in_pattern, offset, in_escape))
        {
            offset += in_codeUnitSize;
            continue;
        }
        const int32_t next = offset + escapeLength;
        if (UnitAt(in_pattern, next, in_escape))
        {
            // Both escapes of a doubled pair are stepped over, so the second cannot escape what
            // follows: in \\% just offset 0 is recorded and the percent stays a wildcard.
            escapes.push_back(offset);
            offset = next + escapeLength;
        }
        else if (UnitAt(in_pattern, next, in_percent) || UnitAt(in_pattern, next, in_underscore))
        {
            escapes.push_back(offset);
            offset = next + in_codeUnitSize;
        }
        else
        {
            offset += in_codeUnitSize;
        }
    }
    return escapes;
}

std::string DSIBinaryLikeHelper::RemoveEscapeCharsFromString(const std::string& in_pattern,
                                                             std::vector<int32_t>& io_escapes,
                                                             int32_t in_escapeLength)
{
    std::string result;
    result.reserve(in_pattern.size());
    size_t from = 0;
    for (size_t k = 0; k < io_escapes.size(); ++k)
    {
        const size_t at = static_cast<size_t>(io_escapes[k]);
        result.append(in_pattern, from, at - from);
        from = at + static_cast<size_t>(in_escapeLength);
        io_escapes[k] -= static_cast<int32_t>(k) * in_escapeLength;
    }
    result.append(in_pattern, from, std::string::npos);
    return result;
}

// An index out of range yields offset -1 with kind NONE, so a caller can look one past the last
// wildcard without a bounds test of its own.
LikeWildCard DSIBinaryLikeHelper::GetMetaCharPair(int32_t in_index, const LikeWildCardList& in_list)
{
    if ((in_index < 0) || (static_cast<size_t>(in_index) >= in_list.size()))
    {
        return LikeWildCard(std::vector<int32_t>(1, -1), LIKE_WILDCARD_NONE);
    }
    return in_list[static_cast<size_t>(in_index)];
}

void DSIBinaryLikeHelper::ParsePatternAndEscapeStrings(
    const void* in_pattern, uint32_t in_patternLength, const void* in_escape, uint32_t in_escapeLength,
    LikeWildCardList& out_wildcards, std::string& out_pattern, const std::string& in_percent,
    const std::string& in_underscore, int32_t in_codeUnitSize)
{
    const std::string pattern = (nullptr == in_pattern)
                                    ? std::string()
                                    : std::string(static_cast<const char*>(in_pattern), in_patternLength);
    const std::string escape = ((nullptr != in_escape) && (in_escapeLength > 0))
                                   ? std::string(static_cast<const char*>(in_escape), in_escapeLength)
                                   : std::string();
    std::vector<int32_t> escaped =
        FindIndexesInString(pattern, escape, in_percent, in_underscore, in_codeUnitSize);
    out_pattern = RemoveEscapeCharsFromString(pattern, escaped, static_cast<int32_t>(escape.size()));

    LikeWildCardList raw;
    const int32_t length = static_cast<int32_t>(out_pattern.size());
    for (int32_t offset = 0; offset + in_codeUnitSize <= length; offset += in_codeUnitSize)
    {
        const bool percent = UnitAt(out_pattern, offset, in_percent);
        // A wildcard character that was escaped is plain text. The binary search needs the offsets
        // sorted, which holds because they were found left to right and the shift keeps their
        // order.
        if ((!percent && !UnitAt(out_pattern, offset, in_underscore)) ||
            std::binary_search(escaped.begin(), escaped.end(), offset))
        {
            continue;
        }
        raw.push_back(LikeWildCard(std::vector<int32_t>(1, offset),
                                   percent ? LIKE_WILDCARD_MULTIPLE : LIKE_WILDCARD_SINGLE));
    }

    // "%_" reads as "_%", so that a run of "_" always stands before the "%" that touches it, and
    // a "%" right before another "%" is dropped.
    for (int32_t i = 0; i + 1 < static_cast<int32_t>(raw.size()); ++i)
    {
        const LikeWildCard next = GetMetaCharPair(i + 1, raw);
        LikeWildCard& current = raw[static_cast<size_t>(i)];
        if ((LIKE_WILDCARD_MULTIPLE == current.second) &&
            (next.first[0] == current.first[0] + in_codeUnitSize))
        {
            if (LIKE_WILDCARD_SINGLE == next.second)
            {
                // The kinds trade places while the offsets stay, so a single pass carries a
                // percent to the end of its run. In "%_%" the kinds end as single, ignored,
                // multiple.
                std::swap(current.second, raw[static_cast<size_t>(i) + 1].second);
            }
            else if (LIKE_WILDCARD_MULTIPLE == next.second)
            {
                current.second = LIKE_WILDCARD_IGNORED;
            }
        }
    }

    // Group each run of adjacent wildcards: its "_" first, then its one remaining "%".
    out_wildcards.clear();
    size_t i = 0;
    while (i < raw.size())
    {
        size_t end = i + 1;
        while ((end < raw.size()) && (raw[end].first[0] == raw[end - 1].first[0] + in_codeUnitSize))
        {
            ++end;
        }
        const int32_t nextWildcard = (end < raw.size()) ? raw[end].first[0] : -1;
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
            // Holds the run's first offset, the last underscore, the next wildcard (-1 for none)
            // and the number of characters to skip; -2 in third place says that a percent of the
            // same run follows. For a__%b this is 1, 2, -2, 2.
            const int32_t values[] = {raw[i].first[0], lastSingle, (percent >= 0) ? -2 : nextWildcard,
                                      singles};
            out_wildcards.push_back(
                LikeWildCard(std::vector<int32_t>(values, values + 4), LIKE_WILDCARD_SINGLE));
        }
        if (percent >= 0)
        {
            // After underscores the entry begins at the percent itself; otherwise it begins at the
            // run's start, so dropped percents are covered too. a__%b gives 3, 3, -1, 3 and a%%b
            // gives 1, 2, -1, 1.
            const int32_t first = (singles > 0) ? percent : raw[i].first[0];
            const int32_t values[] = {first, percent, nextWildcard, first};
            out_wildcards.push_back(
                LikeWildCard(std::vector<int32_t>(values, values + 4), LIKE_WILDCARD_MULTIPLE));
        }
        i = end;
    }
}

std::vector<LikeNode> DSIBinaryLikeHelper::InitializeLikeNodeTree(const std::string& in_pattern,
                                                                  const LikeWildCardList& in_wildcards,
                                                                  int32_t in_codeUnitSize)
{
    return LikeNodeTreeBuilder::Build(reinterpret_cast<const unsigned char*>(in_pattern.data()),
                                      static_cast<int32_t>(in_pattern.size()), in_wildcards, in_codeUnitSize);
}

bool DSIBinaryLikeHelper::StartsWith(const unsigned char* in_literal, int32_t in_literalLength,
                                     const unsigned char* in_value, int32_t in_valueLength, int32_t in_offset,
                                     int32_t& out_consumed)
{
    out_consumed = 0;
    // An offset past the end makes the remainder negative, so even an empty literal fails there.
    if ((in_offset < 0) || (in_literalLength > in_valueLength - in_offset))
    {
        return false;
    }
    // The inherited Compare trims both pieces on the right first, so what the trimmer removes from
    // either makes no difference; the full literal length still counts as consumed.
    if (0 != Compare(in_value + in_offset, static_cast<uint32_t>(in_literalLength), in_literal,
                     static_cast<uint32_t>(in_literalLength)))
    {
        return false;
    }
    out_consumed = in_literalLength;
    return true;
}

bool DSIBinaryLikeHelper::SkipN(const unsigned char* in_value, int32_t in_valueLength, int32_t in_offset,
                                int32_t in_count, int32_t& out_skipped)
{
    // "_" stands for one character: in UTF-8 its lead byte and continuation bytes, in UTF-16 a
    // surrogate pair as well as a single unit. Where the pattern was given in the value's own
    // encoding, this is what it answers over the value converted to a wide type.
    const EncodingType encoding = GetEncoding();
    if ((ENC_UTF8 == encoding) || (ENC_UTF16_LE == encoding) || (ENC_UTF16_BE == encoding))
    {
        int32_t offset = in_offset;
        for (int32_t k = 0; k < in_count; ++k)
        {
            // Tested before each character, since the length lookup reads a whole code unit. In
            // UTF-16 a surrogate pair followed by one last unit uses 4 + 2 = 6 bytes for a count
            // of 2; a count of 3 fails and reports 0.
            if ((offset < 0) || (offset + m_unitSize > in_valueLength))
            {
                out_skipped = 0;
                return false;
            }
            offset += CharacterLength(in_value + offset, in_valueLength - offset, encoding);
        }
        out_skipped = offset - in_offset;
        return true;
    }
    // Other encodings take one code unit per character. The product is formed in 64 bits, as a
    // large count times the unit size could overflow 32 bits.
    const int64_t skipped = static_cast<int64_t>(in_count) * m_unitSize;
    if (static_cast<int64_t>(in_offset) + skipped > in_valueLength)
    {
        out_skipped = 0;
        return false;
    }
    out_skipped = static_cast<int32_t>(skipped);
    return true;
}

// Compares raw bytes with no trimming, at steps of one code unit from the start offset, and
// returns the offset or -1. Searching from the end still scans forward and keeps the last hit:
// "ab" in "abxab" gives 0, or 3 from the end.
int32_t DSIBinaryLikeHelper::SearchHelper(const unsigned char* in_literal, int32_t in_literalLength,
                                          const unsigned char* in_value, int32_t in_valueLength,
                                          int32_t in_start, bool in_fromEnd) const
{
    int32_t found = -1;
    for (int32_t offset = in_start; offset + in_literalLength <= in_valueLength; offset += m_unitSize)
    {
        if (0 == std::memcmp(in_value + offset, in_literal, static_cast<size_t>(in_literalLength)))
        {
            found = offset;
            if (!in_fromEnd)
            {
                break;
            }
        }
    }
    return found;
}

bool DSIBinaryLikeHelper::Search(int32_t in_start, const unsigned char* in_literal, int32_t in_literalLength,
                                 const unsigned char* in_value, int32_t in_valueLength, int32_t& out_length,
                                 int32_t& out_position)
{
    out_length = 0;
    out_position = -1;
    // An empty literal is found where the search starts, with length 0, but just while some of the
    // value is left.
    if ((nullptr == in_literal) || (0 == in_literalLength))
    {
        if (in_start >= in_valueLength)
        {
            return false;
        }
        out_position = in_start;
        return true;
    }
    out_position = SearchHelper(in_literal, in_literalLength, in_value, in_valueLength, in_start, false);
    if (out_position < 0)
    {
        return false;
    }
    out_length = in_literalLength;
    return true;
}

bool DSIBinaryLikeHelper::CheckForTrailingSpaces(const unsigned char* in_value, int32_t in_valueLength,
                                                 int32_t in_offset) const
{
    if (in_offset > in_valueLength)
    {
        return false;
    }
    // An offset right at the end passes without a turn of the loop. Leftover bytes that do not
    // fill a code unit are no space and fail the test.
    for (int32_t offset = in_offset; offset < in_valueLength; offset += m_unitSize)
    {
        if ((offset + m_unitSize > in_valueLength) ||
            (0 != std::memcmp(in_value + offset, m_space.data(), static_cast<size_t>(m_unitSize))))
        {
            return false;
        }
    }
    return true;
}

// Matches a node that has to finish the value: whatever it leaves over must be spaces. For a
// search node out_consumed stays 0 even on success, while the other kinds report the bytes they
// used.
bool DSIBinaryLikeHelper::EndsWith(const LikeNode& in_node, const unsigned char* in_value,
                                   int32_t in_valueLength, int32_t in_offset, int32_t& out_consumed)
{
    out_consumed = 0;
    int32_t offset = in_offset;
    switch (in_node.m_kind)
    {
    case LIKE_NODE_SEARCH:
    {
        // With no literal to find, any rest of the value is accepted, an empty one included.
        if ((nullptr == in_node.m_literal) || (0 == in_node.m_length))
        {
            return true;
        }
        if (offset >= in_valueLength)
        {
            return false;
        }
        // The last hit is the one that counts, since an earlier one would have more text behind
        // it. For "ab" in "abxab  " the hit is 3 and the check from offset 5 sees just spaces.
        const int32_t found =
            SearchHelper(in_node.m_literal, in_node.m_length, in_value, in_valueLength, offset, true);
        if (found < 0)
        {
            return false;
        }
        return CheckForTrailingSpaces(in_value, in_valueLength, found + in_node.m_length);
    }
    case LIKE_NODE_SKIP:
    {
        int32_t skipped = 0;
        if (!SkipN(in_value, in_valueLength, offset, in_node.m_count, skipped))
        {
            return false;
        }
        offset += skipped;
        out_consumed = skipped;
        break;
    }
    case LIKE_NODE_LITERAL:
    {
        if ((nullptr != in_node.m_literal) && (0 != in_node.m_length))
        {
            int32_t consumed = 0;
            if (!StartsWith(in_node.m_literal, in_node.m_length, in_value, in_valueLength, offset, consumed))
            {
                return false;
            }
            offset += consumed;
            out_consumed = consumed;
        }
        break;
    }
    default:
        return false;
    }
    return (offset == in_valueLength) || CheckForTrailingSpaces(in_value, in_valueLength, offset);
}

} // namespace DSI
} // namespace Varav
