// The base of the builders that turn the root of a statement's parse tree into an algebra
// statement: they share the data engine the statement is prepared on, and accept only a
// non-terminal root.
#ifndef VARAV_SQLENGINE_AEBUILDER_AESTATEMENTBUILDERBASE_H
#define VARAV_SQLENGINE_AEBUILDER_AESTATEMENTBUILDERBASE_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtSqlDataEngine;

class AEStatementBuilderBase : public AEBuilderBaseT<AEStatement, Support::AutoPtr<AEStatement>>
{
public:
    // A null data engine throws SEInvalidArgumentException. The engine stays the caller's.
    explicit AEStatementBuilderBase(DSIExtSqlDataEngine* in_dataEngine);

    ~AEStatementBuilderBase() override;

    DSIExtSqlDataEngine* GetDataEngine() const { return m_dataEngine; }

private:
    AEStatementBuilderBase(const AEStatementBuilderBase&) = delete;
    AEStatementBuilderBase& operator=(const AEStatementBuilderBase&) = delete;

    DSIExtSqlDataEngine* m_dataEngine;
};

} // namespace SQLEngine
} // namespace Varav

#endif
