/*
 * Connects to the test store: it checks the login, turns the settings into driver properties,
 * makes statements and counts transactions. Connect copies the settings into m_overrides, which
 * later operations read, and with a seed it also creates the defined tables that the transaction
 * calls are passed on to. The operations a test may want to influence first go through Apply,
 * which gives their name, the overrides and the cancel flag to TestStoreSettings. The custom
 * attributes in m_custom are owned here and expose the counters to the application.
 */
#include "TestStoreConnection.h"

#include "TestStoreConnectionSettings.h"
#include "TestStoreDefinedTables.h"
#include "TestStoreSeedLoader.h"
#include "TestStoreSettings.h"
#include "TestStoreStatement.h"

#include "DSI/ITransactionStateListener.h"
#include "Support/AttributeData.h"
#include "Support/ConnectionSetting.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

#include <algorithm>
#include <utility>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

namespace
{

const varav_wstring SERVER_KEY("SERVER");
const varav_wstring USER_KEY("UID");
const varav_wstring PASSWORD_KEY("PWD");
const varav_wstring MODE_KEY("MODE");

void Need(const DSI::DSIConnSettingsMap& in_settings, DSI::DSIConnSettingRequestMap& io_needed,
          const varav_wstring& in_key, ConnectionSettingStatus in_status, const char* in_label,
          const std::vector<const char*>& in_values)
{
    // A setting that was given is not asked for, and one already in the request map keeps its
    // entry, so calling this again neither replaces nor leaks a setting.
    if ((in_settings.end() != in_settings.find(in_key)) || (io_needed.end() != io_needed.find(in_key)))
    {
        return;
    }
    AutoPtr<ConnectionSetting> setting(new ConnectionSetting(in_status));
    setting->SetLabel(varav_wstring(in_label));
    for (const char* value : in_values)
    {
        setting->InsertValue(Variant(varav_wstring(value)));
    }
    // The map takes the pointer before Detach lets go of it, so if the insertion throws, the
    // AutoPtr still frees the setting.
    io_needed[in_key] = setting.Get();
    setting.Detach();
}

std::map<std::string, std::string> Overrides(const DSI::DSIConnSettingsMap& in_settings)
{
    std::map<std::string, std::string> overrides;
    for (const DSI::DSIConnSettingsMap::value_type& entry : in_settings)
    {
        // Names are lower-cased so that a key is found however the application wrote it. Keys that
        // differ only in case would fall together, and the last one in map order would win.
        std::string name = entry.first.GetAsUTF8();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        overrides[name] = entry.second.GetWStringValue().GetAsUTF8();
    }
    return overrides;
}

} // namespace

TestStoreConnection::TestStoreConnection(DSI::IEnvironment* in_environment)
    : DSI::DSIConnection(in_environment, true), m_isCanceled(false)
{
    // Starting values, so that both properties can be read before a connection exists; Connect
    // sets them again from the settings.
    SetProperty(DSI::DSI_CONN_TXN_CAPABLE, AttributeData::MakeNewUInt16AttributeData(SQL_TC_ALL));
    SetProperty(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY,
                AttributeData::MakeNewWStringAttributeData(varav_wstring("N")));
    // All four attributes have to exist from the start: IsCustomProperty goes by presence in this
    // map, and the transaction calls read their counter without a null check.
    m_custom[TESTSTORE_ATTR_TAG] = AttributeData::MakeNewUInt32AttributeData(0);
    m_custom[TESTSTORE_ATTR_COMMITS] = AttributeData::MakeNewUInt32AttributeData(0);
    m_custom[TESTSTORE_ATTR_ROLLBACKS] = AttributeData::MakeNewUInt32AttributeData(0);
    m_custom[TESTSTORE_ATTR_BEGINS] = AttributeData::MakeNewUInt32AttributeData(0);
}

TestStoreConnection::~TestStoreConnection()
{
    for (auto& entry : m_custom)
    {
        // The map holds plain pointers, so its destruction alone would not free the values.
        delete entry.second;
    }
}

void TestStoreConnection::Apply(const char* in_operation)
{
    // The flag goes by address and not by value, so a cancel that arrives after the call has begun
    // can still be noticed.
    TestStoreSettings::Apply(in_operation, GetWarningListener(), m_overrides, &m_isCanceled);
}

void TestStoreConnection::Connect(const DSI::DSIConnSettingsMap& in_settings)
{
    // Filled before Apply, which already reads the overrides for the Connect operation itself.
    m_overrides = Overrides(in_settings);
    Apply("Connect");

    // Called for its check alone; the server's value is not used.
    GetRequiredSetting(SERVER_KEY, in_settings);
    const varav_wstring user = GetRequiredSetting(USER_KEY, in_settings).GetWStringValue();
    const Variant* password = nullptr;
    const std::string given = GetOptionalSetting(PASSWORD_KEY, in_settings, &password)
                                  ? password->GetWStringValue().GetAsUTF8()
                                  : "";
    // UID and PWD carry the login that is given, while the settings User and Password say which
    // login is expected. With User=other in the connection string, UID=tester is refused and
    // UID=other is accepted.
    if ((user.GetAsUTF8() != TestStoreSettings::Get(m_overrides, "User", "tester")) ||
        (given != TestStoreSettings::Get(m_overrides, "Password", "secret")))
    {
        // The password never appears in the message.
        throw ErrorException(DIAG_INVALID_AUTH_SPEC, TESTSTORE_COMPONENT_ID,
                             varav_wstring("TestStoreLoginRefused"), std::vector<varav_wstring>(1, user));
    }
    const std::string mode = TestStoreSettings::Get(m_overrides, "Mode", "fast");
    if (("fast" != mode) && ("safe" != mode))
    {
        throw ErrorException(DIAG_UNABLE_TO_ESTABLISH_CONN, TESTSTORE_COMPONENT_ID,
                             varav_wstring("TestStoreBadMode"),
                             std::vector<varav_wstring>(1, varav_wstring(mode)));
    }
    // Transactions are switched off by exactly 0; any other value leaves them on.
    const bool hasTransactions = ("0" != TestStoreSettings::Get(m_overrides, "Transactions", "1"));
    SetProperty(DSI::DSI_CONN_TXN_CAPABLE,
                AttributeData::MakeNewUInt16AttributeData(hasTransactions ? SQL_TC_ALL : SQL_TC_NONE));
    SetProperty(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY,
                AttributeData::MakeNewWStringAttributeData(
                    varav_wstring(TestStoreSettings::Get(m_overrides, "ReadOnly", "N"))));
    SetProperty(DSI::DSI_CONN_MULTIPLE_ACTIVE_TXN,
                AttributeData::MakeNewWStringAttributeData(
                    varav_wstring(TestStoreSettings::Get(m_overrides, "MultipleTransactions", "Y"))));
    for (const auto& behavior : {std::make_pair("CursorCommit", DSI::DSI_CONN_CURSOR_COMMIT_BEHAVIOR),
                                 std::make_pair("CursorRollback", DSI::DSI_CONN_CURSOR_ROLLBACK_BEHAVIOR)})
    {
        const std::string value = TestStoreSettings::Get(m_overrides, behavior.first, "1");
        // The value's digit becomes the ODBC cursor behavior: 0 gives 0 (SQL_CB_DELETE) and 2
        // gives 2 (SQL_CB_PRESERVE). Anything else, such as 7, falls back to 1 (SQL_CB_CLOSE).
        const uint16_t number =
            (("0" == value) || ("2" == value)) ? static_cast<uint16_t>(value[0] - '0') : 1;
        SetProperty(behavior.second, AttributeData::MakeNewUInt16AttributeData(number));
    }
    const std::string seed = TestStoreSettings::Get(m_overrides, "Seed");
    m_seed = seed.empty() ? nullptr : TestStoreSeedLoader::Load(seed);
    // Dropped before the seed is looked at, so a new connect without a seed does not keep the
    // tables of an earlier one.
    m_definedTables.reset();
    if (m_seed)
    {
        // Comes before the identifier case is read below, because this call sets that property
        // from the settings.
        ApplySeedSwitches();
        // Table names compare as SQL_IDENTIFIER_CASE says column names do.
        AttributeData* identifierCase = GetProperty(DSI::DSI_CONN_IDENTIFIER_CASE);
        // A missing property counts as ignoring case; only SQL_IC_SENSITIVE makes table names
        // compare exactly.
        const bool ignoreCase =
            (nullptr == identifierCase) || (SQL_IC_SENSITIVE != identifierCase->GetUInt16Value());
        m_definedTables = std::make_shared<TestStoreDefinedTables>(m_seed, ignoreCase);
        // Once, here: a statement's engine applying them again would undo what the application
        // set since (the current catalog over "connection.22").
        TestStoreConnectionSettings::Apply(this, m_overrides);
    }
    // Stored last, so a connect that throws leaves the previous settings here, although
    // m_overrides has already changed.
    m_connectionSettings = in_settings;
}

// Runs from Connect, and only with a seed. Without one, the properties set here keep whatever the
// base connection gives them, so the switches below have no effect.
void TestStoreConnection::ApplySeedSwitches()
{
    // Only a capital Y means on. Any other text means off even where the default is Y, so
    // Schemas=yes switches schemas off.
    auto flag = [this](const char* in_name, const char* in_default)
    { return "Y" == TestStoreSettings::Get(m_overrides, in_name, in_default); };
    // A number up to in_maximum; in_default when the key is absent or not such a number.
    auto number = [this](const char* in_name, uint32_t in_maximum, uint32_t in_default = 0) -> uint32_t
    {
        const std::string text = TestStoreSettings::Get(m_overrides, in_name, "");
        char* end = nullptr;
        // strtoull accepts a minus sign and wraps the value around, so -18446744073709551615 would
        // come out as 1; the test of the first character refuses it. A number too large gives the
        // greatest value and fails against in_maximum, and 12x fails because the end is not
        // reached.
        const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
        return (text.empty() || ('-' == text[0]) || (end == text.c_str()) || (*end != '\0') ||
                (value > in_maximum))
                   ? in_default
                   : static_cast<uint32_t>(value);
    };
    const bool catalogs = flag("Catalogs", "N");
    SetProperty(DSI::DSI_CONN_CATALOG_NAME,
                AttributeData::MakeNewWStringAttributeData(varav_wstring(catalogs ? "Y" : "N")));
    // Follows the same switch as the catalog name, so an application never sees usage bits while
    // catalogs are reported as unsupported.
    SetProperty(DSI::DSI_CONN_CATALOG_USAGE,
                AttributeData::MakeNewUInt32AttributeData(
                    catalogs
                        ? (SQL_CU_DML_STATEMENTS | SQL_CU_PROCEDURE_INVOCATION | SQL_CU_TABLE_DEFINITION |
                           SQL_CU_INDEX_DEFINITION | SQL_CU_PRIVILEGE_DEFINITION)
                        : 0));
    const bool schemas = flag("Schemas", "Y");
    SetProperty(DSI::DSI_CONN_SCHEMA_USAGE,
                AttributeData::MakeNewUInt32AttributeData(
                    schemas ? (SQL_SU_DML_STATEMENTS | SQL_SU_PROCEDURE_INVOCATION | SQL_SU_TABLE_DEFINITION |
                               SQL_SU_INDEX_DEFINITION | SQL_SU_PRIVILEGE_DEFINITION)
                            : 0));
    const bool procedures = flag("Procedures", "Y");
    SetProperty(DSI::DSI_CONN_PROCEDURES,
                AttributeData::MakeNewWStringAttributeData(varav_wstring(procedures ? "Y" : "N")));
    SetProperty(DSI::DSI_CONN_PROCEDURE_TERM,
                AttributeData::MakeNewWStringAttributeData(varav_wstring(procedures ? "procedure" : "")));
    SetProperty(DSI::DSI_CONN_CATALOG_NAME_SEPARATOR,
                AttributeData::MakeNewWStringAttributeData(
                    varav_wstring(TestStoreSettings::Get(m_overrides, "Separator", "."))));
    // Numbers up to 4 (SQL_IC_MIXED) are read, but only 3 (SQL_IC_SENSITIVE) makes a difference:
    // 1, 2, 4 and a missing value all end as SQL_IC_MIXED.
    const uint32_t identifierCase = number("IdentifierCase", SQL_IC_MIXED);
    // Quoted names match as unquoted ones do: without regard to case (SQL_IC_MIXED), or exactly.
    const uint16_t nameCase =
        static_cast<uint16_t>((SQL_IC_SENSITIVE == identifierCase) ? SQL_IC_SENSITIVE : SQL_IC_MIXED);
    SetProperty(DSI::DSI_CONN_IDENTIFIER_CASE, AttributeData::MakeNewUInt16AttributeData(nameCase));
    SetProperty(DSI::DSI_CONN_QUOTED_IDENTIFIER_CASE, AttributeData::MakeNewUInt16AttributeData(nameCase));
    // Without a setting the length is 0, which ODBC applications read as no limit or an unknown
    // one.
    SetProperty(DSI::DSI_CONN_MAX_CHAR_LITERAL_LEN,
                AttributeData::MakeNewUInt32AttributeData(number("MaxCharLiteralLen", UINT32_MAX)));
    SetProperty(DSI::DSI_CONN_MAX_BINARY_LITERAL_LEN,
                AttributeData::MakeNewUInt32AttributeData(number("MaxBinaryLiteralLen", UINT32_MAX)));
    // Every bit when not given: CREATE and DROP of tables and indexes are there to be tried.
    SetProperty(DSI::DSI_CONN_CREATE_TABLE,
                AttributeData::MakeNewUInt32AttributeData(number("CreateTable", UINT32_MAX, UINT32_MAX)));
    SetProperty(DSI::DSI_CONN_DROP_TABLE,
                AttributeData::MakeNewUInt32AttributeData(number("DropTable", UINT32_MAX, UINT32_MAX)));
    SetProperty(DSI::DSI_CONN_DDL_INDEX,
                AttributeData::MakeNewUInt32AttributeData(number("DdlIndex", UINT32_MAX, UINT32_MAX)));
}

AutoPtr<DSI::IStatement> TestStoreConnection::CreateStatement()
{
    // Goes first, so an exception thrown for this operation leaves no statement behind.
    Apply("CreateStatement");
    return AutoPtr<DSI::IStatement>(new TestStoreStatement(this));
}

void TestStoreConnection::Disconnect()
{
    // The overrides, seed and defined tables stay as they are; the next Connect replaces them.
    Apply("Disconnect");
}

bool TestStoreConnection::PromptDialog(DSI::DSIConnSettingRequestMap&, DSI::DSIConnSettingsMap&, void*,
                                       DSI::PromptType)
{
    // The store has no dialog, so every prompt is answered with false and both maps stay
    // untouched.
    return false;
}

void TestStoreConnection::UpdateConnectionSettings(const DSI::DSIConnSettingsMap& in_settings,
                                                   DSI::DSIConnSettingRequestMap& out_needed)
{
    // A question mark as the only value asks for free text, as in the answer of SQLBrowseConnect,
    // while MODE lists the words to choose from. Settings that are already known are skipped by
    // Need.
    Need(in_settings, out_needed, SERVER_KEY, CONN_SETTING_REQUIRED, "Server", {"?"});
    Need(in_settings, out_needed, USER_KEY, CONN_SETTING_REQUIRED, "User", {"?"});
    Need(in_settings, out_needed, PASSWORD_KEY, CONN_SETTING_REQUIRED, "Password", {"?"});
    Need(in_settings, out_needed, MODE_KEY, CONN_SETTING_OPTIONAL, "", {"fast", "safe"});
}

void TestStoreConnection::BeginTransaction()
{
    // Apply comes before the tables and the counter, so an operation it refuses by throwing starts
    // nothing and is not counted.
    Apply("BeginTransaction");
    if (m_definedTables)
    {
        m_definedTables->BeginTransaction();
    }
    // A reference to the map's slot, so the new value lands in the map. The old number is read
    // before its object is deleted, and pointers handed out earlier by GetCustomProperty end here.
    AttributeData*& count = m_custom[TESTSTORE_ATTR_BEGINS];
    const uint32_t next = count->GetUInt32Value() + 1;
    delete count;
    count = AttributeData::MakeNewUInt32AttributeData(next);
}

void TestStoreConnection::Commit()
{
    Apply("Commit");
    if (m_definedTables)
    {
        // The tables commit before the counter moves, so a commit that throws here is not counted.
        m_definedTables->CommitTransaction();
    }
    AttributeData*& count = m_custom[TESTSTORE_ATTR_COMMITS];
    const uint32_t next = count->GetUInt32Value() + 1;
    delete count;
    count = AttributeData::MakeNewUInt32AttributeData(next);
}

void TestStoreConnection::Rollback()
{
    Apply("Rollback");
    if (m_definedTables)
    {
        // Seedless connections have no tables to restore; for them a rollback only moves the
        // counter.
        m_definedTables->RollbackTransaction();
    }
    AttributeData*& count = m_custom[TESTSTORE_ATTR_ROLLBACKS];
    const uint32_t next = count->GetUInt32Value() + 1;
    delete count;
    count = AttributeData::MakeNewUInt32AttributeData(next);
}

void TestStoreConnection::RegisterTransactionStateListener(DSI::ITransactionStateListener* in_listener)
{
    DSI::DSIConnection::RegisterTransactionStateListener(in_listener);
    // A second copy beside the one given to the base class, kept for EndTransactionItself. The
    // listener is not owned here.
    m_transactionListener = in_listener;
}

// Stands for a store that ends a transaction without being asked. It only tells the listener and
// calls neither Commit nor Rollback, so by itself it changes no counter and no defined table.
void TestStoreConnection::EndTransactionItself(bool in_isCommit)
{
    if (nullptr == m_transactionListener)
    {
        return;
    }
    if (in_isCommit)
    {
        m_transactionListener->NotifyCommit(true);
    }
    else
    {
        m_transactionListener->NotifyRollback(true);
    }
}

void TestStoreConnection::ToNativeSQL(const varav_wstring& in_sql, varav_wstring& out_nativeSql)
{
    Apply("ToNativeSQL");
    DSI::DSIConnection::ToNativeSQL(in_sql, out_nativeSql);
}

bool TestStoreConnection::IsCustomProperty(int32_t in_key)
{
    // Searches without inserting; operator[] would add a null entry for each unknown key and make
    // it look like a custom attribute from then on.
    return m_custom.end() != m_custom.find(in_key);
}

AttributeType TestStoreConnection::GetCustomPropertyType(int32_t in_key)
{
    // One type is enough, as the constructor and the transaction calls make their values as 32-bit
    // numbers. Other keys are left to the base class.
    return IsCustomProperty(in_key) ? ATTR_UINT32 : DSI::DSIConnection::GetCustomPropertyType(in_key);
}

AttributeData* TestStoreConnection::GetCustomProperty(int32_t in_key)
{
    // The map still owns the returned value, so the caller must not delete it or keep it past the
    // next change of that attribute.
    return IsCustomProperty(in_key) ? m_custom[in_key] : DSI::DSIConnection::GetCustomProperty(in_key);
}

void TestStoreConnection::SetCustomProperty(int32_t in_key, AttributeData* in_value)
{
    // Takes ownership at once, so the value is freed even when the key is refused below.
    AutoPtr<AttributeData> value(in_value);
    // The tag is the one attribute an application may set; the counters can be read but not
    // written.
    if (TESTSTORE_ATTR_TAG != in_key)
    {
        throw ErrorException(DIAG_INVALID_ATTR_OPT_ID, 1, varav_wstring("CannotSetReadOnlyAttr"));
    }
    // The old tag is freed before its slot is overwritten, and Detach then leaves the new one to
    // the map.
    delete m_custom[in_key];
    m_custom[in_key] = value.Detach();
}

void TestStoreConnection::OnCancel()
{
    // The flag stays set until ClearCancel, so an operation begun in between still sees the
    // cancel.
    m_isCanceled = true;
}

void TestStoreConnection::ClearCancel()
{
    m_isCanceled = false;
}

} // namespace TestStore
} // namespace Varav
