// Writes the edges from one node to its children, and each child's label, for AEGraphVizLog.
#ifndef VARAV_SQLENGINE_AEGRAPHVIZLOGVISITOR_H
#define VARAV_SQLENGINE_AEGRAPHVIZLOGVISITOR_H

#include "SQLEngine/AETree/AENodeVisitor.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

class AEGraphVizLog;

class AEGraphVizLogVisitor : public AENodeVisitor
{
public:
    explicit AEGraphVizLogVisitor(AEGraphVizLog& in_log) : m_log(in_log) {}

    void DefaultVisit(AENode* in_node) override;

    // The node's identifier: its log string followed by its address in decimal, escaped.
    static std::string GetIdentifier(AENode* in_node);

private:
    AEGraphVizLog& m_log;
};

} // namespace SQLEngine
} // namespace Varav

#endif
