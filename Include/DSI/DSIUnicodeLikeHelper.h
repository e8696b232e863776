// The text operations of Unicode LIKE matching on UTF-16 text in machine order (positions and
// lengths in bytes), with characters as ICU's character break iterator delimits them and literal
// pieces compared by the collator; and the pattern parser. One helper serves one thread at a time.
#ifndef VARAV_DSI_DSIUNICODELIKEHELPER_H
#define VARAV_DSI_DSIUNICODELIKEHELPER_H

#include "DSI/DSIUnicodeCollator.h"
#include "DSI/LikeNode.h"
#include "Support/varav_wstring.h"

#include <unicode/ubrk.h>
#include <unicode/ucnv.h>
#include <unicode/usearch.h>

#include <vector>

namespace Varav
{
namespace DSI
{

class DSIUnicodeLikeHelper : private DSIUnicodeCollator
{
public:
    static const int32_t CODE_UNIT_SIZE;
    static const Support::varav_wstring MULTIPLE_WILDCARD;
    static const Support::varav_wstring SINGLE_WILDCARD;

    DSIUnicodeLikeHelper(const DSICollatingSequence& in_sequence, Support::EncodingType in_encoding);

    ~DSIUnicodeLikeHelper() override;

    // Whether the text at the position starts with as many characters as the literal has, equal
    // under the collator; out_consumed is the byte length of that text piece.
    bool StartsWith(const unsigned char* in_literal, int32_t in_literalLength, const unsigned char* in_text,
                    int32_t in_textLength, int32_t in_position, int32_t& out_consumed);

    // Skips in_count characters from the position; false when fewer remain.
    bool SkipN(const unsigned char* in_text, int32_t in_textLength, int32_t in_position, int32_t in_count,
               int32_t& out_skipped);

    // The first occurrence of the literal at or after the start.
    bool Search(int32_t in_start, const unsigned char* in_literal, int32_t in_literalLength,
                const unsigned char* in_text, int32_t in_textLength, int32_t& out_length,
                int32_t& out_position);

    // Whether the last node matches at the position and leaves only blanks after it.
    bool EndsWith(const LikeNode& in_node, const unsigned char* in_text, int32_t in_textLength,
                  int32_t in_position, int32_t& out_consumed);

    // The byte position of an occurrence (-1 for none) and its byte length.
    int32_t SearchHelper(const unsigned char* in_literal, int32_t in_literalLength,
                         const unsigned char* in_text, int32_t in_textLength, int32_t in_start,
                         bool in_fromEnd, int32_t& out_length);

    // ucol_strcoll on two UTF-16 pieces, untrimmed.
    int32_t CompareICU(const unsigned char* in_left, int32_t in_leftLength, const unsigned char* in_right,
                       int32_t in_rightLength);

    // Whether every code unit from the position (in code units) to the end is U+0020; false
    // past the end.
    static bool CheckForTrailingSpaces(const unsigned char* in_text, int32_t in_units, int32_t in_position);

    // Decodes the pattern and escape, removes the escapes and groups the wildcards.
    static void ParsePatternAndEscapeStrings(const void* in_pattern, uint32_t in_patternLength,
                                             const void* in_escape, uint32_t in_escapeLength,
                                             Support::EncodingType in_encoding,
                                             Support::varav_wstring& out_pattern,
                                             LikeWildCardList& out_wildcards);

    // The wildcard positions (code units) of a pattern, after its escapes are removed.
    static LikeWildCardList FindIndexesInString(Support::varav_wstring& io_pattern,
                                                const Support::varav_wstring& in_escape);

    // A copy of an entry, or position -1 and type -1 outside the list.
    static LikeWildCard GetMetaCharPair(int32_t in_index, const LikeWildCardList& in_list);

    // The nodes of a parsed pattern, pointing into its buffer.
    static std::vector<LikeNode> InitializeLikeNodeTree(const Support::varav_wstring& in_pattern,
                                                        const LikeWildCardList& in_wildcards);

    // Decodes bytes of an encoding strictly: ill-formed input raises "ICUConvErr", a byte length
    // that is not whole code units raises InvalidArgument.
    static void DecodeStrict(const void* in_bytes, uint32_t in_length, Support::EncodingType in_encoding,
                             std::vector<char16_t>& out_units, UConverter* in_converter = nullptr);

    // DecodeStrict in the helper's encoding, with a converter kept for the helper's life.
    void DecodeValue(const void* in_bytes, uint32_t in_length, std::vector<char16_t>& out_units);

    using DSIUnicodeCollator::Compare;

private:
    // Compares two UTF-16 pieces with their trailing U+0020 removed.
    int32_t CompareTrimmed(const char16_t* in_left, int32_t in_leftUnits, const char16_t* in_right,
                           int32_t in_rightUnits);

    void SetBreakText(const char16_t* in_text, int32_t in_units);

    UStringSearch* m_search;
    UBreakIterator* m_breakIterator;
    UBreakIterator* m_searchBreakIterator;

protected:
    // Between these two calls the search keeps its text and pattern between calls on the same
    // buffers: the matcher brackets the walk over one value, whose buffer does not change meanwhile.
    void BeginValue();
    void EndValue() { m_keepSearchText = false; }

private:
    bool m_keepSearchText;
    const UChar* m_searchText;
    int32_t m_searchTextUnits;
    const UChar* m_searchPattern;
    int32_t m_searchPatternUnits;
    Support::EncodingType m_valueEncoding;
    UConverter* m_valueConverter;
};

} // namespace DSI
} // namespace Varav

#endif
