/*
 * Works as a small state machine that handles one key at a time. press edits the text in number_
 * or hands an operator to calculate, which applies the operator stored earlier to operand_ and the
 * shown number, then stores the new one. Status first means the next digit starts a new number,
 * valid that a number was typed and awaits calculation, and error that only "C" is obeyed.
 */
#include "tools/calculator.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace tools {

namespace {

constexpr std::uint8_t kBackspace = 8, kEnter = 13, kEsc = 27, kPlusMinus = 241;

bool isOperatorKey(std::uint8_t key) {
  return key == '+' || key == '-' || key == '*' || key == '/' || key == '=' || key == '%' || key == kEnter;
}

std::uint8_t upper(std::uint8_t key) { return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 32) : key; }

// Digits with at most one decimal point, not empty: what the keys and results make.
bool isNumberText(std::string_view text, std::size_t maxLength) {
  // "5." passes because typing can stop at the point, but ".5" does not, since the point key alone
  // makes "0.".
  if (text.empty() || text.size() > maxLength || text.front() == '.') return false;
  bool point = false;
  for (char c : text) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool Calculator::isKey(std::uint8_t key) {
  key = upper(key);
  return (key >= '0' && key <= '9') || key == '.' || key == kBackspace || key == kEsc || key == '_' ||
         key == kPlusMinus || key == 'C' || isOperatorKey(key);
}

void Calculator::clear() {
  status_ = CalculatorStatus::first;
  number_ = "0";
  sign_ = ' ';
  operator_ = '=';
  operand_ = 0;
}

std::string Calculator::displayText() const {
  if (status_ == CalculatorStatus::error) return "Error";
  return std::string(1, sign_) + number_;
}

double Calculator::displayedValue() const {
  double value = 0;
  // Not strtod: the decimal point must not follow the locale.
  std::from_chars(number_.data(), number_.data() + number_.size(), value);
  return sign_ == '-' ? -value : value;
}

bool Calculator::press(std::uint8_t key) {
  key = upper(key);
  if (!isKey(key)) return false;
  if (status_ == CalculatorStatus::error) {
    if (key == 'C') clear();
    return true;  // every other key is a blank here
  }
  if (key >= '0' && key <= '9') {
    // The shown number is a result or the initial zero, so the digit replaces it together with its
    // sign.
    if (status_ == CalculatorStatus::first) {
      number_ = std::string(1, static_cast<char>(key));
      sign_ = ' ';
    } else if (number_ == "0") {
      number_ = std::string(1, static_cast<char>(key));
    } else if (number_.size() < kMaxTyped) {
      number_ += static_cast<char>(key);
    }
    status_ = CalculatorStatus::valid;
  } else if (key == '.') {
    if (status_ == CalculatorStatus::first) {
      number_ = "0.";
      sign_ = ' ';
    } else if (number_.find('.') == std::string::npos && number_.size() < kMaxTyped) {
      number_ += '.';
    }
    status_ = CalculatorStatus::valid;
  } else if (key == kBackspace || key == kEsc) {
    // The status stays as it is, so after shortening a result the next digit still replaces it.
    if (number_.size() <= 1)
      number_ = "0";
    else
      number_.pop_back();
  } else if (key == '_' || key == kPlusMinus) {
    sign_ = sign_ == '-' ? ' ' : '-';
  } else if (key == 'C') {
    clear();
  } else {
    calculate(key == kEnter ? '=' : static_cast<char>(key));
  }
  return true;
}

// For 2 + 3 =, "+" finds "=" pending and keeps 2 as the operand, then "=" finds "+" pending and
// makes 5. With status first nothing is computed, so a second operator in a row merely replaces
// the pending one.
void Calculator::calculate(char key) {
  if (status_ == CalculatorStatus::valid) {
    double value = displayedValue();
    // 200 + 10 % turns 10 into 20 and gives 220; 6 * 50 % turns 50 into 0.5 and gives 3.
    if (key == '%') {
      if (operator_ == '+' || operator_ == '-')
        value = operand_ * value / 100;  // that share of the operand
      else if (operator_ == '*' || operator_ == '/')
        value /= 100;
    }
    switch (operator_) {
      case '+': value = operand_ + value; break;
      case '-': value = operand_ - value; break;
      case '*': value = operand_ * value; break;
      case '/':
        if (value == 0) {
          status_ = CalculatorStatus::error;
          return;
        }
        value = operand_ / value;
        break;
      default: break;  // "=" and "%": the number itself
    }
    setResult(value);
    if (status_ == CalculatorStatus::error) return;
  }
  operator_ = key;
  // Read back from the text, so calculation goes on with the ten decimals shown: 1 / 3 * 3 gives
  // 0.9999999999.
  operand_ = displayedValue();
  status_ = CalculatorStatus::first;
}

void Calculator::setResult(double value) {
  if (!std::isfinite(value)) {
    status_ = CalculatorStatus::error;
    return;
  }
  // Room for the largest double: 309 digits, the point and ten decimals make 320 characters.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 10);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // The point and decimals take 11 characters, so 15 digits before the point (26 in all) still fit
  // and 16 are an error. The check comes before trailing zeros are cut, so 1000000000000000 fails
  // too.
  if (ec != std::errc() || text.size() >= kMaxResult) {
    status_ = CalculatorStatus::error;
    return;
  }
  while (text.back() == '0') text.pop_back();
  // The fixed format always writes a point, which stops the zero trimming: 100 becomes "100." and
  // then "100", never "1".
  if (text.back() == '.') text.pop_back();
  number_ = text;
  // A result that rounds to zero shows no sign.
  sign_ = value < 0 && number_ != "0" ? '-' : ' ';
}

bool Calculator::restore(CalculatorStatus status, std::string number, char sign, char pendingOperator,
                         double operand) {
  bool statusOk = status == CalculatorStatus::first || status == CalculatorStatus::valid ||
                  status == CalculatorStatus::error;
  bool operatorOk = std::string_view("+-*/=%").find(pendingOperator) != std::string_view::npos;
  // Everything is checked before the first assignment, so a refused state leaves the calculator
  // untouched. The number may have 26 characters, the longest setResult lets through.
  if (!statusOk || !operatorOk || (sign != ' ' && sign != '-') || !std::isfinite(operand) ||
      !isNumberText(number, kMaxResult - 1))
    return false;
  status_ = status;
  number_ = std::move(number);
  sign_ = sign;
  operator_ = pendingOperator;
  operand_ = operand;
  return true;
}

}  // namespace tools
