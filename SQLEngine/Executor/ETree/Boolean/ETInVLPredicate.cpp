/*
 * Evaluates IN over a list of value expressions. The left value is read once, then each item is
 * read into the right buffer and compared by the functor until one matches. NULLs are handled
 * here, before the functor is asked. The functor is bound to both buffers in the constructor and
 * belongs to this node.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETInVLPredicate.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETInVLPredicate::ETInVLPredicate(SqlTypeMetadata* in_type, SharedPtr<ETValueExpr> in_left,
                                 AutoPtr<ETValueList> in_list, DSIExtBinaryBooleanFunctor* in_functor)
    : ETBinaryExprT<ETBooleanExpr, ETValueExpr, ETValueList, SharedPtr<ETValueExpr>, AutoPtr<ETValueList>>(
          in_left, std::move(in_list)),
      m_functor(nullptr)
{
    // Takes ownership before anything can throw: a destructor does not run for an object whose
    // constructor failed, so a raw pointer would be lost if creating the buffers threw.
    AutoPtr<DSIExtBinaryBooleanFunctor> functor(in_functor);
    if (functor.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Boolean/ETInVLPredicate");
    }
    m_leftData.CreateSqlData(in_type, true);
    m_leftData.SetMaxSize(-1);
    m_rightData.CreateSqlData(in_type, true);
    m_rightData.SetMaxSize(-1);
    m_functor = functor.Detach();
    m_functor->SetLeftData(&m_leftData);
    m_functor->SetRightData(&m_rightData);
}

ETInVLPredicate::~ETInVLPredicate()
{
    delete m_functor;
}

void ETInVLPredicate::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitInVLPredicate(this);
}

varav_wstring ETInVLPredicate::GetLogString() const
{
    return varav_wstring(L"ETInVLPredicate");
}

void ETInVLPredicate::Open()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Open();
    GetRightOperand()->Open();
}

void ETInVLPredicate::Close()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Close();
    GetRightOperand()->Close();
}

void ETInVLPredicate::Reset()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Reset();
    GetRightOperand()->Reset();
}

bool ETInVLPredicate::IsOpen() const
{
    SECheckRowStackLeft();
    // The left operand alone stands for the state, as Open and Close treat both operands together.
    return GetLeftOperand()->IsOpen();
}

void ETInVLPredicate::ResetCache()
{
    m_leftData.GetSqlData()->SetNull(false);
    m_leftData.GetSqlData()->SetLength(0);
    m_rightData.GetSqlData()->SetNull(false);
    m_rightData.GetSqlData()->SetLength(0);
}

ETBoolean ETInVLPredicate::Evaluate()
{
    CheckStackLeftPerRow();
    ResetCache();
    GetLeftOperand()->RetrieveData(m_leftData);
    // Read once before the loop, as the left buffer does not change while the items are visited.
    const bool leftIsNull = m_leftData.GetSqlData()->IsNull();
    ETValueList* list = GetRightOperand();
    const uint32_t count = list->GetChildCount();
    // An empty list leaves this answer as it is, even when the left value is NULL.
    ETBoolean result = ET_FALSE;
    SqlData* item = m_rightData.GetSqlData();
    for (uint32_t i = 0; i < count; ++i)
    {
        // The buffer is used again for each item, so the NULL mark and length of the item before
        // must not show through.
        item->SetNull(false);
        item->SetLength(0);
        list->RetrieveData(static_cast<uint16_t>(i), m_rightData);
        if (leftIsNull || item->IsNull())
        {
            // Goes on rather than returning, because a later item may still match: 5 IN (NULL, 5)
            // is true, while 5 IN (NULL, 3) ends as unknown. With a NULL left value each item
            // comes here, so any list that is not empty gives unknown.
            result = ET_UNKNOWN;
            continue;
        }
        if (m_functor->Evaluate().IsTrue())
        {
            return ET_TRUE;
        }
    }
    return result;
}

} // namespace SQLEngine
} // namespace Varav
