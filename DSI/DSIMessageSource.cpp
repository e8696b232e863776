/*
 * Serves messages by key, locale and component, and fills in their parameters. LoadMessage gets
 * the text from the DSIMessageManager that this object owns; the overloads with parameters then
 * pass it to GetParameterizedMessage, which uses GetParameterIndex to find placeholders such as
 * %1%. A failed lookup is logged to the driver's log and rethrown. A failure while filling in
 * parameters is logged, and the message is returned with its placeholders.
 */
#include "DSI/DSIMessageSource.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIMessageManager.h"
#include "DSI/IDriver.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"

#include <exception>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{

const varav_wstring s_searchPattern("%");
const varav_wstring s_commaSeparator(", ");
const char* const s_logNamespace = "Varav::DSI";
const char* const s_className = "DSIMessageSource";

// Null when there is no driver, so callers must check before they log.
ILogger* DriverLog()
{
    IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    return (nullptr == driver) ? nullptr : driver->GetDriverLog();
}

std::string ToAnsi(const varav_wstring& in_text)
{
    return in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
}

// Used for log output only: the parameters "a" and "b" become "a, b", and an empty list gives an
// empty string.
std::string JoinParams(const std::vector<varav_wstring>& in_params)
{
    varav_wstring joined("");
    for (size_t i = 0; i < in_params.size(); ++i)
    {
        if (0 != i)
        {
            joined += s_commaSeparator;
        }
        joined += in_params[i];
    }
    return ToAnsi(joined);
}

// Logs whatever a failed lookup threw; the caller rethrows it.
void LogCurrentException(ILogger* in_log, const char* in_functionName)
{
    // The bare throw raises the exception now being handled, so that it can be sorted by type.
    // This works only when called from inside a catch block; elsewhere it would end the process.
    // in_log must not be null.
    try
    {
        throw;
    }
    catch (const ErrorException& e)
    {
        in_log->LogError(s_logNamespace, s_className, in_functionName, e);
    }
    catch (const std::exception& e)
    {
        in_log->LogError(s_logNamespace, s_className, in_functionName, "%s", e.what());
    }
    catch (...)
    {
        in_log->LogError(s_logNamespace, s_className, in_functionName, "%s", "Unknown exception.");
    }
}

} // namespace

// Sets a default vendor name, which the manager turns into the prefix "[Varav]". SetVendorName can
// replace it later.
DSIMessageSource::DSIMessageSource(bool in_vendorPrefixOn)
    : m_manager(new DSIMessageManager(in_vendorPrefixOn))
{
    m_manager->SetVendorName(varav_wstring("Varav"));
}

DSIMessageSource::~DSIMessageSource()
{
    delete m_manager;
}

void DSIMessageSource::RegisterMessages(const std::string& in_fileBaseName, int in_componentId)
{
    m_manager->RegisterMessages(in_fileBaseName, std::vector<int>(1, in_componentId));
}

void DSIMessageSource::RegisterMessages(const std::string& in_fileBaseName,
                                        const std::vector<int>& in_componentIds)
{
    m_manager->RegisterMessages(in_fileBaseName, in_componentIds);
}

void DSIMessageSource::SetVendorName(const varav_wstring& in_vendorName)
{
    m_manager->SetVendorName(in_vendorName);
}

void DSIMessageSource::SetVendorStringPrefixed(bool in_vendorPrefixOn)
{
    m_manager->SetVendorStringPrefixed(in_vendorPrefixOn);
}

// Looks up the en-US entry whatever locale the caller works in, and returns -1 if the key is not
// found. Unlike LoadMessage, it lets an exception pass without logging it.
int DSIMessageSource::GetNativeErrorCode(const varav_wstring& in_key, int in_componentId)
{
    varav_wstring message;
    int nativeErrorCode = -1;
    m_manager->GetErrorMessage("en-US", in_key, in_componentId, message, nativeErrorCode);
    return nativeErrorCode;
}

void DSIMessageSource::LoadMessage(const std::string& in_locale, const varav_wstring& in_key,
                                   int in_componentId, varav_wstring& out_message)
{
    int nativeErrorCode = -1;
    LoadMessage(in_locale, in_key, in_componentId, out_message, nativeErrorCode);
}

void DSIMessageSource::LoadMessage(const std::string& in_locale, const varav_wstring& in_key,
                                   int in_componentId, varav_wstring& out_message, int& out_nativeErrorCode)
{
    try
    {
        m_manager->GetErrorMessage(in_locale, in_key, in_componentId, out_message, out_nativeErrorCode);
    }
    catch (...)
    {
        ILogger* log = DriverLog();
        // Levels above LOG_FATAL are the ones that include LOG_ERROR, so the key is converted and
        // the text built only if the log's level admits errors.
        if ((nullptr != log) && (log->GetLogLevel() > LOG_FATAL))
        {
            LogCurrentException(log, "LoadMessage");
            log->LogError(s_logNamespace, s_className, "LoadMessage",
                          "Error occurred while attempting to load message with key '%s' for locale '%s' in "
                          "component %d.",
                          ToAnsi(in_key).c_str(), in_locale.c_str(), in_componentId);
        }
        // Rethrows the original exception; logging above does not replace it for the caller.
        throw;
    }
}

void DSIMessageSource::LoadMessage(const std::string& in_locale, const varav_wstring& in_key,
                                   int in_componentId, const std::vector<varav_wstring>& in_params,
                                   varav_wstring& out_message)
{
    int nativeErrorCode = -1;
    LoadMessage(in_locale, in_key, in_componentId, in_params, out_message, nativeErrorCode);
}

void DSIMessageSource::LoadMessage(const std::string& in_locale, const varav_wstring& in_key,
                                   int in_componentId, const std::vector<varav_wstring>& in_params,
                                   varav_wstring& out_message, int& out_nativeErrorCode)
{
    try
    {
        m_manager->GetErrorMessage(in_locale, in_key, in_componentId, out_message, out_nativeErrorCode);
        // With -1 the text is not a message template, so it is left as the manager returned it.
        if (-1 != out_nativeErrorCode)
        {
            out_message = GetParameterizedMessage(out_message, in_params);
        }
    }
    catch (...)
    {
        ILogger* log = DriverLog();
        if ((nullptr != log) && (log->GetLogLevel() > LOG_FATAL))
        {
            LogCurrentException(log, "LoadMessage");
            log->LogError(
                s_logNamespace, s_className, "LoadMessage",
                "Error occurred while attempting to load message with key '%s' and arguments [%s] for "
                "locale '%s' in component %d.",
                ToAnsi(in_key).c_str(), JoinParams(in_params).c_str(), in_locale.c_str(), in_componentId);
        }
        throw;
    }
}

// Finds the next pair of '%' signs at or after in_start and returns the zero-based parameter index
// between them. In "Column %1% bad" the signs are at 7 and 9, the text between is "1", and the
// result is 0. Callers must look at out_closing first: -1 there means that no complete pair is
// left, while a result of -1 with a valid out_closing means the pair is not a placeholder.
int DSIMessageSource::GetParameterIndex(const varav_wstring& in_message, int in_start, int& out_opening,
                                        int& out_closing) const
{
    out_opening = in_message.Find(s_searchPattern, in_start);
    if (-1 == out_opening)
    {
        out_closing = -1;
        return -1;
    }
    out_closing = in_message.Find(s_searchPattern, out_opening + 1);
    if (-1 == out_closing)
    {
        return -1;
    }
    const varav_wstring number = in_message.Substr(out_opening + 1, out_closing - out_opening - 1);
    try
    {
        // Placeholders count from 1 and the vector from 0. "%0%" therefore gives -1 and is treated
        // like text that is not a number.
        return NumberConverter::ConvertWStringToIntNative(number, true) - 1;
    }
    catch (...)
    {
        ILogger* log = DriverLog();
        if ((nullptr != log) && (log->GetLogLevel() > LOG_FATAL))
        {
            LogCurrentException(log, "GetParameterIndex");
        }
        return -1;
    }
}

// Copies the message piece by piece and replaces each valid placeholder: "Bad %1% in %2%" with "x"
// and "t" becomes "Bad x in t". Wrong, repeated or unused parameters cause warnings but do not
// stop the work.
varav_wstring DSIMessageSource::GetParameterizedMessage(const varav_wstring& in_message,
                                                        const std::vector<varav_wstring>& in_params) const
{
    try
    {
        ILogger* log = DriverLog();
        const int closingParen = in_message.Find(varav_wstring(")"), 0);
        // Everything up to the first ')' serves to name the message in warnings, for example
        // "(10)" from "(10) Bad value". Without a ')' the name is empty.
        const std::string identifier =
            (-1 == closingParen) ? std::string() : ToAnsi(in_message.Substr(0, closingParen + 1));

        std::vector<bool> used(in_params.size(), false);
        varav_wstring result("");
        int position = 0;
        // On each pass, result holds the output for all text before position, and position moves
        // forward until -1 ends the loop.
        while (-1 != position)
        {
            int opening = -1;
            int closing = -1;
            const int index = GetParameterIndex(in_message, position, opening, closing);
            if (-1 == closing)
            {
                // No complete pair is left, so the rest is copied as it stands, including a single
                // '%'.
                result += in_message.Substr(position);
                position = -1;
            }
            else if (-1 == index)
            {
                // Not a placeholder: the closing '%' may open the next one.
                result += in_message.Substr(position, closing - position);
                // In "50% of %1%" the first pair encloses " of ". The text before the second '%'
                // is copied, and the next search starts on that sign and finds %1%. Skipping past
                // it would lose the real placeholder.
                position = closing;
            }
            else if ((index < 0) || (static_cast<size_t>(index) >= in_params.size()))
            {
                // A number with no matching parameter stays visible in the output: with two
                // parameters, "%3%" has index 2 and is copied with both signs.
                result += in_message.Substr(position, closing + 1 - position);
                position = closing + 1;
                if (nullptr != log)
                {
                    log->LogWarning(s_logNamespace, s_className, "GetParameterizedMessage",
                                    "The parameter with index = %i is out of range in error message %s\n.",
                                    index, identifier.c_str());
                }
            }
            else
            {
                result += in_message.Substr(position, opening - position);
                // The search runs over in_message and not over result, so a '%' inside a parameter
                // value is not taken for a placeholder.
                result += in_params[static_cast<size_t>(index)];
                if (used[static_cast<size_t>(index)] && (nullptr != log))
                {
                    log->LogWarning(s_logNamespace, s_className, "GetParameterizedMessage",
                                    "The parameter with index = %i has been used multiple times in error"
                                    "                             message %s\n.",
                                    index, identifier.c_str());
                }
                // Set after the check above, so the first use of a parameter gives no warning and
                // each further one does. The value is inserted every time.
                used[static_cast<size_t>(index)] = true;
                position = closing + 1;
            }
        }

        if (nullptr != log)
        {
            // Reports parameters that no placeholder asked for. The index in the warning is
            // zero-based, so 0 refers to %1%.
            for (size_t i = 0; i < used.size(); ++i)
            {
                if (!used[i])
                {
                    log->LogWarning(s_logNamespace, s_className, "GetParameterizedMessage",
                                    "The parameter with index = %i has not been used in error message %s\n.",
                                    static_cast<int>(i), identifier.c_str());
                }
            }
        }
        return result;
    }
    catch (...)
    {
        // This inner try covers the logging alone. The string conversions and log calls may throw
        // as well, and that must not keep the message from being returned.
        try
        {
            ILogger* log = DriverLog();
            if (nullptr != log)
            {
                bool unknown = false;
                try
                {
                    // Raises the current exception again to sort it by type; one of the three
                    // handlers below catches it.
                    throw;
                }
                catch (const ErrorException& e)
                {
                    // Passes the exception's key or text as a plain string. The LogError overload
                    // for ErrorException in DSILogger would ask the driver's message source for a
                    // text, while one is already being built here.
                    log->LogError(s_logNamespace, s_className, "GetParameterizedMessage",
                                  "ErrorException thrown: \"%s\".", ToAnsi(e.GetMessageKeyOrText()).c_str());
                }
                catch (const std::exception& e)
                {
                    log->LogError(s_logNamespace, s_className, "GetParameterizedMessage", "%s", e.what());
                }
                catch (...)
                {
                    log->LogError(s_logNamespace, s_className, "GetParameterizedMessage", "%s",
                                  "Unknown exception.");
                    // Only chooses the wording of the second log line, which records the message
                    // and its arguments.
                    unknown = true;
                }
                const std::string message = ToAnsi(in_message);
                const std::string params = JoinParams(in_params);
                if (unknown)
                {
                    log->LogError(
                        s_logNamespace, s_className, "GetParameterizedMessage",
                        "Unknown error occurred while generating the parameterized error message for "
                        "error message \"%s\" with arguments [%s].",
                        message.c_str(), params.c_str());
                }
                else
                {
                    log->LogError(
                        s_logNamespace, s_className, "GetParameterizedMessage",
                        "Previous error occurred while generating the parameterized error message for "
                        "error message \"%s\" with arguments [%s].",
                        message.c_str(), params.c_str());
                }
            }
        }
        catch (...)
        {
            // Logging must not turn a message into a failure.
        }
        // The caller gets the message with its placeholders unfilled instead of an exception.
        return in_message;
    }
}

} // namespace DSI
} // namespace Varav
