// The row listener of a grouped aggregation: each row of the group is taken in by every item of
// the aggregate list (aggregate functions update their state, other items ignore it).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETDUPLICATEDROWLISTENER_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETDUPLICATEDROWLISTENER_H

#include "SQLEngine/Executor/ETree/Relational/ETRowListener.h"

namespace Varav
{
namespace SQLEngine
{

class ETValueList;

class ETDuplicatedRowListener : public ETRowListener
{
public:
    // The list is not owned and must outlive the listener.
    explicit ETDuplicatedRowListener(ETValueList* in_list);

    ~ETDuplicatedRowListener() override;

    void OnNewRow() override;

private:
    ETValueList* m_list;
};

} // namespace SQLEngine
} // namespace Varav

#endif
