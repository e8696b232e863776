// The log file that the engine's tree dumps write to: an outline of one node per line without
// time stamps. Statements carry literal values (passwords in DDL among them), so the file is
// opened and written only when the driver's log level is trace.
#ifndef VARAV_SQLENGINE_DSIEXT_SETREEDUMPLOG_H
#define VARAV_SQLENGINE_DSIEXT_SETREEDUMPLOG_H

#include "DSI/DSILog.h"

namespace Varav
{
namespace SQLEngine
{

class SETreeDumpLog : public DSI::DSILog
{
public:
    // The file in the driver's log folder; opened only when the configured log level is trace.
    explicit SETreeDumpLog(const Support::varav_wstring& in_fileName);

    // The file at a full path, for a given configured level.
    SETreeDumpLog(const char* in_path, Support::LogLevel in_configuredLevel);

    ~SETreeDumpLog() override;

    // Debug lines (the node lines) stand bare; every other level gets the usual prefix.
    void FormatLogLine(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                       const char* in_functionName, const char* in_message, std::string& out_line) override;

    // Whether lines reach the file (the configured level is trace).
    bool IsEnabled() { return Support::LOG_OFF != GetLogLevel(); }
};

} // namespace SQLEngine
} // namespace Varav

#endif
