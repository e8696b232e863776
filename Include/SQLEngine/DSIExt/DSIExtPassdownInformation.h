// What a data engine tells the filter optimizer about the conditions and relational operations it
// can evaluate itself. The default accepts everything; a data engine overrides the answers to keep
// the work it cannot do.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTPASSDOWNINFORMATION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTPASSDOWNINFORMATION_H

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AERelationalExpr;

class DSIExtPassdownInformation
{
public:
    DSIExtPassdownInformation() {}

    virtual ~DSIExtPassdownInformation() {}

    // Whether the condition may be pushed down to a data-engine table.
    virtual bool CanHandlePassdown(AEBooleanExpr* in_condition);

    // Whether the relational expression may be pushed down to a data-engine table.
    virtual bool CanHandlePassdown(AERelationalExpr* in_relationalExpr);
};

} // namespace SQLEngine
} // namespace Varav

#endif
