/*
 * Maps encoding names to EncodingType values and opens ICU converters for them. The value of an
 * encoding is its position in s_encodings, and the lookup map is built from that array plus
 * EXTRA_NAMES on the first search. GetEncodingEnum tries the given name and then the aliases ICU
 * knows for it, while OpenConverter goes the other way, from value to name to converter. Unknown
 * names, values out of range and failed opens end in an ErrorException through ThrowError.
 */
#include "Support/ICUUtils.h"

#include "Support/ErrorException.h"
#include "Support/SupportError.h"

#include <cctype>
#include <vector>

namespace Varav
{
namespace Support
{

// Indexed by encoding code; every converter of the driver is opened with these names.
const char* const ICUUtils::s_encodings[NUM_ENCODING_TYPES] = {
    "UTF-8",
    "UTF-16LE",
    "UTF-16BE",
    "UTF-32LE",
    "UTF-32BE",
    "latin1",
    "cp1252",
    "US-ASCII",
    "ISO-8859-2",
    "ISO-8859-3",
    "ISO-8859-4",
    "ISO-8859-5",
    "ISO-8859-6",
    "ISO-8859-7",
    "ISO-8859-8",
    "ISO-8859-9",
    "ISO-8859-10",
    "ISO_2022,locale=ja,version=1",
    "SJIS",
    "EUC-JP",
    "ISO_646.irv:1991",
    "KS-C-5601",
    "ISO_2022,locale=ko,version=0",
    "EUC-KR",
    "ISO_2022,locale=ja,version=0",
    "ISO_2022,locale=ja,version=2",
    "GB-2312",
    "ISO-2022-CN",
    "ISO-2022-CN-EXT",
    "ISO-8859-13",
    "ISO-8859-14",
    "ISO-8859-15",
    "GBK",
    "HP-ROMAN8",
    "CP850",
    "IBM852",
    "IBM437",
    "Windows-31J",
    "GB2312",
    "BIG5",
    "macintosh",
    "IBM037",
    "IBM273",
    "IBM277",
    "IBM278",
    "IBM280",
    "IBM284",
    "IBM285",
    "IBM290",
    "IBM297",
    "IBM420",
    "IBM424",
    "IBM500",
    "IBM851",
    "IBM855",
    "IBM857",
    "IBM860",
    "IBM861",
    "IBM863",
    "IBM864",
    "IBM865",
    "IBM869",
    "IBM870",
    "IBM871",
    "IBM918",
    "IBM1026",
    "KOI8-R",
    "HZ-GB-2312",
    "IBM866",
    "IBM775",
    "IBM00858",
    "IBM01140",
    "IBM01141",
    "IBM01142",
    "IBM01143",
    "IBM01144",
    "IBM01145",
    "IBM01146",
    "IBM01147",
    "IBM01148",
    "IBM01149",
    "IBM1047",
    "cp1250",
    "cp1251",
    "cp1253",
    "cp1254",
    "cp1255",
    "cp1256",
    "cp1257",
    "cp1258",
    "windows-874",
    "ibm-1250",
    "ibm-5346",
    "ibm-1251",
    "ibm-5347",
    "ibm-1252",
    "ibm-5348",
    "ibm-1253",
    "ibm-5349",
    "ibm-1254",
    "ibm-5350",
    "ibm-9447",
    "ibm-5351",
    "ibm-9448",
    "ibm-5352",
    "ibm-9449",
    "ibm-5353",
    "ibm-1258",
    "ibm-5354",
    "MS874",
    "ibm-874",
    "windows-949-2000",
    "ibm-1363_P11B-1998",
    "windows-936-2000",
    "ibm-1386",
    "windows-950-2000",
    "ibm-1373",
};

// Keys are upper case. An empty map means it is not built yet, which GetEncodingEnum_Internal uses
// as its signal.
std::map<std::string, EncodingType> ICUUtils::s_encodingNameToEnumMap;

namespace
{

// Names that settings commonly use for an encoding besides its converter name.
struct ExtraName
{
    const char* m_name;
    // A position in s_encodings, so moving or inserting names there means changing these numbers
    // too: SHIFT-JIS carries 18, the place of SJIS.
    int m_encoding;
};

const ExtraName EXTRA_NAMES[] = {
    {"ISO-2022-JP-1", 17}, {"JIS_Encoding", 17}, {"SHIFT-JIS", 18},     {"ISO-646-IRV", 20},
    {"ISO-2022-KR", 22},   {"ISO-2022-JP", 24},  {"ISO-2022-JP-2", 25}, {"TIS-620", 90},
    {"WINDOWS-949", 111},  {"WINDOWS-936", 113}, {"WINDOWS-950", 115},  {"IBM-1363", 112},
};

std::string ToUpper(const std::string& in_name)
{
    std::string upper(in_name);
    for (char& c : upper)
    {
        // toupper is undefined for negative values other than EOF, and a plain char above 127 can
        // be negative, hence the cast to unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

} // namespace

void ICUUtils::InitializeEncodingMap()
{
    for (int enc = 0; enc < NUM_ENCODING_TYPES; ++enc)
    {
        s_encodingNameToEnumMap[ToUpper(s_encodings[enc])] = static_cast<EncodingType>(enc);
    }
    // Extra names go in second, so one that equals a converter name would replace its entry.
    for (const ExtraName& extra : EXTRA_NAMES)
    {
        s_encodingNameToEnumMap[ToUpper(extra.m_name)] = static_cast<EncodingType>(extra.m_encoding);
    }
}

EncodingType ICUUtils::GetEncodingEnum_Internal(const std::string& in_name)
{
    if (s_encodingNameToEnumMap.empty())
    {
        InitializeEncodingMap();
    }
    // The name is folded like the keys, so utf-8 finds UTF-8 and yields 0.
    std::map<std::string, EncodingType>::const_iterator it = s_encodingNameToEnumMap.find(ToUpper(in_name));
    return (s_encodingNameToEnumMap.end() == it) ? ENC_UNSPECIFIED : it->second;
}

// Returns only a known encoding. For a name that ICU does not know either, the alias count is 0,
// the loop is skipped and ThrowError throws.
EncodingType ICUUtils::GetEncodingEnum(const std::string& in_name)
{
    EncodingType result = GetEncodingEnum_Internal(in_name);
    if (ENC_UNSPECIFIED != result)
    {
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    const uint16_t count = static_cast<uint16_t>(ucnv_countAliases(in_name.c_str(), &status));
    for (uint16_t i = 0; i < count; ++i)
    {
        // ICU calls return at once when handed a failed status, so an error on one alias must not
        // carry over to the next.
        status = U_ZERO_ERROR;
        const char* alias = ucnv_getAlias(in_name.c_str(), i, &status);
        if (nullptr == alias)
        {
            continue;
        }
        // Uses the internal search and not this method, so an alias cannot start another round of
        // alias lookups.
        result = GetEncodingEnum_Internal(alias);
        if (ENC_UNSPECIFIED != result)
        {
            return result;
        }
    }
    ThrowError("EncodingNotRecog");
}

EncodingType ICUUtils::GetDefaultAnsiEncoding()
{
    const char* name = ucnv_getDefaultName();
    // A null name is replaced because std::string cannot be built from a null pointer. A default
    // name that matches no encoding throws like any other.
    return GetEncodingEnum((nullptr == name) ? std::string() : std::string(name));
}

// Both limits matter because OpenConverter uses the value as an array index right after this
// check.
void ICUUtils::CheckEncoding(EncodingType in_encoding)
{
    if ((in_encoding < 0) || (in_encoding >= NUM_ENCODING_TYPES))
    {
        ThrowError("EncodingNotRecog");
    }
}

// The caller owns the returned converter and must release it with ucnv_close.
UConverter* ICUUtils::OpenConverter(EncodingType in_encoding)
{
    CheckEncoding(in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(s_encodings[in_encoding], &status);
    // An ambiguous alias still gives a usable converter, so that warning passes. Any other status
    // besides U_ZERO_ERROR counts as failure, even a warning that comes with a converter, which is
    // why one may have to be closed here.
    if ((nullptr == converter) || ((U_ZERO_ERROR != status) && (U_AMBIGUOUS_ALIAS_WARNING != status)))
    {
        if (nullptr != converter)
        {
            ucnv_close(converter);
        }
        ThrowError("ICUCreateUConverterErr", s_encodings[in_encoding]);
    }
    return converter;
}

void ICUUtils::ThrowError(const char* in_key)
{
    throw ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, varav_wstring(in_key), -1, -1);
}

// The parameter travels as a vector of one entry, which selects the exception constructor that
// loads its message with parameters.
void ICUUtils::ThrowError(const char* in_key, const char* in_parameter)
{
    std::vector<varav_wstring> parameters;
    parameters.push_back(varav_wstring(in_parameter));
    throw ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, varav_wstring(in_key), parameters, -1, -1);
}

} // namespace Support
} // namespace Varav
