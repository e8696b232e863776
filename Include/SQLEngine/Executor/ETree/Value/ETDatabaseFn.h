// DATABASE(): the name of the connection's current database (catalog).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDATABASEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDATABASEFN_H

#include "SQLEngine/Executor/ETree/Value/ETConnPropertyFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETDatabaseFn : public ETConnPropertyFn
{
public:
    explicit ETDatabaseFn(DSIExtDataEngineContext* in_context);

    Support::varav_wstring GetLogString() const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
