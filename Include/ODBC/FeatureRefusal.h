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

    // The same on a worker: the dispatcher cleared the diagnostics when it posted the call, and
    // records posted meanwhile (a refused poll of another function) stay.
    static SQLRETURN RefuseOnWorker(DiagManager& io_diagnostics);
};

} // namespace ODBC
} // namespace Varav

#endif
