/*
 * Sets up what the whole driver shares: its log, the error message tables, the driver properties
 * and the route by which libprotobuf's messages reach the log. The constructor does this in a
 * fixed order, with the log first because the later steps write to it. CreateEnvironment then
 * starts the chain of objects that leads to connections. The log belongs to the driver object,
 * while the atomic pointer to it is process-wide, since libprotobuf's handler is a plain function
 * with no object to refer to.
 */
#include "Vidovev/Core/PODriver.h"

#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIMessageSource.h"
#include "DriverSupport/DSLoggerFactory.h"
#include "DriverSupport/DSProductHelper.h"
#include "Support/AttributeData.h"
#include "Support/ILogger.h"
#include "Vidovev/Core/POEnvironment.h"

#include <google/protobuf/stubs/logging.h>

#include <atomic>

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
// Used when the product helper has no version number to give.
const char* const DEFAULT_VERSION = "1.0.0.1000";

// Where libprotobuf's own messages go (a damaged answer it could not decode, for example):
// the driver log, never the application's standard error.
std::atomic<Support::ILogger*> s_protobufLog(nullptr);

void LogProtobufMessage(google::protobuf::LogLevel in_level, const char* in_file, int in_line,
                        const std::string& in_message)
{
    // Loaded once into a local, so the null test and the later calls use the same pointer even if
    // the shared one changes in between.
    Support::ILogger* log = s_protobufLog.load();
    if (nullptr == log)
    {
        return;
    }
    // libprotobuf calls this function from its own code, so an exception from the logger is
    // swallowed here and does not unwind through the library.
    try
    {
        const char* const CLASS = "libprotobuf";
        const char* const FORMAT = "%s:%d: %s";
        switch (in_level)
        {
        case google::protobuf::LOGLEVEL_INFO:
            // Each severity is checked against the log level first, so no arguments are formatted
            // for a message that would be dropped.
            if (log->GetLogLevel() >= Support::LOG_INFO)
            {
                log->LogInfo(VIDOVEV_NAMESPACE, CLASS, "Log", FORMAT, in_file, in_line, in_message.c_str());
            }
            break;
        case google::protobuf::LOGLEVEL_WARNING:
            if (log->GetLogLevel() >= Support::LOG_WARNING)
            {
                log->LogWarning(VIDOVEV_NAMESPACE, CLASS, "Log", FORMAT, in_file, in_line,
                                in_message.c_str());
            }
            break;
        case google::protobuf::LOGLEVEL_ERROR:
            if (log->GetLogLevel() >= Support::LOG_ERROR)
            {
                log->LogError(VIDOVEV_NAMESPACE, CLASS, "Log", FORMAT, in_file, in_line, in_message.c_str());
            }
            break;
        // Whatever is not one of the three levels above, which includes libprotobuf's fatal level,
        // is logged as fatal.
        default:
            if (log->GetLogLevel() >= Support::LOG_FATAL)
            {
                log->LogFatal(VIDOVEV_NAMESPACE, CLASS, "Log", FORMAT, in_file, in_line, in_message.c_str());
            }
            break;
        }
    }
    catch (...)
    {
    }
}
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
        // The tables can be registered only on a DSIMessageSource. With any other kind the cast
        // gives null, and both this step and the vendor name are skipped.
        DSI::DSIMessageSource* messages = dynamic_cast<DSI::DSIMessageSource*>(source.Get());
        if (nullptr != messages)
        {
            // 101 is the component number that this driver's own errors are thrown with, so it has
            // to match the one used at the throw sites for their keys to be found.
            messages->RegisterMessages("POMessages", 101);
            messages->RegisterMessages("DSMessages", 110);
        }
        DSProductHelper::LogProductInfo(m_driverLog);
        // An empty vendor name is not passed on, which leaves the message source's own in place.
        if ((nullptr != messages) && !(DSProductHelper::GetVendorName() == varav_wstring()))
        {
            messages->SetVendorName(DSProductHelper::GetVendorName());
        }
        SetDriverPropertyValues();
        // The pointer is stored before the handler is installed, so the first message to arrive
        // already finds a log.
        s_protobufLog = m_driverLog;
        google::protobuf::SetLogHandler(LogProtobufMessage);
    }
    catch (...)
    {
        // A constructor that throws never gets its destructor run, so the log must be deleted here
        // before the exception goes on.
        delete m_driverLog;
        m_driverLog = nullptr;
        throw;
    }
}

PODriver::~PODriver()
{
    // The handler stays and drops what comes after the driver log is gone.
    Support::ILogger* expected = m_driverLog;
    // Clears the shared pointer only if it still refers to this driver's log: if a second driver
    // object has stored its own since, that one stays. It must happen before the delete below.
    s_protobufLog.compare_exchange_strong(expected, nullptr);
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

// The log stays the driver's property: callers must not delete it or use it after the driver is
// destroyed.
Support::ILogger* PODriver::GetDriverLog()
{
    return m_driverLog;
}

void PODriver::SetDriverPropertyValues()
{
    SetProperty(DSI::DSI_DRIVER_NAME,
                AttributeData::MakeNewWStringAttributeData(DSProductHelper::GetDriverName()));
    const varav_wstring& version = DSProductHelper::GetVersionNumber();
    // An empty version falls back to 1.0.0.1000, that is major 1, minor 0 and build 1000. The
    // third number is not used; a constant 0 is passed in its place.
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
