// Stand-in for the seek-condition generator until its own code lands: no equality values, the
// last-column answer alone decides (0 new, 1 same, 2 nothing can match).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSEEKCONDITIONGENERATORSTUB_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSEEKCONDITIONGENERATORSTUB_H

#include "SQLEngine/Executor/ETree/ETNode.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class DSIExtSeekCondition;

class ETSeekConditionGenerator : public ETNode
{
public:
    ETSeekConditionGenerator();
    ~ETSeekConditionGenerator() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SEEK_CONDITION_GENERATOR; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    virtual void Open() {}
    virtual void Close() {}
    virtual void Reset() {}

    int32_t GenerateSeekCondition();
    DSIExtSeekCondition* GetGeneratedSeekCondition();

    virtual int32_t UpdateLastColumnConditionData() { return 1; }

private:
    bool m_isGenerated;
};

} // namespace SQLEngine
} // namespace Varav

#endif
