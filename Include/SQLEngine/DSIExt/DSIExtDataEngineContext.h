// The state of one prepared statement that every later stage of the engine consults. It fixes
// the settings the statement is compiled and run under: the data engine's properties as they
// were at prepare, the connection and statement properties as first read, the statement's
// warning listener and the custom behaviour provider. It collects the statement's dynamic
// parameters while the algebra is built.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTDATAENGINECONTEXT_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTDATAENGINECONTEXT_H

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/AutoValueMap.h"
#include "Support/UnsafeSharedObject.h"
#include "Support/varav_wstring.h"

#include <map>
#include <memory>
#include <vector>

namespace Varav
{
namespace DSI
{
class IStatement;
}
namespace Support
{
class IWarningListener;
}

namespace SQLEngine
{

class AEParameter;
class AEStatement;
class AETable;
class DSIExtSqlDataEngine;

class DSIExtDataEngineContext : public Support::UnsafeSharedObject
{
public:
    // A null statement is refused (InvalidArgument).
    DSIExtDataEngineContext(DSI::IStatement* in_statement, DSIExtSqlDataEngine* in_dataEngine);

    ~DSIExtDataEngineContext() override;

    // The value as first read through this context; later changes do not reach it.
    Support::AttributeData* GetProperty(DSI::DSIConnPropertyKey in_key);
    Support::AttributeData* GetProperty(DSI::DSIStmtPropertyKey in_key);

    // The engine's value at prepare; a missing key is refused (InvalidDataEngineProp).
    Support::AttributeData* GetProperty(DSIExtDataEnginePropertyKey in_key);

    // Whether the connection promises insensitive cursors (SQL_CURSOR_SENSITIVITY answers
    // SQL_INSENSITIVE): the engine then reads each query's rows whole at its execution, so that
    // its cursor never sees a change made while it is open.
    bool AreCursorsInsensitive();

    DSIExtSqlDataEngine* GetDataEngine() const { return m_dataEngine; }
    Support::IWarningListener* GetWarningListener() const { return m_warningListener; }
    virtual DSIExtCustomBehaviorProvider* GetCustomBehaviorProvider()
    {
        return m_customBehaviorProvider.Get();
    }

    bool IsDriverUnicode() const { return m_isDriverUnicode; }
    bool IsEmptyStringNull() const { return m_isEmptyStringNull; }

    // The most bytes of a computed character or binary value (DSIEXT_DE_MAX_COMPUTED_VALUE_SIZE,
    // read when the context is made): the engine's largest value when the data engine sets 0,
    // the default when it sets nothing or no unsigned 32-bit number.
    uint32_t GetMaxComputedValueSize() const { return m_maxComputedValueSize; }

    // Not owned: the algebra tree owns the parameters.
    void AddParameter(AEParameter* in_parameter);
    std::vector<AEParameter*>& GetParameters() { return m_parameters; }
    std::vector<AEParameter*>& GetNonDefaultParameters() { return m_nonDefaultParameters; }
    std::vector<AEParameter*>& GetDefaultParameters() { return m_defaultParameters; }

    // Forgets every parameter: called when the tree that owns them goes.
    void ClearParameters();

    // Keeps, in the order they were added, only the parameters that stand in the built tree
    // (each once): the builders drop the copy of a value that an equal value already stands for
    // (an aggregate, a grouping expression), and the parameters in a dropped copy went with it.
    void RetainParametersOf(AEStatement* in_statement);

    // The tables whose columns the statement reads, as the statement lists them. A null
    // statement throws SEInvalidArgumentException.
    const std::vector<AETable*>& GetReferencedTables(AEStatement* in_statement) const;

    // Marks every column the statement refers to as needed in its table.
    void SetDataNeededAll(AEStatement* in_statement);

    // The SQL type of a type name of the engine's type catalogue, without regard to case; 0
    // for a name it does not have. The catalogue is read once per data engine, at the first
    // call that completes, and kept for the data engine's later prepares.
    int16_t GetSqlTypeForTypeName(const Support::varav_wstring& in_typeName);

    typedef std::map<Support::varav_wstring, int16_t, Support::varav_wstring::CaseInsensitiveComparator>
        TypeNameMap;

    DSIExtDataEngineContext(const DSIExtDataEngineContext&) = delete;
    DSIExtDataEngineContext& operator=(const DSIExtDataEngineContext&) = delete;

private:
    void LoadTypeNames();

    Support::AutoValueMap<DSI::DSIConnPropertyKey, Support::AttributeData> m_connProperties;
    Support::AutoValueMap<DSI::DSIStmtPropertyKey, Support::AttributeData> m_stmtProperties;
    DSIExtDataEnginePropertyMap m_dataEngineProperties;
    std::shared_ptr<const TypeNameMap> m_typeNames;
    std::vector<AEParameter*> m_parameters;
    std::vector<AEParameter*> m_nonDefaultParameters;
    std::vector<AEParameter*> m_defaultParameters;
    DSIExtSqlDataEngine* m_dataEngine;
    Support::IWarningListener* m_warningListener;
    Support::AutoPtr<DSIExtCustomBehaviorProvider> m_customBehaviorProvider;
    DSI::IStatement* m_statement;
    bool m_isDriverUnicode;
    bool m_isEmptyStringNull;
    uint32_t m_maxComputedValueSize;
};

} // namespace SQLEngine
} // namespace Varav

#endif
