// Writes one node's line of an AETreeLog outline: its log string indented four spaces per level.
#ifndef VARAV_SQLENGINE_AETREELOGVISITOR_H
#define VARAV_SQLENGINE_AETREELOGVISITOR_H

#include "SQLEngine/AETree/AENodeVisitor.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AETreeLog;

class AETreeLogVisitor : public AENodeVisitor
{
public:
    explicit AETreeLogVisitor(AETreeLog& in_log) : m_log(in_log), m_curLevel(0) {}

    void SetCurLevel(uint32_t in_level) { m_curLevel = in_level; }

    void DefaultVisit(AENode* in_node) override;

private:
    AETreeLog& m_log;
    uint32_t m_curLevel;
};

} // namespace SQLEngine
} // namespace Varav

#endif
