// What a built-in scalar function's argument must convert to: each kind lists target types, of
// which at least one must be a legal conversion of the argument's type.
#ifndef VARAV_SQLENGINE_DSIEXT_SEFNARGTYPE_H
#define VARAV_SQLENGINE_DSIEXT_SEFNARGTYPE_H

namespace Varav
{
namespace SQLEngine
{

enum SEFnArgType
{
    SE_FN_ARG_STRING = 0,
    SE_FN_ARG_NUMERIC = 1,
    SE_FN_ARG_FLOAT = 2,
    SE_FN_ARG_INTEGER = 3,
    SE_FN_ARG_DATE = 4,
    SE_FN_ARG_TIME = 5,
    SE_FN_ARG_DATETIME = 6,
    SE_FN_ARG_INTERVAL = 7,
    // Positions, lengths, counts and fractional precisions.
    SE_FN_ARG_COUNT = 8,
    // Every type is accepted.
    SE_FN_ARG_ANY = 9
};

} // namespace SQLEngine
} // namespace Varav

#endif
