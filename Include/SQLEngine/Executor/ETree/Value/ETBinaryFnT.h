// The base of the scalar functions of two arguments. It owns the argument list, gives each argument a
// request of its own, typed with the argument's expected type and holding a private buffer made
// once at construction, exposes the arguments as children and carries Open, Close and Reset to
// them. Argument k of type Tk is read through m_argValuek after RetrieveArgumentk (fixed-length
// types) or through the SqlData of m_argRequestk (character and binary data, Tk unsigned char).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETBINARYFNT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETBINARYFNT_H

#include "SQLEngine/Executor/ETree/Value/ETScalarFn.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class T1, class T2> class ETBinaryFnT : public ETScalarFn
{
public:
    ~ETBinaryFnT() override { ReleaseChild(m_arguments); }

    uint32_t GetChildCount() const override { return 2; }

    // The argument at the index, open or not (an index past the list is refused by the list).
    ETNode* GetChild(uint32_t in_index) const override { return m_arguments->GetItem(in_index); }

    // Opens the arguments in order, then keeps a pointer to each.
    void Open() override
    {
        m_arguments->Open();
        m_argExpr1 = m_arguments->GetItem(0);
        m_argExpr2 = m_arguments->GetItem(1);
    }

    // Forgets the argument pointers, then closes the arguments in order.
    void Close() override
    {
        m_argExpr1 = nullptr;
        m_argExpr2 = nullptr;
        m_arguments->Close();
    }

    // Whether every argument is open; stops at the first that is not.
    bool IsOpen() const override { return AreArgumentsOpen(m_arguments.Get(), 2); }

    void Reset() override { m_arguments->Reset(); }

protected:
    // Takes the argument list over (the caller's pointer is left empty). in_metadata holds the
    // expected type of each argument; each is copied. A missing list, too few arguments or too
    // few types are refused (InvalidArgument).
    ETBinaryFnT(const std::vector<Support::SqlTypeMetadata*>& in_metadata, Support::AutoPtr<ETValueList> in_arguments)
        : m_arguments(in_arguments.Detach()), m_argExpr1(nullptr), m_argExpr2(nullptr), m_argValue1(nullptr), m_argValue2(nullptr)
    {
        CheckArguments(m_arguments.Get(), in_metadata, 2);
        PrepareArgument(m_argRequest1, in_metadata, 0);
        m_argValue1 = static_cast<T1*>(m_argRequest1.GetSqlData()->GetBuffer());
        PrepareArgument(m_argRequest2, in_metadata, 1);
        m_argValue2 = static_cast<T2*>(m_argRequest2.GetSqlData()->GetBuffer());
    }

    // Retrieves argument 1 whole; true when it is NULL.
    bool RetrieveArgument1() { return RetrieveArgument(m_argExpr1, m_argRequest1); }
    // Retrieves argument 2 whole; true when it is NULL.
    bool RetrieveArgument2() { return RetrieveArgument(m_argExpr2, m_argRequest2); }

    Support::AutoPtr<ETValueList> m_arguments;
    ETValueExpr* m_argExpr1;
    ETValueExpr* m_argExpr2;
    ETDataRequest m_argRequest1;
    ETDataRequest m_argRequest2;
    T1* m_argValue1;
    T2* m_argValue2;
};

} // namespace SQLEngine
} // namespace Varav

#endif
