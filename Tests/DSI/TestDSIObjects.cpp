/*
 * Logs, in call order, each request that reaches the test driver factory, the driver's utility
 * factory method and the six Sql factory methods. Each of the six notes its step and then hands
 * over to the base, so callers get the ordinary objects. Steps and counts are static and build up
 * across tests until StartupRecord::Reset clears them.
 */
#include "TestDSIObjects.h"

#include "DSI/DSIDriverFactory.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/ThreadPool.h"
#include "Support/Security/VaravSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

using namespace Varav::Support;

namespace Varav
{
namespace Tests
{

std::vector<std::string> StartupRecord::s_steps;
std::function<DSI::IDriver*(uint32_t&)> StartupRecord::s_makeDriver;
int StartupRecord::s_driversMade = 0;
int StartupRecord::s_driversDestroyed = 0;

namespace
{

// One step, with the services that exist when it happens.
void Note(const std::string& in_step)
{
    // Each service found adds its name with a leading space, so a step reads "SqlDataFactory: dm
    // pool", or just "SqlDataFactory:" when none exists. Comparing s_instance with null looks
    // without creating anything.
    std::string seen;
    seen += (nullptr != SingletonWrapperT<DMCharacteristics>::s_instance) ? " dm" : "";
    seen += (nullptr != SingletonWrapperT<ThreadPool>::s_instance) ? " pool" : "";
    seen += (nullptr != SingletonWrapperT<VaravSecurity>::s_instance) ? " security" : "";
    seen += (nullptr != SingletonWrapperT<SqlConverterFactory>::s_instance) ? " converters" : "";
    StartupRecord::s_steps.push_back(in_step + ":" + seen);
}

} // namespace

AutoPtr<SqlConverterFactory> RecordingUtilityFactory::CreateSqlConverterFactory()
{
    // Noted before the base call, so the entry shows the services as they stood before this
    // factory was made.
    Note("SqlConverterFactory");
    return UtilityFactory::CreateSqlConverterFactory();
}

AutoPtr<SqlDataFactory> RecordingUtilityFactory::CreateSqlDataFactory()
{
    Note("SqlDataFactory");
    return UtilityFactory::CreateSqlDataFactory();
}

AutoPtr<SqlDataTypeUtilities> RecordingUtilityFactory::CreateSqlDataTypeUtilities()
{
    Note("SqlDataTypeUtilities");
    return UtilityFactory::CreateSqlDataTypeUtilities();
}

AutoPtr<SqlTypeMetadataFactory> RecordingUtilityFactory::CreateSqlTypeMetadataFactory()
{
    Note("SqlTypeMetadataFactory");
    return UtilityFactory::CreateSqlTypeMetadataFactory();
}

AutoPtr<SqlCDataTypeUtilities> RecordingUtilityFactory::CreateSqlCDataTypeUtilities()
{
    Note("SqlCDataTypeUtilities");
    return UtilityFactory::CreateSqlCDataTypeUtilities();
}

AutoPtr<SqlCTypeMetadataFactory> RecordingUtilityFactory::CreateSqlCTypeMetadataFactory()
{
    Note("SqlCTypeMetadataFactory");
    return UtilityFactory::CreateSqlCTypeMetadataFactory();
}

// Reset leaves this flag alone, so a test that sets it must put it back for later tests.
bool TestDSIEnvironment::s_acceptsCredentials = false;

TestDSIDriver::~TestDSIDriver()
{
    // Counts every TestDSIDriver, including one a test makes directly, so this can differ from
    // s_driversMade.
    ++StartupRecord::s_driversDestroyed;
}

AutoPtr<DSI::UtilityFactory> TestDSIDriver::CreateUtilityFactory()
{
    Note("CreateUtilityFactory");
    return AutoPtr<DSI::UtilityFactory>(new RecordingUtilityFactory());
}

} // namespace Tests

namespace DSI
{

// The concrete driver of the test program.
IDriver* DSIDriverFactory(uint32_t& out_instanceID)
{
    Tests::Note("DSIDriverFactory");
    IDriver* driver = nullptr;
    // An empty function tests false. A replacement must set out_instanceID itself, as the 7 below
    // is skipped.
    if (Tests::StartupRecord::s_makeDriver)
    {
        driver = Tests::StartupRecord::s_makeDriver(out_instanceID);
    }
    else
    {
        out_instanceID = 7;
        driver = new Tests::TestDSIDriver();
    }
    // Counts a null result too, but not a maker that throws.
    ++Tests::StartupRecord::s_driversMade;
    return driver;
}

} // namespace DSI
} // namespace Varav
