// An aggregate function that a data engine adds to SQL, over one operand. The engine's algebra
// asks it for its name, its quantifier and its result type when a call is built and whenever
// the operand's type changes.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTAGGREGATEFUNCTION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTAGGREGATEFUNCTION_H

#include "SQLEngine/DSIExt/SESetQuantifier.h"
#include "Support/UnsafeSharedObject.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class DSIExtAggregateFunction : public Support::UnsafeSharedObject
{
public:
    ~DSIExtAggregateFunction() override {}

    virtual void GetName(Support::varav_wstring& out_name) = 0;

    // The result type, owned by the function and valid until its next UpdateMetadata; null
    // while the function cannot tell it.
    virtual Support::SqlTypeMetadata* GetOutputMetadata() = 0;

    // ALL or DISTINCT, as the call was opened.
    virtual SESetQuantifier GetSetQuantifier() = 0;

    // Derives the result type again from the operand's current type (a list of one);
    // in_isFirstUpdate is true only when a call is first built. True when the result type
    // changed.
    virtual bool UpdateMetadata(std::vector<Support::SqlTypeMetadata*>& in_argumentMetadata,
                                bool in_isFirstUpdate) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
