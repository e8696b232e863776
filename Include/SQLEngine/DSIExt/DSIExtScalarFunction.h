// A scalar function that a data engine adds to SQL. The engine's algebra asks it for its name
// and types when a call is built and whenever the arguments' types change; the execution tree
// hands it the arguments of each row and reads its result back.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTSCALARFUNCTION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTSCALARFUNCTION_H

#include "Support/UnsafeSharedObject.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class DSIExtInputParameterValue;

class DSIExtScalarFunction : public Support::UnsafeSharedObject
{
public:
    ~DSIExtScalarFunction() override {}

    virtual void GetName(Support::varav_wstring& out_name) = 0;

    // The types the arguments are converted to before a call, in argument order; owned by the
    // function and valid until its next UpdateMetadata.
    virtual const std::vector<Support::SqlTypeMetadata*>& GetInputMetadata() = 0;

    // The result type, owned by the function and valid until its next UpdateMetadata; null
    // while the function cannot tell it.
    virtual Support::SqlTypeMetadata* GetOutputMetadata() = 0;

    // Derives the input and result types again from the arguments' current types (in order);
    // in_isFirstUpdate is true only when a call is first built. True when the result type
    // changed.
    virtual bool UpdateMetadata(std::vector<Support::SqlTypeMetadata*>& in_argumentMetadata,
                                bool in_isFirstUpdate) = 0;

    // Computes the result of the current row from one value per input type and keeps it.
    virtual void Execute(std::vector<DSIExtInputParameterValue>& in_inputs) = 0;

    // Writes the kept result into io_data, from the byte offset and at most in_maxSize bytes
    // (-1: all); true when more remains.
    virtual bool RetrieveData(Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
