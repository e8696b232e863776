// One statement of the algebra: a query, a data change, a definition or a procedure call.
#ifndef VARAV_SQLENGINE_AETREE_AESTATEMENT_H
#define VARAV_SQLENGINE_AETREE_AESTATEMENT_H

namespace Varav
{
namespace SQLEngine
{

class AEStatement
{
public:
    virtual ~AEStatement() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
