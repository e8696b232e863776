// A log file that outlines an execution tree, one node per line, four spaces per level, without
// time stamps. Trees carry literal values, so the file ("ETree.log") is opened and written only
// when the driver's log level is trace, and a tree is dumped only when the data engine asks for
// it (its execution-tree log property is "Y").
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETTREELOG_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETTREELOG_H

#include "SQLEngine/DSIExt/SETreeDumpLog.h"

namespace Varav
{
namespace Support
{
class AttributeData;
}

namespace SQLEngine
{

class DSIExtDataEngineContext;
class ETNode;

class ETTreeLog : public SETreeDumpLog
{
public:
    // The file in the driver's log folder; opened only when the configured log level is trace.
    explicit ETTreeLog(const Support::varav_wstring& in_fileName);

    // The file at a full path, for a given configured level.
    ETTreeLog(const char* in_path, Support::LogLevel in_configuredLevel);

    ~ETTreeLog() override;

    // Writes the tree below and including the root, in pre-order, without recursion.
    virtual void DumpToLog(ETNode* in_root);

    // The outline as text: lines joined by "\n", none after the last.
    static Support::varav_wstring DumpToString(ETNode* in_root);

    // Whether the value of the data engine's execution-tree log property asks for tree logs
    // (it is "Y"); a null value does not.
    static bool IsRequested(const Support::AttributeData* in_logExecutionTree);

    // Dumps a freshly built tree into "ETree.log" when the property asks for it and the log
    // level is trace; otherwise does nothing.
    static void DumpIfRequested(const Support::AttributeData* in_logExecutionTree, ETNode* in_root);

    // The same with the property as the data engine's context gives it.
    static void DumpIfRequested(DSIExtDataEngineContext* in_context, ETNode* in_root);
};

} // namespace SQLEngine
} // namespace Varav

#endif
