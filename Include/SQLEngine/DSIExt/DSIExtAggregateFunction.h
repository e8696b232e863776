// An aggregate function that a data engine adds to SQL.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTAGGREGATEFUNCTION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTAGGREGATEFUNCTION_H

#include "Support/UnsafeSharedObject.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtAggregateFunction : public Support::UnsafeSharedObject
{
public:
    ~DSIExtAggregateFunction() override {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
