// Told of every attribute value an attribute store takes, with the application's own pointer
// and length (a statement learns this way of a statement attribute set on its connection).
#ifndef VARAV_ODBC_IATTRIBUTECHANGEDLISTENER_H
#define VARAV_ODBC_IATTRIBUTECHANGEDLISTENER_H

#include <sql.h>

namespace Varav
{
namespace ODBC
{

class IAttributeChangedListener
{
public:
    virtual ~IAttributeChangedListener() {}

    virtual void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length) = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
