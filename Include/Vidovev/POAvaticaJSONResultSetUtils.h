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

    // At least as many values as parsing the text would make (names of members counted), read
    // from its punctuation outside strings without parsing it: what a document of it costs is
    // known before the document is made.
    static uint64_t CountValues(const std::string& in_text);

    // Parses the text into the document; raises "RapidJSONParseError" with the library's
    // English text and the offset of the fault.
    static void Parse(const std::string& in_text, Document& io_document);
};

} // namespace Vidovev
} // namespace Varav

#endif
