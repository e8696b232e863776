/*
 * Answers each new-row notice by updating the items of the value list given at construction, which
 * must not be null.
 */
#include "SQLEngine/Executor/ETree/Relational/ETDuplicatedRowListener.h"

#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

namespace Varav
{
namespace SQLEngine
{

ETDuplicatedRowListener::ETDuplicatedRowListener(ETValueList* in_list) : m_list(in_list) {}

ETDuplicatedRowListener::~ETDuplicatedRowListener() {}

void ETDuplicatedRowListener::OnNewRow()
{
    m_list->UpdateItems();
}

} // namespace SQLEngine
} // namespace Varav
