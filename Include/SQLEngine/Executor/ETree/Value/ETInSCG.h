// A seek-condition generator whose column after the equality columns takes one of a list of
// values (IN). The values are converted into the column's type; those that are NULL or not
// exactly a value of the type are dropped (they equal no row), the rest sorted and freed of
// duplicates in the index column's order.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETINSCG_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETINSCG_H

#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionGenerator.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtCustomBehaviorProvider;

class ETInSCG : public ETSeekConditionGenerator
{
public:
    // The index, the equality sources (taken over) and one source per IN value (taken over);
    // the provider (may be null) may supply the comparator of the IN column's values. An IN
    // column past the index's last column, or no IN value, is refused (InvalidArgument).
    ETInSCG(const IUseableIndexMetadata* in_index,
            Support::AutoVector<ETSeekConditionDataSource>& io_equalitySources,
            Support::AutoVector<ETSeekConditionDataSource>& io_inSources,
            DSIExtCustomBehaviorProvider* in_provider);

    ~ETInSCG() override;

protected:
    ETSeekConditionUpdate UpdateLastColumnConditionData() override;

private:
    Support::AutoVector<ETSeekConditionDataSource> m_inSources;
    Support::AutoPtr<ICellComparator> m_comparator;
    // The keys handed to the IN condition, reused between generations.
    std::vector<DSIExtKeySegment> m_keys;
};

} // namespace SQLEngine
} // namespace Varav

#endif
