#include "Vidovev/Core/PODriver.h"

#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIMessageSource.h"
#include "DriverSupport/DSLoggerFactory.h"
#include "DriverSupport/DSProductHelper.h"
#include "Support/AttributeData.h"
#include "Support/ILogger.h"
#include "Vidovev/Core/POEnvironment.h"

using Varav::DriverSupport::DSProductHelper;
using Varav::Support::AttributeData;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{
const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const DEFAULT_VERSION = "1.0.0.1000";
} // namespace

PODriver::PODriver() : m_driverLog(nullptr)
{
    try
    {
        m_driverLog = DriverSupport::DSLoggerFactory::CreateLogger(varav_wstring("vidovev_driver.log"));
        if (m_driverLog->GetLogLevel() > Support::LOG_DEBUG)
        {
            m_driverLog->LogFunctionEntrance(VIDOVEV_NAMESPACE, "PODriver", "PODriver");
        }
        Support::SharedPtr<Support::IMessageSource> source = GetMessageSource();
        DSI::DSIMessageSource* messages = dynamic_cast<DSI::DSIMessageSource*>(source.Get());
        if (nullptr != messages)
        {
            messages->RegisterMessages("POMessages", 101);
            messages->RegisterMessages("DSMessages", 110);
        }
        DSProductHelper::LogProductInfo(m_driverLog);
        if ((nullptr != messages) && !(DSProductHelper::GetVendorName() == varav_wstring()))
        {
            messages->SetVendorName(DSProductHelper::GetVendorName());
        }
        SetDriverPropertyValues();
    }
    catch (...)
    {
        delete m_driverLog;
        m_driverLog = nullptr;
        throw;
    }
}

PODriver::~PODriver()
{
    delete m_driverLog;
}

Support::AutoPtr<DSI::IEnvironment> PODriver::CreateEnvironment()
{
    if (m_driverLog->GetLogLevel() > Support::LOG_DEBUG)
    {
        m_driverLog->LogFunctionEntrance(VIDOVEV_NAMESPACE, "PODriver", "CreateEnvironment");
    }
    return Support::AutoPtr<DSI::IEnvironment>(new POEnvironment(this));
}

Support::ILogger* PODriver::GetDriverLog()
{
    return m_driverLog;
}

void PODriver::SetDriverPropertyValues()
{
    SetProperty(DSI::DSI_DRIVER_NAME,
                AttributeData::MakeNewWStringAttributeData(DSProductHelper::GetDriverName()));
    const varav_wstring& version = DSProductHelper::GetVersionNumber();
    const varav_wstring product = (version == varav_wstring()) ? varav_wstring(DEFAULT_VERSION) : version;
    // ODBC gives a driver's version as ##.##.####: the product's major, minor and build numbers.
    SetDefaultDriverVersion(static_cast<int32_t>(DSProductHelper::GetMajorVersion(product)),
                            static_cast<int32_t>(DSProductHelper::GetMinorVersion(product)), 0,
                            static_cast<int32_t>(DSProductHelper::GetBuildNumber(product)));
    // The server speaks UTF-8 for both narrow and wide text.
    SetProperty(DSI::DSI_DATABASE_CHAR_ENCODING, AttributeData::MakeNewInt16AttributeData(0));
    SetProperty(DSI::DSI_DATABASE_WCHAR_ENCODING, AttributeData::MakeNewInt16AttributeData(0));
    // Every statement is rewritten into the server's dialect before it is prepared.
    SetProperty(DSI::DSI_NATIVE_SQL_ON_PREPARE, AttributeData::MakeNewInt32AttributeData(1));
}

} // namespace Vidovev
} // namespace Varav
