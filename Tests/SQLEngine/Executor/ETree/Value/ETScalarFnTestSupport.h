// Running one scalar-function node over arguments the test sets: each argument is a typed value
// (copied into the argument's request), text (converted into the argument's encoding), raw bytes
// or NULL, and the result is read whole or in windows of a given size.
//
//     ETScalarFnCall call;
//     call.Value<int32_t>(SQL_INTEGER, 7).Null(SQL_INTEGER);
//     ETScalarFnResult r = call.Run<ETModFn<int>>(SQL_INTEGER);
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSCALARFNTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSCALARFNTESTSUPPORT_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/varav_wstring.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETScalarFnTest
{

using namespace Varav::SQLEngine;
using Support::AutoPtr;
using Support::SharedPtr;
using Support::SqlData;
using Support::SqlTypeMetadata;
using Support::varav_wstring;

// An argument node: writes what the test gave into the request it is asked with, counting reads.
class ScalarTestArgument : public ETValueExpr
{
public:
    explicit ScalarTestArgument(std::function<bool(ETDataRequest&)> in_write) : m_write(std::move(in_write)) {}
    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_COLUMN_REF; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"ScalarTestArgument"); }
    void Open() override
    {
        m_isOpen = true;
        ++m_opens;
    }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }
    void Reset() override { ++m_resets; }
    bool RetrieveData(ETDataRequest& io_request) override
    {
        ++m_reads;
        return m_write(io_request);
    }

    std::function<bool(ETDataRequest&)> m_write;
    int m_reads = 0;
    int m_opens = 0;
    int m_resets = 0;
    bool m_isOpen = false;
};

inline AutoPtr<SqlTypeMetadata> MakeScalarTestType(int16_t in_sqlType, bool in_isUnsigned = false)
{
    return Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
}

// The result of one run: NULL or not, the bytes written (the whole value, windows joined), and
// whether each call but the last answered true.
struct ETScalarFnResult
{
    bool m_isNull = false;
    std::string m_bytes;
    int m_calls = 0;
    bool m_windowsOk = true;
    AutoPtr<SqlTypeMetadata> m_type;

    // The fixed-length value, read as T from the result's buffer.
    template <class T> T As() const
    {
        T value;
        std::memcpy(static_cast<void*>(&value), m_bytes.data(), sizeof(T));
        return value;
    }

    // A character result as UTF-8 (decoded from the result type's encoding).
    std::string Text() const
    {
        return varav_wstring(reinterpret_cast<const unsigned char*>(m_bytes.data()), static_cast<int>(m_bytes.size()),
                             m_type->GetEncoding())
            .GetAsUTF8();
    }
};

// The arguments of one call, their expected types, and the run.
class ETScalarFnCall
{
public:
    ETScalarFnCall() : m_arguments(new ETValueList()) {}

    // The argument's type (the function's expected type for it) can be changed before Run.
    SqlTypeMetadata* Type(size_t in_index) { return m_types[in_index].get(); }
    ScalarTestArgument* Argument(size_t in_index) { return m_nodes[in_index]; }

    ETScalarFnCall& Null(int16_t in_sqlType, bool in_isUnsigned = false)
    {
        return Add(in_sqlType, in_isUnsigned, [](ETDataRequest& io_request) {
            io_request.GetSqlData()->SetNull(true);
            return false;
        });
    }

    // A fixed-length value of the C++ type that the SQL type's buffer holds (int32_t for
    // SQL_INTEGER, double for SQL_DOUBLE, ZOVTimestamp, ZOVExactNumericType, ...).
    template <class T> ETScalarFnCall& Value(int16_t in_sqlType, const T& in_value, bool in_isUnsigned = false)
    {
        return Add(in_sqlType, in_isUnsigned, [in_value](ETDataRequest& io_request) {
            *static_cast<T*>(io_request.GetSqlData()->GetBuffer()) = in_value;
            return false;
        });
    }

    // Text given in UTF-8, delivered in the argument type's encoding.
    ETScalarFnCall& Text(int16_t in_sqlType, const std::string& in_utf8)
    {
        const std::string utf8 = in_utf8;
        return Add(in_sqlType, false, [utf8](ETDataRequest& io_request) {
            return io_request.SatisfyWith(varav_wstring(reinterpret_cast<const unsigned char*>(utf8.data()),
                                                        static_cast<int>(utf8.size()), Support::ENC_UTF8));
        });
    }

    // Bytes delivered as they are (binary data, or text already in the argument's encoding).
    ETScalarFnCall& Bytes(int16_t in_sqlType, const std::string& in_bytes)
    {
        const std::string bytes = in_bytes;
        return Add(in_sqlType, false, [bytes](ETDataRequest& io_request) {
            return io_request.SatisfyWith(bytes.data(), static_cast<uint32_t>(bytes.size()));
        });
    }

    // Any other writer.
    ETScalarFnCall& Custom(int16_t in_sqlType, std::function<bool(ETDataRequest&)> in_write, bool in_isUnsigned = false)
    {
        return Add(in_sqlType, in_isUnsigned, std::move(in_write));
    }

    std::vector<SqlTypeMetadata*> Types() const
    {
        std::vector<SqlTypeMetadata*> types;
        for (const auto& type : m_types)
        {
            types.push_back(type.get());
        }
        return types;
    }

    // Hands the arguments over (once); for building a node by hand or through the factory.
    AutoPtr<ETValueList> TakeArguments() { return AutoPtr<ETValueList>(m_arguments.Detach()); }

    // Builds the node (Fn(types, arguments)), opens it and reads the value into a result of the
    // SQL type, in windows of in_window bytes (-1 whole). The node, and with it the arguments,
    // is gone afterwards: build the node yourself and use Read to look at the arguments after.
    template <class Fn> ETScalarFnResult Run(int16_t in_resultSqlType, int32_t in_window = -1, bool in_isUnsigned = false)
    {
        SharedPtr<ETValueExpr> node(new Fn(Types(), TakeArguments()));
        return Read(node.Get(), MakeScalarTestType(in_resultSqlType, in_isUnsigned), in_window);
    }

    // Opens the node and reads one value into a result of the type (taken over).
    static ETScalarFnResult Read(ETValueExpr* in_node, AutoPtr<SqlTypeMetadata> in_type, int32_t in_window = -1)
    {
        if (!in_node->IsOpen())
        {
            in_node->Open();
        }
        return ReadOpen(in_node, std::move(in_type), in_window);
    }

    // Reads one value of an open node (another row, or the same one again).
    static ETScalarFnResult ReadOpen(ETValueExpr* in_node, AutoPtr<SqlTypeMetadata> in_type, int32_t in_window = -1)
    {
        ETScalarFnResult result;
        ETDataRequest request(in_type.Get(), false);
        request.SetMaxSize(in_window);
        int32_t offset = 0;
        for (;;)
        {
            request.SetOffset(offset);
            request.GetSqlData()->SetNull(false);
            const bool more = in_node->RetrieveData(request);
            ++result.m_calls;
            SqlData* data = request.GetSqlData();
            if (data->IsNull())
            {
                result.m_isNull = true;
                result.m_windowsOk = !more;
                break;
            }
            const uint32_t length = data->GetLength();
            result.m_bytes.append(static_cast<const char*>(data->GetBuffer()), length);
            if (!more)
            {
                break;
            }
            if ((in_window >= 0) && (length > static_cast<uint32_t>(in_window)))
            {
                result.m_windowsOk = false;
            }
            if ((0 == length) || (result.m_calls > 10000000))
            {
                result.m_windowsOk = false;
                break;
            }
            offset += static_cast<int32_t>(length);
        }
        result.m_type = std::move(in_type);
        return result;
    }

private:
    ETScalarFnCall& Add(int16_t in_sqlType, bool in_isUnsigned, std::function<bool(ETDataRequest&)> in_write)
    {
        m_types.emplace_back(MakeScalarTestType(in_sqlType, in_isUnsigned).Detach());
        ScalarTestArgument* node = new ScalarTestArgument(std::move(in_write));
        m_nodes.push_back(node);
        m_arguments->AddNode(SharedPtr<ETValueExpr>(node));
        return *this;
    }

    std::vector<std::unique_ptr<SqlTypeMetadata>> m_types;
    std::vector<ScalarTestArgument*> m_nodes;
    AutoPtr<ETValueList> m_arguments;
};

} // namespace ETScalarFnTest
} // namespace Tests
} // namespace Varav

#endif
