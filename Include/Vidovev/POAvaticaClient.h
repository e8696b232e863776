// What every HTTP Avatica client shares: the connection's settings and log, the transport,
// the endpoint, the row-count test and the connection-id generator.
#ifndef VARAV_VIDOVEV_POAVATICACLIENT_H
#define VARAV_VIDOVEV_POAVATICACLIENT_H

#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/IPOClient.h"
#include "Vidovev/RESTAction.h"
#include "Vidovev/_DataToSend.h"

#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Support
{
class ErrorException;
class ILogger;
} // namespace Support

namespace Vidovev
{

class POAvaticaClient : public IPOClient
{
public:
    // "User-Agent: Vidovev ODBC" and "Connection: keep-alive", sent with every request.
    static const std::vector<std::string> BASE_REQUEST_HEADERS;
    static const std::string EMPTYDATA;
    // A body of no bytes; copy it before handing it to the transport, which advances it.
    static const _DataToSend EMPTY_DATATOSEND;
    static const char* const PO_SYNTH_CATALOG_SCHEMA;

    // The random source of connection ids: fills the buffer, returns 1 on success.
    typedef int (*RandomSource)(unsigned char* out_bytes, int in_count);

    POAvaticaClient(VidovevSettings& in_settings, Support::ILogger& in_log);

    virtual ~POAvaticaClient();

    virtual void Connect() = 0;

    virtual void SendRequest(const char* in_request, uint32_t in_length, std::string& out_response) = 0;

    // Whether the statement answers with a row count instead of rows, by its first word.
    bool HasRowCount(const std::string& in_sql);

    bool IsConnectionLost() const override;
    void LoseConnection() override;

    // Whether the statement is an UPSERT, INSERT, UPDATE or DELETE, by its first word read as
    // HasRowCount reads it: only their counts tell how many rows were changed. Other
    // statements (CREATE, DROP, ALTER, ...) have no row count, whatever count the server sends.
    static bool ChangesRows(const std::string& in_sql);

    // A new connection id: 36 lower-case characters in the groups 8-4-4-4-12. Fails the
    // connect with "PORandomSourceFailed" when the random source fails.
    static std::string GenerateUUID();

    // Replaces the random source (tests inject a failing one); returns the one before.
    static RandomSource SetRandomSource(RandomSource in_source);

protected:
    // Whether a request failed so that the server may still be running it: the client stopped
    // waiting (cancelled, a time limit) or the link failed before an answer came. An answer of
    // the server, an error too, tells that the server is done with the request.
    static bool IsGivenUp(const Support::ErrorException& in_error);

    // The login time-out over every request of the connect, from the connect's start
    // (m_settings.m_loginDeadline) or else from now; nothing when there is none.
    void BeginLoginTimeLimit();
    void EndLoginTimeLimit();

    VidovevSettings& m_settings;
    Support::ILogger& m_log;
    bool m_isConnected;
    std::unique_ptr<RESTAction> m_restAction;
    std::string m_hostAndPort;
    std::string m_endpointPath;
};

} // namespace Vidovev
} // namespace Varav

#endif
