// The message component of the ODBC layer: every key the layer throws or posts is looked up in
// this component of the message files.
#ifndef VARAV_ODBC_ODBCCOMPONENT_H
#define VARAV_ODBC_ODBCCOMPONENT_H

namespace Varav
{
namespace ODBC
{

const int ODBC_COMPONENT_ID = 1;

} // namespace ODBC
} // namespace Varav

#endif
