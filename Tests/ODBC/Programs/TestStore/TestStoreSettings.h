// The switches of the test data store, read from the settings text in the environment variable
// VARAV_TESTSTORE_SETTINGS: entries "Name=Value" separated by ';' or new lines, names without
// regard to case. Read again whenever the text changes, so a test can switch between calls.
//   User=<name>, Password=<text>     the login the store accepts (tester / secret)
//   FailStart=<n>                    the driver factory throws the first n times in the process
//   Fail.<Operation>=<SQLSTATE>[:<native>] [<text>]   the operation throws that error
//   Warn.<Operation>=<SQLSTATE> [<text>][|<SQLSTATE> [<text>]...]   warnings posted before it runs
//   Wait.<Operation>=<milliseconds>  the operation sleeps first (the statement "WAITS" counts
//                                    the waits begun)
// Operations: Start, CreateEnvironment, CreateConnection, Connect, Disconnect, CreateStatement,
// BeginTransaction, Commit, Rollback, ToNativeSQL, CreateDataEngine; on a seeded connection also
// OpenTable, OpenProcedure, Move, RetrieveData, ExecuteProcedure.
// A connection also takes every switch from its connection-string and DSN keys (FAIL.COMMIT=...),
// which win over the environment variable's for that connection.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESETTINGS_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESETTINGS_H

#include "TestStoreSwitches.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace Varav
{
namespace Support
{
class IWarningListener;
}

namespace TestStore
{

// The name of the environment variable that holds the settings text.
constexpr char SETTINGS_VARIABLE[] = "VARAV_TESTSTORE_SETTINGS";

class TestStoreSettings
{
public:
    // The value of a setting, or in_default when the current text does not set it.
    static std::string Get(const std::string& in_name, const std::string& in_default = std::string());

    // Runs the switches of one operation: waits, posts the warnings to in_listener (when there
    // is one), then throws the chosen error.
    static void Apply(const char* in_operation, Support::IWarningListener* in_listener);

    // As above, with in_overrides (lower-case names) consulted before the environment variable;
    // a wait ends early with HY008 once in_cancel is set.
    static void Apply(const char* in_operation, Support::IWarningListener* in_listener,
                      const std::map<std::string, std::string>& in_overrides, const std::atomic<bool>* in_cancel);

    // The value of a setting in in_overrides, else in the environment variable, else in_default.
    static std::string Get(const std::map<std::string, std::string>& in_overrides, const std::string& in_name,
                           const std::string& in_default = std::string());

    // Whether in_settings (lower-case names) hold a Wait., Warn. or Fail. setting.
    static bool HasSwitches(const std::map<std::string, std::string>& in_settings);

    // Whether the environment variable's current text sets any switch; answers a missing or
    // empty variable without a lock.
    static bool EnvironmentHasSwitches();

    // The number of Wait.<Operation> waits (of either source) begun in this process: "WAITS"
    // answers it, so that a test knows when an operation run on another thread is inside its
    // wait.
    static uint32_t GetWaitsBegun();

    // True while the factory still has to refuse a start (counts the refusals of the process).
    static bool TakeStartFailure();

    // Parses a settings text; exposed for the store's own checks.
    static std::map<std::string, std::string> Parse(const std::string& in_text);
};

} // namespace TestStore
} // namespace Varav

#endif
