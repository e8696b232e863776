// The task of an ODBC function whose work this driver does not carry out yet: it takes the
// dispatcher's road like every task (handle lookup, serialisation, polling, the thread pool
// for the functions that may run asynchronously) and answers HYC00, or, on a statement, what
// the statement's state answers to the function. ID tells the functions apart, so that only the
// function that posted a task polls it.
#ifndef VARAV_ODBC_UNBUILTTASK_H
#define VARAV_ODBC_UNBUILTTASK_H

#include "ODBC/FeatureRefusal.h"
#include "ODBC/ODBCTask.h"
#include "ODBC/Statement.h"

#include <cstdint>
#include <type_traits>

namespace Varav
{
namespace ODBC
{

template <class H, int ID, bool ASYNC> class UnbuiltTask : public ODBCTask<H, UnbuiltTask<H, ID, ASYNC>>
{
public:
    struct TaskParameters
    {
    };
    static const bool ALLOW_ASYNC = ASYNC;

    UnbuiltTask(H& in_handle, TaskParameters&, const char* in_function)
        : ODBCTask<H, UnbuiltTask<H, ID, ASYNC>>(in_handle, in_function)
    {
    }

    static SQLRETURN DoSynchronously(H& in_handle, TaskParameters&)
    {
        if constexpr (std::is_same<H, Statement>::value)
        {
            // A statement refuses by its state first: a call out of sequence is that, built or not.
            in_handle.GetDiagManager().Clear();
            return in_handle.AnswerUnbuilt(static_cast<uint32_t>(ID / 2));
        }
        else
        {
            return FeatureRefusal::Refuse(in_handle.GetDiagManager());
        }
    }

    SQLRETURN RunWork()
    {
        if constexpr (std::is_same<H, Statement>::value)
        {
            return this->GetHandle().AnswerUnbuilt(static_cast<uint32_t>(ID / 2));
        }
        else
        {
            return FeatureRefusal::RefuseOnWorker(this->GetHandle().GetDiagManager());
        }
    }
};

} // namespace ODBC
} // namespace Varav

#endif
