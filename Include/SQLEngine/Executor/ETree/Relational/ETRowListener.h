// Hears of every input row that belongs to the group being formed, while the input stands on
// that row: the grouping step tells the aggregation about each row of a group this way.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETROWLISTENER_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETROWLISTENER_H

namespace Varav
{
namespace SQLEngine
{

class ETRowListener
{
public:
    virtual ~ETRowListener();

    virtual void OnNewRow() = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
