/*
 * Gives each statement its limits and custom attributes, creates its data engine and passes
 * cancels on to it. The constructor fills the property limits from settings and registers the
 * custom attributes, whose presence in m_custom decides which keys the property methods handle
 * themselves. CreateDataEngine picks the engine by whether the connection has a seed; for a seeded
 * one it also keeps the engine's cancel forwarder. OnCancel and ClearCancel then act on both the
 * statement's flag and that forwarder, which a lock guards.
 */
#include "TestStoreStatement.h"

#include "TestStoreConnection.h"
#include "TestStoreDataEngine.h"
#include "TestStoreSettings.h"
#include "TestStoreSqlDataEngine.h"
#include "TestStoreTypeInfoSource.h"

#include "DSI/IDataEngine.h"
#include "Support/ErrorException.h"

#include <cstdlib>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{
namespace
{

// Ties one setting to the pair of statement properties that it bounds.
struct PropertyLimit
{
    const char* setting;
    DSI::DSIStmtPropertyKey upper;
    DSI::DSIStmtPropertyKey lower;
};

const PropertyLimit kLimits[] = {
    {"Limit.MaxLength", DSI::DSI_STMT_MAX_LENGTH_UPPER_LIMIT, DSI::DSI_STMT_MAX_LENGTH_LOWER_LIMIT},
    {"Limit.MaxRows", DSI::DSI_STMT_MAX_ROWS_UPPER_LIMIT, DSI::DSI_STMT_MAX_ROWS_LOWER_LIMIT},
    {"Limit.QueryTimeout", DSI::DSI_STMT_QUERY_TIMEOUT_UPPER_LIMIT, DSI::DSI_STMT_QUERY_TIMEOUT_LOWER_LIMIT},
};

// Reads leading digits and ignores what follows them; a text without digits gives 0.
SQLULEN ToNumber(const std::string& in_text)
{
    return static_cast<SQLULEN>(std::strtoull(in_text.c_str(), nullptr, 10));
}

} // namespace

TestStoreStatement::TestStoreStatement(DSI::IConnection* in_connection)
    : DSI::DSIStatement(in_connection, true)
{
    for (const PropertyLimit& limit : kLimits)
    {
        const std::string text = TestStoreSettings::Get(limit.setting);
        if (text.empty())
        {
            continue;
        }
        // "10-500" sets the lower limit to 10 and the upper to 500. A lone "500" sets the upper
        // limit and leaves the lower one as the base class has it.
        const std::string::size_type dash = text.find('-');
        const std::string upper = (std::string::npos == dash) ? text : text.substr(dash + 1);
        if (std::string::npos != dash)
        {
            SetProperty(limit.lower,
                        AttributeData::MakeNewUIntNativeAttributeData(ToNumber(text.substr(0, dash))));
        }
        SetProperty(limit.upper, AttributeData::MakeNewUIntNativeAttributeData(ToNumber(upper)));
    }
    // These four entries must exist from the start, because a key missing from the map is passed
    // to the base class. The map owns the values.
    m_custom[TESTSTORE_STMT_ATTR_LEVEL].reset(AttributeData::MakeNewInt32AttributeData(0));
    m_custom[TESTSTORE_STMT_ATTR_BUDGET].reset(AttributeData::MakeNewUIntNativeAttributeData(100));
    m_custom[TESTSTORE_STMT_ATTR_LABEL].reset(AttributeData::MakeNewWStringAttributeData(varav_wstring("")));
    m_custom[TESTSTORE_STMT_ATTR_CURSOR_NAME].reset(
        AttributeData::MakeNewWStringAttributeData(varav_wstring("")));
}

void TestStoreStatement::NotifyCursorNameChange(const varav_wstring& in_cursorName)
{
    m_custom[TESTSTORE_STMT_ATTR_CURSOR_NAME].reset(
        AttributeData::MakeNewWStringAttributeData(in_cursorName));
}

AutoPtr<DSI::IDataEngine> TestStoreStatement::CreateDataEngine()
{
    // Runs before anything is built, so a forced failure leaves the previous cancel forwarder in
    // place.
    TestStoreSettings::Apply("CreateDataEngine", GetWarningListener());
    TestStoreConnection* connection = static_cast<TestStoreConnection*>(GetParentConnection());
    if (!connection->GetSeed())
    {
        return AutoPtr<DSI::IDataEngine>(new TestStoreDataEngine(this));
    }
    // The engine's operations run the connection's switches, with warnings on this statement
    // and waits that a cancel of this statement ends.
    // The connection's keys are fixed once it is connected: whether they set a switch is asked
    // once here, not for every row and value the engine reads. The settings variable is read at
    // each operation, and tables read it again only when they open, close or reset.
    const bool connectionSwitches = TestStoreSettings::HasSwitches(connection->GetOverrides());
    // The engine keeps this function, which holds plain pointers to the statement and its
    // connection; both must outlive the engine. It returns false when neither source sets a
    // switch, and true once the switches have run without throwing.
    TestStoreSwitches switches = [this, connection, connectionSwitches](const char* in_operation) {
        if (!connectionSwitches && !TestStoreSettings::EnvironmentHasSwitches())
        {
            return false;
        }
        TestStoreSettings::Apply(in_operation, GetWarningListener(), connection->GetOverrides(),
                                 &m_isCanceled);
        return true;
    };
    TestStoreTypeInfoFactory typeInfo = [](DSI::DSIMetadataRestrictions& in_restrictions, bool in_isODBC3) {
        return static_cast<DSI::DSIMetadataSource*>(new TestStoreTypeInfoSource(in_restrictions, in_isODBC3));
    };
    // The comparison is exact: "y" or "Yes" leaves catalogs off.
    const bool catalogs = ("Y" == TestStoreSettings::Get(connection->GetOverrides(), "Catalogs", "N"));
    // The connection applied its connection settings when it connected.
    AutoPtr<TestStoreSqlDataEngine> engine(new TestStoreSqlDataEngine(
        this, connection->GetSeed(), switches, connection->GetOverrides(), catalogs, typeInfo, false));
    engine->SetDefinedTables(connection->GetDefinedTables());
    {
        // The lock lets a cancel from another thread read the forwarder while a new engine
        // replaces it.
        std::lock_guard<std::mutex> lock(m_cancelForwarderLock);
        m_cancelForwarder = engine->GetCancelForwarder();
    }
    // Detach hands the engine over to the pointer of the interface type, so that it has one owner
    // throughout.
    return AutoPtr<DSI::IDataEngine>(engine.Detach());
}

SharedPtr<SQLEngine::DSIExtCancelForwarder> TestStoreStatement::CurrentCancelForwarder()
{
    std::lock_guard<std::mutex> lock(m_cancelForwarderLock);
    // Returns a counted copy, so the caller can use the forwarder after the lock is released even
    // if a new engine replaces it meanwhile.
    return m_cancelForwarder;
}

void TestStoreStatement::OnCancel()
{
    // The flag ends a running switch wait, and the forwarder carries the cancel into the engine.
    // It is null until a seeded engine has been created, in which case setting the flag is all
    // that happens.
    m_isCanceled = true;
    const SharedPtr<SQLEngine::DSIExtCancelForwarder> forwarder = CurrentCancelForwarder();
    if (!forwarder.IsNull())
    {
        forwarder->CancelExecute();
    }
}

void TestStoreStatement::ClearCancel()
{
    // Until this runs the flag stays set, and the next wait of an engine operation would end at
    // once with a cancel error.
    m_isCanceled = false;
    const SharedPtr<SQLEngine::DSIExtCancelForwarder> forwarder = CurrentCancelForwarder();
    if (!forwarder.IsNull())
    {
        forwarder->ClearCancel();
    }
}

bool TestStoreStatement::IsCustomProperty(int32_t in_key)
{
    // Uses find because indexing with [] would insert an empty entry and make an unknown key look
    // like a custom one.
    return m_custom.end() != m_custom.find(in_key);
}

AttributeType TestStoreStatement::GetCustomPropertyType(int32_t in_key)
{
    return IsCustomProperty(in_key) ? m_custom[in_key]->GetType()
                                    : DSI::DSIStatement::GetCustomPropertyType(in_key);
}

AttributeData* TestStoreStatement::GetCustomProperty(int32_t in_key)
{
    // The statement keeps ownership. The pointer is good until the attribute is set again, which
    // for the cursor name also happens on a name change.
    return IsCustomProperty(in_key) ? m_custom[in_key].get() : DSI::DSIStatement::GetCustomProperty(in_key);
}

void TestStoreStatement::SetCustomProperty(int32_t in_key, AttributeData* in_value)
{
    if (!IsCustomProperty(in_key))
    {
        DSI::DSIStatement::SetCustomProperty(in_key, in_value);
        return;
    }
    // Takes ownership of the new value and deletes the old one. The value's type is not checked
    // against the one registered.
    m_custom[in_key].reset(in_value);
}

} // namespace TestStore
} // namespace Varav
