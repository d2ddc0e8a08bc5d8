// Object codes, the names of the solar-system bodies, and the lookup of an object by the name or
// number the user typed.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "catalog/CatalogMemory.h"
#include "catalog/CatalogStar.h"
#include "ephemeris/StoredEphemeris.h"

namespace deskeph::catalog {

// Result of a lookup: 0 to 10 a BodyId, -k the record in slot k of the block in memory (valid
// only while that block stays in memory), 99 not found.
using ObjectCode = std::int16_t;
inline constexpr ObjectCode kObjectNotFound = 99;

constexpr bool IsBodyCode(ObjectCode code) { return code >= 0 && code <= 10; }
constexpr bool IsCatalogCode(ObjectCode code) { return code <= -1 && code >= -kCatalogBlockSize; }

struct BodyName {
  Name8 name;
  ObjectCode code;
};

// Searched in this order, so that an abbreviation goes to the first body it fits: "M" the Moon,
// "MA" Mars, "ME" Mercury, "S" the Sun, "SA" Saturn.
inline constexpr std::array<BodyName, 11> bodyNames = {{
    {MakeName8("SUN"), ephemeris::kSun},
    {MakeName8("MOON"), ephemeris::kMoon},
    {MakeName8("VENUS"), ephemeris::kVenus},
    {MakeName8("JUPITER"), ephemeris::kJupiter},
    {MakeName8("SATURN"), ephemeris::kSaturn},
    {MakeName8("MERCURY"), ephemeris::kMercury},
    {MakeName8("MARS"), ephemeris::kMars},
    {MakeName8("URANUS"), ephemeris::kUranus},
    {MakeName8("NEPTUNE"), ephemeris::kNeptune},
    {MakeName8("PLUTO"), ephemeris::kPluto},
    {MakeName8("EARTH"), ephemeris::kEarth},
}};

// The objects of the navigation report's full listing: six bodies, then lookup patterns that
// reach the 57 navigational stars of the built-in list. "DENEB_" asks for a blank after DENEB so
// that DENEBOLA, which comes first, is passed over.
inline constexpr std::array<Name8, 63> navigationNames = {
    MakeName8("SUN"),      MakeName8("MOON"),     MakeName8("VENUS"),    MakeName8("MARS"),
    MakeName8("JUPITER"),  MakeName8("SATURN"),   MakeName8("ACAMAR"),   MakeName8("ACHERNAR"),
    MakeName8("ACRUX"),    MakeName8("ADHARA"),   MakeName8("ALDEBA"),   MakeName8("ALIOTH"),
    MakeName8("ALKAID"),   MakeName8("AL NA"),    MakeName8("ALNILAM"),  MakeName8("ALPHARD"),
    MakeName8("ALPHECCA"), MakeName8("ALPHER"),   MakeName8("ALTAIR"),   MakeName8("ANKAA"),
    MakeName8("ANTARES"),  MakeName8("ARCTURUS"), MakeName8("ATRIA"),    MakeName8("AVIOR"),
    MakeName8("BELLATR"),  MakeName8("BETELG"),   MakeName8("CANOPUS"),  MakeName8("CAPELLA"),
    MakeName8("DENEB_"),   MakeName8("DENEBOLA"), MakeName8("DIPHDA"),   MakeName8("DUBHE"),
    MakeName8("ELNATH"),   MakeName8("ELTANI"),   MakeName8("ENIF"),     MakeName8("FOMALH"),
    MakeName8("GACRUX"),   MakeName8("GIENAH"),   MakeName8("HADAR"),    MakeName8("HAMAL"),
    MakeName8("KAUS A"),   MakeName8("KOCHAB"),   MakeName8("MARKAB"),   MakeName8("MENKAR"),
    MakeName8("MENKENT"),  MakeName8("MIAPLAC"),  MakeName8("MIRFAK"),   MakeName8("NUNKI"),
    MakeName8("PEACOCK"),  MakeName8("POLLUX"),   MakeName8("PROCYON"),  MakeName8("RASALHA"),
    MakeName8("REGULUS"),  MakeName8("RIGEL__"),  MakeName8("RIGIL K"),  MakeName8("SABIK"),
    MakeName8("SCHEDAR"),  MakeName8("SHAULA"),   MakeName8("SIRIUS"),   MakeName8("SPICA"),
    MakeName8("SUHAIL"),   MakeName8("VEGA"),     MakeName8("ZUBENE"),
};

// Entry k (1 to 63) of navigationNames; 8 blanks for any other k.
Name8 NavigationObjectName(int k);

// Number of the 8 characters of text that are not blank (0 to 8).
int CountNonBlank(const Name8& text);

// ch with a to z replaced by A to Z; every other byte, those above 127 included, unchanged.
char UpperCaseLetter(char ch);

// How many non-blank characters of typed match candidate in order, stopping at the first that
// cannot (0 to 8). Typed blanks are ignored; candidate blanks that do not match are skipped;
// a typed "_" matches one candidate blank, "?" any one character; a typed lower-case letter
// also matches its capital.
int CountMatchedCharacters(const Name8& typed, const Name8& candidate);

// The integer written in the first 8 characters of text (fewer if text is shorter), read with
// blanks ignored and an optional sign as the leftmost non-blank character. 0 when the text is not
// such a number or its value exceeds 32767 in magnitude.
std::int16_t ParseShortInteger(std::string_view text);

// Finds the object the user typed (8 characters, blank-filled): first as a record number of the
// catalog, then as a body name, then as name1, name2 or name3 of a catalog record in slot order;
// the first match wins. Paging through a catalog of more than 200 records goes through pager,
// so memory may hold another block afterwards. Results: code (ObjectCode) and displayName (the
// body name, the catalog name matched, or name1 for a record number; 8 blanks for 99).
void LookupObject(CatalogMemory& memory, CatalogPager& pager, const Name8& typedName,
                  ObjectCode& code, Name8& displayName);

}  // namespace deskeph::catalog
