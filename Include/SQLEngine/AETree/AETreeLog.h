// A log file that outlines an algebra tree, one node per line, four spaces per level, without time
// stamps; stage lines written with LogTrace carry the usual prefix. Statements carry literal
// values (passwords in DDL among them), so the log is opened and written only when the driver's
// log level is trace, and the engine dumps a stage only when its data-engine flags ask for it.
#ifndef VARAV_SQLENGINE_AETREELOG_H
#define VARAV_SQLENGINE_AETREELOG_H

#include "SQLEngine/DSIExt/SETreeDumpLog.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AENode;

// The bits of the data engine's tree-log flags.
const uint32_t AE_TREE_LOG_PRE_OPTIMIZE = 0x1;
const uint32_t AE_TREE_LOG_POST_REORDER = 0x2;
const uint32_t AE_TREE_LOG_POST_OPTIMIZE = 0x4;
const uint32_t AE_TREE_LOG_POST_PASSDOWN = 0x8;
// Each dump asked for is also written as a GraphViz file.
const uint32_t AE_TREE_LOG_GRAPHVIZ = 0x10;

class AETreeLog : public SETreeDumpLog
{
public:
    // The file in the driver's log folder; opened only when the configured log level is trace.
    explicit AETreeLog(const Support::varav_wstring& in_fileName);

    // The file at a full path, for a given configured level.
    AETreeLog(const char* in_path, Support::LogLevel in_configuredLevel);

    ~AETreeLog() override;

    // Writes the tree below and including the root, in pre-order, without recursion.
    virtual void DumpToLog(AENode* in_root);

    // Dumps the tree for one stage when the flags ask for it (in_stage is one of the stage bits)
    // and the log level is trace: a stage line and the outline into "AETree.log", and with
    // AE_TREE_LOG_GRAPHVIZ the graph into in_graphVizName under the configured log folder.
    static void DumpStage(uint32_t in_flags, uint32_t in_stage, const char* in_stageLine,
                          const Support::varav_wstring& in_graphVizName, AENode* in_root);
};

} // namespace SQLEngine
} // namespace Varav

#endif
