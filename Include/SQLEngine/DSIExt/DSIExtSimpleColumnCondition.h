// A column condition without values: the column is not NULL.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTSIMPLECOLUMNCONDITION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTSIMPLECOLUMNCONDITION_H

#include "SQLEngine/DSIExt/DSIExtColumnCondition.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtSimpleColumnCondition : public DSIExtColumnCondition
{
public:
    explicit DSIExtSimpleColumnCondition(DSIExtColumnConditionType in_type) : DSIExtColumnCondition(in_type)
    {
    }

    Support::AutoPtr<DSIExtColumnCondition> Clone() const override
    {
        return Support::AutoPtr<DSIExtColumnCondition>(new DSIExtSimpleColumnCondition(GetConditionType()));
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
