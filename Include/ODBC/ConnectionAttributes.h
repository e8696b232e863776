// The attribute store of one connection: the values the ODBC layer keeps itself (asynchronous
// switches, identifier arguments, statement defaults), and the listeners (the connection's
// statements) told of every value the connection takes. The routing of the other attributes to
// the data store is the connection's.
#ifndef VARAV_ODBC_CONNECTIONATTRIBUTES_H
#define VARAV_ODBC_CONNECTIONATTRIBUTES_H

#include "ODBC/Attributes.h"

namespace Varav
{
namespace ODBC
{

class Connection;

class ConnectionAttributes : public Attributes
{
public:
    ConnectionAttributes(Connection& in_connection, Support::IWarningListener* in_warningListener);

    void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length) override;
    void GetAttribute(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                      SQLINTEGER* out_length) override;
    void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length) override;

    // The kept value, or null; still owned by the store.
    Support::AttributeData* Find(SQLINTEGER in_attribute) { return FindValue(in_attribute); }

    // Keeps in_value (owned from now on).
    void Keep(SQLINTEGER in_attribute, Support::AttributeData* in_value)
    {
        StoreValue(in_attribute, in_value);
    }

    void Notify(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length)
    {
        NotifyAttributeChanged(in_attribute, in_value, in_length);
    }

private:
    Connection& m_connection;
};

} // namespace ODBC
} // namespace Varav

#endif
