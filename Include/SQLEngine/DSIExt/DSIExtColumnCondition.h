// The condition on the index column that follows a seek's equality columns: not NULL, a
// range, a set of values or a prefix. Each kind answers its own GetAs pair.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNCONDITION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNCONDITION_H

#include "SQLEngine/DSIExt/DSIExtIndexTypes.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtColumnInSetCondition;
class DSIExtColumnPrefixCondition;
class DSIExtColumnRangeCondition;

class DSIExtColumnCondition
{
public:
    virtual ~DSIExtColumnCondition() {}

    // The base forms refuse (InvalidOperation).
    virtual const DSIExtColumnInSetCondition* GetAsColumnInSet() const;
    virtual DSIExtColumnInSetCondition* GetAsColumnInSet();
    virtual const DSIExtColumnPrefixCondition* GetAsColumnPrefix() const;
    virtual DSIExtColumnPrefixCondition* GetAsColumnPrefix();
    virtual const DSIExtColumnRangeCondition* GetAsColumnRange() const;
    virtual DSIExtColumnRangeCondition* GetAsColumnRange();

    // A deep copy owned by the caller.
    virtual Support::AutoPtr<DSIExtColumnCondition> Clone() const = 0;

    DSIExtColumnConditionType GetConditionType() const { return m_type; }

protected:
    // Refuses the kind 64 (InvalidArgument).
    explicit DSIExtColumnCondition(DSIExtColumnConditionType in_type);

    DSIExtColumnCondition(const DSIExtColumnCondition&) = default;
    DSIExtColumnCondition& operator=(const DSIExtColumnCondition&) = delete;

private:
    DSIExtColumnConditionType m_type;
};

} // namespace SQLEngine
} // namespace Varav

#endif
