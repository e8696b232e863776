/*
 * Turns a settings text from the environment into waits, warnings and errors that tests can inject
 * into named operations. Current parses the text when it differs from the one last seen and shares
 * the result as an immutable snapshot, from which Get answers. Apply looks up the three switches
 * of an operation, overrides first, and runs them in a fixed order: wait, warn, fail. The cached
 * text, the snapshot and the count of refused starts are process-wide and guarded by one mutex;
 * the count of waits is atomic.
 */
#include "TestStoreSettings.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/SQLState.h"
#include "Support/varav_wstring.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

namespace
{

// The Wait.<Operation> waits begun.
std::atomic<uint32_t> g_waitsBegun(0);

// Strips blanks, tabs and carriage returns, the last so that a text with CR LF line ends parses
// like one with LF. A text of nothing else becomes empty.
std::string Trim(const std::string& in_text)
{
    const size_t first = in_text.find_first_not_of(" \t\r");
    if (std::string::npos == first)
    {
        return std::string();
    }
    const size_t last = in_text.find_last_not_of(" \t\r");
    return in_text.substr(first, last - first + 1);
}

std::string Lower(std::string in_text)
{
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which bytes above 127 can be where char is signed.
    std::transform(in_text.begin(), in_text.end(), in_text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return in_text;
}

// The parsed form of the text last seen in the environment, shared with its readers (a new text
// makes a new one, so a reader's copy never changes under it), and whether it sets any switch
// (a Wait., Warn. or Fail. setting) at all.
struct Snapshot
{
    std::map<std::string, std::string> m_settings;
    bool m_hasSwitches = false;
};

// Whether the settings (lower-case names) hold a Wait., Warn. or Fail. setting.
bool HasSwitchesOfSettings(const std::map<std::string, std::string>& in_settings)
{
    if (in_settings.empty())
    {
        return false;
    }
    for (const char* prefix : {"fail.", "wait.", "warn."})
    {
        // The map is sorted, so the first name not below the prefix is the one to test. Each
        // prefix has five characters with the dot included: "fail.commit" matches "fail.", whereas
        // "failstart" does not and so is no switch.
        const auto found = in_settings.lower_bound(prefix);
        if ((in_settings.end() != found) && (0 == found->first.compare(0, 5, prefix)))
        {
            return true;
        }
    }
    return false;
}

// Guards the three variables below. It is not recursive, so code that holds it must not call
// Current or Get.
std::mutex s_mutex;
std::string s_lastText;
std::shared_ptr<const Snapshot> s_snapshot;
int s_startFailures = 0;

std::shared_ptr<const Snapshot> Current()
{
    const char* value = std::getenv(SETTINGS_VARIABLE);
    std::lock_guard<std::mutex> guard(s_mutex);
    // A missing variable counts as an empty text, so removing an empty one causes no new parse.
    // The null snapshot forces the first parse even when there is no text.
    if (!s_snapshot || (nullptr == value ? !s_lastText.empty() : (s_lastText != value)))
    {
        const std::string text = (nullptr == value) ? std::string() : std::string(value);
        std::shared_ptr<Snapshot> snapshot = std::make_shared<Snapshot>();
        snapshot->m_settings = TestStoreSettings::Parse(text);
        snapshot->m_hasSwitches = HasSwitchesOfSettings(snapshot->m_settings);
        // Published once it is completely filled. Readers that still hold the previous snapshot
        // keep it alive through their own pointer.
        s_snapshot = snapshot;
        s_lastText = text;
    }
    return s_snapshot;
}

// One diagnostic of a switch: "<SQLSTATE>[:<native>] [<text>]".
struct Diagnostic
{
    // Tells which of the two states to use: m_state when true, otherwise m_sqlState, with m_state
    // left at a general error.
    bool m_hasState;
    DiagState m_state;
    SQLState m_sqlState;
    int m_native;
    varav_wstring m_text;
};

// Splits at the first blank, then splits the code at its colon. "40001:7 Lost the race" gives
// SQLSTATE 40001, native code 7 and the text "Lost the race"; without a colon the native code is
// 1.
Diagnostic ParseDiagnostic(const std::string& in_value, const char* in_operation)
{
    const std::string value = Trim(in_value);
    const size_t space = value.find(' ');
    std::string code = value.substr(0, space);
    std::string text = (std::string::npos == space) ? std::string() : Trim(value.substr(space + 1));

    Diagnostic result;
    result.m_native = 1;
    const size_t colon = code.find(':');
    if (std::string::npos != colon)
    {
        result.m_native = std::atoi(code.c_str() + colon + 1);
        code.erase(colon);
    }
    result.m_sqlState = SQLState::FromString(code);
    // A SQLSTATE that names a diagnostic state is thrown as that state, so that the driver maps
    // it (ODBC 2 states, ranking) as it maps its own errors.
    result.m_hasState = false;
    result.m_state = DIAG_GENERAL_ERROR;
    // The first diagnostic state with an equal SQLSTATE wins when several share it.
    for (int i = 0; i < NUM_DIAG_STATES; ++i)
    {
        if (SQLState(static_cast<DiagState>(i)) == result.m_sqlState)
        {
            result.m_hasState = true;
            result.m_state = static_cast<DiagState>(i);
            break;
        }
    }
    if (text.empty())
    {
        text = std::string("Forced failure of ") + in_operation + ".";
    }
    result.m_text.SetFromUTF8(text);
    return result;
}

} // namespace

// Entries without '=' are skipped, the first '=' ends the name, and a later entry replaces an
// earlier one of the same name. "Fail.Commit=40001; User = bob" gives "fail.commit" as "40001" and
// "user" as "bob". A name with nothing after '=' is stored with an empty value, which differs from
// an absent one.
std::map<std::string, std::string> TestStoreSettings::Parse(const std::string& in_text)
{
    std::map<std::string, std::string> settings;
    size_t start = 0;
    // The end of the text counts as a separator: after the last entry start becomes the size plus
    // one, which ends the loop.
    while (start <= in_text.size())
    {
        size_t end = in_text.find_first_of(";\n", start);
        if (std::string::npos == end)
        {
            end = in_text.size();
        }
        const std::string entry = in_text.substr(start, end - start);
        const size_t equals = entry.find('=');
        if (std::string::npos != equals)
        {
            settings[Lower(Trim(entry.substr(0, equals)))] = Trim(entry.substr(equals + 1));
        }
        start = end + 1;
    }
    return settings;
}

bool TestStoreSettings::HasSwitches(const std::map<std::string, std::string>& in_settings)
{
    return HasSwitchesOfSettings(in_settings);
}

bool TestStoreSettings::EnvironmentHasSwitches()
{
    // A missing or empty text sets nothing: no need to compare it with the last one under the
    // lock (asked for every row moved to and every value read).
    const char* value = std::getenv(SETTINGS_VARIABLE);
    if ((nullptr == value) || ('\0' == *value))
    {
        return false;
    }
    return Current()->m_hasSwitches;
}

std::string TestStoreSettings::Get(const std::string& in_name, const std::string& in_default)
{
    const std::shared_ptr<const Snapshot> snapshot = Current();
    const auto found = snapshot->m_settings.find(Lower(in_name));
    return (snapshot->m_settings.end() == found) ? in_default : found->second;
}

std::string TestStoreSettings::Get(const std::map<std::string, std::string>& in_overrides, const std::string& in_name,
                                   const std::string& in_default)
{
    // An override that is present but empty still wins, so a connection can turn off a switch that
    // the environment sets.
    const auto found = in_overrides.find(Lower(in_name));
    return (in_overrides.end() == found) ? Get(in_name, in_default) : found->second;
}

uint32_t TestStoreSettings::GetWaitsBegun()
{
    return g_waitsBegun.load();
}

void TestStoreSettings::Apply(const char* in_operation, IWarningListener* in_listener)
{
    Apply(in_operation, in_listener, std::map<std::string, std::string>(), nullptr);
}

void TestStoreSettings::Apply(const char* in_operation, IWarningListener* in_listener,
                              const std::map<std::string, std::string>& in_overrides,
                              const std::atomic<bool>* in_cancel)
{
    if (!HasSwitchesOfSettings(in_overrides) && !EnvironmentHasSwitches())
    {
        // Nothing to wait for, warn of or fail: the common case, asked for every value read.
        return;
    }
    const std::string operation(in_operation);
    // Binds the overrides to the lookup and gives an empty string for a switch that neither source
    // sets.
    auto Get = [&in_overrides](const std::string& in_name) { return TestStoreSettings::Get(in_overrides, in_name); };

    const std::string wait = Get("Wait." + operation);
    if (!wait.empty())
    {
        // Counted before the sleep starts, so a thread that sees the count rise can act while the
        // wait is running. A value that is not a number waits zero milliseconds but is counted
        // too.
        ++g_waitsBegun;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(wait.c_str()));
        // Sleeps in slices of 5 ms so that a cancel is noticed soon. The throw skips the warnings
        // and the forced failure below; without a flag the wait runs its full time.
        while (std::chrono::steady_clock::now() < end)
        {
            if ((nullptr != in_cancel) && in_cancel->load())
            {
                throw ErrorException(DIAG_OPERATION_CANCELED, 1, varav_wstring("OperationCanceled"));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    const std::string warnings = Get("Warn." + operation);
    if (!warnings.empty() && (nullptr != in_listener))
    {
        size_t start = 0;
        // Each part between '|' becomes one warning, posted in order: "01000 One|01004 Two" posts
        // two. A warning text therefore cannot contain '|', nor ';', which already ended the entry
        // in Parse.
        while (start <= warnings.size())
        {
            size_t end = warnings.find('|', start);
            if (std::string::npos == end)
            {
                end = warnings.size();
            }
            const Diagnostic warning = ParseDiagnostic(warnings.substr(start, end - start), in_operation);
            if (warning.m_hasState)
            {
                in_listener->PostPreformattedWarning(warning.m_state, warning.m_native, warning.m_text, -1,
                                                     -1);
            }
            else
            {
                in_listener->PostPreformattedWarning(warning.m_sqlState, warning.m_native, warning.m_text, -1,
                                                     -1);
            }
            start = end + 1;
        }
    }

    // Comes last, so an operation can both post warnings and fail.
    const std::string failure = Get("Fail." + operation);
    if (!failure.empty())
    {
        const Diagnostic error = ParseDiagnostic(failure, in_operation);
        if (error.m_hasState)
        {
            throw ErrorException(true, error.m_state, error.m_native, error.m_text);
        }
        throw ErrorException(true, error.m_sqlState, error.m_native, error.m_text);
    }
}

bool TestStoreSettings::TakeStartFailure()
{
    // Read before taking the lock, since Get locks the same mutex and would deadlock inside it.
    const int wanted = std::atoi(Get("FailStart", "0").c_str());
    std::lock_guard<std::mutex> guard(s_mutex);
    // With FailStart=2 the first two calls return true and the third false. The count is not reset
    // when the text changes, so raising the setting to 3 later gives one more refusal.
    if (s_startFailures < wanted)
    {
        ++s_startFailures;
        return true;
    }
    return false;
}

} // namespace TestStore
} // namespace Varav
