// The answer of an ODBC operation that this driver does not carry out yet: the handle's earlier
// records are cleared, one HYC00 record is left and the call returns SQL_ERROR.
#ifndef VARAV_ODBC_FEATUREREFUSAL_H
#define VARAV_ODBC_FEATUREREFUSAL_H

#include <sql.h>

namespace Varav
{
namespace ODBC
{

class DiagManager;

class FeatureRefusal
{
public:
    static SQLRETURN Refuse(DiagManager& io_diagnostics);
};

} // namespace ODBC
} // namespace Varav

#endif
