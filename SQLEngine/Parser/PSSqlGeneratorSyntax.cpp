/*
 * Defines two operator texts and one type name that the SQL generators share as constants.
 */
#include "SQLEngine/Parser/PSSqlGeneratorSyntax.h"

namespace Varav
{
namespace SQLEngine
{

const Support::varav_wstring PS_SQL92_CONCAT_STR("||");
const Support::varav_wstring PS_SQL92_NOTEQUALS_STR("<>");
const Support::varav_wstring PS_NUMERIC_STR("numeric");

} // namespace SQLEngine
} // namespace Varav
