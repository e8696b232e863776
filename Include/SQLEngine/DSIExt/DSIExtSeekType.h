// The kinds of an index seek: where the cursor stands after a seek with a key.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTSEEKTYPE_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTSEEKTYPE_H

namespace Varav
{
namespace SQLEngine
{

enum DSIExtSeekType
{
    // The first key of the index (NULL keys included).
    DSIEXT_SEEK_FIRST = 0,
    // The first key that is not NULL; the bound is left to the caller.
    DSIEXT_SEEK_FIRST_NON_NULL = 1,
    // The last key of the index.
    DSIEXT_SEEK_LAST = 2,
    // The first key equal to the probe.
    DSIEXT_SEEK_EQUAL = 3,
    // The first key greater than the probe.
    DSIEXT_SEEK_GREATER = 4,
    // The first key greater than or equal to the probe.
    DSIEXT_SEEK_GREATER_EQUAL = 5
};

} // namespace SQLEngine
} // namespace Varav

#endif
