// Value leaves for the arithmetic tests: a value of a native or exact numeric type, raw
// character bytes, and the evaluation of a node into a request of the result type.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_VALUE_ETARITHMETICTESTNODES_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_VALUE_ETARITHMETICTESTNODES_H

#include "Executor/ETree/ETValueTestNodes.h"

#include <cstring>
#include <string>

namespace Varav
{
namespace Tests
{
namespace ETArithmeticTest
{

using namespace Varav::SQLEngine;
using Support::AutoPtr;
using Support::SharedPtr;
using Support::SqlData;
using Support::SqlTypeMetadata;
using Support::varav_wstring;

// A leaf that delivers one value of type T (or NULL) in place.
template <class T> class TypedValue : public ETValueExpr
{
public:
    explicit TypedValue(const T& in_value) : m_value(in_value) {}
    TypedValue() : m_isNull(true) {}

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_COLUMN_REF; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"TypedValue"); }
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

    bool RetrieveData(ETDataRequest& io_request) override
    {
        SqlData* value = io_request.GetSqlData();
        value->SetNull(m_isNull);
        if (!m_isNull)
        {
            *static_cast<T*>(value->GetBuffer()) = m_value;
        }
        return false;
    }

    T m_value{};
    bool m_isNull = false;
};

// A leaf that delivers character bytes as they are (null text: NULL).
class BytesValue : public ETValueExpr
{
public:
    explicit BytesValue(const std::string* in_bytes) : m_isNull(nullptr == in_bytes)
    {
        if (nullptr != in_bytes)
        {
            m_bytes = *in_bytes;
        }
    }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_COLUMN_REF; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"BytesValue"); }
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

    bool RetrieveData(ETDataRequest& io_request) override
    {
        SqlData* value = io_request.GetSqlData();
        value->SetNull(m_isNull);
        if (!m_isNull)
        {
            value->SetLength(static_cast<uint32_t>(m_bytes.size()));
            if (!m_bytes.empty())
            {
                std::memcpy(value->GetBuffer(), m_bytes.data(), m_bytes.size());
            }
        }
        return false;
    }

    std::string m_bytes;
    bool m_isNull;
};

// The node's value in a new request of the result type (NULL flag cleared first).
class Evaluation
{
public:
    Evaluation(ETValueExpr& in_node, SqlTypeMetadata* in_resultType) : m_result(in_resultType, true)
    {
        m_result.GetSqlData()->SetNull(false);
        m_result.GetSqlData()->SetLength(0);
        in_node.RetrieveData(m_result);
    }

    bool IsNull() const { return m_result.GetSqlData()->IsNull(); }

    template <class T> T Get() const { return *static_cast<const T*>(m_result.GetSqlData()->GetBuffer()); }

    std::string GetBytes() const
    {
        SqlData* value = m_result.GetSqlData();
        return std::string(static_cast<const char*>(value->GetBuffer()), value->GetLength());
    }

private:
    ETDataRequest m_result;
};

} // namespace ETArithmeticTest
} // namespace Tests
} // namespace Varav

#endif
