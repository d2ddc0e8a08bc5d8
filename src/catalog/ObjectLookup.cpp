#include "catalog/ObjectLookup.h"

#include <cstdlib>
#include <initializer_list>

namespace deskeph::catalog {

namespace {

constexpr char kBlank = ' ';

// Number of 200-record blocks of the catalog, as the integer part of count/200 + 0.999.
int CatalogBlockCount(const CatalogMemory& memory) {
  const int count = memory.lastRecord - memory.firstRecord + 1;
  return static_cast<int>(count / static_cast<double>(kCatalogBlockSize) + 0.999);
}

// A catalog name is taken when every typed character matched it, or when a typed text of 7 or
// 8 characters begins with the whole of a stored name of at least 6 characters (so that a name
// cut to 8 characters on entry still finds a longer stored one, e.g. POLARISX for POLARIS).
bool NameFound(const Name8& typedName, int nch, const Name8& name) {
  const int m = CountMatchedCharacters(typedName, name);
  return m == nch || (m >= 6 && nch >= 7 && m == CountNonBlank(name));
}

}  // namespace

Name8 NavigationObjectName(int k) {
  if (k < 1 || k > static_cast<int>(navigationNames.size())) return MakeName8("");
  return navigationNames[static_cast<std::size_t>(k - 1)];
}

int CountNonBlank(const Name8& text) {
  int n = 0;
  for (char c : text) {
    if (c != kBlank) ++n;
  }
  return n;
}

char UpperCaseLetter(char ch) {
  const auto u = static_cast<unsigned char>(ch);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - ('a' - 'A'));
  return ch;
}

int CountMatchedCharacters(const Name8& typed, const Name8& candidate) {
  int count = 0;
  std::size_t j = 0;  // characters of candidate used so far
  for (char e : typed) {
    if (e == kBlank) continue;
    for (;;) {
      if (j >= candidate.size()) return count;
      const char d = candidate[j++];
      bool match = (e == '_' && d == kBlank) || e == '?' || e == d;
      if (!match) {
        // Later tries with this typed character keep the capital.
        e = UpperCaseLetter(e);
        match = e == d;
      }
      if (match) break;
      if (d != kBlank) return count;
    }
    ++count;
  }
  return count;
}

std::int16_t ParseShortInteger(std::string_view text) {
  std::int32_t value = 0;
  std::int32_t placeValue = 1;
  bool signSeen = false;
  for (std::size_t i = 8; i-- > 0;) {
    const char c = i < text.size() ? text[i] : kBlank;
    if (c == kBlank) continue;
    if (signSeen) return 0;  // something stands left of the sign
    if (c == '-') {
      value = -value;
      signSeen = true;
    } else if (c == '+') {
      signSeen = true;
    } else if (c >= '0' && c <= '9') {
      // At most 8 digits, so value and placeValue stay below 10^8.
      value += (c - '0') * placeValue;
      placeValue *= 10;
    } else {
      return 0;
    }
  }
  if (std::abs(value) > 32767) return 0;
  return static_cast<std::int16_t>(value);
}

void LookupObject(CatalogMemory& memory, CatalogPager& pager, const Name8& typedName,
                  ObjectCode& code, Name8& displayName) {
  code = kObjectNotFound;
  displayName = MakeName8("");
  const int nch = CountNonBlank(typedName);
  if (nch == 0) return;

  // A record number of the catalog, paging until its block is in memory.
  const int blocks = CatalogBlockCount(memory);
  const int num = ParseShortInteger(View(typedName));
  if (num >= memory.firstRecord && num <= memory.lastRecord) {
    for (int b = 1; b <= blocks; ++b) {
      if (num >= memory.firstInMemory && num <= memory.lastInMemory) {
        const int k = num - memory.firstInMemory + 1;
        if (k > memory.SlotsInUse()) break;  // counters broken by a failed load
        code = static_cast<ObjectCode>(-k);
        displayName = memory.Slot(k).name1;
        return;
      }
      if (b < blocks) pager.LoadNextCatalogBlock();
    }
  }

  for (const BodyName& body : bodyNames) {
    if (CountMatchedCharacters(typedName, body.name) == nch) {
      code = body.code;
      displayName = body.name;
      return;
    }
  }

  // The names of every block once, starting with the one in memory; paging wraps around.
  for (int b = 1; b <= blocks; ++b) {
    const int slotsInUse = memory.SlotsInUse();
    for (int k = 1; k <= slotsInUse; ++k) {
      const CatalogStar& star = memory.Slot(k);
      for (const Name8* name : {&star.name1, &star.name2, &star.name3}) {
        if (NameFound(typedName, nch, *name)) {
          code = static_cast<ObjectCode>(-k);
          displayName = *name;
          return;
        }
      }
    }
    if (b < blocks) pager.LoadNextCatalogBlock();
  }
}

}  // namespace deskeph::catalog
