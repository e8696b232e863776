// Keeps released application-buffer views for reuse, so that fetches and SQLGetData calls do
// not allocate a view and its C type description each time. One pool serves the process.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCDATAPOOL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCDATAPOOL_H

#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/TypedDataWrapper/SqlCData.h"

namespace Varav
{
namespace Support
{

class CriticalSection;

class SqlCDataPool
{
public:
    SqlCDataPool();
    ~SqlCDataPool();

    // The most recently released view, or a new one when none is free, typed for the C code
    // and cleared as a new one: no data pointer, offset, converted length or data length, not
    // NULL, buffer present. Throws the C metadata factory's InvalidArgumentException for a code
    // without defaults; a pooled view that fails to take the type is deleted.
    AutoPtr<SqlCData> Get(int16_t in_cType);

    // Keeps the view for a later Get; the caller's holder is left empty. Null is ignored.
    void Release(AutoPtr<SqlCData>& io_data);

    // The number of views waiting in the free list.
    size_t GetFreeCount();

    // The process's pool, made by the shared-singleton start when it does not exist yet and
    // kept until the library is unloaded.
    static SqlCDataPool* s_poolInstance;

    SqlCDataPool(const SqlCDataPool&) = delete;
    SqlCDataPool& operator=(const SqlCDataPool&) = delete;

private:
    AutoVector<SqlCData> m_free;
    AutoPtr<CriticalSection> m_lock;
};

} // namespace Support
} // namespace Varav

#endif
