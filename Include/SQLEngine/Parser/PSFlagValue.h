// A keyword that the grammar records as a value of a flag node. Values are fixed numbers; 16 and
// 22 are reserved and never made.
#ifndef VARAV_SQLENGINE_PARSER_PSFLAGVALUE_H
#define VARAV_SQLENGINE_PARSER_PSFLAGVALUE_H

namespace Varav
{
namespace SQLEngine
{

enum PSFlagValue
{
    PS_FLAG_ALL = 0,
    PS_FLAG_ALL_PRIVILEGES = 1,
    PS_FLAG_AND = 2,
    PS_FLAG_ANY = 3,
    PS_FLAG_AS = 4,
    PS_FLAG_ASC = 5,
    PS_FLAG_CASCADE = 6,
    PS_FLAG_DEFAULT = 7,
    PS_FLAG_DELETE = 8,
    PS_FLAG_DESC = 9,
    PS_FLAG_DISTINCT = 10,
    PS_FLAG_IS = 11,
    PS_FLAG_NOT = 12,
    PS_FLAG_NOT_NULL = 13,
    PS_FLAG_NULL = 14,
    PS_FLAG_OR = 15,
    PS_FLAG_PRIMARY_KEY = 17,
    PS_FLAG_RETURN_VALUE = 18,
    PS_FLAG_PUBLIC = 19,
    PS_FLAG_RESTRICT = 20,
    PS_FLAG_SELECT = 21,
    PS_FLAG_STAR = 23,
    PS_FLAG_UNIQUE = 24,
    PS_FLAG_USAGE = 25,
    PS_FLAG_USER = 26,
};

} // namespace SQLEngine
} // namespace Varav

#endif
