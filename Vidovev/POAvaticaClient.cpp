/*
 * Gives a concrete Avatica client its groundwork: telling statements apart by their first word,
 * making session ids, and passing link state and the login time limit on to m_restAction. The
 * statement tests go through LeadingText, which drops whatever may stand before the first word,
 * and then compare the rest with one of two word lists. Without an m_restAction the link and
 * time-limit methods do nothing or answer false. Session ids draw on a process-wide random source
 * that SetRandomSource can replace.
 */
#include "Vidovev/POAvaticaClient.h"

#include "DSI/DSITypeUtilities.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Vidovev/RESTAction.h"

#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstring>

namespace Varav
{
namespace Vidovev
{

namespace
{

const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";

// Keeps the convention of RAND_bytes, where 1 means success. GenerateUUID takes any other value as
// a failure, so a replacement source has to return 1 as well.
int DefaultRandomSource(unsigned char* out_bytes, int in_count)
{
    return RAND_bytes(out_bytes, in_count);
}

// Atomic, so that one thread can swap the source while another is making an id.
std::atomic<POAvaticaClient::RandomSource> s_randomSource(DefaultRandomSource);

// The statements that answer with a row count, tested in this order.
const char* const ROW_COUNT_WORDS[] = {"UPSERT", "DELETE", "DROP", "ALTER", "CREATE"};

// The statements whose count says how many rows they changed: for them alone a count of 0
// means "nothing was found to change".
const char* const ROW_CHANGING_WORDS[] = {"UPSERT", "DELETE", "INSERT", "UPDATE"};

// The first in_length characters of the statement, upper case, from its first word on: after
// white space, comments and opening parentheses, so that "/* c */ DELETE ..." is still read as
// a DELETE.
std::string LeadingText(const std::string& in_sql, size_t in_length)
{
    // Example: "-- x", a line feed and "(upsert into t" give "UPSERT" for a length of 6. A comment
    // that is never closed moves start to the end, and the empty text that results matches no
    // word.
    size_t start = 0;
    while (start < in_sql.size())
    {
        const char c = in_sql[start];
        if ((' ' == c) || (('\t' <= c) && ('\r' >= c)) || ('(' == c))
        {
            ++start;
        }
        else if (0 == in_sql.compare(start, 2, "--"))
        {
            const size_t end = in_sql.find('\n', start);
            start = (std::string::npos == end) ? in_sql.size() : end + 1;
        }
        else if (0 == in_sql.compare(start, 2, "/*"))
        {
            const size_t end = in_sql.find("*/", start + 2);
            start = (std::string::npos == end) ? in_sql.size() : end + 2;
        }
        else
        {
            break;
        }
    }
    std::string word = in_sql.substr(std::min(start, in_sql.size()), in_length);
    for (char& c : word)
    {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return word;
}

template <size_t N>
bool StartsWithAnyOf(const std::string& in_text, const char* const (&in_words)[N])
{
    for (const char* word : in_words)
    {
        // A text shorter than the word compares unequal. What follows the word is not looked at.
        if (0 == in_text.compare(0, strlen(word), word))
        {
            return true;
        }
    }
    return false;
}

} // namespace

const std::vector<std::string> POAvaticaClient::BASE_REQUEST_HEADERS = {"User-Agent: Vidovev ODBC",
                                                                        "Connection: keep-alive"};
const std::string POAvaticaClient::EMPTYDATA;
// Has to stay below EMPTYDATA: statics of one source file are initialized in the order of their
// definitions, and this one takes a pointer into that string.
const _DataToSend POAvaticaClient::EMPTY_DATATOSEND = {POAvaticaClient::EMPTYDATA.data(), 0, 0};
const char* const POAvaticaClient::PO_SYNTH_CATALOG_SCHEMA = "VIDOVEV#";

POAvaticaClient::POAvaticaClient(VidovevSettings& in_settings, Support::ILogger& in_log)
    : m_settings(in_settings), m_log(in_log), m_isConnected(false), m_endpointPath("/")
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, "POAvaticaClient", "POAvaticaClient");
    }
}

POAvaticaClient::~POAvaticaClient()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, "POAvaticaClient", "~POAvaticaClient");
    }
}

bool POAvaticaClient::HasRowCount(const std::string& in_sql)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, "POAvaticaClient", "HasRowCount");
    }
    // Six characters are enough, as that is the length of the longest word in the list.
    return StartsWithAnyOf(LeadingText(in_sql, 6), ROW_COUNT_WORDS);
}

bool POAvaticaClient::IsConnectionLost() const
{
    return m_restAction && m_restAction->IsLinkLost();
}

void POAvaticaClient::LoseConnection()
{
    if (m_restAction)
    {
        m_restAction->LoseLink();
    }
}

void POAvaticaClient::BeginLoginTimeLimit()
{
    if (!m_restAction || (0 == m_settings.m_loginTimeout))
    {
        return;
    }
    std::chrono::steady_clock::time_point end = m_settings.m_loginDeadline;
    // A default time point means that no deadline was given, so the full time-out starts now. A
    // deadline that was set is used as it is, even if part of the time has already gone by.
    if (std::chrono::steady_clock::time_point() == end)
    {
        end = std::chrono::steady_clock::now() + std::chrono::seconds(m_settings.m_loginTimeout);
    }
    m_restAction->BeginTimeLimit(end, m_settings.m_loginTimeout, Support::DIAG_TIMEOUT_EXPIRED);
}

void POAvaticaClient::EndLoginTimeLimit()
{
    if (m_restAction)
    {
        m_restAction->EndTimeLimit();
    }
}

// Separates an exchange that was broken off or lost from one the server answered. The JSON client
// uses it to decide whether to abandon the statement on the server.
bool POAvaticaClient::IsGivenUp(const Support::ErrorException& in_error)
{
    if (in_error.HasCustomState())
    {
        // The server's own SQLSTATE.
        return false;
    }
    switch (in_error.GetStateKey())
    {
    case Support::DIAG_OPERATION_CANCELED:
    case Support::DIAG_TIMEOUT_EXPIRED:
    case Support::DIAG_CONN_TIMEOUT_EXPIRED:
    case Support::DIAG_COMM_LINK_FAILURE:
        return true;
    default:
        return false;
    }
}

bool POAvaticaClient::ChangesRows(const std::string& in_sql)
{
    // One character more than the longest word, so that a longer word shows: "UPDATES" keeps its S
    // and matches nothing, while "DELETE " is cut back to "DELETE".
    std::string word = LeadingText(in_sql, 7);
    // The whole word: "UPDATES" or "DELETED" name no statement.
    const size_t end = word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
    word.erase((std::string::npos == end) ? word.size() : end);
    for (const char* changingWord : ROW_CHANGING_WORDS)
    {
        if (word == changingWord)
        {
            return true;
        }
    }
    return false;
}

std::string POAvaticaClient::GenerateUUID()
{
    unsigned char bytes[19];
    // The id is the server-side handle of the session: never one the random source failed to make.
    if (1 != s_randomSource.load()(bytes, static_cast<int>(sizeof(bytes))))
    {
        throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 101,
                                      Support::varav_wstring("PORandomSourceFailed"));
    }
    // There is no room for a terminator, so the digits are taken by position and length. The
    // groups add up to 32 digits, and with four dashes the id is 36 characters long.
    char hex[2 * sizeof(bytes)];
    DSI::DSITypeUtilities::BinaryToHexString(bytes, sizeof(bytes), hex);
    std::string id;
    const int groups[] = {8, 4, 4, 4, 12};
    size_t position = 0;
    for (int group : groups)
    {
        if (!id.empty())
        {
            id += '-';
        }
        id.append(hex + position, static_cast<size_t>(group));
        position += static_cast<size_t>(group);
    }
    for (char& c : id)
    {
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    return id;
}

POAvaticaClient::RandomSource POAvaticaClient::SetRandomSource(RandomSource in_source)
{
    // Returns the source used until now, so that the caller can put it back. Null selects the
    // default, which keeps the pointer callable at all times.
    return s_randomSource.exchange((nullptr == in_source) ? DefaultRandomSource : in_source);
}

} // namespace Vidovev
} // namespace Varav
