// The root of the driver's exceptions. An exception names a diagnostic condition (a DiagState or
// an explicit SQLSTATE), the message component, a message key and its parameters; the text is
// made late, through a message source, when the ODBC layer posts the diagnostic. An exception can
// instead carry a finished text. Thrown by value, caught by reference.
#ifndef VARAV_SUPPORT_ERROREXCEPTION_H
#define VARAV_SUPPORT_ERROREXCEPTION_H

#include "Support/DiagState.h"
#include "Support/SQLState.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

class IMessageSource;

class ErrorException
{
public:
    ErrorException(
        DiagState in_stateKey,
        int in_componentId,
        const varav_wstring& in_msgKey,
        int in_rowNum = -1,
        int in_colNum = -1);

    ErrorException(
        DiagState in_stateKey,
        int in_componentId,
        const varav_wstring& in_msgKey,
        const std::vector<varav_wstring>& in_msgParams,
        int in_rowNum = -1,
        int in_colNum = -1);

    ErrorException(
        const SQLState& in_customState,
        int in_componentId,
        const varav_wstring& in_msgKey,
        int in_rowNum = -1,
        int in_colNum = -1);

    ErrorException(
        const SQLState& in_customState,
        int in_componentId,
        const varav_wstring& in_msgKey,
        const std::vector<varav_wstring>& in_msgParams,
        int in_rowNum = -1,
        int in_colNum = -1);

    // A finished text; the leading bool only selects the overload.
    ErrorException(
        bool in_isPreformatted,
        DiagState in_stateKey,
        int in_nativeErrorCode,
        const varav_wstring& in_msgText,
        int in_rowNum = -1,
        int in_colNum = -1);

    ErrorException(
        bool in_isPreformatted,
        const SQLState& in_customState,
        int in_nativeErrorCode,
        const varav_wstring& in_msgText,
        int in_rowNum = -1,
        int in_colNum = -1);

    virtual ~ErrorException();

    DiagState GetStateKey() const { return m_stateKey; }
    void SetStateKey(DiagState in_stateKey) { m_stateKey = in_stateKey; }

    bool HasCustomState() const { return m_customState.IsSet(); }
    const SQLState& GetCustomState() const { return m_customState; }

    int GetComponentId() const { return m_componentId; }

    // The key until the message is loaded, the finished text afterwards.
    const varav_wstring& GetMessageKeyOrText() const { return m_msgKeyOrText; }
    void GetMessageKeyOrText(varav_wstring& out_keyOrText) const { out_keyOrText = m_msgKeyOrText; }

    // True for a finished text and once the message has been loaded.
    bool HasPreformattedMessage() const { return m_isMessageFinal; }

    bool HasMessageParams() const { return m_hasMsgParams; }
    const std::vector<varav_wstring>& GetMessageParams() const { return m_msgParams; }

    int GetRowNumber() const { return m_rowNum; }
    int GetColumnNumber() const { return m_colNum; }

    // The first known value wins: each stores only while the stored value is -1.
    void SetRowNumber(int in_rowNum);
    void SetColumnNumber(int in_colNum);

    // Loads the message when it is not final, then gives the text.
    varav_wstring GetMessageText(IMessageSource* in_source, const std::string& in_locale);
    varav_wstring GetMessageText(const SharedPtr<IMessageSource>& in_source, const std::string& in_locale);

    // Loads the message when it is not final, then gives the native error code.
    int GetNativeErrorCode(IMessageSource* in_source, const std::string& in_locale);
    int GetNativeErrorCode(const SharedPtr<IMessageSource>& in_source, const std::string& in_locale);

    // The text form for logs.
    varav_wstring ToString() const;

    // Replaces the key with the text from the source and makes the message final. Without a
    // source the key stays, so that a later load with a source still finds the message.
    void LoadMessage(IMessageSource* in_source, const std::string& in_locale);

private:
    DiagState m_stateKey;
    SQLState m_customState;
    int m_componentId;
    int m_nativeErrorCode;
    varav_wstring m_msgKeyOrText;
    std::vector<varav_wstring> m_msgParams;
    int m_rowNum;
    int m_colNum;
    bool m_hasMsgParams;
    bool m_isMessageFinal;
};

} // namespace Support
} // namespace Varav

#endif
