#pragma once

#include <QStringList>

namespace store {
class Connection;
}

// Checks a bank as the program relies on it: question ids unique and well formed, every type
// numbered 1..count without gaps, keys in the form the program grades against, the configuration
// record readable and its counts satisfiable by the bank for fixed and random papers, and the
// accounts numbered 1..n in table order with "Guest" first. One line per problem, naming the
// question id where there is one; empty when the bank is sound.
namespace BankCheck {

QStringList problems(store::Connection& bank);

} // namespace BankCheck
