/*
 * Provides the common part of a seek condition generator, a node without children.
 * GenerateSeekCondition runs the update step and records whether a condition may be fetched;
 * fetching without that record throws, and with it yields a null condition here.
 */
#include "SQLEngine/Executor/ETree/Relational/ETSeekConditionGeneratorStub.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

ETSeekConditionGenerator::ETSeekConditionGenerator() : m_isGenerated(false) {}

ETSeekConditionGenerator::~ETSeekConditionGenerator() {}

void ETSeekConditionGenerator::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSeekConditionGenerator(this);
}

ETNode* ETSeekConditionGenerator::GetChild(uint32_t) const
{
    SETHROW_INVALID_ARG_IN("ETSeekConditionGenerator");
}

Support::varav_wstring ETSeekConditionGenerator::GetLogString() const
{
    return Support::varav_wstring("ETSeekConditionGenerator");
}

// Passes on 0 and 2 from the update step and turns any other answer into 1; after 2 there is no
// condition to fetch.
int32_t ETSeekConditionGenerator::GenerateSeekCondition()
{
    // Cleared first, so that an update that throws does not leave the previous result fetchable.
    m_isGenerated = false;
    const int32_t answer = UpdateLastColumnConditionData();
    if (2 == answer)
    {
        return 2;
    }
    m_isGenerated = true;
    return (0 == answer) ? 0 : 1;
}

DSIExtSeekCondition* ETSeekConditionGenerator::GetGeneratedSeekCondition()
{
    if (!m_isGenerated)
    {
        SETHROW_INVALID_OPR_IN("GetGeneratedSeekCondition", "ETSeekConditionGenerator");
    }
    return nullptr;
}

} // namespace SQLEngine
} // namespace Varav
