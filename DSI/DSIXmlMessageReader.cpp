/*
 * Looks up error texts by component id and key in an XML message file. GetErrorMessage opens the
 * file when it is not open yet and hands a fresh ParserContext to ParseXMLFile, which feeds the
 * file to expat in blocks. The three handlers share that context as a small state machine: a
 * Package with the wanted id sets m_packageMatched, an Error with the wanted key sets m_found, and
 * an element end after real text sets m_done, after which the handlers ignore further input. The
 * file stays open between lookups, so each parse rewinds it first.
 */
#include "DSI/DSIXmlMessageReader.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "ParserContext.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <cctype>
#include <cstring>
#include <expat.h>
#include <new>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{

const size_t READ_BLOCK_SIZE = 8192;

const char* const PACKAGE_ELEMENT = "Package";
const char* const ERROR_ELEMENT = "Error";
const char* const ATTR_ID = "ID";
const char* const ATTR_DEFAULT_COMPONENT = "DefaultComponent";
const char* const ATTR_KEY = "Key";
const char* const ATTR_COMPONENT = "Component";
const char* const ATTR_PARAMS = "Params";
const char* const ATTR_NATIVE_ERROR_CODE = "NativeErrorCode";

// Element names are compared over the length of the name found in the file.
bool IsElement(const XML_Char* in_name, const char* in_expected)
{
    return 0 == strncmp(in_name, in_expected, strlen(in_name));
}

// The index of the value that follows in_name in expat's attribute array, or -1.
int FindAttributeValue(const XML_Char** in_attributes, const char* in_name)
{
    // Expat lays attributes out as name, value, name, value, with a null pointer at the end, hence
    // the step of two. For {"ID", "7", nullptr}, looking for ID returns 1.
    for (int i = 0; (nullptr != in_attributes[i]) && (nullptr != in_attributes[i + 1]); i += 2)
    {
        if (0 == strcmp(in_attributes[i], in_name))
        {
            return i + 1;
        }
    }
    return -1;
}

varav_wstring FromUTF8(const char* in_text, int in_length)
{
    varav_wstring text;
    text.SetFromUTF8(in_text, in_length);
    return text;
}

// Until a package is matched, this only looks for one with the wanted id; from then on it counts
// depth and looks for the wanted Error. For that Error it writes the prefix, and
// CharacterDataHandler adds the text behind it. With the component name shown, Component "SQL",
// NativeErrorCode "42" and the text "Bad" give "[SQL] (42) Bad".
void StartElementHandler(void* in_userData, const XML_Char* in_name, const XML_Char** in_attributes)
{
    ParserContext* context = static_cast<ParserContext*>(in_userData);
    // XML_Parse works through the whole block it was given, so elements behind the finished
    // message still arrive here.
    if (context->m_done)
    {
        return;
    }

    if (context->m_packageMatched)
    {
        // Each element opened inside the package counts, whatever its name, so that
        // EndElementHandler can tell the package's own end from that of its children.
        ++context->m_packageDepth;
    }
    else
    {
        if (!IsElement(in_name, PACKAGE_ELEMENT))
        {
            return;
        }
        const int defaultIndex = FindAttributeValue(in_attributes, ATTR_DEFAULT_COMPONENT);
        if (-1 == defaultIndex)
        {
            // Without this, the default of an earlier package would carry over to this one.
            context->m_defaultComponent.Clear();
        }
        else
        {
            context->m_defaultComponent = varav_wstring(in_attributes[defaultIndex]);
        }
        const int idIndex = FindAttributeValue(in_attributes, ATTR_ID);
        if (-1 == idIndex)
        {
            return;
        }
        try
        {
            if (NumberConverter::ConvertStringToInt32(in_attributes[idIndex], true) !=
                context->m_wantedComponentId)
            {
                return;
            }
        }
        catch (...)
        {
            // A package whose id is no number belongs to no component.
            return;
        }
        context->m_packageMatched = true;
        // The package itself is level 1: an Error in it raises the depth to 2, its end returns it
        // to 1, and the end of the package brings 0.
        context->m_packageDepth = 1;
    }

    if (context->m_found || !IsElement(in_name, ERROR_ELEMENT))
    {
        return;
    }
    const int keyIndex = FindAttributeValue(in_attributes, ATTR_KEY);
    if ((-1 == keyIndex) || (varav_wstring(in_attributes[keyIndex]) != context->m_wantedKey))
    {
        return;
    }
    context->m_found = true;
    context->m_hasText = false;

    if (context->m_showComponentName)
    {
        varav_wstring component;
        const int componentIndex = FindAttributeValue(in_attributes, ATTR_COMPONENT);
        // A Component attribute, even an empty one, takes precedence over the package default; if
        // the result is empty, no brackets are written.
        if (-1 != componentIndex)
        {
            component = FromUTF8(in_attributes[componentIndex], -3);
        }
        else if (context->m_defaultComponent.GetLength() > 0)
        {
            component = context->m_defaultComponent;
        }
        if (component.GetLength() > 0)
        {
            context->m_messageText += varav_wstring("[");
            context->m_messageText += component;
            context->m_messageText += varav_wstring("] ");
        }
    }

    context->m_paramCount = 0;
    const int paramsIndex = FindAttributeValue(in_attributes, ATTR_PARAMS);
    if (-1 != paramsIndex)
    {
        try
        {
            context->m_paramCount = NumberConverter::ConvertStringToUInt16(in_attributes[paramsIndex], true);
        }
        catch (...)
        {
            // The count is informative only.
        }
    }

    const int codeIndex = FindAttributeValue(in_attributes, ATTR_NATIVE_ERROR_CODE);
    if (-1 != codeIndex)
    {
        try
        {
            context->m_nativeErrorCode =
                NumberConverter::ConvertStringToInt32(in_attributes[codeIndex], true);
        }
        catch (...)
        {
            // A code that is no number is reported as 0, yet its text still appears between the
            // parentheses below.
            context->m_nativeErrorCode = 0;
        }
        context->m_messageText += varav_wstring("(");
        context->m_messageText += FromUTF8(in_attributes[codeIndex], -3);
        context->m_messageText += varav_wstring(") ");
    }
}

void EndElementHandler(void* in_userData, const XML_Char* /* in_name */)
{
    ParserContext* context = static_cast<ParserContext*>(in_userData);
    if (context->m_done)
    {
        return;
    }
    if (context->m_found)
    {
        if (context->m_hasText)
        {
            context->m_done = true;
            return;
        }
        // An Error without text would show nothing but its prefix: the key is looked for further
        // and, when nothing else has it, answered as a missing key.
        context->m_found = false;
        context->m_messageText = varav_wstring("");
        context->m_nativeErrorCode = 0;
        context->m_paramCount = 0;
    }
    // The depth is left alone while no package is matched, since elements outside one were not
    // counted.
    if (context->m_packageMatched && (0 == --context->m_packageDepth))
    {
        // The wanted package has ended: an Error of a later package belongs to another
        // component, so only another package with the wanted id may match again.
        context->m_packageMatched = false;
    }
}

// Expat may hand over one text in several pieces, without a terminating null, so each piece is
// appended by its length. Blanks are appended too, but only a character other than white space
// sets m_hasText.
void CharacterDataHandler(void* in_userData, const XML_Char* in_data, int in_length)
{
    ParserContext* context = static_cast<ParserContext*>(in_userData);
    if (context->m_found && !context->m_done)
    {
        context->m_messageText += FromUTF8(in_data, in_length);
        for (int i = 0; (i < in_length) && !context->m_hasText; ++i)
        {
            // isspace needs a value in the range of unsigned char, and a UTF-8 byte above 127
            // could be negative as a plain char.
            context->m_hasText = (0 == std::isspace(static_cast<unsigned char>(in_data[i])));
        }
    }
}

} // namespace

DSIXmlMessageReader::DSIXmlMessageReader(const std::string& in_fileBaseName, const std::string& in_locale,
                                         bool in_showComponentName)
    : m_fileBaseName(in_fileBaseName), m_file(nullptr), m_locale(in_locale),
      m_showComponentName(in_showComponentName)
{
}

DSIXmlMessageReader::~DSIXmlMessageReader()
{
    if (nullptr != m_file)
    {
        fclose(m_file);
    }
}

// Accepts only ASCII letters, digits, hyphen and underscore, and refuses an empty name. So "en-US"
// passes, while "../x" fails at its first dot.
bool DSIXmlMessageReader::IsSafeLocale(const std::string& in_locale)
{
    if (in_locale.empty())
    {
        return false;
    }
    for (const char c : in_locale)
    {
        const bool letter = ((c >= 'a') && (c <= 'z')) || ((c >= 'A') && (c <= 'Z'));
        const bool digit = (c >= '0') && (c <= '9');
        if (!letter && !digit && ('-' != c) && ('_' != c))
        {
            return false;
        }
    }
    return true;
}

// Tries two layouts under m_directory: for base name "Messages" and locale "en-US", first
// en-US/Messages.xml, then Messages_en-US.xml. m_file stays null on failure, so the next
// GetErrorMessage tries again. No separator is added after m_directory, so that path has to end
// with one.
void DSIXmlMessageReader::OpenFile()
{
    std::string driverDirectory;
    IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    if (nullptr != driver)
    {
        driverDirectory = driver->GetDriverLocation().GetAsAnsiString(varav_wstring::s_appCharEncoding);
    }
    m_directory = VaravSettingReader::GetErrorMessagesPath(driverDirectory);
    // Set before the locale check because GetErrorMessage names this path when no file could be
    // opened.
    m_filePath = m_directory + m_locale + "/" + m_fileBaseName + ".xml";

    // The locale names a directory: one that could leave the message directory is never used.
    if (!IsSafeLocale(m_locale))
    {
        return;
    }
    m_file = fopen(m_filePath.c_str(), "r");
    if (nullptr == m_file)
    {
        const std::string secondPath = m_directory + m_fileBaseName + "_" + m_locale + ".xml";
        m_file = fopen(secondPath.c_str(), "r");
    }
}

// Returns false only when no file could be opened. A missing key still returns true, with code -1
// and a text naming the key, so true does not mean that the message was found. The file is chosen
// by m_locale; in_locale is only quoted in the failure text.
bool DSIXmlMessageReader::GetErrorMessage(const std::string& in_locale, const varav_wstring& in_key,
                                          int in_componentId, varav_wstring& out_message,
                                          int& out_nativeErrorCode)
{
    if (nullptr == m_file)
    {
        OpenFile();
        if (nullptr == m_file)
        {
            out_nativeErrorCode = -1;
            out_message = varav_wstring("[DSI] The error message ");
            out_message += in_key;
            out_message += varav_wstring(" could not be found in the ");
            out_message += varav_wstring(in_locale);
            out_message += varav_wstring(" locale. Check that ");
            out_message += varav_wstring(m_filePath);
            out_message += varav_wstring(" exists.");
            return false;
        }
    }

    ParserContext context;
    context.m_packageMatched = false;
    context.m_found = false;
    context.m_hasText = false;
    context.m_done = false;
    context.m_wantedKey = in_key;
    context.m_messageText = varav_wstring("");
    context.m_wantedComponentId = in_componentId;
    context.m_nativeErrorCode = 0;
    context.m_paramCount = 0;
    context.m_showComponentName = m_showComponentName;
    context.m_packageDepth = 0;

    ParseXMLFile(in_key, context);

    if (context.m_found)
    {
        out_message = context.m_messageText;
        out_nativeErrorCode = context.m_nativeErrorCode;
    }
    else
    {
        out_message = varav_wstring("[DSI]: Error message not found: ");
        out_message += in_key;
        out_nativeErrorCode = -1;
    }
    return true;
}

void DSIXmlMessageReader::ParseXMLFile(const varav_wstring& in_key, ParserContext& io_context)
{
    rewind(m_file);
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (nullptr == parser)
    {
        throw std::bad_alloc();
    }
    XML_SetUserData(parser, &io_context);
    XML_SetElementHandler(parser, StartElementHandler, EndElementHandler);
    XML_SetCharacterDataHandler(parser, CharacterDataHandler);

    char block[READ_BLOCK_SIZE];
    for (;;)
    {
        const size_t read = fread(block, 1, READ_BLOCK_SIZE, m_file);
        // A short block is taken as the end of the file. A file of exactly 8192 bytes therefore
        // needs a second read of 0 bytes, which XML_Parse accepts as the final call.
        const bool final = read < READ_BLOCK_SIZE;
        if (XML_STATUS_ERROR == XML_Parse(parser, block, static_cast<int>(read), final ? 1 : 0))
        {
            io_context.m_messageText = varav_wstring("[DSI] Parsing error occurred at line ");
            io_context.m_messageText += NumberConverter::ConvertInt32ToWString(
                static_cast<int32_t>(XML_GetCurrentLineNumber(parser)));
            io_context.m_messageText += varav_wstring(" of file '");
            io_context.m_messageText += varav_wstring(m_directory + m_fileBaseName);
            io_context.m_messageText += varav_wstring("' while looking for message with ID '");
            io_context.m_messageText += in_key;
            io_context.m_messageText += varav_wstring("': ");
            io_context.m_messageText += varav_wstring(XML_ErrorString(XML_GetErrorCode(parser)));
            break;
        }
        // After m_done the remaining blocks are neither read nor checked for being well formed.
        if (final || io_context.m_done)
        {
            break;
        }
    }
    XML_ParserFree(parser);
}

} // namespace DSI
} // namespace Varav
