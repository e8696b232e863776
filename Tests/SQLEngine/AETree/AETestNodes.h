// Small node classes over the shape templates, for the tests of the node framework: each has a
// name (its log string and its identity for IsEqual) and counts its live instances.
#ifndef VARAV_TESTS_SQLENGINE_AETESTNODES_H
#define VARAV_TESTS_SQLENGINE_AETESTNODES_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AENodeListT.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AETernaryExprT.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "Support/ErrorException.h"
#include "Support/UnsafeSharedObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AETest
{

using SQLEngine::AENode;
using SQLEngine::AENodeType;
using Support::AutoPtr;
using Support::SharedPtr;

// Supplies named tree nodes for exercising the engine's node templates without real SQL operators.
// The concrete classes put a template for zero, one, two, three or a list of children on top of
// TestExpr, which carries the name, the node type and the instance count. The Make functions nest
// such nodes bottom-up, each parent taking over its operand. CommutativeNode and CheckedNode
// replace a default operation and record that they were called, in a static counter and in a
// caller's log. CatchThrownError turns an engine exception into plain values that a test can
// compare.
inline int& LiveNodes()
{
    // One count serves every node class and, as the function is inline, every source file of the
    // test program. It is a plain int without locking, so nodes should be created and destroyed on
    // one thread.
    static int s_count = 0;
    return s_count;
}

class TestExpr : public AENode
{
public:
    // The node type is mere data here, so a derived class picks whichever type its test needs. The
    // templates below pass the name and type on to this constructor after their operands.
    explicit TestExpr(const std::string& in_name, AENodeType in_type = SQLEngine::AE_NT_LITERAL)
        : m_name(in_name), m_type(in_type)
    {
        ++LiveNodes();
    }

    // Written out because a compiler-generated copy would skip the increment while the destructor
    // still decrements, driving the count below zero after a clone dies.
    TestExpr(const TestExpr& in_other) : AENode(in_other), m_name(in_other.m_name), m_type(in_other.m_type)
    {
        ++LiveNodes();
    }

    ~TestExpr() override { --LiveNodes(); }

    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    AENodeType GetNodeType() const override { return m_type; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring(m_name); }

    bool IsEqual(const AENode* in_other) const override
    {
        // The base comparison runs first, and the cast is reached only if it succeeds. The cast is
        // unchecked, so a node that the base finds equal must really be a TestExpr.
        return AENode::IsEqual(in_other) && (m_name == static_cast<const TestExpr*>(in_other)->m_name);
    }

    const std::string& GetName() const { return m_name; }
    // Renaming also changes what IsEqual answers, since the name is part of a node's identity.
    void SetName(const std::string& in_name) { m_name = in_name; }

private:
    std::string m_name;
    AENodeType m_type;
};

// A shared value: counted, with AENode as its first base.
class TestValue : public TestExpr, public Support::UnsafeSharedObject
{
public:
    explicit TestValue(const std::string& in_name) : TestExpr(in_name, SQLEngine::AE_NT_COLUMN) {}
    // The shared base is default-constructed instead of copied, so a clone starts with sharing
    // state of its own and not that of its source.
    TestValue(const TestValue& in_other) : TestExpr(in_other), Support::UnsafeSharedObject() {}
    AENode* Clone() const override { return new TestValue(*this); }
    uint32_t GetChildCount() const override { return 0; }
    AENode* GetChild(uint32_t) override { return nullptr; }
    const AENode* GetChild(uint32_t) const override { return nullptr; }
};

class TestLeaf final : public SQLEngine::AETerminalExprT<TestExpr>
{
public:
    explicit TestLeaf(const std::string& in_name) : AETerminalExprT(in_name) {}
    // The defaulted copy still runs TestExpr's copy constructor, so clones are counted too.
    TestLeaf(const TestLeaf& in_other) = default;
    AENode* Clone() const override { return new TestLeaf(*this); }
};

class TestUnary final : public SQLEngine::AEUnaryExprT<TestExpr, TestExpr>
{
public:
    TestUnary(const std::string& in_name, AutoPtr<TestExpr> in_operand)
        : AEUnaryExprT(std::move(in_operand), in_name, SQLEngine::AE_NT_NOT)
    {
    }
    TestUnary(const TestUnary& in_other) = default;
    AENode* Clone() const override { return new TestUnary(*this); }
};

class TestBinary final : public SQLEngine::AEBinaryExprT<TestExpr, TestExpr, TestExpr>
{
public:
    TestBinary(const std::string& in_name, AutoPtr<TestExpr> in_left, AutoPtr<TestExpr> in_right)
        : AEBinaryExprT(std::move(in_left), std::move(in_right), in_name, SQLEngine::AE_NT_AND)
    {
    }
    TestBinary(const TestBinary& in_other) = default;
    AENode* Clone() const override { return new TestBinary(*this); }
};

// Two shared operands, as a LIKE predicate holds them.
class TestSharedBinary final : public SQLEngine::AEBinaryExprT<TestExpr, TestValue, TestValue,
                                                               SharedPtr<TestValue>, SharedPtr<TestValue>>
{
public:
    // The pointers are passed on without a move, so a caller may keep its own references and hand
    // the same value to several nodes.
    TestSharedBinary(const std::string& in_name, SharedPtr<TestValue> in_left, SharedPtr<TestValue> in_right)
        : AEBinaryExprT(in_left, in_right, in_name, SQLEngine::AE_NT_LIKE_PREDICATE)
    {
    }
    TestSharedBinary(const TestSharedBinary& in_other) = default;
    AENode* Clone() const override { return new TestSharedBinary(*this); }
};

class TestTernary final : public SQLEngine::AETernaryExprT<TestExpr, TestExpr, TestExpr, TestExpr>
{
public:
    TestTernary(const std::string& in_name, AutoPtr<TestExpr> in_first, AutoPtr<TestExpr> in_second,
                AutoPtr<TestExpr> in_third)
        : AETernaryExprT(std::move(in_first), std::move(in_second), std::move(in_third), in_name,
                         SQLEngine::AE_NT_SEARCHED_UPDATE)
    {
    }
    TestTernary(const TestTernary& in_other) = default;
    AENode* Clone() const override { return new TestTernary(*this); }
};

// A list of shared values.
class TestValueList final : public SQLEngine::AENodeListT<TestExpr, TestValue>
{
public:
    explicit TestValueList(const std::string& in_name) : AENodeListT(in_name, SQLEngine::AE_NT_VALUE_LIST) {}
    TestValueList(const TestValueList& in_other) = default;
    AENode* Clone() const override { return new TestValueList(*this); }

    bool IsEqual(const AENode* in_other) const override
    {
        // Compares name, type and number of children, but not the children themselves: two lists
        // of the same name with 2 and 3 values differ, while two with 2 different values each are
        // equal here.
        return TestExpr::IsEqual(in_other) && (GetChildCount() == in_other->GetChildCount());
    }
};

// A list of owned nodes.
class TestOwnedList final : public SQLEngine::AENodeListT<TestExpr, TestExpr, AutoPtr<TestExpr>>
{
public:
    explicit TestOwnedList(const std::string& in_name)
        : AENodeListT(in_name, SQLEngine::AE_NT_SET_CLAUSE_LIST)
    {
    }
    TestOwnedList(const TestOwnedList& in_other) = default;
    AENode* Clone() const override { return new TestOwnedList(*this); }
};

// A class that overrides IsEquivalent (as commutative operators do) is asked through its own
// operation, also below a node that keeps the default.
class CommutativeNode final : public SQLEngine::AEBinaryExprT<TestExpr, TestExpr, TestExpr>
{
public:
    CommutativeNode(AutoPtr<TestExpr> in_left, AutoPtr<TestExpr> in_right)
        : AEBinaryExprT(std::move(in_left), std::move(in_right), "add", SQLEngine::AE_NT_ADD)
    {
    }
    CommutativeNode(const CommutativeNode&) = default;

    // Shared by all instances and not reset here, so a test must set it to zero or compare against
    // an earlier reading.
    static int s_swappedComparisons;
    AENode* Clone() const override { return new CommutativeNode(*this); }

    bool IsEquivalent(const AENode* in_other) const override
    {
        if ((nullptr == in_other) || !IsEqual(in_other))
        {
            return false;
        }
        // The default comparison goes first, so a match found there leaves the counter alone.
        if (IsEquivalentByDefault(in_other))
        {
            return true;
        }
        // Counted after the calls, so the recursion stays a recursion under optimisation.
        const bool isSwapped = GetChild(0)->IsEquivalent(in_other->GetChild(1)) &&
                               GetChild(1)->IsEquivalent(in_other->GetChild(0));
        // Counts attempts, not successes: comparing a+b with c+d adds one for this node although
        // the result is false.
        ++s_swappedComparisons;
        return isSwapped;
    }
};

// Being inline, the definition may sit in a header that several source files include.
inline int CommutativeNode::s_swappedComparisons = 0;

// A node whose Validate checks itself and then walks its children through the default.
class CheckedNode final : public SQLEngine::AEUnaryExprT<TestExpr, TestExpr>
{
public:
    // The node only borrows the log, and a clone writes to the same one, so the vector must
    // outlive them all.
    CheckedNode(const std::string& in_name, AutoPtr<TestExpr> in_operand, std::vector<std::string>& io_log)
        : AEUnaryExprT(std::move(in_operand), in_name, SQLEngine::AE_NT_QUERY), m_log(&io_log)
    {
    }
    CheckedNode(const CheckedNode&) = default;
    AENode* Clone() const override { return new CheckedNode(*this); }

    void Validate() override
    {
        // Logged before the check, so a failing node is the last entry: for a chain a, bad, c the
        // log holds "a" and "bad", and c is not reached.
        m_log->push_back(GetName());
        if ("bad" == GetName())
        {
            throw std::runtime_error("bad node");
        }
        AENode::Validate();
    }

private:
    std::vector<std::string>* m_log;
};

inline AutoPtr<TestExpr> MakeLeaf(const std::string& in_name)
{
    return AutoPtr<TestExpr>(new TestLeaf(in_name));
}

inline AutoPtr<TestExpr> MakeUnary(const std::string& in_name, AutoPtr<TestExpr> in_operand)
{
    return AutoPtr<TestExpr>(new TestUnary(in_name, std::move(in_operand)));
}

inline AutoPtr<TestExpr> MakeBinary(const std::string& in_name, AutoPtr<TestExpr> in_left,
                                    AutoPtr<TestExpr> in_right)
{
    return AutoPtr<TestExpr>(new TestBinary(in_name, std::move(in_left), std::move(in_right)));
}

// A chain of unary nodes above a leaf, the deepest shape a tree can take.
inline AutoPtr<TestExpr> MakeChain(uint32_t in_depth)
{
    // The leaf counts towards the depth: 3 gives two unary nodes above a leaf, and both 0 and 1
    // give the leaf alone.
    AutoPtr<TestExpr> node = MakeLeaf("leaf");
    for (uint32_t i = 1; i < in_depth; ++i)
    {
        node = MakeUnary("u", std::move(node));
    }
    return node;
}

// The message key and parameters of the ErrorException that the call throws.
struct ThrownError
{
    std::string m_key;
    std::vector<std::string> m_params;
    int m_component;
    int m_diagState;
};

// Only ErrorException is caught; any other type, such as CheckedNode's runtime_error, passes
// through to the caller.
inline ThrownError CatchThrownError(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const Support::ErrorException& e)
    {
        ThrownError thrown{
            e.GetMessageKeyOrText().GetAsUTF8(), {}, e.GetComponentId(), static_cast<int>(e.GetStateKey())};
        for (const Support::varav_wstring& param : e.GetMessageParams())
        {
            thrown.m_params.push_back(param.GetAsUTF8());
        }
        return thrown;
    }
    // Records a failure without ending the test, so a placeholder with an empty key and -1 for
    // both numbers still has to be returned.
    ADD_FAILURE() << "nothing was thrown";
    return ThrownError{"", {}, -1, -1};
}

} // namespace AETest
} // namespace Tests
} // namespace Varav

#endif
