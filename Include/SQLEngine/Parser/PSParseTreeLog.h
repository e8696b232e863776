// A log file that outlines a parse tree, one node per line, four spaces per level, without time
// stamps. Statements carry literal values (passwords in DDL among them), so the log is opened and
// written only when the driver's log level is trace.
#ifndef VARAV_SQLENGINE_PARSER_PSPARSETREELOG_H
#define VARAV_SQLENGINE_PARSER_PSPARSETREELOG_H

#include "DSI/DSILog.h"

namespace Varav
{
namespace SQLEngine
{

class PSParseNode;

class PSParseTreeLog : public DSI::DSILog
{
public:
    // The file in the driver's log folder, at the driver's log level and namespace settings.
    explicit PSParseTreeLog(const Support::varav_wstring& in_fileName);

    // The file at a full path, for a given configured level.
    PSParseTreeLog(const char* in_path, Support::LogLevel in_configuredLevel);

    ~PSParseTreeLog() override;

    void FormatLogLine(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                       const char* in_functionName, const char* in_message, std::string& out_line) override;

    // Writes the tree below and including the node, without recursion.
    virtual void DumpParseTreeToLog(PSParseNode* in_node);

    // Whether dumps reach the file (the configured level is trace).
    bool IsEnabled() { return Support::LOG_OFF != GetLogLevel(); }
};

} // namespace SQLEngine
} // namespace Varav

#endif
