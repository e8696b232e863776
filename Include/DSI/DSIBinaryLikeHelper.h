// The byte operations of binary LIKE matching (offsets and lengths in bytes, characters as code
// units of the encoding, literal pieces compared by the binary collator) and the pattern parser.
#ifndef VARAV_DSI_DSIBINARYLIKEHELPER_H
#define VARAV_DSI_DSIBINARYLIKEHELPER_H

#include "DSI/DSIBinaryCollator.h"
#include "DSI/LikeNode.h"

#include <string>
#include <vector>

namespace Varav
{
namespace DSI
{

class DSIBinaryLikeHelper : private DSIBinaryCollator
{
public:
    DSIBinaryLikeHelper(Support::EncodingType in_encoding, const std::string& in_percent,
                        const std::string& in_underscore, const std::string& in_space,
                        int32_t in_codeUnitSize);

    // The percent, underscore and space of the encoding, one code unit each, and its width.
    static void IntializeEncoding(Support::EncodingType in_encoding, std::string& out_percent,
                                  std::string& out_underscore, std::string& out_space,
                                  int32_t& out_codeUnitSize);

    // Removes the escapes from the pattern into out_pattern and groups its wildcards.
    static void ParsePatternAndEscapeStrings(const void* in_pattern, uint32_t in_patternLength,
                                             const void* in_escape, uint32_t in_escapeLength,
                                             LikeWildCardList& out_wildcards, std::string& out_pattern,
                                             const std::string& in_percent, const std::string& in_underscore,
                                             int32_t in_codeUnitSize);

    // The code-unit offsets of the escapes in the pattern.
    static std::vector<int32_t> FindIndexesInString(const std::string& in_pattern,
                                                    const std::string& in_escape,
                                                    const std::string& in_percent,
                                                    const std::string& in_underscore,
                                                    int32_t in_codeUnitSize);

    // The pattern without the escapes; each offset becomes that of the code unit it escaped.
    static std::string RemoveEscapeCharsFromString(const std::string& in_pattern,
                                                   std::vector<int32_t>& io_escapes, int32_t in_escapeLength);

    // A copy of an entry, or offset -1 and type -1 outside the list.
    static LikeWildCard GetMetaCharPair(int32_t in_index, const LikeWildCardList& in_list);

    // The nodes of a parsed pattern, pointing into its bytes.
    static std::vector<LikeNode> InitializeLikeNodeTree(const std::string& in_pattern,
                                                        const LikeWildCardList& in_wildcards,
                                                        int32_t in_codeUnitSize);

    bool StartsWith(const unsigned char* in_literal, int32_t in_literalLength, const unsigned char* in_value,
                    int32_t in_valueLength, int32_t in_offset, int32_t& out_consumed);

    bool SkipN(const unsigned char* in_value, int32_t in_valueLength, int32_t in_offset, int32_t in_count,
               int32_t& out_skipped);

    bool Search(int32_t in_start, const unsigned char* in_literal, int32_t in_literalLength,
                const unsigned char* in_value, int32_t in_valueLength, int32_t& out_length,
                int32_t& out_position);

    bool EndsWith(const LikeNode& in_node, const unsigned char* in_value, int32_t in_valueLength,
                  int32_t in_offset, int32_t& out_consumed);

    // Whether only spaces follow the offset (true at the end, false past it).
    bool CheckForTrailingSpaces(const unsigned char* in_value, int32_t in_valueLength,
                                int32_t in_offset) const;

private:
    // The offset of the first (or last) occurrence at a code-unit boundary at or after the
    // start; -1 for none.
    int32_t SearchHelper(const unsigned char* in_literal, int32_t in_literalLength,
                         const unsigned char* in_value, int32_t in_valueLength, int32_t in_start,
                         bool in_fromEnd) const;

    std::string m_percent;
    std::string m_underscore;
    std::string m_space;

protected:
    int32_t m_unitSize;
};

} // namespace DSI
} // namespace Varav

#endif
