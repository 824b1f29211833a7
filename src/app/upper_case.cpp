#include "app/upper_case.h"

namespace app {

// Until the common text services are in the tree: ASCII letters and the umlauts.
std::string upperCase(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
    else if (b == 129) b = 154;  // ü
    else if (b == 132) b = 142;  // ä
    else if (b == 148) b = 153;  // ö
    c = static_cast<char>(b);
  }
  return out;
}

}  // namespace app
