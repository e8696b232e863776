/*
 * Builds the seek condition for an index from a list of equality sources, one key segment per
 * position, plus an optional condition on a last column. GenerateSeekCondition refreshes the
 * sources and reports whether the condition changed, stayed the same or can match nothing;
 * GetGeneratedSeekCondition is allowed only after one of the first two answers. The distinct
 * expressions behind the sources are the node's children, and Open, Close and Reset reach the
 * sources' expressions through them.
 */
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionGenerator.h"

#include "SQLEngine/DSIExt/DSIExtColumnCondition.h"
#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

#include <algorithm>
#include <utility>

using namespace Varav::Support;

#define ETSEEKCONDITIONGENERATOR_SOURCE "ETree/Value/ETSeekConditionGenerator"

namespace Varav
{
namespace SQLEngine
{

namespace ETSeekConditionGeneratorDetail
{

// Lets the constructor reject a null index inside its initializer list, before the pointer is
// dereferenced for m_seekCondition.
const IUseableIndexMetadata& CheckIndex(const IUseableIndexMetadata* in_index)
{
    if (nullptr == in_index)
    {
        SETHROW_INVALID_ARG_IN(ETSEEKCONDITIONGENERATOR_SOURCE);
    }
    return *in_index;
}

} // namespace ETSeekConditionGeneratorDetail

ETSeekConditionGenerator::ETSeekConditionGenerator(const IUseableIndexMetadata* in_index,
                                                   AutoVector<ETSeekConditionDataSource>& io_equalitySources,
                                                   AutoPtr<DSIExtColumnCondition> in_lastCondition)
    : m_seekCondition(ETSeekConditionGeneratorDetail::CheckIndex(in_index),
                      static_cast<uint16_t>(io_equalitySources.size()), std::move(in_lastCondition)),
      m_isGenerated(false)
{
    // The swap takes the sources over from the caller's vector. It must stay in the body, since
    // the initializer list still reads the size of that vector for the segment count.
    m_equalitySources.swap(io_equalitySources);
    m_children.reserve(m_equalitySources.size());
    for (ETSeekConditionDataSource* source : m_equalitySources)
    {
        AddChild(source);
    }
}

ETSeekConditionGenerator::~ETSeekConditionGenerator() {}

// Sources may share an expression, which must be opened, closed and reset once only. Sources over
// x, y and x give the children x and y. A null source adds nothing.
void ETSeekConditionGenerator::AddChild(ETSeekConditionDataSource* in_source)
{
    if ((nullptr != in_source) &&
        (m_children.end() == std::find(m_children.begin(), m_children.end(), in_source->GetValueExpr())))
    {
        m_children.push_back(in_source->GetValueExpr());
    }
}

void ETSeekConditionGenerator::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSeekConditionGenerator(this);
}

uint32_t ETSeekConditionGenerator::GetChildCount() const
{
    return static_cast<uint32_t>(m_children.size());
}

ETNode* ETSeekConditionGenerator::GetChild(uint32_t in_index) const
{
    if (in_index >= m_children.size())
    {
        SETHROW_INVALID_ARG_IN(ETSEEKCONDITIONGENERATOR_SOURCE);
    }
    return m_children[in_index];
}

varav_wstring ETSeekConditionGenerator::GetLogString() const
{
    return varav_wstring("ETSeekConditionGenerator");
}

void ETSeekConditionGenerator::Open()
{
    for (ETValueExpr* child : m_children)
    {
        child->Open();
    }
}

void ETSeekConditionGenerator::Close()
{
    for (ETValueExpr* child : m_children)
    {
        child->Close();
    }
}

void ETSeekConditionGenerator::Reset()
{
    for (ETValueExpr* child : m_children)
    {
        child->Reset();
    }
}

// Refreshes the sources in position order and stops at the first that rules out a match. The first
// success returns CHANGED, and a repeat with equal values returns UNCHANGED. If a NULL key then
// gives NO_MATCH, the next success returns CHANGED even when the old values are back.
ETSeekConditionUpdate ETSeekConditionGenerator::GenerateSeekCondition()
{
    // After a generation that found no match the index kept the rows of an older seek, while
    // sources may have moved on since: the next condition is always a change.
    bool isChanged = !m_isGenerated;
    // Stays false until the end, so an early return or an exception leaves no half-updated
    // condition to be fetched.
    m_isGenerated = false;
    for (size_t position = 0; position < m_equalitySources.size(); ++position)
    {
        ETSeekConditionDataSource* source = m_equalitySources[position];
        // A position without a source keeps its segment as it is; the positions after it are not
        // shifted.
        if (nullptr == source)
        {
            continue;
        }
        ETSeekConditionDataConversionStatus status = ET_SCD_EXACT;
        // A change is only noted, not returned at once, because the remaining sources still have
        // to be refreshed and checked.
        if (source->UpdateData(status))
        {
            isChanged = true;
        }
        // A value that is not exactly a value of the column's type equals no key, and NULL
        // equals nothing.
        if (ET_SCD_EXACT != status)
        {
            return ET_SEEK_CONDITION_NO_MATCH;
        }
        // Tested before the segment is set, so a NULL key does not reach the seek condition.
        if (source->IsNullKey())
        {
            return ET_SEEK_CONDITION_NO_MATCH;
        }
        m_seekCondition.SetSegment(static_cast<uint16_t>(position), source->GetData(), false);
    }
    // Runs only when the equality sources allow a match, and can still turn the outcome into
    // NO_MATCH.
    const ETSeekConditionUpdate last = UpdateLastColumnConditionData();
    if (ET_SEEK_CONDITION_NO_MATCH == last)
    {
        return ET_SEEK_CONDITION_NO_MATCH;
    }
    m_isGenerated = true;
    if ((ET_SEEK_CONDITION_CHANGED == last) || isChanged)
    {
        return ET_SEEK_CONDITION_CHANGED;
    }
    return ET_SEEK_CONDITION_UNCHANGED;
}

DSIExtSeekCondition* ETSeekConditionGenerator::GetGeneratedSeekCondition()
{
    if (!m_isGenerated)
    {
        SETHROW_INVALID_OPR_IN("GetGeneratedSeekCondition", ETSEEKCONDITIONGENERATOR_SOURCE);
    }
    return &m_seekCondition;
}

// There is no last-column data to refresh here, so the outcome rests on the equality sources
// alone.
ETSeekConditionUpdate ETSeekConditionGenerator::UpdateLastColumnConditionData()
{
    return ET_SEEK_CONDITION_UNCHANGED;
}

} // namespace SQLEngine
} // namespace Varav

#undef ETSEEKCONDITIONGENERATOR_SOURCE
