// A JSON client stand-in for the result-set and context tests: each fetch takes the next
// scripted answer (or failure) and close-statement requests are counted.
#ifndef VARAV_TESTS_VIDOVEV_SCRIPTEDJSONCLIENT_H
#define VARAV_TESTS_VIDOVEV_SCRIPTEDJSONCLIENT_H

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Vidovev/IPOClient.h"
#include "Vidovev/RESTAction.h"
#include "Vidovev/_POAvaticaBuffer.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace VaravTest
{

// One mutex guards the script and the offsets, while the counters and the lost flag are atomic so
// that a test can read them without it. Requests outside the script do nothing or return null or
// 0; a test that needs one of them overrides it, as TablesClient does.
class ScriptedJSONClient : public Varav::Vidovev::IPOClient
{
public:
    // An answer that starts with "!" is a failed fetch with that text as its parameter, quoted
    // as the clients quote what a server sent.
    void Then(const std::string& in_answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.push_back(in_answer);
    }

    void CloseConnection() override {}
    void CloseStatement(const Varav::Vidovev::IExecutionContext&) override { ++m_closes; }
    void ConnectionSync() override {}
    Varav::Vidovev::IExecutionContext* CreateExecutionContext() override { return nullptr; }
    Varav::DSI::IResult* Execute(Varav::Vidovev::IExecutionContext&, Varav::DSI::IParameterSetIter*) override
    {
        return nullptr;
    }
    Varav::DSI::IResult* Execute(Varav::Vidovev::IExecutionContext&, uint32_t,
                                 const std::vector<Varav::Vidovev::POParameterValue>&) override
    {
        return nullptr;
    }
    Varav::DSI::IResult* Prepare(const std::string&, Varav::Vidovev::IExecutionContext&) override
    {
        return nullptr;
    }
    Varav::DSI::IResult* GetTablesMetadata(Varav::DSI::DSIMetadataRestrictions&,
                                           const Varav::Vidovev::POCancelFlag&) override
    {
        return nullptr;
    }
    Varav::DSI::IResult* GetSchemasMetadata(const Varav::Vidovev::POCancelFlag&) override { return nullptr; }
    Varav::DSI::IResult* GetColumnsMetadata(Varav::DSI::DSIMetadataRestrictions&,
                                            const Varav::Vidovev::POCancelFlag&) override
    {
        return nullptr;
    }
    // Gives 0 for whatever tag is asked, so a result with several columns needs an override.
    uint16_t GetColumnsMetadataResultColumnIndex(Varav::DSI::IResult&, Varav::DSI::DSIOutputMetadataColumnTag) override
    {
        return 0;
    }

    void Fetch(const Varav::Vidovev::IExecutionContext&, uint64_t in_offset,
               Varav::Vidovev::_IPOFetchBuffer& io_buffer) override
    {
        // The cast is unchecked: callers must pass a _POAvaticaBuffer.
        Varav::Vidovev::_POAvaticaBuffer& buffer = static_cast<Varav::Vidovev::_POAvaticaBuffer&>(io_buffer);
        // Held for the whole call, so the offset recorded and the answer taken belong to the same
        // fetch even when fetches overlap.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted before the outcome is chosen, so failed fetches and those past the end of the
        // script count too.
        ++m_fetches;
        m_offsets.push_back(in_offset);
        // A buffer used again must not carry the failure of an earlier fetch.
        buffer.ClearError();
        // Past the script, each fetch reports a finished, empty frame, so a reader that goes on
        // fetching comes to an end.
        if (m_answers.empty())
        {
            buffer.m_response = "{\"response\":\"fetch\",\"frame\":{\"done\":true,\"rows\":[]}}";
            return;
        }
        // Copied, not referenced, because pop_front destroys the element.
        const std::string answer = m_answers.front();
        m_answers.pop_front();
        // An empty answer is not a failure; it is delivered as an empty response.
        if (!answer.empty() && ('!' == answer[0]))
        {
            // The failure is stored in the buffer, not thrown, and the response is left as it was.
            // The mark is dropped first: "!boom" gives the parameter "boom".
            buffer.SetError(Varav::Support::ErrorException(
                Varav::Support::DIAG_GENERAL_ERROR, 101, Varav::Support::varav_wstring("POAvaticaFetchError"),
                std::vector<Varav::Support::varav_wstring>(
                    1, Varav::Support::varav_wstring(Varav::Vidovev::RESTAction::PrintableAnswer(answer.substr(1))))));
            return;
        }
        buffer.m_response = answer;
    }

    bool IsConnectionLost() const override { return m_isLost.load(); }
    void LoseConnection() override { m_isLost = true; }

    // The offset each fetch asked for, in order.
    std::vector<uint64_t> Offsets()
    {
        // Returns a copy made under the lock, so the caller can go through it while fetches
        // continue.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_offsets;
    }

    std::atomic<int> m_fetches{0};
    std::atomic<int> m_closes{0};
    std::atomic<bool> m_isLost{false};

private:
    std::mutex m_mutex;
    std::deque<std::string> m_answers;
    std::vector<uint64_t> m_offsets;
};

} // namespace VaravTest

#endif
