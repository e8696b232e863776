// The attribute store of one environment: the ODBC version comes first (nothing else can be
// set or read before it), pooling and matching stay here, the version and output termination go
// to the data-store environment, and attribute 1065 tells the wide encoding of the driver.
#ifndef VARAV_ODBC_ENVIRONMENTATTRIBUTES_H
#define VARAV_ODBC_ENVIRONMENTATTRIBUTES_H

#include "DSI/IEnvironment.h"
#include "ODBC/Attributes.h"

#include <map>

namespace Varav
{
namespace ODBC
{

class DiagManager;

class EnvironmentAttributes : public Attributes
{
public:
    // Attribute 1065: which encoding the driver uses for wide buffers.
    static const SQLINTEGER ATTR_DRIVER_UNICODE_TYPE = 1065;

    EnvironmentAttributes(DSI::IEnvironment& in_dsiEnvironment, DiagManager& io_diagnostics);

    void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length) override;
    void GetAttribute(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                      SQLINTEGER* out_length) override;

    // A version other than 2, 3 or 3.80 is refused (HY024) before anything is stored, so the
    // earlier one stays.
    void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length) override;

    // The version the application set, or 0 while it has set none.
    SQLUINTEGER GetODBCVersion();

    // 1 for UTF-16, 2 for UTF-8, 3 for UTF-32, else 0.
    static SQLUINTEGER DriverUnicodeType(Support::EncodingType in_encoding);

private:
    // HY010 before the version was set.
    void CheckFunctionSequenceError();
    Support::AttributeData* GetAttributeData(SQLINTEGER in_attribute);

    DSI::IEnvironment& m_dsiEnvironment;
    DiagManager& m_diagnostics;
    std::map<SQLINTEGER, Support::AttributeType> m_settableTypes;
    SQLUINTEGER m_version;
};

} // namespace ODBC
} // namespace Varav

#endif
