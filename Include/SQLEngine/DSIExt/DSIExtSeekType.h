// Where an index seek puts its cursor: on the first key, the first key that is not all NULL,
// the last key, or the first key that equals, exceeds, or equals or exceeds the sought key.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTSEEKTYPE_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTSEEKTYPE_H

namespace Varav
{
namespace SQLEngine
{

enum DSIExtSeekType
{
    DSIEXT_SEEK_FIRST = 0,
    DSIEXT_SEEK_FIRST_NOT_NULL = 1,
    DSIEXT_SEEK_LAST = 2,
    DSIEXT_SEEK_EQUAL = 3,
    DSIEXT_SEEK_GREATER = 4,
    DSIEXT_SEEK_GREATER_OR_EQUAL = 5
};

} // namespace SQLEngine
} // namespace Varav

#endif
