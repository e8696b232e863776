// Value leaves for the arithmetic tests (numbers, character strings, dates, timestamps): a value
// of a native or exact numeric type, raw bytes of any value, and the evaluation of a node into a
// request of the result type. For the interval tests: typed metadata described by a small
// struct, a leaf that delivers a value written from text in the native type its metadata names,
// and the text of a result read back the same way.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_VALUE_ETARITHMETICTESTNODES_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_VALUE_ETARITHMETICTESTNODES_H

#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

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

// The bytes of one value as it sits in a buffer.
template <class T> std::string BytesOf(const T& in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof(T));
}

// A leaf that delivers bytes as they are: character text, or the bytes of one value of its
// reader's type (null text: NULL). It counts its reads.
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

    BytesValue(const std::string& in_bytes, bool in_isNull) : m_bytes(in_bytes), m_isNull(in_isNull) {}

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
        ++m_reads;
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
    int m_reads = 0;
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

namespace ETValueTest
{

// An SQL type with its unsigned flag and, for intervals, its leading and fractional precisions.
struct ETIntervalTestType
{
    int16_t m_sqlType;
    bool m_isUnsigned;
    uint32_t m_leading;
    int16_t m_fraction;
};

inline AutoPtr<SqlTypeMetadata> MakeIntervalTestType(const ETIntervalTestType& in_type)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_type.m_sqlType, in_type.m_isUnsigned);
    if (type->IsIntervalType())
    {
        type->SetLengthOrIntervalPrecision(in_type.m_leading);
        type->SetPrecision(in_type.m_fraction);
    }
    return type;
}

template <class T>
struct ETIntervalTestHasFraction : std::false_type
{
};
template <>
struct ETIntervalTestHasFraction<Support::ZOVSecondInterval> : std::true_type
{
};
template <>
struct ETIntervalTestHasFraction<Support::ZOVDaySecondInterval> : std::true_type
{
};
template <>
struct ETIntervalTestHasFraction<Support::ZOVHourSecondInterval> : std::true_type
{
};
template <>
struct ETIntervalTestHasFraction<Support::ZOVMinuteSecondInterval> : std::true_type
{
};

inline ETValueTypeTable::Kind IntervalTestKind(const SqlTypeMetadata* in_type)
{
    return ETValueTypeTable::Lookup(in_type->GetSqlType(), in_type->IsUnsigned());
}

// Writes the value of in_text into io_data as the native type of its metadata: intervals from
// their literal text (the fraction scaled to the type's fractional precision), integers in
// decimal, REAL and DOUBLE through strtod ("nan", "inf" included), exact numerics from text.
inline void WriteIntervalTestValue(const std::string& in_text, SqlData* io_data)
{
    const SqlTypeMetadata* type = io_data->GetMetadata();
    ETValueTypeTable::Dispatch(
        IntervalTestKind(type),
        [&](auto in_tag) {
            typedef typename decltype(in_tag)::Type T;
            T* buffer = static_cast<T*>(io_data->GetBuffer());
            if constexpr (ETIntervalTestHasFraction<T>::value)
            {
                T value;
                value.Set(in_text.c_str(), static_cast<uint32_t>(in_text.size()), 9,
                          static_cast<uint32_t>(type->GetPrecision()), true);
                *buffer = value;
            }
            else if constexpr (std::is_same<T, Support::ZOVSingleFieldInterval>::value ||
                               std::is_same<T, Support::ZOVYearMonthInterval>::value ||
                               std::is_same<T, Support::ZOVDayHourInterval>::value ||
                               std::is_same<T, Support::ZOVDayMinuteInterval>::value ||
                               std::is_same<T, Support::ZOVHourMinuteInterval>::value)
            {
                T value;
                value.Set(in_text, true);
                *buffer = value;
            }
            else if constexpr (std::is_same<T, Support::ZOVExactNumericType>::value)
            {
                *buffer = Support::ZOVExactNumericType(in_text, true);
            }
            else if constexpr (std::is_floating_point<T>::value)
            {
                *buffer = static_cast<T>(std::strtod(in_text.c_str(), nullptr));
            }
            else if constexpr (std::is_integral<T>::value && std::is_signed<T>::value)
            {
                *buffer = static_cast<T>(std::strtoll(in_text.c_str(), nullptr, 10));
            }
            else if constexpr (std::is_integral<T>::value)
            {
                *buffer = static_cast<T>(std::strtoull(in_text.c_str(), nullptr, 10));
            }
            else
            {
                throw std::runtime_error("no test writer for this type");
            }
        },
        [] { throw std::runtime_error("no test writer for this type"); });
}

// The text of an interval result: its fields, and the fraction at the type's precision.
inline std::string ReadIntervalTestValue(SqlData* in_data)
{
    const SqlTypeMetadata* type = in_data->GetMetadata();
    return ETValueTypeTable::Dispatch(
        IntervalTestKind(type),
        [&](auto in_tag) -> std::string {
            typedef typename decltype(in_tag)::Type T;
            const T* buffer = static_cast<const T*>(in_data->GetBuffer());
            if constexpr (ETIntervalTestHasFraction<T>::value)
            {
                return buffer->ToString(static_cast<uint16_t>(type->GetPrecision()));
            }
            else if constexpr (std::is_same<T, Support::ZOVSingleFieldInterval>::value ||
                               std::is_same<T, Support::ZOVYearMonthInterval>::value ||
                               std::is_same<T, Support::ZOVDayHourInterval>::value ||
                               std::is_same<T, Support::ZOVDayMinuteInterval>::value ||
                               std::is_same<T, Support::ZOVHourMinuteInterval>::value)
            {
                return buffer->ToString();
            }
            else
            {
                (void)buffer;
                return std::string("not an interval");
            }
        },
        [] { return std::string("not an interval"); });
}

// A leaf whose value is given as text (null: NULL) and written in its request's native type.
class ETIntervalTestLeaf : public ETValueExpr
{
public:
    explicit ETIntervalTestLeaf(const char* in_text)
        : m_isNull(nullptr == in_text), m_text((nullptr == in_text) ? "" : in_text)
    {
    }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_COLUMN_REF; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"ETIntervalTestLeaf"); }
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

    bool RetrieveData(ETDataRequest& io_request) override
    {
        ++m_reads;
        SqlData* data = io_request.GetSqlData();
        data->SetNull(m_isNull);
        if (!m_isNull)
        {
            WriteIntervalTestValue(m_text, data);
        }
        return false;
    }

    bool m_isNull;
    std::string m_text;
    int m_reads = 0;
};

} // namespace ETValueTest
} // namespace Tests
} // namespace Varav

#endif
