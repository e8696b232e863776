// The base of the statements whose result is a count of rows: the data changes and the
// definitions.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AEROWCOUNTSTATEMENT_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AEROWCOUNTSTATEMENT_H

#include "SQLEngine/AETree/Statement/AEStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AERowCountStatement : public AEStatement
{
protected:
    AERowCountStatement() {}
    AERowCountStatement(const AERowCountStatement& in_other) : AEStatement(in_other) {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
