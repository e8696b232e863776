// A log file that outlines a parse tree, one node per line, four spaces per level, written only
// when the driver's log level is trace.
#ifndef VARAV_SQLENGINE_PARSER_PSPARSETREELOG_H
#define VARAV_SQLENGINE_PARSER_PSPARSETREELOG_H

#include "SQLEngine/DSIExt/SETreeDumpLog.h"

namespace Varav
{
namespace SQLEngine
{

class PSParseNode;

class PSParseTreeLog : public SETreeDumpLog
{
public:
    // The file in the driver's log folder, at the driver's log level and namespace settings.
    explicit PSParseTreeLog(const Support::varav_wstring& in_fileName);

    // The file at a full path, for a given configured level.
    PSParseTreeLog(const char* in_path, Support::LogLevel in_configuredLevel);

    ~PSParseTreeLog() override;

    // Writes the tree below and including the node, without recursion.
    virtual void DumpParseTreeToLog(PSParseNode* in_node);
};

} // namespace SQLEngine
} // namespace Varav

#endif
