/*
 * Carries an error from the place that throws it to the place that reports it, and looks up the
 * message late. An exception usually starts with a message key; the first GetMessageText or
 * GetNativeErrorCode call with a message source replaces that key with the text, in the same
 * member. m_isMessageFinal tells which of the two the member holds, and exceptions built from
 * finished text start with it set. Once the text is final, later calls ignore their source and
 * locale. ToString needs no source.
 */
#include "Support/ErrorException.h"

#include "Support/IMessageSource.h"
#include "Support/NumberConverter.h"

namespace Varav
{
namespace Support
{

namespace
{

const varav_wstring DOUBLE_QUOTE("\"");
const varav_wstring ESCAPED_DOUBLE_QUOTE("\\\"");
const varav_wstring OPENING_BRACKET("[");
const varav_wstring CLOSING_BRACKET("]");
const varav_wstring SEPARATOR(", ");

const char NULL_SOURCE_TEXT[] = "Cannot create a message with a NULL message source";

// Works on a copy because Replace changes its string in place. The text a"b comes back as "a\"b".
varav_wstring QuoteString(const varav_wstring& in_text)
{
    varav_wstring escaped(in_text);
    escaped.Replace(DOUBLE_QUOTE, ESCAPED_DOUBLE_QUOTE);
    return DOUBLE_QUOTE + escaped + DOUBLE_QUOTE;
}

varav_wstring Text(const char* in_text)
{
    varav_wstring text;
    text.SetFromUTF8(in_text, -3);
    return text;
}

// -1 marks an unknown row or column and prints as UNKNOWN, while 0 prints as a number.
varav_wstring NumberOrUnknown(int in_value)
{
    return (-1 == in_value) ? Text("UNKNOWN") : NumberConverter::ConvertIntNativeToWString(in_value);
}

} // namespace

ErrorException::ErrorException(
    DiagState in_stateKey,
    int in_componentId,
    const varav_wstring& in_msgKey,
    int in_rowNum,
    int in_colNum)
    : m_stateKey(in_stateKey),
      m_componentId(in_componentId),
      m_nativeErrorCode(0),
      m_msgKeyOrText(in_msgKey),
      m_rowNum(in_rowNum),
      m_colNum(in_colNum),
      m_hasMsgParams(false),
      m_isMessageFinal(false)
{
}

// m_hasMsgParams is set even for an empty vector, so the LoadMessage overload chosen later depends
// on the constructor used, not on the number of parameters.
ErrorException::ErrorException(
    DiagState in_stateKey,
    int in_componentId,
    const varav_wstring& in_msgKey,
    const std::vector<varav_wstring>& in_msgParams,
    int in_rowNum,
    int in_colNum)
    : m_stateKey(in_stateKey),
      m_componentId(in_componentId),
      m_nativeErrorCode(0),
      m_msgKeyOrText(in_msgKey),
      m_msgParams(in_msgParams),
      m_rowNum(in_rowNum),
      m_colNum(in_colNum),
      m_hasMsgParams(true),
      m_isMessageFinal(false)
{
}

// m_stateKey still needs a value, so it gets the general error; ToString prints the custom state
// in its place when that is set.
ErrorException::ErrorException(
    const SQLState& in_customState,
    int in_componentId,
    const varav_wstring& in_msgKey,
    int in_rowNum,
    int in_colNum)
    : m_stateKey(DIAG_GENERAL_ERROR),
      m_customState(in_customState),
      m_componentId(in_componentId),
      m_nativeErrorCode(0),
      m_msgKeyOrText(in_msgKey),
      m_rowNum(in_rowNum),
      m_colNum(in_colNum),
      m_hasMsgParams(false),
      m_isMessageFinal(false)
{
}

ErrorException::ErrorException(
    const SQLState& in_customState,
    int in_componentId,
    const varav_wstring& in_msgKey,
    const std::vector<varav_wstring>& in_msgParams,
    int in_rowNum,
    int in_colNum)
    : m_stateKey(DIAG_GENERAL_ERROR),
      m_customState(in_customState),
      m_componentId(in_componentId),
      m_nativeErrorCode(0),
      m_msgKeyOrText(in_msgKey),
      m_msgParams(in_msgParams),
      m_rowNum(in_rowNum),
      m_colNum(in_colNum),
      m_hasMsgParams(true),
      m_isMessageFinal(false)
{
}

// The unnamed bool only picks this overload: without it the parameter types would equal those of
// the first constructor, which takes a key. Its value is ignored, so false also means finished
// text. The given native code survives because the getters skip LoadMessage for a final message.
ErrorException::ErrorException(
    bool /* in_isPreformatted */,
    DiagState in_stateKey,
    int in_nativeErrorCode,
    const varav_wstring& in_msgText,
    int in_rowNum,
    int in_colNum)
    : m_stateKey(in_stateKey),
      m_componentId(0),
      m_nativeErrorCode(in_nativeErrorCode),
      m_msgKeyOrText(in_msgText),
      m_rowNum(in_rowNum),
      m_colNum(in_colNum),
      m_hasMsgParams(false),
      m_isMessageFinal(true)
{
}

ErrorException::ErrorException(
    bool /* in_isPreformatted */,
    const SQLState& in_customState,
    int in_nativeErrorCode,
    const varav_wstring& in_msgText,
    int in_rowNum,
    int in_colNum)
    : m_stateKey(DIAG_GENERAL_ERROR),
      m_customState(in_customState),
      m_componentId(0),
      m_nativeErrorCode(in_nativeErrorCode),
      m_msgKeyOrText(in_msgText),
      m_rowNum(in_rowNum),
      m_colNum(in_colNum),
      m_hasMsgParams(false),
      m_isMessageFinal(true)
{
}

ErrorException::~ErrorException()
{
}

void ErrorException::SetRowNumber(int in_rowNum)
{
    // Only an unknown row is filled in, so the first known number wins: a row of 5 stays 5 when a
    // later call passes 9.
    if (-1 == m_rowNum)
    {
        m_rowNum = in_rowNum;
    }
}

void ErrorException::SetColumnNumber(int in_colNum)
{
    if (-1 == m_colNum)
    {
        m_colNum = in_colNum;
    }
}

varav_wstring ErrorException::GetMessageText(IMessageSource* in_source, const std::string& in_locale)
{
    if (!m_isMessageFinal)
    {
        // Runs for a null source too, since LoadMessage then sets the native code to -1. The fixed
        // text returned below is not stored, so a later call with a real source can still load the
        // message.
        LoadMessage(in_source, in_locale);
        if (nullptr == in_source)
        {
            return Text(NULL_SOURCE_TEXT);
        }
    }
    return m_msgKeyOrText;
}

varav_wstring ErrorException::GetMessageText(const SharedPtr<IMessageSource>& in_source, const std::string& in_locale)
{
    return GetMessageText(in_source.Get(), in_locale);
}

// Code and text come from one lookup, so asking for the code first also fixes the text in this
// call's locale.
int ErrorException::GetNativeErrorCode(IMessageSource* in_source, const std::string& in_locale)
{
    if (!m_isMessageFinal)
    {
        LoadMessage(in_source, in_locale);
    }
    return m_nativeErrorCode;
}

int ErrorException::GetNativeErrorCode(const SharedPtr<IMessageSource>& in_source, const std::string& in_locale)
{
    return GetNativeErrorCode(in_source.Get(), in_locale);
}

void ErrorException::LoadMessage(IMessageSource* in_source, const std::string& in_locale)
{
    if (nullptr == in_source)
    {
        // The key stays: a later load through a real source must still find the message.
        m_nativeErrorCode = -1;
        return;
    }

    // The source writes to a local, so the key stays intact as its input during the call, and also
    // if the call throws.
    varav_wstring text;
    if (m_hasMsgParams)
    {
        in_source->LoadMessage(in_locale, m_msgKeyOrText, m_componentId, m_msgParams, text, m_nativeErrorCode);
    }
    else
    {
        in_source->LoadMessage(in_locale, m_msgKeyOrText, m_componentId, text, m_nativeErrorCode);
    }
    m_msgKeyOrText.Swap(text);
    // Set last, so that after a throw above the next getter tries the load again.
    m_isMessageFinal = true;
}

varav_wstring ErrorException::ToString() const
{
    if (m_isMessageFinal)
    {
        return m_msgKeyOrText;
    }

    varav_wstring text = Text("Unformatted ErrorException: {MessageKey=");
    text += QuoteString(m_msgKeyOrText);
    text += Text(" ComponentID=");
    text += NumberConverter::ConvertIntNativeToWString(m_componentId);
    text += Text("' RowNumber=");
    text += NumberOrUnknown(m_rowNum);
    text += Text(" ColumnNumber=");
    text += NumberOrUnknown(m_colNum);
    if (m_customState.IsSet())
    {
        text += Text(" CustomState=");
        text += QuoteString(Text(m_customState.c_str()));
    }
    else
    {
        text += Text(" DiagState=");
        text += NumberConverter::ConvertIntNativeToWString(static_cast<int>(m_stateKey));
    }
    // Parameters a and b print as ["a", "b"], and an empty vector prints as [].
    if (m_hasMsgParams)
    {
        text += Text(" MessageParameters=");
        text += OPENING_BRACKET;
        for (size_t i = 0; i < m_msgParams.size(); ++i)
        {
            if (0 != i)
            {
                text += SEPARATOR;
            }
            text += QuoteString(m_msgParams[i]);
        }
        text += CLOSING_BRACKET;
    }
    text += Text("}");
    return text;
}

} // namespace Support
} // namespace Varav
