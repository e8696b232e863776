// A protobuf client whose server is a script: each request is recorded (by its message name
// and wrapped bytes) and answered with the next scripted answer, or a transport failure.
#ifndef VARAV_TESTS_VIDOVEV_SCRIPTEDPROTOBUFCLIENT_H
#define VARAV_TESTS_VIDOVEV_SCRIPTEDPROTOBUFCLIENT_H

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Vidovev/POAvaticaProtobufClient.h"
#include "VidovevAvaticaCommon.pb.h"
#include "VidovevAvaticaResponses.pb.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace VaravTest
{

struct ScriptedAnswer
{
    std::string body;
    bool fails; // the transport throws POHttpErr 500 after leaving the body
    bool givesUp = false; // the transport gives the request up unanswered (HYT00)
};

struct RecordedRequest
{
    std::string name; // without the Requests$ prefix
    std::string wrapped;
};

inline std::string Answer(const google::protobuf::Message& in_message, const std::string& in_name)
{
    Varav::Vidovev::Protobuf::WireMessage wire;
    wire.set_name(std::string(Varav::Vidovev::POAvaticaProtobufClient::RESPONSE_NAME_PREFIX) + in_name);
    in_message.SerializeToString(wire.mutable_wrapped_message());
    return wire.SerializeAsString();
}

inline std::string ErrorAnswer(const std::string& in_message, const std::string& in_sqlState)
{
    Varav::Vidovev::Protobuf::ErrorResponse error;
    error.set_error_message(in_message);
    error.set_sql_state(in_sqlState);
    return Answer(error, "ErrorResponse");
}

class ScriptedProtobufClient : public Varav::Vidovev::POAvaticaProtobufClient
{
public:
    using POAvaticaProtobufClient::POAvaticaProtobufClient;

    ~ScriptedProtobufClient() override
    {
        // The base destructor's close goes through the script too; answer it.
        Then(Answer(Varav::Vidovev::Protobuf::CloseConnectionResponse(), "CloseConnectionResponse"));
    }

    void Then(const std::string& in_body, bool in_fails = false)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_answers.push_back(ScriptedAnswer{in_body, in_fails});
    }

    // The request is given up before an answer came, as at a time limit.
    void ThenGivenUp()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_answers.push_back(ScriptedAnswer{std::string(), true, true});
    }

    void SendRequest(const char* in_request, uint32_t in_length, std::string& out_response) override
    {
        Varav::Vidovev::Protobuf::WireMessage wire;
        wire.ParseFromArray(in_request, static_cast<int>(in_length));
        std::lock_guard<std::mutex> guard(m_mutex);
        const std::string prefix = REQUEST_NAME_PREFIX;
        m_requests.push_back(RecordedRequest{wire.name().substr(prefix.size()), wire.wrapped_message()});
        if (m_answers.empty())
        {
            throw Varav::Support::ErrorException(
                Varav::Support::DIAG_GENERAL_ERROR, 101, Varav::Support::varav_wstring("POHttpErr"),
                std::vector<Varav::Support::varav_wstring>(1, Varav::Support::varav_wstring("599")));
        }
        const ScriptedAnswer answer = m_answers.front();
        m_answers.pop_front();
        out_response = answer.body;
        if (answer.givesUp)
        {
            throw Varav::Support::ErrorException(
                Varav::Support::DIAG_TIMEOUT_EXPIRED, 101, Varav::Support::varav_wstring("POTimeoutExpired"),
                std::vector<Varav::Support::varav_wstring>(1, Varav::Support::varav_wstring("1")));
        }
        if (answer.fails)
        {
            throw Varav::Support::ErrorException(
                Varav::Support::DIAG_GENERAL_ERROR, 101, Varav::Support::varav_wstring("POHttpErr"),
                std::vector<Varav::Support::varav_wstring>(1, Varav::Support::varav_wstring("500")));
        }
    }

    // Time limits play no part with a scripted server.
    void SendTimedRequest(const char* in_request, uint32_t in_length, std::string& out_response, uint32_t,
                          Varav::Support::DiagState, const std::atomic<bool>*) override
    {
        SendRequest(in_request, in_length, out_response);
    }

    std::vector<RecordedRequest> Requests()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_requests;
    }

    std::vector<std::string> RequestNames()
    {
        std::vector<std::string> names;
        for (const RecordedRequest& request : Requests())
        {
            names.push_back(request.name);
        }
        return names;
    }

    // Marks the client connected without the open exchange.
    void PretendConnected()
    {
        m_restAction.reset(new Varav::Vidovev::RESTAction("127.0.0.1:9", m_settings, &m_log));
        m_isConnected = true;
    }

private:
    std::mutex m_mutex;
    std::deque<ScriptedAnswer> m_answers;
    std::vector<RecordedRequest> m_requests;
};

} // namespace VaravTest

#endif
