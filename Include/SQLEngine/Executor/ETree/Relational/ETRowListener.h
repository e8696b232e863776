// STUB: stands in until the aggregation operators land.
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
