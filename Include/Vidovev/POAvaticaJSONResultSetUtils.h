// Member lookup and typed reads on parsed Avatica JSON answers, shared by the JSON result
// sets, execution contexts and clients.
#ifndef VARAV_VIDOVEV_POAVATICAJSONRESULTSETUTILS_H
#define VARAV_VIDOVEV_POAVATICAJSONRESULTSETUTILS_H

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

namespace Varav
{
namespace Vidovev
{

class POAvaticaJSONResultSetUtils
{
public:
    typedef rapidjson::Document Document;
    typedef rapidjson::Value Value;

    // True with the member when the root (or value) is an object holding it; the first of
    // equal names wins and names compare byte for byte.
    static bool GetMemberElementValue(const Document& in_document, const std::string& in_name,
                                      const Value** out_value);
    static bool GetMemberElementValue(const Value& in_value, const std::string& in_name,
                                      const Value** out_value);

    // As above, but a missing member raises "GetMemberElementValueRequiredError".
    static void GetMemberElementValueRequired(const Document& in_document, const std::string& in_name,
                                              const Value** out_value);
    static void GetMemberElementValueRequired(const Value& in_value, const std::string& in_name,
                                              const Value** out_value);

    // The typed getters write the out value and return true when the member is there; a
    // member of another JSON kind counts as absent, so no getter reads a value it cannot hold.
    // Integers keep their low bits when they are wider than the target.
    static bool GetInt64ElementValue(const Value& in_value, const std::string& in_name, int64_t& out_value);
    static bool GetUint32ElementValue(const Value& in_value, const std::string& in_name, uint32_t& out_value);
    static bool GetInt32ElementValue(const Value& in_value, const std::string& in_name, int32_t& out_value);
    static bool GetInt16ElementValue(const Value& in_value, const std::string& in_name, int16_t& out_value);

    // Writes true only for the JSON literal true; any present member returns true.
    static bool GetBooleanElementValue(const Value& in_value, const std::string& in_name, bool& out_value);

    // The text up to the first NUL character.
    static bool GetStringElementValue(const Value& in_value, const std::string& in_name,
                                      std::string& out_value);

    // The frame an answer carries: a result set's first frame, a fetch's frame or the first
    // frame of an execute answer's one result; null when it carries none.
    static const Value* GetFrame(const Document& in_document);

    // Raises "POStatementLost" or "POResultLost" when a fetch or execute answer says that the
    // server no longer holds the statement or its result ("missingStatement" or
    // "missingResults" true): the rows after are lost, which is no end of the result.
    static void ThrowIfResultLost(const Document& in_document);

    // The deepest nesting of arrays and objects an answer may have. Avatica answers nest a
    // few levels (arrays of arrays in a cell add some); code that walks a document may recurse
    // once a level, so the bound keeps every walk's stack small on any thread.
    static constexpr uint64_t MAX_NESTING = 128;

    // How a document of the text would be made, read from its punctuation outside strings
    // without parsing it: at least as many values as parsing would make (names of members
    // counted), and the deepest nesting of arrays and objects.
    static void Measure(const std::string& in_text, uint64_t& out_values, uint64_t& out_nesting);

    // The values of Measure alone: what a document of the text costs is known before the
    // document is made.
    static uint64_t CountValues(const std::string& in_text);

    // The kind an Avatica answer names (its "response" text), read without making a
    // document: the reading stops at the kind, wherever it stands among the members. False
    // when the text is no JSON object with a "response" text (as far as it was read).
    static bool ReadKind(const std::string& in_text, std::string& out_kind);

    // Parses the text into a new document that replaces the old one (an object after a
    // failure), the way every answer is parsed: without recursion (the library keeps its own
    // stack on the heap), every number JSON allows read by the driver, integers that 64 bits
    // hold as integers and every other number as the nearest double of its digits (an
    // infinity of its sign past their range). The library's result, with its fault and offset.
    static rapidjson::ParseResult ParseDocument(const std::string& in_text, Document& io_document);

    // ParseDocument with every number kept as its text, as the answer writes it: the exact
    // digits of a decimal, or of an integer written with a fraction or an exponent.
    static rapidjson::ParseResult ParseNumbersAsText(const std::string& in_text, Document& io_document);

    // ParseDocument for an answer whose nesting was not measured: raises "POAnswerTooDeep"
    // (08S01) for a text nested deeper than MAX_NESTING, before it is parsed, and
    // "RapidJSONParseError" with the library's English text and the offset of the fault.
    static void Parse(const std::string& in_text, Document& io_document);
};

} // namespace Vidovev
} // namespace Varav

#endif
