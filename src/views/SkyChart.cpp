/*
 * Draws the whole visible sky as one SVG string, each piece appended after the last, so the order
 * of the calls is the order of painting. SkyChartSvg writes the headings, the sky disc with its
 * grid, the ecliptic, the stars, the names, the bodies, the horizon and the key. Positions come
 * from the projection in SkyChartGeometry, where y grows downward. Before the bodies' names are
 * written, the discs of stars and bodies and the star names are collected as boxes; PlaceLabel
 * looks for a spot free of them and adds its own box for the names that follow.
 */
#include "views/SkyChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "views/PlanetColours.h"
#include "views/SvgText.h"

namespace deskeph::cli {

namespace {

using G = SkyChartGeometry;
using svg::Fixed;
using svg::Number;

constexpr double kDegree = ephemeris::kRadiansPerDegree;

// Colours: the sky inside the horizon, its lines, the ecliptic, the stars' ink.
constexpr std::string_view kSkyFill = "#eef3fa";
// The altitude labels in SkyChartSvg repeat this colour as a literal, so a change here has to be
// made there too.
constexpr std::string_view kGridStroke = "#6b7c93";
constexpr std::string_view kEclipticStroke = "#a6611a";
constexpr std::string_view kStarFill = "#000000";
constexpr std::string_view kMoonDark = "#5a5a5a";

// Disc radii in mm. They feed both the drawn discs and the boxes that names keep clear of, so the
// two stay in step when a size changes.
constexpr double kPlanetRadius = 1.7;
constexpr double kSunRadius = 3.2;
constexpr double kMoonRadius = 3.6;

// The text is passed on without escaping, so a catalog name has to go through svg::XmlText before
// it comes here.
void Text(std::string& out, double x, double y, std::string_view anchor, double size, std::string_view text,
          std::string_view extra = "") {
  svg::Text(out, x, y, anchor, Fixed(size, 1), text, extra);
}

// "altitude 23.4°, azimuth 145.2°": the apparent altitude, as the chart places it.
std::string WhereText(const reports::AltAzRow& row) {
  return "altitude " + Fixed(row.apparentAltitude, 1) + "\u00b0, azimuth " + Fixed(row.azimuth, 1) + "\u00b0";
}

// Exactly 0 counts as up. The test uses the altitude with refraction, so a body whose true
// position is slightly below the horizon can still be drawn. A NaN altitude fails the comparison
// and is left out.
bool Up(const reports::AltAzRow& row) { return row.apparentAltitude >= 0.0; }

// WriteMoon reads kMoonRadius directly, so the Moon's case here must keep returning the same
// constant or its label and box would no longer fit its disc.
double BodyRadius(std::int16_t code) {
  return code == ephemeris::kMoon ? kMoonRadius : code == ephemeris::kSun ? kSunRadius : kPlanetRadius;
}

// A rectangle of the chart, mm.
struct Box {
  double left, top, right, bottom;
  // The comparisons are strict, so boxes that merely share an edge do not overlap. Top is the
  // smaller y.
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// A body's name in bold at 3 mm, beside its disc of radius r at (x, y): to the right, to the
// left, above or below, the first of these that overlaps nothing taken (else the first); the
// box it takes is added.
void PlaceLabel(std::string& out, std::vector<Box>& taken, double x, double y, double r, const std::string& name) {
  constexpr double kSize = 3.0;
  // An estimate, as the real font is not measured: 0.62 of the font size per character. "Jupiter"
  // gives 0.62 * 3.0 * 7 = 13.02 mm.
  const double width = 0.62 * kSize * static_cast<double>(name.size());
  struct Place {
    double dx, dy;  // the start of the text's baseline from the centre
  };
  // In order of preference. The text is anchored at its start, so the places on the left subtract
  // the whole width: with r = 1.7 and a width of 13.02 the second starts at dx = -15.52. All eight
  // clear the body's own disc, which is already among the taken boxes; smaller offsets could make
  // a body block its own name.
  const Place places[] = {{r + 0.8, 1.0}, {-r - 0.8 - width, 1.0}, {r + 0.6, -r - 0.2}, {r + 0.6, r + 2.6},
                          {-width / 2.0, -r - 0.8}, {-width / 2.0, r + 3.0}, {-r - 0.6 - width, -r - 0.2},
                          {-r - 0.6 - width, r + 2.6}};
  const Place* chosen = &places[0];
  Box box{};
  for (const Place& p : places) {
    // The baseline lies inside the box: 2.4 mm of the 3 mm size are counted above it and 0.6 mm
    // below it for descenders.
    const Box candidate{x + p.dx, y + p.dy - kSize * 0.8, x + p.dx + width, y + p.dy + kSize * 0.2};
    bool free = true;
    for (const Box& t : taken) free = free && !candidate.Overlaps(t);
    if (free) {
      chosen = &p;
      box = candidate;
      break;
    }
    // Keeps the first place's box as the fallback. If no place is free, chosen still points at
    // places[0], and the box recorded below matches the text written.
    if (&p == &places[0]) box = candidate;
  }
  taken.push_back(box);
  Text(out, x + chosen->dx, y + chosen->dy, "start", kSize, name, " font-weight=\"bold\"");
}

// The Moon at (x, y): the dark disc, the lit part as a semicircle on the bright side and the
// terminator's half ellipse, turned so that the bright limb faces the Sun.
void WriteMoon(std::string& out, double x, double y, const reports::SkyObject& moon, const reports::MoonPhase& phase,
               const std::string& title, bool key = false) {
  // The bright limb's direction on the chart: the bearing from the direction toward the zenith
  // (toward the centre) through the direction of increasing azimuth.
  const double a = moon.position.azimuth * kDegree;
  // Toward the centre is (sin a, cos a) on the chart and increasing azimuth is (-cos a, sin a);
  // the bearing b mixes them as cos b and sin b. For a = 180 and b = 90 this gives dx = 1, dy = 0,
  // so no rotation: a Moon due south with its bright limb to the west is lit on the right.
  const double b = phase.brightLimbBearing * kDegree;
  const double dx = std::cos(b) * std::sin(a) - std::sin(b) * std::cos(a);
  const double dy = std::cos(b) * std::cos(a) + std::sin(b) * std::sin(a);
  const double rotation = std::atan2(dy, dx) / kDegree;
  const double k = std::clamp(phase.illuminatedFraction, 0.0, 1.0);
  const double r = kMoonRadius;
  // With r = 3.6, a fraction of 0.25 gives 1.8 (a crescent), 0.5 gives 0 (a straight edge) and 1
  // gives -3.6 (a full disc). The clamp above keeps the size of this value within r.
  const double terminator = r * (1.0 - 2.0 * k);  // where the terminator crosses the bright axis
  // The rotation is applied before the translation, so the disc turns about its own centre. The
  // Moon in the key gets no id, because an id must be unique within the document.
  out += "<g" + std::string(key ? "" : " id=\"Moon\"") + " transform=\"translate(" + Number(x) + "," + Number(y) + ") rotate(" + Number(rotation) +
         ")\">\n<title>" + title + "</title>\n";
  out += "<circle cx=\"0\" cy=\"0\" r=\"" + Number(r) + "\" fill=\"" + std::string(kMoonDark) + "\"/>\n";
  // The first arc runs from the top through +x to the bottom, the bright half. The second returns
  // along the terminator: sweep 0 bulges toward +x and leaves a crescent, sweep 1 bulges the other
  // way and adds to the half. A zero x radius is drawn as a straight line. At k = 0 both arcs
  // would coincide and enclose nothing.
  if (k > 0.0) {
    out += "<path d=\"M 0 " + Number(-r) + " A " + Number(r) + " " + Number(r) + " 0 0 1 0 " + Number(r) + " A " +
           Number(std::fabs(terminator)) + " " + Number(r) + " 0 0 " + (terminator > 0.0 ? "0" : "1") + " 0 " +
           Number(-r) + " Z\" fill=\"" + std::string(BodyColour(ephemeris::kMoon)) + "\"/>\n";
  }
  out += "<circle cx=\"0\" cy=\"0\" r=\"" + Number(r) + "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.3\"/>\n";
  out += "</g>\n";
}

// The ecliptic: runs of its points down to 30 degrees below the horizon, clipped to the sky.
void WriteEcliptic(std::string& out, const std::vector<reports::EclipticPoint>& points) {
  // Starts with one empty run so that back() is valid from the first point on.
  std::vector<std::string> runs(1);
  for (const reports::EclipticPoint& p : points) {
    // Points a little below the horizon are kept so that the line reaches the rim before the clip
    // cuts it: altitude -30 falls 114.67 mm from the centre, outside the 86 mm circle. Leaving out
    // the deeper points must break the line, or a chord would join the two ends. A new run is
    // opened only after one with points, so a stretch of skipped points adds at most one.
    if (p.apparentAltitude < -30.0) {
      if (!runs.back().empty()) runs.emplace_back();
      continue;
    }
    runs.back() += Number(G::X(p.apparentAltitude, p.azimuth)) + "," + Number(G::Y(p.apparentAltitude, p.azimuth)) + " ";
  }
  out += "<g clip-path=\"url(#sky)\">\n<title>ecliptic</title>\n";
  for (const std::string& run : runs) {
    // The last run is empty when the list ends below the limit, and the sole run is empty when no
    // point was kept.
    if (run.empty()) continue;
    out += "<polyline fill=\"none\" stroke=\"" + std::string(kEclipticStroke) +
           "\" stroke-width=\"0.4\" stroke-dasharray=\"1.6 0.8\" points=\"" + run + "\"/>\n";
  }
  out += "</g>\n";
}

}  // namespace

// Magnitude 0 gives 0.3 + 0.3 * 6 = 2.1 mm. From magnitude 6 on the radius stays at 0.3, so faint
// stars remain visible, and stars brighter than about -1.67 stay at 2.6.
double StarRadius(double magnitude) { return std::clamp(0.3 + 0.3 * (6.0 - magnitude), 0.3, 2.6); }

std::string SkyChartSvg(const reports::SkyAtInstant& sky, const SkyChartSettings& settings) {
  const std::string when = svg::ZoneDateTime(sky.ut, settings.zone) + " " + svg::ZoneText(settings.zone);
  // Angle chooses E or W by the sign alone, so the longitude is reduced before it is printed.
  const double longitude = ephemeris::ReduceLongitude(settings.place.longitude);
  const std::string where = "Latitude " + svg::Angle(settings.place.latitude, 'N', 'S') + ", longitude " +
                            svg::Angle(longitude, 'E', 'W') + ", height " + Fixed(settings.place.height, 0) + " m";
  // Used both as the document's title and as the visible heading, unescaped each time, so the note
  // has to be valid XML text already.
  const std::string title = "The sky on " + when + (settings.instantNote.empty() ? "" : ", " + settings.instantNote);
  std::string out = svg::OpenDocument(G::kWidth, G::kHeight, title + " \u2013 " + where);
  Text(out, G::kWidth / 2.0, 10.0, "middle", 4.8, title, " font-weight=\"bold\"");
  Text(out, G::kWidth / 2.0, 16.5, "middle", 3.6, where);
  // The limit is only printed here. No star is filtered by it, so sky.stars has to be selected
  // with the same limit for the line to be true.
  Text(out, G::kWidth / 2.0, 21.5, "middle", 3.0,
       "Stars brighter than magnitude " + Fixed(settings.magnitudeLimit, 1) +
           "; altitudes with refraction; north up, east to the left",
       " fill=\"#444444\"");

  // The sky, and the lines of altitude and the meridian and prime vertical.
  out += "<defs><clipPath id=\"sky\"><circle cx=\"" + Number(G::kCentreX) + "\" cy=\"" + Number(G::kCentreY) +
         "\" r=\"" + Number(G::kRadius) + "\"/></clipPath></defs>\n";
  out += "<circle cx=\"" + Number(G::kCentreX) + "\" cy=\"" + Number(G::kCentreY) + "\" r=\"" + Number(G::kRadius) +
         "\" fill=\"" + std::string(kSkyFill) + "\"/>\n";
  for (double altitude : {30.0, 60.0}) {
    // Distance from the centre is proportional to zenith distance: altitude 30 gives 57.33 mm and
    // altitude 60 gives 28.67 mm.
    const double r = (90.0 - altitude) / 90.0 * G::kRadius;
    out += "<circle cx=\"" + Number(G::kCentreX) + "\" cy=\"" + Number(G::kCentreY) + "\" r=\"" + Number(r) +
           "\" fill=\"none\" stroke=\"" + std::string(kGridStroke) +
           "\" stroke-width=\"0.25\" stroke-dasharray=\"1 1\"><title>altitude " + Fixed(altitude, 0) +
           "\u00b0</title></circle>\n";
    // Just inside the ring at its southern end, a little to the right of the meridian line so that
    // the two do not cross.
    Text(out, G::kCentreX + 1.0, G::kCentreY + r - 1.0, "start", 2.6, Fixed(altitude, 0) + "\u00b0",
         " fill=\"#6b7c93\"");
  }
  // Opposite azimuths on the horizon are the ends of a diameter: 0 and 180 make the meridian, from
  // (100, 32) to (100, 204), 90 and 270 the prime vertical.
  for (double azimuth : {0.0, 90.0}) {
    out += "<line x1=\"" + Number(G::X(0.0, azimuth)) + "\" y1=\"" + Number(G::Y(0.0, azimuth)) + "\" x2=\"" +
           Number(G::X(0.0, azimuth + 180.0)) + "\" y2=\"" + Number(G::Y(0.0, azimuth + 180.0)) + "\" stroke=\"" +
           std::string(kGridStroke) + "\" stroke-width=\"0.15\" stroke-opacity=\"0.6\"/>\n";
  }
  WriteEcliptic(out, sky.ecliptic);

  // The stars, the faint ones first so that a bright one is drawn over a faint neighbour.
  std::vector<const reports::SkyObject*> stars;
  // The pointers refer into sky.stars, which does not change during the call; sorting them leaves
  // the caller's rows in their own order.
  for (const reports::SkyObject& star : sky.stars) {
    if (Up(star.position)) stars.push_back(&star);
  }
  // A larger magnitude is a fainter star, hence the descending order. Stars of equal magnitude
  // keep their input order, so the same rows give the same document.
  std::stable_sort(stars.begin(), stars.end(),
                   [](const reports::SkyObject* a, const reports::SkyObject* b) { return a->magnitude > b->magnitude; });
  out += "<g fill=\"" + std::string(kStarFill) + "\">\n";
  for (const reports::SkyObject* star : stars) {
    const double x = G::X(star->position.apparentAltitude, star->position.azimuth);
    const double y = G::Y(star->position.apparentAltitude, star->position.azimuth);
    // A star without a name goes by its designation; the designation follows in brackets only when
    // both are present.
    const std::string name = svg::XmlText(star->name.empty() ? star->designation : star->name);
    const std::string designation =
        star->name.empty() || star->designation.empty() ? "" : " (" + svg::XmlText(star->designation) + ")";
    out += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(StarRadius(star->magnitude)) +
           "\"><title>" + name + designation + ", magnitude " + Fixed(star->magnitude, 2) + ", " +
           WhereText(star->position) + "</title></circle>\n";
  }
  // A second pass, so that no star's disc is painted over a name written before it. The limit is
  // strict: magnitude 1.5 itself gets no name.
  for (const reports::SkyObject* star : stars) {
    if (!(star->magnitude < kNamedStarMagnitude) || star->name.empty()) continue;
    const double x = G::X(star->position.apparentAltitude, star->position.azimuth);
    const double y = G::Y(star->position.apparentAltitude, star->position.azimuth);
    Text(out, x + StarRadius(star->magnitude) + 0.6, y + 1.0, "start", 2.6, svg::XmlText(star->name),
         " fill=\"#333333\"");
  }
  out += "</g>\n";

  // The names of the bodies, each where it covers no disc of a body and no name placed before it,
  // then the Sun and the planets over them, then the Moon: no text covers a disc.
  std::vector<Box> taken;
  // Every obstacle is collected before the first body is labelled, including the discs of bodies
  // that come later in the list.
  for (const reports::SkyObject* star : stars) {
    const double x = G::X(star->position.apparentAltitude, star->position.azimuth);
    const double y = G::Y(star->position.apparentAltitude, star->position.azimuth);
    const double r = StarRadius(star->magnitude);
    taken.push_back(Box{x - r, y - r, x + r, y + r});
    if (star->magnitude < kNamedStarMagnitude && !star->name.empty()) {
      // Repeats the place where the star's name was written above, at 1.6 mm per character, so
      // "Sirius" takes 9.6 mm. A change to that text's offset or size has to be made here as well.
      // The length is that of the raw name, as escaping would count entities as extra characters.
      const double left = x + r + 0.6;
      taken.push_back(Box{left, y + 1.0 - 2.2, left + 1.6 * static_cast<double>(star->name.size()), y + 1.5});
    }
  }
  for (const reports::SkyObject& body : sky.bodies) {
    if (!Up(body.position)) continue;
    const double x = G::X(body.position.apparentAltitude, body.position.azimuth);
    const double y = G::Y(body.position.apparentAltitude, body.position.azimuth);
    const double r = BodyRadius(body.code);
    taken.push_back(Box{x - r, y - r, x + r, y + r});
  }
  // Names are placed in the order of sky.bodies, so an earlier body has the first choice of place.
  for (const reports::SkyObject& body : sky.bodies) {
    if (!Up(body.position)) continue;
    const double x = G::X(body.position.apparentAltitude, body.position.azimuth);
    const double y = G::Y(body.position.apparentAltitude, body.position.azimuth);
    PlaceLabel(out, taken, x, y, BodyRadius(body.code), std::string(BodyName(body.code)));
  }
  for (const reports::SkyObject& body : sky.bodies) {
    if (!Up(body.position) || body.code == ephemeris::kMoon) continue;
    const double x = G::X(body.position.apparentAltitude, body.position.azimuth);
    const double y = G::Y(body.position.apparentAltitude, body.position.azimuth);
    const std::string name(BodyName(body.code));
    const bool sun = body.code == ephemeris::kSun;
    const double r = BodyRadius(body.code);
    out += "<circle id=\"" + name + "\" cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(r) +
           "\" fill=\"" + std::string(BodyColour(body.code)) + "\" stroke=\"#000000\" stroke-width=\"0.3\"><title>" +
           name + ", " + WhereText(body.position) + "</title></circle>\n";
    if (sun) {
      out += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"0.6\" fill=\"#000000\"/>\n";
    }
  }
  // Drawn after the other bodies, so the Moon covers the Sun or a planet that it meets on the
  // chart.
  for (const reports::SkyObject& body : sky.bodies) {
    if (!Up(body.position) || body.code != ephemeris::kMoon) continue;
    const double x = G::X(body.position.apparentAltitude, body.position.azimuth);
    const double y = G::Y(body.position.apparentAltitude, body.position.azimuth);
    WriteMoon(out, x, y, body, sky.moon,
              "Moon, " + WhereText(body.position) + ", illuminated " +
                  Fixed(std::clamp(sky.moon.illuminatedFraction, 0.0, 1.0) * 100.0, 0) + "%");
  }

  // The horizon and its points.
  out += "<circle cx=\"" + Number(G::kCentreX) + "\" cy=\"" + Number(G::kCentreY) + "\" r=\"" + Number(G::kRadius) +
         "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.6\"><title>horizon</title></circle>\n";
  const std::array<std::pair<double, const char*>, 4> points = {
      {{0.0, "N"}, {90.0, "E"}, {180.0, "S"}, {270.0, "W"}}};
  for (const auto& [azimuth, letter] : points) {
    // The letters stand 4 mm outside the horizon. East is subtracted, so "E" falls on the left at
    // x = 10 and "W" on the right at x = 190. The 1.6 mm added to y below centres the capitals on
    // that point.
    const double x = G::kCentreX - (G::kRadius + 4.0) * std::sin(azimuth * kDegree);
    const double y = G::kCentreY - (G::kRadius + 4.0) * std::cos(azimuth * kDegree);
    Text(out, x, y + 1.6, "middle", 4.6, letter, " font-weight=\"bold\"");
  }

  // The key: the stars' sizes, the bodies' colours, the ecliptic.
  double y = G::kCentreY + G::kRadius + 14.0;
  Text(out, 12.0, y + 1.2, "start", 3.0, "Magnitude");
  double x = 34.0;
  // Seven discs from x = 34 to x = 82, sized by the same StarRadius as the chart's stars so that
  // they can be compared directly.
  for (int m = -1; m <= 5; ++m) {
    out += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(StarRadius(m)) + "\" fill=\"" +
           std::string(kStarFill) + "\"/>\n";
    Text(out, x, y + 5.6, "middle", 2.6, std::to_string(m));
    x += 8.0;
  }
  x = 100.0;
  out += "<line x1=\"" + Number(x) + "\" y1=\"" + Number(y) + "\" x2=\"" + Number(x + 9.0) + "\" y2=\"" + Number(y) +
         "\" stroke=\"" + std::string(kEclipticStroke) + "\" stroke-width=\"0.4\" stroke-dasharray=\"1.6 0.8\"/>\n";
  Text(out, x + 11.0, y + 1.1, "start", 3.0, "Ecliptic");
  // Only the azimuth is needed, as WriteMoon takes the place on the page from its arguments. South
  // with a bearing of 90 leaves the figure unturned, the right half lit.
  reports::SkyObject keyMoon;
  keyMoon.position.azimuth = 180.0;
  WriteMoon(out, 142.0, y, keyMoon, reports::MoonPhase{0.5, 90.0}, "Moon at first quarter", true);
  Text(out, 147.0, y + 1.1, "start", 3.0, "Moon, lit part light");
  y += 11.0;
  x = 12.0;
  // The eight entries run from x = 12 to x = 173. The Moon is absent because it has its own entry
  // in the row above, and the Sun is shown here at a planet's size.
  for (std::int16_t body : {ephemeris::kSun, ephemeris::kMercury, ephemeris::kVenus, ephemeris::kMars,
                            ephemeris::kJupiter, ephemeris::kSaturn, ephemeris::kUranus, ephemeris::kNeptune}) {
    out += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(kPlanetRadius) + "\" fill=\"" +
           std::string(BodyColour(body)) + "\" stroke=\"#000000\" stroke-width=\"0.3\"/>\n";
    Text(out, x + 2.8, y + 1.1, "start", 3.0, BodyName(body));
    x += 23.0;
  }
  out += "</svg>\n";
  return out;
}

}  // namespace deskeph::cli
