/*
 * Exercises a connection as a store of typed properties, together with the table that gives each
 * property its key, default and ODBC number. The first tests check that table by itself, and the
 * later ones build a connection over a test driver and environment and read, set and clone its
 * properties. Pointers from GetProperty stay with the connection, while cloned properties and
 * setting requests belong to the caller, who deletes them. Data source name and locale depend on
 * call order, since settings must be stored before the first question. The last tests pin how long
 * a handed-out value lives and what concurrent readers may see while another thread writes.
 */
#include "DSI/DSIConnection.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/IStatement.h"
#include "Support/AttributeData.h"
#include "Support/DiagState.h"

#include "CaughtError.h"
#include "TestDSIObjects.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::Support;
using Varav::Tests::TestDSIConnection;
using Varav::Tests::TestDSIDriver;
using Varav::Tests::TestDSIEnvironment;

namespace
{

// Gives each test a fresh driver, environment and connection. Tests that need a connection without
// defaults, or one that has not yet been asked anything, build their own on m_environment.
class DSIConnectionTest : public ::testing::Test
{
protected:
    DSIConnectionTest() : m_environment(&m_driver), m_connection(&m_environment) {}

    varav_wstring Text(DSIConnPropertyKey in_key)
    {
        return m_connection.GetProperty(in_key)->GetWStringValue();
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The environment takes the driver's address and the connection the environment's, so
    // each has to exist before, and outlive, the one below it.
    Varav::Tests::ScopedTestSettings m_settings;
    TestDSIDriver m_driver;
    TestDSIEnvironment m_environment;
    TestDSIConnection m_connection;
};

// Widens a numeric value to 64 bits so that two values can be compared without a getter chosen by
// hand. A negative number sign-extends, so an INT16 of -1 becomes 2^64 - 1; that is harmless here
// because both sides of the comparison go through the same conversion.
uint64_t NumberOf(const AttributeData& in_value)
{
    switch (in_value.GetType())
    {
    case ATTR_UINT16:
        return in_value.GetUInt16Value();
    case ATTR_INT16:
        return static_cast<uint64_t>(in_value.GetInt16Value());
    case ATTR_INT32:
        return static_cast<uint64_t>(in_value.GetInt32Value());
    case ATTR_UINT_NATIVE:
        return in_value.GetUIntNativeValue();
    // What has no case above is read as a 32-bit unsigned number, so text must not come here and a
    // numeric type of another width needs its own case.
    default:
        return in_value.GetUInt32Value();
    }
}

} // namespace

TEST(DSIConnPropertiesTest, TableHoldsEveryKeyOnceWithTheMapsItNames)
{
    size_t count = 0;
    const DSIPropertyDefault* defaults = DSIConnProperties::GetDefaultValues(count);
    ASSERT_EQ(165u, count);
    for (size_t i = 0; i < count; ++i)
    {
        // Row i holds key i + 1, so the keys run from 1 to 165 without gaps or duplicates and a
        // key's row is found at key - 1.
        EXPECT_EQ(static_cast<int32_t>(i + 1), defaults[i].m_key);
    }
    const std::vector<DSIConnPropertyKey>& list = DSIConnProperties::GetInstance().GetPropertyList();
    ASSERT_EQ(165u, list.size());
    EXPECT_EQ(DSI_CONN_ACCESSIBLE_PROCEDURES, list.front());
    EXPECT_EQ(DSI_CONN_UNMAPPED_165, list.back());

    // Every info type and attribute number that maps, counted over the whole number range
    // they can take.
    int attributes = 0;
    int infoTypes = 0;
    std::set<DSIConnPropertyKey> infoTargets;
    // Scanning a whole range, rather than known numbers only, makes the totals below change as
    // soon as a mapping in it is added or lost. The key is read only after a successful call, so
    // it needs no initial value.
    for (int32_t number = -10; number <= 20000; ++number)
    {
        DSIConnPropertyKey key;
        if (DSIConnProperties::GetInstance().MapConnAttrKeyToDSIConnPropKey(number, key))
        {
            ++attributes;
        }
        if (DSIConnProperties::GetInstance().MapConnInfoKeyToDSIConnPropKey(number, key))
        {
            ++infoTypes;
            infoTargets.insert(key);
        }
    }
    EXPECT_EQ(11, attributes);
    EXPECT_EQ(153, infoTypes);
    // The set drops duplicates, so 153 distinct keys for 153 mapped info types means that no two
    // of them share a key. An attribute and an info type may share one, as 109 and 16 do for the
    // current catalog.
    EXPECT_EQ(153u, infoTargets.size()); // no key answers two info types
}

TEST(DSIConnPropertiesTest, NamedNumbersMapAsTheTableSays)
{
    struct Case
    {
        int32_t m_number;
        bool m_isAttribute;
        bool m_mapped;
        DSIConnPropertyKey m_key;
    };
    // Attribute and info type numbers are separate ranges that overlap, which is why a row carries
    // m_isAttribute: 10001 is the automatic IPD as an attribute and the cursor sensitivity as an
    // info type. In the unmapped rows the key is a filler that is not compared.
    const Case kCases[] = {
        {16, false, true, DSI_CONN_CURRENT_CATALOG},       // SQL_DATABASE_NAME
        {109, true, true, DSI_CONN_CURRENT_CATALOG},       // SQL_ATTR_CURRENT_CATALOG
        {10001, true, true, DSI_CONN_AUTO_IPD},            // SQL_ATTR_AUTO_IPD
        {10001, false, true, DSI_CONN_CURSOR_SENSITIVITY}, // SQL_CURSOR_SENSITIVITY
        {111, true, true, DSI_CONN_QUIET_MODE},
        {115, true, true, DSI_CONN_ANSI_APP},
        {1209, true, true, DSI_CONN_CONNECTION_DEAD},
        {20, false, true, DSI_CONN_ACCESSIBLE_PROCEDURES},
        {165, false, true, DSI_CONN_SQL92_VALUE_EXPRESSIONS},
        {173, false, true, DSI_CONN_CONVERT_GUID},
        {6, false, false, DSI_CONN_UNMAPPED_3},     // SQL_DRIVER_NAME
        {81, false, false, DSI_CONN_UNMAPPED_3},    // SQL_GETDATA_EXTENSIONS
        {10021, false, false, DSI_CONN_UNMAPPED_3}, // SQL_ASYNC_MODE
        {166, false, false, DSI_CONN_UNMAPPED_3},   // SQL_STANDARD_CLI_CONFORMANCE
        {4, true, false, DSI_CONN_UNMAPPED_3},      // SQL_ATTR_ASYNC_ENABLE
        {114, true, false, DSI_CONN_UNMAPPED_3},    // SQL_ATTR_DISCONNECT_BEHAVIOR
        {1207, true, false, DSI_CONN_UNMAPPED_3},   // SQL_ATTR_ENLIST_IN_DTC
        {10014, true, false, DSI_CONN_UNMAPPED_3},  // SQL_ATTR_METADATA_ID
    };
    for (const Case& row : kCases)
    {
        SCOPED_TRACE(row.m_number);
        // Zero is not a key of the table, whose keys start at 1. If it is still there after a
        // failed lookup, the lookup left its output alone.
        DSIConnPropertyKey key = static_cast<DSIConnPropertyKey>(0);
        const DSIConnProperties& map = DSIConnProperties::GetInstance();
        const bool mapped = row.m_isAttribute ? map.MapConnAttrKeyToDSIConnPropKey(row.m_number, key)
                                              : map.MapConnInfoKeyToDSIConnPropKey(row.m_number, key);
        EXPECT_EQ(row.m_mapped, mapped);
        EXPECT_EQ(row.m_mapped ? row.m_key : static_cast<DSIConnPropertyKey>(0), key);
    }
}

TEST_F(DSIConnectionTest, EveryKeyHoldsTheDefaultOfTheTable)
{
    size_t count = 0;
    const DSIPropertyDefault* defaults = DSIConnProperties::GetDefaultValues(count);
    for (size_t i = 0; i < count; ++i)
    {
        const DSIPropertyDefault& row = defaults[i];
        SCOPED_TRACE(row.m_key);
        AttributeData* value = m_connection.GetProperty(static_cast<DSIConnPropertyKey>(row.m_key));
        // MakeValue's result is owned here and freed on each pass; the pointer from GetProperty is
        // the connection's and must not be deleted.
        AutoPtr<AttributeData> expected(row.MakeValue());
        // Stops the test on a mismatch, because the getters below are chosen by type and would
        // then read the wrong kind of value.
        ASSERT_EQ(expected->GetType(), value->GetType());
        if (ATTR_WSTRING == row.m_type)
        {
            EXPECT_EQ(expected->GetWStringValue(), value->GetWStringValue());
        }
        else
        {
            EXPECT_EQ(NumberOf(*expected), NumberOf(*value));
        }
    }
}

TEST_F(DSIConnectionTest, DefaultsNamedInTheTable)
{
    // These literals are written out by hand. The test above compares the connection with the
    // table and would not notice a default changed in the table itself.
    EXPECT_EQ(varav_wstring("Y"), Text(DSI_CONN_DATA_SOURCE_READ_ONLY));
    EXPECT_EQ(0u, m_connection.GetProperty(DSI_CONN_ACCESS_MODE)->GetUInt32Value());
    EXPECT_EQ(varav_wstring(""), Text(DSI_CONN_CURRENT_CATALOG));
    EXPECT_EQ(varav_wstring("\""), Text(DSI_CONN_IDENTIFIER_QUOTE_CHAR));
    EXPECT_EQ(varav_wstring("\\"), Text(DSI_CONN_SEARCH_PATTERN_ESCAPE));
    EXPECT_EQ(varav_wstring("catalog"), Text(DSI_CONN_CATALOG_TERM));
    EXPECT_EQ(256u, m_connection.GetProperty(DSI_CONN_MAX_SCHEMA_NAME_LEN)->GetUInt16Value());
    EXPECT_EQ(varav_wstring("N"), Text(DSI_CONN_PROCEDURES));
    // This line and the next three check the stored type and not the number. A reader picks its
    // getter by type, so a changed width would break it even with the same value.
    EXPECT_EQ(ATTR_UINT_NATIVE, m_connection.GetProperty(DSI_CONN_QUIET_MODE)->GetType());
    EXPECT_EQ(ATTR_UINT_NATIVE, m_connection.GetProperty(DSI_CONN_CURSOR_SENSITIVITY)->GetType());
    EXPECT_EQ(ATTR_INT32, m_connection.GetProperty(DSI_CONN_ANSI_APP)->GetType());
    EXPECT_EQ(ATTR_INT16, m_connection.GetProperty(DSI_CONN_ODBC_SQL_CONFORMANCE)->GetType());
    EXPECT_EQ(491519u, m_connection.GetProperty(DSI_CONN_STRING_FUNCTIONS)->GetUInt32Value());
    EXPECT_EQ(33554431u, m_connection.GetProperty(DSI_CONN_CONVERT_WVARCHAR)->GetUInt32Value());
}

TEST_F(DSIConnectionTest, ConnectionWithoutDefaultsHasNoProperties)
{
    // With false as second argument the connection starts without the default properties, so even
    // a valid key is not found. The error carries the key's number as text, "19" for autocommit.
    TestDSIConnection bare(&m_environment, false);
    EXPECT_DSI_ERROR(bare.GetProperty(DSI_CONN_AUTOCOMMIT), "DSIConnPropNotFound", "19");
    EXPECT_DSI_ERROR(bare.GetProperty(DSI_CONN_UNMAPPED_165), "DSIConnPropNotFound", "165");
}

TEST_F(DSIConnectionTest, CurrentCatalogIsCheckedAndARefusalKeepsThePreviousOne)
{
    // An empty catalog name has to be accepted, as it is also the default.
    m_connection.SetProperty(DSI_CONN_CURRENT_CATALOG,
                             AttributeData::MakeNewWStringAttributeData(varav_wstring("")));
    m_connection.SetProperty(DSI_CONN_CURRENT_CATALOG,
                             AttributeData::MakeNewWStringAttributeData(varav_wstring("sales")));
    Varav::Tests::CaughtError caught = Varav::Tests::CatchError(
        [&]
        {
            m_connection.SetProperty(DSI_CONN_CURRENT_CATALOG,
                                     AttributeData::MakeNewWStringAttributeData(varav_wstring("rejected")));
        });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ(DIAG_INVALID_CATALOG_NAME, caught.m_state);
    EXPECT_EQ("InvalidCurrentCatalog", caught.m_key);
    EXPECT_EQ(std::vector<std::string>{"rejected"}, caught.m_params);
    // The check runs before the value is stored, so the refused name leaves "sales" in place.
    EXPECT_EQ(varav_wstring("sales"), Text(DSI_CONN_CURRENT_CATALOG));

    // A catalog that is not text is refused by the value itself and deleted.
    EXPECT_THROW(
        m_connection.SetProperty(DSI_CONN_CURRENT_CATALOG, AttributeData::MakeNewUInt32AttributeData(1)),
        ErrorException);
    EXPECT_EQ(varav_wstring("sales"), Text(DSI_CONN_CURRENT_CATALOG));
}

TEST_F(DSIConnectionTest, DataSourceNameAndLocaleAreResolvedOnce)
{
    DSIConnSettingsMap settings;
    // The odd spelling of both keys is deliberate: settings are found whatever their case.
    settings[varav_wstring("dsn")] = Variant(varav_wstring("Sales"));
    settings[varav_wstring("LoCaLe")] = Variant(varav_wstring("fr-FR"));

    TestDSIConnection early(&m_environment, false);
    EXPECT_EQ(varav_wstring(""), early.GetDataSourceName());
    early.StoreSettings(settings);
    // The first question, asked before settings were stored, fixed the empty name, and storing
    // "Sales" afterwards does not change it. The connection named connected below stores first and
    // asks second, and gets "Sales".
    EXPECT_EQ(varav_wstring(""), early.GetDataSourceName());

    // With neither a connection setting nor a driver setting the locale falls back to "en-US".
    EXPECT_EQ("en-US", m_connection.GetLocale());
    TestDSIConnection connected(&m_environment, false);
    connected.StoreSettings(settings);
    EXPECT_EQ(varav_wstring("Sales"), connected.GetDataSourceName());
    EXPECT_EQ("fr-FR", connected.GetLocale());
}

TEST_F(DSIConnectionTest, LocaleComesFromTheDriverSettingWithoutAConnectionSetting)
{
    // The driver locale is not tied to a connection object, so the test sets it before the
    // connection is asked and puts the empty value back at the end.
    Varav::Support::VaravSettingReader::SetDriverLocale("de-DE");
    TestDSIConnection connection(&m_environment, false);
    EXPECT_EQ("de-DE", connection.GetLocale());
    Varav::Support::VaravSettingReader::SetDriverLocale("");
}

TEST_F(DSIConnectionTest, ClonedPropertiesAreIndependentCopies)
{
    DSIConnPropertyKeyValueMap copies;
    copies[DSI_CONN_UNMAPPED_3] = AttributeData::MakeNewUInt32AttributeData(99); // deleted by the clone
    m_connection.ClonePropertyMap(copies);
    // Still 165, as the entry put in beforehand was replaced and not kept beside the clones.
    ASSERT_EQ(165u, copies.size());
    // Compares pointers: the map must hold an object of its own, or the SetProperty below would
    // show through in the copy.
    EXPECT_NE(m_connection.GetProperty(DSI_CONN_DBMS_NAME), copies[DSI_CONN_DBMS_NAME]);
    m_connection.SetProperty(DSI_CONN_DBMS_NAME,
                             AttributeData::MakeNewWStringAttributeData(varav_wstring("X")));
    EXPECT_EQ(varav_wstring("TEXT"), copies[DSI_CONN_DBMS_NAME]->GetWStringValue());
    // The clones belong to the caller and the map holds plain pointers, so each one is deleted by
    // hand.
    for (DSIConnPropertyKeyValueMap::value_type& entry : copies)
    {
        delete entry.second;
    }
}

TEST_F(DSIConnectionTest, TransactionsAndCustomPropertiesAreRefused)
{
    EXPECT_DSI_ERROR(m_connection.BeginTransaction(), "FuncNotSupported");
    EXPECT_DSI_ERROR(m_connection.Commit(), "FuncNotSupported");
    EXPECT_DSI_ERROR(m_connection.Rollback(), "FuncNotSupported");
    // The refused identifier is reported as decimal text, with its sign where it has one.
    EXPECT_DSI_ERROR(m_connection.GetCustomProperty(1234), "CustomPropNotFound", "1234");
    EXPECT_DSI_ERROR(m_connection.GetCustomPropertyType(-7), "CustomPropNotFound", "-7");
    EXPECT_DSI_ERROR(m_connection.SetCustomProperty(5, AttributeData::MakeNewUInt32AttributeData(1)),
                     "CustomPropNotFound", "5");
    EXPECT_FALSE(m_connection.IsCustomProperty(5));
    varav_wstring native;
    // The SQL text comes back unchanged in the output argument; this connection does no
    // translation.
    m_connection.ToNativeSQL(varav_wstring("SELECT 1"), native);
    EXPECT_EQ(varav_wstring("SELECT 1"), native);
    EXPECT_TRUE(m_connection.GetConnectionSettingInfo().empty());
}

TEST_F(DSIConnectionTest, SettingsAreReadAndReportedWithoutRegardToCase)
{
    DSIConnSettingsMap settings;
    settings[varav_wstring("HOST")] = Variant(varav_wstring("db.example"));
    m_connection.Connect(settings);
    EXPECT_EQ(varav_wstring("db.example"), m_connection.m_host);

    const Variant* port = nullptr;
    // An absent optional setting is reported by the return value, and the pointer stays null, so
    // callers must test one of the two before use.
    EXPECT_FALSE(TestDSIConnection::GetOptionalSetting(varav_wstring("Port"), settings, &port));
    EXPECT_EQ(nullptr, port);
    EXPECT_TRUE(TestDSIConnection::GetOptionalSetting(varav_wstring("host"), settings, &port));
    ASSERT_NE(nullptr, port);
    const Variant fallback(varav_wstring("8765"));
    // The addresses are compared because the function returns a reference to the fallback itself,
    // not a copy. The fallback therefore has to outlive the use of the result.
    EXPECT_EQ(&fallback,
              &TestDSIConnection::GetOptionalSettingOrDefault(varav_wstring("Port"), settings, fallback));

    DSIConnSettingsMap empty;
    Varav::Tests::CaughtError caught = Varav::Tests::CatchError([&] { m_connection.Connect(empty); });
    EXPECT_EQ(DIAG_INVALID_AUTH_SPEC, caught.m_state);
    EXPECT_EQ("DSIReqSettingNotFound", caught.m_key);
    EXPECT_EQ(std::vector<std::string>{"Host"}, caught.m_params);

    DSIConnSettingRequestMap needed;
    // Only what the settings lack is asked for: "HOST" is present, which leaves the optional port
    // as the single request.
    m_connection.UpdateConnectionSettings(settings, needed);
    ASSERT_EQ(1u, needed.size()); // Host is present
    // operator[] would insert a null entry for an unknown key, so the size is checked first and
    // the pointer afterwards. The lower-case "port" finds the request stored for the port because
    // the map ignores case.
    ConnectionSetting* portRequest = needed[varav_wstring("port")];
    ASSERT_NE(nullptr, portRequest);
    EXPECT_TRUE(portRequest->IsOptional());
    ASSERT_EQ(1u, portRequest->GetValues().size());
    EXPECT_EQ(varav_wstring("?"), portRequest->GetValues()[0].GetWStringValue());

    // Runs a second time on the same map, now with no settings. The host is added as a required
    // request, and the port request keeps its object, so pointers taken earlier stay valid.
    m_connection.UpdateConnectionSettings(empty, needed);
    ASSERT_EQ(2u, needed.size());
    EXPECT_TRUE(needed[varav_wstring("Host")]->IsRequired());
    EXPECT_EQ(portRequest, needed[varav_wstring("Port")]); // an existing request stays
    // The caller owns the requests, just like cloned properties.
    for (DSIConnSettingRequestMap::value_type& entry : needed)
    {
        delete entry.second;
    }
}

TEST_F(DSIConnectionTest, BulkConverterFactoryIsMadeOnceAndStatementsComeFromTheConnection)
{
    ISqlToCBulkConverterFactory* factory = m_connection.GetSqlToCBulkConverterFactory();
    ASSERT_NE(nullptr, factory);
    // The same pointer on the second call shows that the factory is made once and kept by the
    // connection, so the caller must not delete it.
    EXPECT_EQ(factory, m_connection.GetSqlToCBulkConverterFactory());

    AutoPtr<IStatement> statement = m_connection.CreateStatement();
    ASSERT_FALSE(statement.IsNull());
    EXPECT_EQ(&m_connection, statement->GetParentConnection());
    // A statement gets no log of its own here; it writes to the driver's log, checked by address.
    EXPECT_EQ(m_driver.GetDriverLog(), statement->GetLog());
}

// A value GetProperty handed out stays as it was while the connection lives, whatever is set
// later: setting the value a property holds keeps the stored one, and setting a property back
// to an earlier value takes that value again instead of keeping another.
TEST_F(DSIConnectionTest, HandedOutValuesOutliveLaterSettings)
{
    AttributeData* const first = m_connection.GetProperty(DSI_CONN_USER_NAME);
    const varav_wstring before = first->GetWStringValue();
    m_connection.SetProperty(DSI_CONN_USER_NAME, AttributeData::MakeNewWStringAttributeData(before));
    // The new object held an equal value, so the connection keeps the stored one and earlier
    // pointers remain the current ones.
    EXPECT_EQ(first, m_connection.GetProperty(DSI_CONN_USER_NAME));

    m_connection.SetProperty(DSI_CONN_USER_NAME, AttributeData::MakeNewWStringAttributeData(varav_wstring("ann")));
    AttributeData* const second = m_connection.GetProperty(DSI_CONN_USER_NAME);
    EXPECT_NE(first, second);
    EXPECT_EQ(before, first->GetWStringValue());
    EXPECT_EQ(varav_wstring("ann"), second->GetWStringValue());

    m_connection.SetProperty(DSI_CONN_USER_NAME, AttributeData::MakeNewWStringAttributeData(before));
    // Going back to an earlier value brings back the earlier object. What the connection keeps
    // alive thus grows with the number of different values and not with the number of calls.
    EXPECT_EQ(first, m_connection.GetProperty(DSI_CONN_USER_NAME));
    m_connection.SetProperty(DSI_CONN_USER_NAME, AttributeData::MakeNewWStringAttributeData(varav_wstring("ann")));
    EXPECT_EQ(second, m_connection.GetProperty(DSI_CONN_USER_NAME));
    EXPECT_EQ(varav_wstring("ann"), second->GetWStringValue());

    // A value of another type is another value.
    AttributeData* const number = m_connection.GetProperty(DSI_CONN_NULL_COLLATION);
    // Same number, but a 32-bit object in place of a 16-bit one. Equality has to include the type,
    // or the connection would keep the old object and the type asked for would be lost.
    m_connection.SetProperty(DSI_CONN_NULL_COLLATION, AttributeData::MakeNewUInt32AttributeData(number->GetUInt16Value()));
    EXPECT_NE(number, m_connection.GetProperty(DSI_CONN_NULL_COLLATION));
    EXPECT_EQ(ATTR_UINT32, m_connection.GetProperty(DSI_CONN_NULL_COLLATION)->GetType());
}

// Statements of one connection on several threads read and copy its properties while another
// thread sets them, and all ask for the bulk converter factory at once: every reader sees one
// of the values set, and every thread the one factory.
TEST_F(DSIConnectionTest, PropertiesAndTheFactoryAreSafeAcrossThreads)
{
    TestDSIConnection connection(&m_environment);
    const varav_wstring kNames[] = {varav_wstring("first name"), varav_wstring("second, somewhat longer name")};
    // Set before any thread starts; otherwise a reader could see the default name, which is
    // neither of the two, and count it as a stray.
    connection.SetProperty(DSI_CONN_USER_NAME, AttributeData::MakeNewWStringAttributeData(kNames[0]));
    constexpr int kReaders = 4;
    std::atomic<bool> stop(false);
    std::atomic<int> strays(0);
    // Sized in advance so that each thread writes only its own element; growing the vector from
    // several threads would need a lock.
    std::vector<ISqlToCBulkConverterFactory*> factories(kReaders, nullptr);
    std::vector<std::thread> threads;
    for (int r = 0; r < kReaders; ++r)
    {
        // The thread number is captured by value because the loop changes it while the thread
        // runs. The rest is captured by reference and outlives the threads, which are joined
        // below.
        threads.emplace_back(
            [&, r]
            {
                factories[r] = connection.GetSqlToCBulkConverterFactory();
                while (!stop.load())
                {
                    // The pointer is used outside any lock of the test. Cloning through it works
                    // only because a handed-out value stays alive and unchanged after the property
                    // is set again.
                    std::unique_ptr<AttributeData> copy(connection.GetProperty(DSI_CONN_USER_NAME)->Clone());
                    const varav_wstring& name = copy->GetWStringValue();
                    // The two names differ in text and length, so a half-written or mixed value
                    // would equal neither and be counted.
                    strays += ((kNames[0] != name) && (kNames[1] != name)) ? 1 : 0;
                    DSIConnPropertyKeyValueMap all;
                    connection.ClonePropertyMap(all);
                    for (DSIConnPropertyKeyValueMap::value_type& entry : all)
                    {
                        delete entry.second;
                    }
                }
            });
    }
    // Alternates between two values, so after the first rounds each call puts back a value the
    // connection has already held.
    for (int round = 0; round < 20000; ++round)
    {
        connection.SetProperty(DSI_CONN_USER_NAME, AttributeData::MakeNewWStringAttributeData(kNames[round % 2]));
    }
    // Must come before the joins, since the readers loop until they see it.
    stop = true;
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(0, strays.load());
    for (ISqlToCBulkConverterFactory* factory : factories)
    {
        EXPECT_EQ(connection.GetSqlToCBulkConverterFactory(), factory);
    }
}
