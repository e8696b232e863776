// The peers that the ctest fixture "VidovevTestPeers" starts once for the whole end-to-end
// stage (server/test-peers.sh): the Vidovev-dialect server plain in both serialisations, over
// TLS with four kinds of certificate, with Basic and with SPNEGO, plus the certificates and
// the KDC. Tests read where they are from here and share them.
#pragma once

#include <string>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

class TestPeers
{
public:
    // The folder the fixture writes into (VARAV_E2E_PEERS overrides the built-in one).
    static std::string StateDirectory();

    // A value of peers.env, e.g. Get("BASIC_PASSWORD"), Get("CA_CERT"), Get("KRB5_CONFIG").
    // Throws std::runtime_error when the fixture has not run or the key is unknown.
    static std::string Get(const std::string& key);

    // The URL of a peer: DIALECT_JSON, DIALECT_PROTOBUF, TLS_SELFSIGNED, TLS_WRONGNAME,
    // TLS_CA_ISSUED, TLS_EXPIRED, BASIC, BASIC_TLS, SPNEGO.
    static std::string Url(const std::string& peer);

    // The peer's request log, one JSON object a line; shared by every test, so a test picks
    // its own lines by a connection id of its own.
    static std::string RequestLogPath(const std::string& peer);
    static std::vector<std::string> RequestLog(const std::string& peer);
};

} // namespace EndToEnd
} // namespace Varav
