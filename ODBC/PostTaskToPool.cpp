/*
 * Hands a task to the shared thread pool, or throws a general error, with the task not posted,
 * when there is no pool.
 */
#include "ODBC/HandleTaskTraits.h"

#include "Support/PlatformAbstraction/ThreadPool.h"
#include "Support/SingletonWrapperT.h"

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

void PostTaskToPool(ODBCTaskBase* in_task)
{
    ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
    if (nullptr == pool)
    {
        throw ErrorException(DIAG_GENERAL_ERROR, 1, L"GenErr", -1, -1);
    }
    pool->PostTask(in_task);
}

} // namespace ODBC
} // namespace Varav
