// The compact printed form of a code tree, for tests and debugging.
#include <charconv>
#include <string>

#include "script/code_tree.h"

namespace vrun {

namespace {

// std::to_chars without a format gives the shortest form that reads back exactly, so 2.0 prints as
// "2" and 0.1 as "0.1".
std::string RealText(double real) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, real);
  return std::string(buffer, result.ptr);
}

// Maps assignment and operator codes to their source spelling. Any code not listed, such as 300,
// prints as "op300", so printing never fails on an unknown code.
std::string OperatorText(std::int32_t code) {
  switch (code) {
    case 101:
      return "=";
    case 102:
      return "+=";
    case 103:
      return "-=";
    case 104:
      return "*=";
    case 105:
      return "/=";
    case 114:
      return "|=";
    case 115:
      return "&=";
    case 116:
      return "^=";
    case 201:
      return "&&";
    case 202:
      return "||";
    case 203:
      return "!";
    case 204:
      return "<";
    case 205:
      return "<=";
    case 206:
      return "==";
    case 207:
      return "!=";
    case 208:
      return ">=";
    case 209:
      return ">";
    case 210:
      return "+";
    case 211:
      return "-";
    case 212:
      return "*";
    case 213:
      return "/";
    case 214:
      return "div";
    case 215:
      return "mod";
    case 216:
      return "^^";
    case 217:
      return "|";
    case 218:
      return "&";
    case 219:
      return "^";
    case 220:
      return "~";
    case 221:
      return "<<";
    case 222:
      return ">>";
    default:
      return "op" + std::to_string(code);
  }
}

// Only statement kinds have names here. Print handles Constant, Call, the variables and the
// operators before it would fall through to "?".
const char* StatementName(NodeKind kind) {
  switch (kind) {
    case NodeKind::EmptyProgram:
      return "empty";
    case NodeKind::EmptyStatement:
      return ";";
    case NodeKind::If:
      return "if";
    case NodeKind::While:
      return "while";
    case NodeKind::DoUntil:
      return "do";
    case NodeKind::For:
      return "for";
    case NodeKind::Repeat:
      return "repeat";
    case NodeKind::Exit:
      return "exit";
    case NodeKind::Break:
      return "break";
    case NodeKind::Continue:
      return "continue";
    case NodeKind::With:
      return "with";
    case NodeKind::Return:
      return "return";
    case NodeKind::Switch:
      return "switch";
    case NodeKind::Case:
      return "case";
    case NodeKind::Default:
      return "default";
    case NodeKind::Var:
      return "var";
    case NodeKind::GlobalVar:
      return "globalvar";
    case NodeKind::Block:
      return "block";
    default:
      return "?";
  }
}

// Builds one string by recursing over the subtree. The recursion depth follows the tree's depth,
// unlike the tree pass, which uses an explicit stack.
class Printer {
 public:
  Printer(const CodeTree& tree, const TreeNames& names) : tree_(tree), names_(names) {}

  void Print(NodeIndex index) {
    const RToken& node = tree_.Node(index);
    switch (node.kind) {
      case NodeKind::Constant:
        // The string is copied between quotes exactly as it is, with no escaping.
        if (node.value.IsString()) {
          out_ += '"';
          out_ += node.value.text.View();
          out_ += '"';
        } else {
          out_ += RealText(node.value.real);
        }
        return;
      // The child nodes are not printed, since the selector already sits in the node. A name x
      // under selector -6 prints as "-6.x".
      case NodeKind::FixedVariable:
        out_ += std::to_string(node.selector) + "." + VariableName(node.argument);
        return;
      case NodeKind::Variable:
        // The children are the selector followed by any indices, each printed after a space, as in
        // "(var x -6 3)".
        out_ += "(var " + VariableName(node.argument);
        PrintChildren(node);
        out_ += ')';
        return;
      case NodeKind::Call:
        out_ += "(call " + CallableName(node.argument);
        PrintChildren(node);
        out_ += ')';
        return;
      case NodeKind::Var:
      case NodeKind::GlobalVar:
        out_ += '(';
        out_ += StatementName(node.kind);
        // Each child's argument is the declared variable's id, so only names are printed, as in
        // "(var a b)".
        for (NodeIndex child : tree_.Children(node)) {
          out_ += ' ' + VariableName(tree_.Node(child).argument);
        }
        out_ += ')';
        return;
      case NodeKind::Assignment:
      case NodeKind::Unary:
      case NodeKind::Binary:
        out_ += '(' + OperatorText(node.argument);
        PrintChildren(node);
        out_ += ')';
        return;
      default:
        // A childless statement prints bare, without parentheses. An empty block therefore prints
        // "block", not "(block)".
        if (node.childCount == 0) {
          out_ += StatementName(node.kind);
          return;
        }
        out_ += '(';
        out_ += StatementName(node.kind);
        PrintChildren(node);
        out_ += ')';
        return;
    }
  }

  // The accumulated text is moved out, so a Printer gives its result only once.
  std::string Take() { return std::move(out_); }

 private:
  void PrintChildren(const RToken& node) {
    for (NodeIndex child : tree_.Children(node)) {
      out_ += ' ';
      Print(child);
    }
  }
  // With no resolver given, ids print as plain numbers.
  std::string VariableName(std::int32_t id) const {
    return names_.variable ? names_.variable(id) : std::to_string(id);
  }
  std::string CallableName(std::int32_t index) const {
    return names_.callable ? names_.callable(index) : std::to_string(index);
  }

  const CodeTree& tree_;
  // This is held by reference. DescribeTree's argument, including its default `{}`, lives for the
  // whole call.
  const TreeNames& names_;
  std::string out_;
};

}  // namespace

// Prints any subtree, not only the root, and leaves the tree unchanged.
std::string DescribeTree(const CodeTree& tree, NodeIndex index, const TreeNames& names) {
  Printer printer(tree, names);
  printer.Print(index);
  return printer.Take();
}

}  // namespace vrun
