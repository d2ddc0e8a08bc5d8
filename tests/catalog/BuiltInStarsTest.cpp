// The built-in star list against the names and telling rows it must reproduce, and against
// values converted by hand from its source lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "catalog/BuiltInStars.h"

namespace deskeph::catalog {
namespace {

// Runs of blanks shortened to one, leading and trailing blanks dropped.
std::string Collapse(std::string_view text) {
  // A blank is added only when out already ends in something else, so leading blanks never get in
  // and a run leaves a single one: "ALP  AND" becomes "ALP AND", and eight blanks become the empty
  // string.
  std::string out;
  for (char c : text) {
    if (c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  // The loop leaves at most one trailing blank, so a single pop_back is enough. The empty() test
  // has to come first, because back() on an empty string is undefined.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Declinations are in degrees while std::cos wants radians.
double CosDeg(double deg) { return std::cos(deg * std::numbers::pi / 180.0); }

// Turns a record number, counted from 1, into a list index counted from 0. n must lie in 1 to 200:
// a 0 would become a huge index after the cast.
const CatalogStar& Record(int n) { return BuiltInStars()[static_cast<std::size_t>(n - 1)]; }

// One expected record, compared without any tolerance. The names carry their padding to eight
// characters, and the last three numbers are float like the stored ones, since 0.024f and the
// double 0.024 are different values.
struct TellingRow {
  int record;
  const char* name1;
  const char* name2;
  const char* name3;
  double ra, dec, pmRa, pmDec;
  float parallax, radialVelocity, magnitude;
};

// Exactly as stored; the numbers are the printed decimals.
constexpr TellingRow kTellingRows[] = {
    {1, "ALP  AND", "ALPHERAT", "+28    4", 0.1397958333, 29.0904388889, 1.039, -16.33, 0.024f,
     -12.0f, 2.06f},
    {5, "ALP  ERI", "ACHERNAR", "-57  334", 1.62857, -57.2367166667, 1.173, -3.47, 0.023f, 16.0f,
     0.46f},
    {11, "BET  ORI", "RIGEL   ", "- 8 1063", 5.2422966667, -8.2016611111, 0.003, -0.13, 0.013f,
     21.0f, 0.12f},
    {30, "ALP1 CRU", "ACRUX   ", "-62 2745", 12.4432975, -63.09905, -0.524, -1.21, 0.0f, -11.0f,
     1.58f},
    {55, "ALP  GRU", "AL NA'IR", "-4714063", 22.1372222222, -46.9609972222, 1.259, -15.1, 0.051f,
     12.0f, 1.74f},
    {66, "ALP  UMI", "POLARIS ", "+88    8", 2.5301955556, 89.2640888889, 19.877, -1.52, 0.007f,
     -17.0f, 2.02f},
    {200, "EPS  OPH", "        ", "- 4 4086", 16.3053583333, -4.6924972222, 0.566, 4.1, 0.036f,
     -10.0f, 3.24f},
};

// EXPECT_EQ on floating-point values demands identical numbers. That works here because the same
// decimal gives the same double or float wherever it is written, so a changed last digit in the
// list fails.
TEST(BuiltInStarsTest, TellingRowsAreStoredExactly) {
  for (const TellingRow& row : kTellingRows) {
    SCOPED_TRACE("record " + std::to_string(row.record));
    const CatalogStar& s = Record(row.record);
    // Both sides are compared as text with their full length, so a missing padding blank fails
    // too. NamesFollowTheList would let that pass.
    EXPECT_EQ(View(s.name1), std::string_view(row.name1));
    EXPECT_EQ(View(s.name2), std::string_view(row.name2));
    EXPECT_EQ(View(s.name3), std::string_view(row.name3));
    EXPECT_EQ(s.ra, row.ra);
    EXPECT_EQ(s.dec, row.dec);
    EXPECT_EQ(s.pmRa, row.pmRa);
    EXPECT_EQ(s.pmDec, row.pmDec);
    EXPECT_EQ(s.parallax, row.parallax);
    EXPECT_EQ(s.radialVelocity, row.radialVelocity);
    EXPECT_EQ(s.magnitude, row.magnitude);
  }
}

// Expected names in the form Collapse gives. An empty string stands for a name field that is all
// blanks.
struct ListedNames {
  const char* name1;  // blanks collapsed
  const char* name2;
};

// All 200 records by record number; records 141 and 181 have no name1 or name2.
constexpr std::array<ListedNames, 200> kListedNames = {{
    {"ALP AND", "ALPHERAT"}, {"ALP PHE", "ANKAA"}, {"ALP CAS", "SCHEDAR"}, {"BET CET", "DIPHDA"},  // 1
    {"ALP ERI", "ACHERNAR"}, {"ALP ARI", "HAMAL"}, {"THE1 ERI", "ACAMAR"}, {"ALP CET", "MENKAR"},  // 5
    {"ALP PER", "MIRFAK"}, {"ALP TAU", "ALDEBARA"}, {"BET ORI", "RIGEL"}, {"ALP AUR", "CAPELLA"},  // 9
    {"GAM ORI", "BELLATRI"}, {"BET TAU", "ELNATH"}, {"EPS ORI", "ALNILAM"}, {"ALP ORI", "BETELGEU"},  // 13
    {"ALP CAR", "CANOPUS"}, {"ALP CMA", "SIRIUS"}, {"EPS CMA", "ADHARA"}, {"ALP CMI", "PROCYON"},  // 17
    {"BET GEM", "POLLUX"}, {"EPS CAR", "AVIOR"}, {"LAM VEL", "SUHAIL"}, {"BET CAR", "MIAPLACI"},  // 21
    {"ALP HYA", "ALPHARD"}, {"ALP LEO", "REGULUS"}, {"ALP UMA", "DUBHE"}, {"BET LEO", "DENEBOLA"},  // 25
    {"GAM CRV", "GIENAH"}, {"ALP1 CRU", "ACRUX"}, {"GAM CRU", "GACRUX"}, {"EPS UMA", "ALIOTH"},  // 29
    {"ALP VIR", "SPICA"}, {"ETA UMA", "ALKAID"}, {"BET CEN", "HADAR"}, {"THE CEN", "MENKENT"},  // 33
    {"ALP BOO", "ARCTURUS"}, {"ALP CEN", "RIGIL KE"}, {"ALP2 LIB", "ZUBENELG"}, {"BET UMI", "KOCHAB"},  // 37
    {"ALP CRB", "ALPHECCA"}, {"ALP SCO", "ANTARES"}, {"ALP TRA", "ATRIA"}, {"ETA OPH", "SABIK"},  // 41
    {"LAM SCO", "SHAULA"}, {"ALP OPH", "RASALHAG"}, {"GAM DRA", "ELTANIN"}, {"EPS SGR", "KAUS AUS"},  // 45
    {"ALP LYR", "VEGA"}, {"SIG SGR", "NUNKI"}, {"ALP AQL", "ALTAIR"}, {"ALP PAV", "PEACOCK"},  // 49
    {"ALP CYG", "DENEB"}, {"EPS PEG", "ENIF"}, {"ALP GRU", "AL NA'IR"}, {"ALP PSA", "FOMALHAU"},  // 53
    {"ALP PEG", "MARKAB"}, {"BET CRU", "MIMOSA"}, {"GAM2 VEL", "AL SUHAI"}, {"GAM GEM", "ALHENA"},  // 57
    {"DEL CMA", "WEZEN"}, {"BET CMA", "MIRZAM"}, {"ALP GEM", "CASTOR"}, {"THE SCO", "SARGAS"},  // 61
    {"BET AUR", "MENKALIN"}, {"ALP UMI", "POLARIS"}, {"BET PER", "ALGOL"}, {"KAP ORI", "SAIPH"},  // 65
    {"BET GRU", ""}, {"IOT CAR", ""}, {"ZET PUP", ""}, {"GAM1 AND", "ALMAAK"},  // 69
    {"GAM CYG", ""}, {"EPS SCO", ""}, {"BET AND", "MIRACH"}, {"ZET UMA", "MIZAR"},  // 73
    {"BET CAS", "CAPH"}, {"ETA CMA", ""}, {"BET UMA", "MERAK"}, {"DEL ORI", "MINTAKA"},  // 77
    {"KAP SCO", ""}, {"GAM UMA", "PHECDA"}, {"DEL SCO", "DSCHUBBA"}, {"EPS CEN", ""},  // 81
    {"DEL LEO", "ZOSMA"}, {"ALP CEP", "ALDERAMI"}, {"BET PEG", "SCHEAT"}, {"KAP VEL", ""},  // 85
    {"EPS CYG", ""}, {"ETA CEN", ""}, {"ALP LEP", "ARNEB"}, {"ZET OPH", ""},  // 89
    {"BET ARI", "SHERATAN"}, {"PI PUP", ""}, {"BET LIB", ""}, {"ALP COL", "PHACT"},  // 93
    {"ALP SER", "UNUKALHA"}, {"GAM CAS", ""}, {"DEL CAS", "RUCHBAH"}, {"ETA BOO", ""},  // 97
    {"BET ARA", ""}, {"UPS SCO", ""}, {"GAM AQL", "TARAZED"}, {"BET LUP", ""},  // 101
    {"BET HER", ""}, {"TAU PUP", ""}, {"BET CRV", ""}, {"DEL SGR", ""},  // 105
    {"GAM PEG", "ALGENIB"}, {"RHO PUP", ""}, {"DEL CEN", ""}, {"IOT ORI", ""},  // 109
    {"ALP LUP", ""}, {"BET HYI", ""}, {"IOT AUR", ""}, {"ALP2 CVN", "COR CARO"},  // 113
    {"BET1 SCO", "GRAFFIAS"}, {"ZET PER", ""}, {"IOT CEN", ""}, {"TAU SCO", ""},  // 117
    {"ALP TUC", ""}, {"BET ERI", "CURSA"}, {"ALP MUS", ""}, {"BET OPH", ""},  // 121
    {"LAM SGR", ""}, {"EPS VIR", "VINDEMIA"}, {"ETA TAU", "ALCYONE"}, {"EPS PER", ""},  // 125
    {"BET LEP", "NIHAL"}, {"ALP ARA", ""}, {"DEL CAP", ""}, {"BET DRA", ""},  // 129
    {"ZET TAU", ""}, {"GAM BOO", ""}, {"PI SCO", ""}, {"ALP HYI", ""},  // 133
    {"ZET AQL", ""}, {"PI SGR", ""}, {"THE CAR", ""}, {"DEL OPH", ""},  // 137
    {"", ""}, {"BET TRA", ""}, {"ZET CEN", ""}, {"GAM TRA", ""},  // 141
    {"ZET ARA", ""}, {"GAM2 SGR", ""}, {"BET AQR", "SADALSUU"}, {"BET TRI", ""},  // 145
    {"GAM PER", ""}, {"DEL CRU", ""}, {"BET CMI", ""}, {"MU 1 SCO", ""},  // 149
    {"DEL PER", ""}, {"EPS AUR", ""}, {"ZET CMA", ""}, {"SIG SCO", ""},  // 153
    {"ETA PEG", ""}, {"DEL CRV", ""}, {"OMI2 CMA", ""}, {"IOT UMA", ""},  // 157
    {"EPS LEO", ""}, {"GAM UMI", ""}, {"IOT1 SCO", ""}, {"PSI UMA", ""},  // 161
    {"DEL HER", ""}, {"ETA SGR", ""}, {"GAM GRU", ""}, {"GAM HYI", ""},  // 165
    {"NU PUP", ""}, {"EPS GEM", ""}, {"GAM ERI", "ZAURAK"}, {"MU GEM", ""},  // 169
    {"ALP AQR", "SADALMEL"}, {"MU UMA", ""}, {"EPS CRV", ""}, {"ALP IND", ""},  // 173
    {"BET COL", ""}, {"ZET DRA", ""}, {"DEL DRA", ""}, {"BET1 CYG", "ALBIREO"},  // 177
    {"", ""}, {"BET CAP", ""}, {"THE UMA", ""}, {"ETA AUR", ""},  // 181
    {"SIG PUP", ""}, {"EPS LEP", ""}, {"RHO PER", ""}, {"MU LEP", ""},  // 185
    {"ALP PIC", ""}, {"ZET HYA", ""}, {"ALP LYN", ""}, {"PHI SGR", ""},  // 189
    {"GAM LYR", ""}, {"PI 3 ORI", ""}, {"NU HYA", ""}, {"MU CEN", ""},  // 193
    {"GAM HYA", ""}, {"BET CEP", ""}, {"LAM CEN", ""}, {"EPS OPH", ""},  // 197
}};

// Ties each record number to its star. A record inserted, dropped or swapped shows up from that
// place on, because the expected names are found by position.
TEST(BuiltInStarsTest, NamesFollowTheList) {
  for (int n = 1; n <= 200; ++n) {
    SCOPED_TRACE("record " + std::to_string(n));
    const CatalogStar& s = Record(n);
    const ListedNames& listed = kListedNames[static_cast<std::size_t>(n - 1)];
    // Collapsing hides the column layout, so this checks the wording of a name;
    // NamesKeepTheirColumns checks where its characters stand.
    EXPECT_EQ(Collapse(View(s.name1)), listed.name1);
    EXPECT_EQ(Collapse(View(s.name2)), listed.name2);
  }
  // These two records have neither name1 nor name2, so the loop would accept any unnamed star in
  // their place. Their name3 pins them down.
  EXPECT_EQ(View(Record(141).name3), "-56 2270");
  EXPECT_EQ(View(Record(181).name3), "-3711907");
}

// Checks the fixed columns inside the eight-character names, which the collapsed comparison cannot
// see. Indexes count from 0, so column 4 is index 3.
TEST(BuiltInStarsTest, NamesKeepTheirColumns) {
  for (int n = 1; n <= 200; ++n) {
    SCOPED_TRACE("record " + std::to_string(n));
    const CatalogStar& s = Record(n);
    const std::string_view n1 = View(s.name1);
    // Records 141 and 181 have a blank name1 and skip the column checks; their name3 is still
    // checked below.
    if (n1 != "        ") {
      // Greek letter in 1-3 (left-aligned), component digit or blank in 4, blank in 5,
      // constellation in 6-8.
      EXPECT_NE(n1[0], ' ');
      // "MU 1 SCO" passes with its digit in column 4 and a blank in column 5, and "ALP  AND"
      // passes with blanks in both. A letter in column 4 fails.
      EXPECT_TRUE(n1[3] == ' ' || (n1[3] >= '1' && n1[3] <= '9'));
      EXPECT_EQ(n1[4], ' ');
      for (std::size_t i = 5; i < 8; ++i) {
        EXPECT_TRUE(n1[i] >= 'A' && n1[i] <= 'Z') << n1;
      }
    }
    // Sign, zone in 2 columns, number right-aligned in columns 4 to 8.
    const std::string_view n3 = View(s.name3);
    // Column 2 is left unchecked because a one-digit zone has a blank there, as in "- 8 1063". The
    // zone's last digit and the number's last digit must be present.
    EXPECT_TRUE(n3[0] == '+' || n3[0] == '-') << n3;
    EXPECT_TRUE(n3[2] >= '0' && n3[2] <= '9') << n3;
    EXPECT_TRUE(n3[7] >= '0' && n3[7] <= '9') << n3;
    // Becomes true at the first nonblank character of the number, and from there on each column
    // must hold a digit. So "    4" and "14063" pass, while a gap as in "12  3" fails.
    bool digits = false;
    for (std::size_t i = 3; i < 8; ++i) {
      if (n3[i] != ' ') digits = true;
      if (digits) {
        EXPECT_TRUE(n3[i] >= '0' && n3[i] <= '9') << n3;
      }
    }
  }
}

// Records 1 to 57 are in order of right ascension. The loop compares each with its successor, so
// it ends at 56; going on to 57 would compare across the end of this group.
TEST(BuiltInStarsTest, NavigationalStarsRunInRightAscension) {
  for (int n = 1; n < 57; ++n) {
    if (n == 39) continue;  // the pair 39/40 is the one exception
    EXPECT_LT(Record(n).ra, Record(n + 1).ra) << "records " << n << " and " << n + 1;
  }
  // Records 39 and 40 are reversed by less than 0.005 hours, which is 18 seconds of time. With the
  // next two checks the order is 38, 40, 39, 41, so exchanging the pair would sort the group and
  // nothing else is out of place.
  EXPECT_GT(Record(39).ra, Record(40).ra);
  EXPECT_LT(Record(39).ra - Record(40).ra, 0.005);
  EXPECT_LT(Record(38).ra, Record(40).ra);
  EXPECT_LT(Record(39).ra, Record(41).ra);
}

TEST(BuiltInStarsTest, FurtherStarsAreBright) {
  // mu Centauri (record 196), a variable Be star, has V = 3.43 in its source, just fainter than
  // the range of the others; it is kept as the source gives it.
  constexpr int kFainter = 196;
  // Pins the one exception to its exact value, so that skipping it in the loop leaves no gap.
  EXPECT_EQ(Record(kFainter).magnitude, 3.43f);
  for (int n = 58; n <= 200; ++n) {
    if (n == kFainter) continue;
    // Both limits are float literals, so a star exactly at a limit passes. Record 58, at 1.25,
    // sits on the lower one. A double limit could fall just beside the stored float of the same
    // decimal.
    EXPECT_GE(Record(n).magnitude, 1.25f) << "record " << n;
    EXPECT_LE(Record(n).magnitude, 3.39f) << "record " << n;
  }
}

// Broad limits for all records, meant for slips that the exact checks of a few records miss, such
// as exchanged columns or a value left in another unit.
TEST(BuiltInStarsTest, PlacesAndMotionsArePlausible) {
  for (int n = 1; n <= 200; ++n) {
    SCOPED_TRACE("record " + std::to_string(n));
    const CatalogStar& s = Record(n);
    EXPECT_GE(s.ra, 0.0);
    // 24 hours is the same direction as 0, so the upper limit is excluded and each direction has
    // one value.
    EXPECT_LT(s.ra, 24.0);
    EXPECT_LE(std::fabs(s.dec), 90.0);
    EXPECT_GE(s.parallax, 0.0f);
    // Parallax is in arcseconds, and no star reaches 1. A value left in milliarcseconds, such as
    // 11.71, fails here. Zero is allowed and occurs in record 30.
    EXPECT_LT(s.parallax, 1.0f);
    // Proper motion in arcseconds of great circle per century: Alpha Centauri's 368 is the most.
    const double pmTotal = std::hypot(s.pmRa * 15.0 * CosDeg(s.dec), s.pmDec);
    // For Sirius, -3.847 * 15 * cos(16.72 degrees) is about -55.3, and with -120.53 in declination
    // the total is about 133, well under the limit.
    EXPECT_LT(pmTotal, 400.0);
    EXPECT_LT(std::fabs(s.radialVelocity), 100.0f);
  }
}

// Values converted here from the source lines quoted beside them, in the units of CatalogStar.
struct SourceCheck {
  // The numbers are all double here, even those stored as float; the test narrows them when it
  // compares.
  int record;
  const char* name3;
  double ra, dec, pmRa, pmDec, parallax, radialVelocity, magnitude;
};

TEST(BuiltInStarsTest, MatchesItsSourceLines) {
  // star.cat: 2000 06 45  8.871 -16 42 57.99  -3.847 -120.53  -7.6 0.3751  -1.46 alCMa(Sirius)
  const double siriusDec = -(16 + 42 / 60.0 + 57.99 / 3600);
  // sefstars.txt: Mimosa ,beCru,ICRS,12,47,43.26877,-59,41,19.5792,-42.97,-16.18,10.3,11.71,1.25
  const double mimosaDec = -(59 + 41 / 60.0 + 19.5792 / 3600);
  // sefstars.txt: Mintaka ,deOri,ICRS,05,32,00.40009,-00,17,56.7424,0.64,-0.69,18.5,4.71,2.41,-00,983
  const double mintakaDec = -(0 + 17 / 60.0 + 56.7424 / 3600);
  // N Velorum, Hipparcos: 09 31 13.31891 -57 02 03.7578, pmRA* -32.54, pmDec 5.87 mas/yr,
  // parallax 13.65 mas, radial velocity -13.9 km/s, V 3.16.
  const double nVelDec = -(57 + 2 / 60.0 + 3.7578 / 3600);
  // sefstars.txt: Fuyue ,HR6630,ICRS,17,49,51.48081,-37,02,35.8975,40.59,27.24,24.7,25.92,3.21
  const double hr6630Dec = -(37 + 2 / 60.0 + 35.8975 / 3600);
  // Sources in milliarcseconds per year are converted: times 100 years and divided by 1000 gives
  // arcseconds per century, so pmDec is divided by 10. Their motion in right ascension includes
  // the cosine of the declination, so it is divided by that and by a further 15 for seconds of
  // time: for Mimosa -42.97 / 0.5047 / 150 is about -0.568. The Sirius line needs no conversion.
  // The minus sign stands before the whole declination because Mintaka has 0 degrees, which could
  // not carry it.
  const SourceCheck checks[] = {
      {18, "-16 1591", 6 + 45 / 60.0 + 8.871 / 3600, siriusDec, -3.847, -120.53, 0.3751, -7.6,
       -1.46},
      {58, "-59 4451", 12 + 47 / 60.0 + 43.26877 / 3600, mimosaDec,
       -42.97 / CosDeg(mimosaDec) / 150, -1.618, 0.01171, 10.3, 1.25},
      {80, "- 0  983", 5 + 32 / 60.0 + 0.40009 / 3600, mintakaDec, 0.64 / CosDeg(mintakaDec) / 150,
       -0.069, 0.00471, 18.5, 2.41},
      {141, "-56 2270", 9 + 31 / 60.0 + 13.31891 / 3600, nVelDec, -32.54 / CosDeg(nVelDec) / 150,
       0.587, 0.01365, -13.9, 3.16},
      {181, "-3711907", 17 + 49 / 60.0 + 51.48081 / 3600, hr6630Dec,
       40.59 / CosDeg(hr6630Dec) / 150, 2.724, 0.02592, 24.7, 3.21},
  };
  for (const SourceCheck& c : checks) {
    SCOPED_TRACE("record " + std::to_string(c.record));
    const CatalogStar& s = Record(c.record);
    EXPECT_EQ(View(s.name3), std::string_view(c.name3));
    // The expected places and motions are computed here, so their last bits may differ from the
    // stored decimals. The tolerance of 1e-12 absorbs that rounding and nothing larger.
    EXPECT_NEAR(s.ra, c.ra, 1e-12);
    EXPECT_NEAR(s.dec, c.dec, 1e-12);
    EXPECT_NEAR(s.pmRa, c.pmRa, 1e-12);
    EXPECT_NEAR(s.pmDec, c.pmDec, 1e-12);
    // Narrowed to float before comparing, since the double 0.3751 would not equal the stored
    // float. No tolerance is needed, as these values are plain decimals.
    EXPECT_EQ(s.parallax, static_cast<float>(c.parallax));
    EXPECT_EQ(s.radialVelocity, static_cast<float>(c.radialVelocity));
    EXPECT_EQ(s.magnitude, static_cast<float>(c.magnitude));
  }
}

}  // namespace
}  // namespace deskeph::catalog
