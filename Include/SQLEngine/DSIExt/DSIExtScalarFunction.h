// A scalar function that a data engine adds to SQL.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTSCALARFUNCTION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTSCALARFUNCTION_H

#include "Support/UnsafeSharedObject.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtScalarFunction : public Support::UnsafeSharedObject
{
public:
    ~DSIExtScalarFunction() override {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
