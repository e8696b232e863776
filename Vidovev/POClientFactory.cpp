#include "Vidovev/POClientFactory.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Vidovev/POAvaticaConnectionSyncClient.h"
#include "Vidovev/POAvatica13JSONClient.h"
#include "Vidovev/POAvatica15JSONClient.h"
#include "Vidovev/POAvaticaProtobufClient.h"

#include <functional>
#include <memory>

using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{
const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "POClientFactory";

// The error's parameters, or its key when it has none.
std::string Describe(const ErrorException& in_error)
{
    std::string text;
    for (const varav_wstring& param : in_error.GetMessageParams())
    {
        text += (text.empty() ? "" : ", ") + param.GetAsUTF8();
    }
    return text.empty() ? in_error.GetMessageKeyOrText().GetAsUTF8() : text;
}
} // namespace

POClientFactory::POClientFactory(VidovevSettings& in_settings, Support::ILogger& in_log)
    : m_settings(in_settings), m_log(in_log)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "POClientFactory");
    }
}

POClientFactory::~POClientFactory()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "~POClientFactory");
    }
}

IPOClient* POClientFactory::CreateClient()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "CreateClient");
    }
    // The error reported when every attempt fails: that of the first attempt whose server
    // answered in its protocol, else that of the first attempt. The others stay in the log.
    std::unique_ptr<ErrorException> firstError;
    std::unique_ptr<ErrorException> spokenError;
    const auto attempt = [&](const char* in_protocol, POAvaticaClient& io_client,
                             const std::function<bool(const ErrorException&)>& in_hasSpoken)
    {
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CreateClient", "Attempting to connect with %s...",
                           in_protocol);
        }
        try
        {
            io_client.Connect();
            if (m_log.GetLogLevel() > Support::LOG_INFO)
            {
                m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CreateClient", "Connected with %s.",
                               in_protocol);
            }
            return true;
        }
        catch (const ErrorException& e)
        {
            if (m_log.GetLogLevel() > Support::LOG_INFO)
            {
                m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CreateClient", "Failed to connect with %s: %s",
                               in_protocol, Describe(e).c_str());
            }
            // A server that refuses the credentials refuses them in every protocol, a
            // certificate refused is refused in every protocol, an answer past the bound is not
            // asked for again, and the login time limit is one for the whole connect.
            if ((Support::DIAG_INVALID_AUTH_SPEC == e.GetStateKey()) ||
                (Support::DIAG_UNABLE_TO_ESTABLISH_CONN == e.GetStateKey()) ||
                (varav_wstring("POAnswerTooLarge") == e.GetMessageKeyOrText()) ||
                (varav_wstring("POAnswerTooLargeDecoded") == e.GetMessageKeyOrText()) ||
                (varav_wstring("POAnswerTooDeep") == e.GetMessageKeyOrText()) ||
                (Support::DIAG_TIMEOUT_EXPIRED == e.GetStateKey()) ||
                (Support::DIAG_CONN_TIMEOUT_EXPIRED == e.GetStateKey()))
            {
                throw;
            }
            if (!firstError)
            {
                firstError.reset(new ErrorException(e));
            }
            if (!spokenError && in_hasSpoken(e))
            {
                spokenError.reset(new ErrorException(e));
            }
        }
        catch (const std::exception& e)
        {
            if (m_log.GetLogLevel() > Support::LOG_INFO)
            {
                m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CreateClient", "Failed to connect with %s: %s",
                               in_protocol, e.what());
            }
            if (!firstError)
            {
                firstError.reset(
                    new ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("GenErr")));
            }
        }
        return false;
    };

    {
        std::unique_ptr<POAvaticaProtobufClient> client(new POAvaticaProtobufClient(m_settings, m_log));
        // Only an error answer of the server itself says that it speaks protocol buffers.
        if (attempt("Calcite 1.5 Avatica Protocol Buffer protocol", *client,
                    [](const ErrorException& in_error) { return in_error.HasCustomState(); }))
        {
            return new POAvaticaConnectionSyncClient(m_settings, m_log, client.release());
        }
    }
    {
        std::unique_ptr<POAvatica15JSONClient> client(new POAvatica15JSONClient(m_settings, m_log));
        POAvatica15JSONClient* json = client.get();
        if (attempt("Calcite 1.5 Avatica JSON protocol", *client,
                    [json](const ErrorException&) { return json->HasSpokenAvatica(); }))
        {
            return new POAvaticaConnectionSyncClient(m_settings, m_log, client.release());
        }
    }
    {
        std::unique_ptr<POAvatica13JSONClient> client(new POAvatica13JSONClient(m_settings, m_log));
        POAvatica13JSONClient* json = client.get();
        if (attempt("Calcite 1.3 Avatica JSON protocol", *client,
                    [json](const ErrorException&) { return json->HasSpokenAvatica(); }))
        {
            // An older server has no connection sync thread.
            return client.release();
        }
    }
    throw ErrorException(spokenError ? *spokenError : *firstError);
}

} // namespace Vidovev
} // namespace Varav
