// The pocket calculator's arithmetic: the number being typed, its sign, the pending
// operator with its operand, and what each key does to them.
//
// Keys are characters (CP437): the digits, ".", backspace (8) and Esc (27) delete
// the last character, "_" and 241 (±) change the sign, "C" clears, and "+", "-",
// "*", "/", "=", "%" and Enter (13) apply the pending operation. In the error state
// only "C" does anything.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

enum class CalculatorStatus : std::uint8_t { first = 0, valid = 1, error = 2 };

class Calculator {
 public:
  // The number typed holds at most this many characters.
  static constexpr std::size_t kMaxTyped = 15;
  // A result that needs this many characters with its ten decimals is an error.
  static constexpr std::size_t kMaxResult = 27;

  Calculator() { clear(); }

  // True when the character is one of the calculator's keys (before upper-casing).
  static bool isKey(std::uint8_t key);
  // One key; false when it is none of the calculator's (nothing changes then).
  bool press(std::uint8_t key);
  void clear();

  // What the display shows: "Error", or the sign character (blank or "-") and the number.
  std::string displayText() const;

  CalculatorStatus status() const { return status_; }
  const std::string& number() const { return number_; }
  char sign() const { return sign_; }
  char pendingOperator() const { return operator_; }
  double operand() const { return operand_; }

  // The stored state, checked: false (and nothing changed) when it is not one the
  // keys could have made.
  bool restore(CalculatorStatus status, std::string number, char sign, char pendingOperator, double operand);

 private:
  double displayedValue() const;
  void calculate(char key);
  void setResult(double value);

  CalculatorStatus status_ = CalculatorStatus::first;
  std::string number_;
  char sign_ = ' ';
  char operator_ = '=';
  double operand_ = 0;
};

}  // namespace tools
