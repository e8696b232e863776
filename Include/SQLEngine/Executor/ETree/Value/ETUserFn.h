// USER(): the name of the connection's user.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUSERFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUSERFN_H

#include "SQLEngine/Executor/ETree/Value/ETConnPropertyFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETUserFn : public ETConnPropertyFn
{
public:
    explicit ETUserFn(DSIExtDataEngineContext* in_context);

    Support::varav_wstring GetLogString() const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
