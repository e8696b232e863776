// One statement of the algebra: a query, a data change, a definition or a procedure call.
#ifndef VARAV_SQLENGINE_AETREE_AESTATEMENT_H
#define VARAV_SQLENGINE_AETREE_AESTATEMENT_H

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AETable;

class AEStatement
{
public:
    virtual ~AEStatement() {}

    // The tables the statement reads or changes, not handed over; none by default.
    virtual std::vector<AETable*> GetReferencedTables() const { return std::vector<AETable*>(); }
};

} // namespace SQLEngine
} // namespace Varav

#endif
