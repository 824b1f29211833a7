// German hyphenation by word lists.
//
// The text is upper-cased the German way and cut into runs of letters ("A".."Z", "Ä",
// "Ö", "Ü", "ß"); vowels are A E I O U Y Ä Ö Ü, the other letters consonants. Each run
// of four letters or more (positions s .. e-1, e the first non-letter after it) is
// divided on its own:
//
//  1. Exceptions (list P) are divided at fixed offsets and nothing else is tried.
//  2. Prefixes: unless list A matches at the start, up to two prefixes of list B, then
//     one of list C (its whole length, when no "E" follows it) or of lists D, E, F, G
//     (5, 4, 3 or 2 letters) are split off where a syllable can start after them.
//  3. Vowel groups: a pair of list I (not after "Q") is divided after its first vowel,
//     a group of three or more that begins with a pair of list H after that pair.
//  4. Consonants between two vowels: the division goes before the first position from
//     which a syllable can start, moved right over a group of list K and then back to
//     the first stem of list M or N, or to the end of a suffix of list L when a
//     division has been tried in the run already.
//
// A syllable can start at b when the letter at b or after it is a vowel and list O does
// not match at b, or when a consonant cluster of list J matches at b, a vowel follows
// it and the letter before b is not "C". A division at b is kept only when both pieces
// keep two letters (last division + 1 < b < e - 1), at most 40 in the text.
//
// Matching a list at a position: its words are compared in the order written below,
// and the search stops at the first word whose first letter comes after (by code) the
// letter at the position; the first word whose letters all stand there matches. So
// the order of the words decides what matches (DEST after EINI in list A never does).
#include "printing/hyphenation.h"

#include <array>
#include <string>

#include "common/german_upper_case.h"
#include "platform/cp437.h"

namespace printing {
namespace {

using Byte = unsigned char;

// The lists, in their search order, exactly as the program has always used them.
constexpr std::string_view listA = "ABER ANA ANI EINI DEST GEI INI INS NACHT UNIV";
constexpr std::string_view listB = "AB AN AUF AUS BANK NACH UN VER VOR";
constexpr std::string_view listC =
    "ALT BERG BETT EIN ERD FEST FETT GELD HAUS LANG LEIT MACHT MAUS MENSCH NETZ NORD NÄCHST OBER OST REIT RÜCK "
    "SCHRIFT SCHUL SPIEL SÜD TEST TIEF WASCH WEIT WETT WEG WEST"_cp;
constexpr std::string_view listD = "CHAUSSEE DURCH LETZTEND SPORT TRANS";
constexpr std::string_view listE = "DORT HOCH KNOBL ZEIT ÜBER"_cp;
constexpr std::string_view listF = "CHA DARB DARD DARL DARN DARR DART DONN EMPF ENT HIN HER MIT";
constexpr std::string_view listG = "BEEH BEEI BEEN BEERD BEINH BEIRR BEOB BEUN BEUR DA ER GE IN KOOR LATERNE OKT UM UR";
constexpr std::string_view listH = "AI AU AY EI EU EY ÄU"_cp;
constexpr std::string_view listI = "EA EÄ EÖ EÜ II IÄ IÖ IÜ OA OE UE UU"_cp;
constexpr std::string_view listJ =
    "BL BR CH CR DR FL FR GL GR KL KN KR PFL PF PH PL PR SCHL SCHM SCHN SCHR SCHW STR SPR SCH SP ST TH TR ZW";
constexpr std::string_view listK =
    "BS B CHTS CHS CHT CKT CH CK D FF FS F GS G HRS HL HM HN HR HT H KT K LBST LSCH LCH LFS LKS LTS LB LD LF LG LK "
    "LL LP LS LT L MPF MTS MM MP MT M NSCH NDS NGS ND NF NG NK NN NS NT NZ N PF PP PT P RSCH RCH RKT RST RB RD RF RG "
    "RK RM RN RS RT RZ R SCH ST S TSCH TZT TS TT TZ T XT Z ß"_cp;
constexpr std::string_view listL = "ATEI EITS GEIN IONS NSGE NTER TEIN UNGS";
constexpr std::string_view listM =
    "GABE GARTEN HAUS HEIT LADE LAND LER LICH LIG LOS PHA PREIS PUNKT RAND RAUM RECHT REICH RIBUT RIG RUF STEIN";
constexpr std::string_view listN =
    "AB ADAP ADR ALGO AKT AMT ANALY ANDER ANF ANGEB ANL ANSCH ANTWORT ANWALT ANZAHL APFEL APP ARBEIT ART ARZT AUF "
    "AUGE AUS AUTO EBENE ECK EIMER EIN ELEMENT ENERG ERFAHR ERHAL ERLEB ERKENN ERW ETW EXP INDU INF INH INS IMP OBER "
    "OPER ORDN ORDEN ORGA ORIENT ORT UHR UNFALL UNTER UMSATZ URLAUB URTEIL ÄRZT ÄNDER ÄMT ÖFEN ÖKO ÜB"_cp;
constexpr std::string_view listO = "ABE HEMPF KINGEN NUMBR NUMZUG SEINGA SUMZUG";

// List P: words divided only where the program says, by offsets from their start
// (0 is no division).
struct Exception {
  std::string_view word;
  std::array<int, 5> offsets;
};
constexpr std::array<Exception, 1> listP = {{{"WERKZEUGARTEN", {4, 8, 0, 0, 0}}}};

constexpr Byte upperAe = 142, upperOe = 153, upperUe = 154, sharpS = 225;

bool isLetter(Byte c) {
  return (c >= 'A' && c <= 'Z') || c == upperAe || c == upperOe || c == upperUe || c == sharpS;
}
bool isVowel(Byte c) {
  switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U': case 'Y': case upperAe: case upperOe: case upperUe:
      return true;
    default:
      return false;
  }
}
bool isConsonant(Byte c) { return isLetter(c) && !isVowel(c); }

// A list's words, in their order.
struct WordList {
  explicit WordList(std::string_view list) {
    for (std::size_t begin = 0; begin < list.size();) {
      std::size_t end = list.find(' ', begin);
      if (end == std::string_view::npos) end = list.size();
      words.push_back(list.substr(begin, end - begin));
      begin = end + 1;
    }
  }
  std::vector<std::string_view> words;
};

const WordList wordsA{listA}, wordsB{listB}, wordsC{listC}, wordsD{listD}, wordsE{listE}, wordsF{listF},
    wordsG{listG}, wordsH{listH}, wordsI{listI}, wordsJ{listJ}, wordsK{listK}, wordsL{listL}, wordsM{listM},
    wordsN{listN}, wordsO{listO};

// The upper-cased text with 1-based positions; 0 outside it.
class Letters {
 public:
  explicit Letters(std::string_view text) : text_(common::germanUpperCase(text)) {}
  int size() const { return static_cast<int>(text_.size()); }
  Byte at(int position) const {
    return position >= 1 && position <= size() ? static_cast<Byte>(text_[static_cast<std::size_t>(position - 1)]) : 0;
  }
  bool standsAt(std::string_view word, int position) const {
    for (std::size_t k = 0; k < word.size(); ++k)
      if (at(position + static_cast<int>(k)) != static_cast<Byte>(word[k])) return false;
    return true;
  }
  // The length of the list word that matches at the position, 0 for none.
  int match(const WordList& list, int position) const {
    const Byte here = at(position);
    for (std::string_view word : list.words) {
      if (static_cast<Byte>(word.front()) > here) return 0;
      if (standsAt(word, position)) return static_cast<int>(word.size());
    }
    return 0;
  }

 private:
  std::string text_;
};

// One run of letters, s .. e-1, and the divisions found in the whole text.
class Run {
 public:
  Run(const Letters& w, int start, int end, std::vector<int>& breaks)
      : w_(w), s_(start), e_(end), last_(start), breaks_(breaks) {}

  void divide() {
    for (const Exception& x : listP) {
      if (static_cast<Byte>(x.word.front()) > w_.at(s_)) break;
      if (w_.standsAt(x.word, s_)) {
        for (int offset : x.offsets) addBreak(s_ + offset);
        return;
      }
    }
    int j = s_;
    splitPrefixes(j);
    while (isConsonant(w_.at(j))) ++j;
    while (isLetter(w_.at(j))) {
      int k = j;
      while (isVowel(w_.at(j))) ++j;
      const int vowels = j - k;
      if (vowels >= 2) {
        if (w_.match(wordsI, k) != 0 && w_.at(k - 1) != 'Q')
          addBreak(k + 1);
        else if (vowels >= 3 && w_.match(wordsH, k) != 0)
          addBreak(k + 2);
      }
      k = j;
      while (isConsonant(w_.at(j))) ++j;
      if (isVowel(w_.at(j))) divideConsonants(k);
    }
  }

 private:
  bool syllableCanStart(int b) const {
    if ((isVowel(w_.at(b)) || isVowel(w_.at(b + 1))) && w_.match(wordsO, b) == 0) return true;
    const int cluster = w_.match(wordsJ, b);
    return cluster != 0 && isVowel(w_.at(b + cluster)) && w_.at(b - 1) != 'C';
  }

  void addBreak(int b) {
    attempted_ = true;
    if (last_ + 1 < b && b < e_ - 1 && static_cast<int>(breaks_.size()) < maxHyphenBreaks) {
      breaks_.push_back(b);
      last_ = b;
    }
  }

  // Moves j over `length` letters when a syllable can start after them, dividing there.
  void splitOff(int& j, int length) {
    if (!syllableCanStart(j + length)) return;
    j += length;
    addBreak(j);
  }

  void splitPrefixes(int& j) {
    if (w_.match(wordsA, j) != 0) return;
    for (int round = 0; round < 2; ++round)
      if (int length = w_.match(wordsB, j); length != 0) splitOff(j, length);
    if (int length = w_.match(wordsC, j); length != 0 && w_.at(j + length) != 'E') {
      splitOff(j, length);
      return;
    }
    struct Fixed {
      const WordList& list;
      int length;
    };
    for (const Fixed& f : {Fixed{wordsD, 5}, Fixed{wordsE, 4}, Fixed{wordsF, 3}, Fixed{wordsG, 2}}) {
      if (w_.match(f.list, j) != 0) {
        splitOff(j, f.length);
        return;
      }
    }
  }

  // The consonants from k on, up to a vowel.
  void divideConsonants(int k) {
    int limit = k;
    while (k < e_ && !syllableCanStart(k)) ++k;
    limit += w_.match(wordsK, limit);
    if (k < limit) {
      for (int i = k; i <= limit; ++i) {
        if (w_.match(wordsM, i) != 0 || (attempted_ && w_.match(wordsL, i - 4) != 0) || w_.match(wordsN, i) != 0) {
          k = i;
          break;
        }
      }
    }
    addBreak(k);
  }

  const Letters& w_;
  int s_;
  int e_;
  int last_;
  bool attempted_ = false;
  std::vector<int>& breaks_;
};

}  // namespace

std::vector<int> hyphenate(std::string_view text) {
  const Letters w(text);
  std::vector<int> breaks;
  int position = 1;
  while (position <= w.size()) {
    if (!isLetter(w.at(position))) {
      ++position;
      continue;
    }
    const int start = position;
    while (isLetter(w.at(position))) ++position;
    if (position - start >= 4) Run(w, start, position, breaks).divide();
  }
  return breaks;
}

}  // namespace printing
