// The comparison operators of the engine, by fixed number.
#ifndef VARAV_SQLENGINE_SECOMPARISONTYPE_H
#define VARAV_SQLENGINE_SECOMPARISONTYPE_H

namespace Varav
{
namespace SQLEngine
{

// int underneath: every int is a value of the type, so a caller may pass one the receivers do
// not know (they refuse it) without leaving the type's range.
enum SEComparisonType : int
{
    SE_COMP_EQUAL = 0,
    SE_COMP_NOT_EQUAL = 1,
    SE_COMP_GT = 2,
    SE_COMP_GE = 3,
    SE_COMP_LT = 4,
    SE_COMP_LE = 5
};

} // namespace SQLEngine
} // namespace Varav

#endif
