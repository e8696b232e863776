/*
 * Converts between connection strings and maps of settings. Parsing works on UTF-8 bytes, where
 * the ASCII delimiters cannot occur inside a longer character, and fills two maps under the same
 * upper-case keys: one with plain values, one with the values as written, braces included. The
 * building functions write values unchanged, without adding braces, so text that holds delimiters
 * has to be raw or formatted beforehand. No state is kept between calls, and malformed input ends
 * in an ODBCInternalException.
 */
#include "ODBC/ConnectionSettingParser.h"

#include "ODBC/ODBCInternalException.h"
#include "Support/ConnectionSetting.h"
#include "Support/Variant.h"

#include <cstring>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

const char DRIVER_STR[] = "DRIVER";
const char DSN_STR[] = "DSN";
const char KEYVALUE_SEPARATOR_STR[] = "=";
const char KEYVALUE_TERMINATOR_STR[] = ";";

// Accepts the six ASCII blanks whatever the locale. Bytes of a multi-byte character never match,
// so such characters are not cut apart.
bool IsSpace(char in_byte)
{
    return ('\t' == in_byte) || ('\n' == in_byte) || ('\v' == in_byte) || ('\f' == in_byte) ||
           ('\r' == in_byte) || (' ' == in_byte);
}

[[noreturn]] void ThrowInvalid()
{
    throw ODBCInternalException(L"InvalidConnStr");
}

varav_wstring FromUTF8(const std::string& in_text, size_t in_start, size_t in_length)
{
    // Checked before the cast below, so that a huge part cannot turn into a wrong or negative int.
    // The limit is in UTF-8 bytes, not characters.
    if (in_length > static_cast<size_t>(ConnectionSettingParser::MAX_PART_LENGTH))
    {
        ThrowInvalid();
    }
    varav_wstring result;
    result.SetFromUTF8(in_text.data() + in_start, static_cast<int>(in_length));
    return result;
}

} // namespace

// Returns whether DRIVER comes before any DSN: "UID=u;DRIVER=b;DSN=a" gives true, while
// "DSN=a;DRIVER=b" and a string with neither give false. The maps are not cleared first, so a key
// already in out_settings keeps its value, and pairs read before an exception stay in them.
bool ConnectionSettingParser::ParseConnectionString(const varav_wstring& in_connectionString,
                                                    DSI::DSIConnSettingsMap& out_settings,
                                                    DSI::DSIConnSettingsMap& out_raw)
{
    if (in_connectionString.IsNull())
    {
        ThrowInvalid();
    }
    const std::string text = in_connectionString.GetAsUTF8();
    const size_t end = text.size();
    const varav_wstring driverKey(DRIVER_STR);
    const varav_wstring dsnKey(DSN_STR);
    bool isDriverFirst = false;
    bool isWatching = true;
    size_t position = 0;
    while (position < end)
    {
        // Start of a pair: blanks and empty pairs are skipped, but blanks that run to the end
        // open a pair that never comes.
        while (IsSpace(text[position]) || (';' == text[position]))
        {
            if (';' == text[position])
            {
                ++position;
                if (position == end)
                {
                    // The string ended with an empty pair, which is fine: the check after this
                    // loop leaves the outer loop as well.
                    break;
                }
                continue;
            }
            ++position;
            if (position == end)
            {
                // So ";  " is refused, while "DSN=x;  " passes, because the blanks after a value's
                // ";" are consumed at the end of the outer loop.
                ThrowInvalid();
            }
        }
        if (position == end)
        {
            break;
        }
        if ('=' == text[position])
        {
            ThrowInvalid();
        }
        const size_t separator = text.find(KEYVALUE_SEPARATOR_STR[0], position);
        // A ";" before the "=" ends a pair that had no "=": "DSN=x;junk;HOST=h" is refused rather
        // than read as a key "JUNK;HOST".
        const size_t terminatorInKey = text.find(KEYVALUE_TERMINATOR_STR[0], position);
        // npos is the largest size_t, so a string without a further ";" never counts as ending
        // before the "=".
        if ((std::string::npos == separator) || (terminatorInKey < separator))
        {
            ThrowInvalid();
        }
        varav_wstring key = FromUTF8(text, position, separator - position);
        key.Trim();
        // Makes keywords independent of case: "dsn" and "DSN" are one key, also for the duplicate
        // check below.
        key.ToUpper();
        if (0 == key.GetLength())
        {
            // Only blanks of other scripts before the "=": a pair without a key.
            ThrowInvalid();
        }
        // Only the first of the two keywords decides; later ones no longer matter.
        if (isWatching)
        {
            if (key == driverKey)
            {
                isDriverFirst = true;
                isWatching = false;
            }
            else if (key == dsnKey)
            {
                isWatching = false;
            }
        }

        position = separator + 1;
        while ((position < end) && IsSpace(text[position]))
        {
            ++position;
        }
        std::string value;
        // Starts after the leading blanks but includes an opening brace. For "PWD=;" start and end
        // coincide, and the empty value is stored like another.
        size_t rawStart = position;
        size_t rawEnd = position;
        if ((position < end) && ('{' == text[position]))
        {
            ++position;
            bool isClosed = false;
            while (position < end)
            {
                if ('}' == text[position])
                {
                    // A doubled "}" stands for one and does not close the value: "{a}}b;c}" gives
                    // the plain value "a}b;c" and the raw value "{a}}b;c}". Inside braces ";" and
                    // "=" are ordinary text.
                    if ((position + 1 < end) && ('}' == text[position + 1]))
                    {
                        value += '}';
                        position += 2;
                        continue;
                    }
                    ++position;
                    isClosed = true;
                    break;
                }
                value += text[position];
                ++position;
            }
            if (!isClosed)
            {
                ThrowInvalid();
            }
            rawEnd = position;
        }
        else
        {
            // Without a brace in first place the value runs to the next ";" or the end. Blanks
            // before that ";" belong to it: "UID=a ;" gives "a" with one blank after it.
            const size_t terminator = text.find(KEYVALUE_TERMINATOR_STR[0], position);
            rawEnd = (std::string::npos == terminator) ? end : terminator;
            value.assign(text, position, rawEnd - position);
            position = rawEnd;
        }

        const varav_wstring rawValue = FromUTF8(text, rawStart, rawEnd - rawStart);
        const varav_wstring plainValue = FromUTF8(value, 0, value.size());
        // The first occurrence wins: "UID=a;UID=b" keeps "a". Both maps are written together, so
        // they describe the same occurrence.
        if (out_settings.end() == out_settings.find(key))
        {
            out_settings[key] = Variant(plainValue);
            out_raw[key] = Variant(rawValue);
        }

        // After the value: blanks, one optional ";", blanks.
        while ((position < end) && IsSpace(text[position]))
        {
            ++position;
        }
        // The ";" may be absent only after a braced value: "PWD={x}UID=u" reads as two pairs.
        if ((position < end) && (';' == text[position]))
        {
            ++position;
            while ((position < end) && IsSpace(text[position]))
            {
                ++position;
            }
        }
    }
    return isDriverFirst;
}

// Puts DRIVER or DSN in front, since the parser lets the earlier of the two decide, and adds the
// rest in map order. With DRIVER first, the settings UID=u and DRIVER=x give "DRIVER=x;UID=u;".
varav_wstring ConnectionSettingParser::BuildConnectionString(const DSI::DSIConnSettingsMap& in_settings,
                                                             bool in_isDriverFirst)
{
    varav_wstring result("");
    if (in_settings.empty())
    {
        return result;
    }
    const varav_wstring firstKey(in_isDriverFirst ? DRIVER_STR : DSN_STR);
    const varav_wstring separator(KEYVALUE_SEPARATOR_STR);
    const varav_wstring terminator(KEYVALUE_TERMINATOR_STR);
    DSI::DSIConnSettingsMap::const_iterator first = in_settings.find(firstKey);
    if (in_settings.end() != first)
    {
        result += first->first + separator + first->second.GetWStringValue() + terminator;
    }
    for (DSI::DSIConnSettingsMap::const_iterator entry = in_settings.begin(); entry != in_settings.end();
         ++entry)
    {
        // Skips the pair already written. If the leading key was not found, first equals end() and
        // no entry is skipped.
        if (entry != first)
        {
            result += entry->first + separator + entry->second.GetWStringValue() + terminator;
        }
    }
    return result;
}

// Writes the request that a browse dialogue shows: "*" marks an optional setting, and a label
// follows the key after ":". An optional PORT labelled Port with no values becomes
// "*PORT:Port={};".
varav_wstring ConnectionSettingParser::BuildConnectionString(const DSI::DSIConnSettingRequestMap& in_settings)
{
    varav_wstring result("");
    for (DSI::DSIConnSettingRequestMap::const_iterator entry = in_settings.begin();
         entry != in_settings.end(); ++entry)
    {
        const ConnectionSetting& setting = *entry->second;
        if (setting.IsOptional())
        {
            result += varav_wstring("*");
        }
        result += entry->first;
        varav_wstring label;
        setting.GetLabel(label);
        if (!label.IsNull() && (0 < label.GetLength()))
        {
            result += varav_wstring(":") + label;
        }
        result += varav_wstring(KEYVALUE_SEPARATOR_STR);
        const std::vector<Variant>& values = setting.GetValues();
        // A single value stands alone, as in "HOST=h;". Several form a list to choose from, as in
        // "DB={a,b};", and none leaves empty braces.
        if (1 == values.size())
        {
            result += values[0].GetWStringValue();
        }
        else
        {
            result += varav_wstring("{");
            for (size_t i = 0; i < values.size(); ++i)
            {
                if (0 < i)
                {
                    result += varav_wstring(",");
                }
                result += values[i].GetWStringValue();
            }
            result += varav_wstring("}");
        }
        result += varav_wstring(KEYVALUE_TERMINATOR_STR);
    }
    return result;
}

// Encloses a value in braces when it holds a special character, in the form the parser reads back:
// "a}b" becomes "{a}}b}" and parses to "a}b" again. A null value is treated as empty.
varav_wstring ConnectionSettingParser::FormatAttrValue(const varav_wstring& in_value)
{
    static const char SPECIAL[] = "!()*,;=?@[]{}";
    const std::string text = in_value.IsNull() ? std::string() : in_value.GetAsUTF8();
    std::string doubled;
    doubled.reserve(text.size() + 2);
    bool needsBraces = false;
    for (char byte : text)
    {
        // strchr also finds the terminator of SPECIAL, so without the first test a NUL byte in the
        // value would count as special.
        if (('\0' != byte) && (nullptr != std::strchr(SPECIAL, byte)))
        {
            needsBraces = true;
        }
        doubled += byte;
        if ('}' == byte)
        {
            // Doubling is correct only inside braces, and it always ends up there, because "}" is
            // itself in SPECIAL.
            doubled += '}';
        }
    }
    if (needsBraces)
    {
        doubled = "{" + doubled + "}";
    }
    varav_wstring result;
    result.SetFromUTF8(doubled);
    return result;
}

} // namespace ODBC
} // namespace Varav
