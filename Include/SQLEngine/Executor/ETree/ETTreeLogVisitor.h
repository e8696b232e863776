// Writes one node's line of an execution-tree outline: its log string indented four spaces per
// level. Every node family is written the same way.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETTREELOGVISITOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETTREELOGVISITOR_H

#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETTreeLog;

class ETTreeLogVisitor : public ETNodeVisitor
{
public:
    explicit ETTreeLogVisitor(ETTreeLog& in_log) : m_log(in_log), m_curLevel(0) {}

    void SetCurLevel(uint32_t in_level) { m_curLevel = in_level; }

    void DefaultVisit(ETNode* in_node) override;

private:
    ETTreeLog& m_log;
    uint32_t m_curLevel;
};

} // namespace SQLEngine
} // namespace Varav

#endif
