/*
 * Builds, as one string, the SVG drawing of a single solar eclipse on a world map. Instants in the
 * row are dynamical-time Julian dates and become UT by subtracting deltaT, while the path's
 * instants are used as UT directly; degrees become millimetres through the geometry's X and Y. SVG
 * paints in document order, so the order of the appends is the stacking order: background and
 * graticule, coastlines, curves, markers, frame, key. The map and its key take a curve's style and
 * wording from the same two switch functions, which keeps them in step.
 */
#include "views/EclipseMap.h"

#include <cmath>
#include <cstdlib>

#include "views/SvgText.h"

namespace deskeph::cli {

namespace {

using G = EclipseMapGeometry;
using events::PathCurve;
using svg::Number;

// Colours of the curves (Okabe and Ito's, which read for colour-blind readers, on white paper).
struct CurveStyle {
  std::string_view colour;
  // Value for stroke-dasharray in millimetres; empty means a solid line, and the attribute is then
  // left out.
  std::string_view dashes;
  double width;
};

// Related curves share a colour: a northern and a southern limit look the same, while at sunrise
// and sunset a solid line marks the beginning and a dashed one the end. The key depends on this,
// as it shows one sample for each pair of limits.
CurveStyle StyleOf(PathCurve curve) {
  switch (curve) {
    case PathCurve::kCentralLine: return {"#000000", "", 0.5};
    case PathCurve::kCentralNorth:
    case PathCurve::kCentralSouth: return {"#d55e00", "", 0.7};
    case PathCurve::kPartialNorth:
    case PathCurve::kPartialSouth: return {"#0072b2", "2.5 1.2", 0.6};
    case PathCurve::kBeginsAtSunrise: return {"#009e73", "", 0.6};
    case PathCurve::kEndsAtSunrise: return {"#009e73", "1 1", 0.6};
    case PathCurve::kBeginsAtSunset: return {"#cc79a7", "", 0.6};
    case PathCurve::kEndsAtSunset: return {"#cc79a7", "1 1", 0.6};
  }
  return {"#000000", "", 0.5};
}

// Drawing order: later curves cover earlier ones where they cross, so the central line comes last
// and stays on top. A curve missing from this list would not be drawn, because EclipseMapSvg picks
// the runs by its entries.
constexpr PathCurve kCurves[] = {PathCurve::kPartialNorth,     PathCurve::kPartialSouth,  PathCurve::kBeginsAtSunrise,
                                 PathCurve::kEndsAtSunrise,    PathCurve::kBeginsAtSunset, PathCurve::kEndsAtSunset,
                                 PathCurve::kCentralNorth,     PathCurve::kCentralSouth,  PathCurve::kCentralLine};

// `extra` holds whole attributes, so callers begin it with a blank to part it from what precedes
// it.
void Text(std::string& out, double x, double y, std::string_view anchor, double size, std::string_view text,
          std::string_view extra = "") {
  svg::Text(out, x, y, anchor, svg::Fixed(size, 1), text, extra);
}

// "25.29° N, 104.15° W".
std::string LatLon(double latitude, double longitude) {
  // The letter and the printed number must both come from the reduced longitude; taking the sign
  // from the argument could give the wrong hemisphere.
  const double lon = ephemeris::ReduceLongitude(longitude);
  return svg::Fixed(std::fabs(latitude), 2) + "\u00b0 " + (latitude < 0.0 ? "S" : "N") + ", " +
         svg::Fixed(std::fabs(lon), 2) + "\u00b0 " + (lon < 0.0 ? "W" : "E");
}

std::string When(double ut, int zone) { return svg::ZoneDateTime(ut, zone, true) + " " + svg::ZoneText(zone); }

std::string Capitalised(std::string text) {
  // Changes ASCII letters only, and an empty string passes through because text[0] is read after
  // the empty() test.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

// The key in EclipseMapSvg cuts the prefix "northern limit of " off the kCentralNorth wording, so
// a change to that phrase must be made there too.
std::string PathCurveWords(PathCurve curve, events::EclipseType type) {
  const std::string central = type == events::EclipseType::kAnnular ? "annularity"
                              : type == events::EclipseType::kHybrid ? "the central eclipse"
                                                                     : "totality";
  switch (curve) {
    case PathCurve::kCentralLine: return "central line";
    case PathCurve::kCentralNorth: return "northern limit of " + central;
    case PathCurve::kCentralSouth: return "southern limit of " + central;
    case PathCurve::kPartialNorth: return "northern limit of the partial eclipse";
    case PathCurve::kPartialSouth: return "southern limit of the partial eclipse";
    case PathCurve::kBeginsAtSunrise: return "eclipse begins at sunrise";
    case PathCurve::kEndsAtSunrise: return "eclipse ends at sunrise";
    case PathCurve::kBeginsAtSunset: return "eclipse begins at sunset";
    case PathCurve::kEndsAtSunset: return "eclipse ends at sunset";
  }
  return "";
}

// The row and the path must describe the same eclipse: the headline and the observer's data come
// from the row, the curves and the yellow marker from the path, and nothing here compares them.
std::string EclipseMapSvg(const events::EclipseRow& row, const events::EclipsePath& path,
                          const std::vector<CoastRun>& coastlines, const EclipseViewSettings& settings) {
  const int zone = settings.zone;
  // deltaT is in seconds and a Julian date in days, hence 86400: a deltaT of 86.4 s takes off
  // 0.001 day.
  const double greatestUt = row.jd - row.deltaT / 86400.0;
  const std::string type(EclipseTypeName(row.type));
  const std::string title = Capitalised(type) + " solar eclipse of " + svg::ZoneDay(greatestUt, zone);
  std::string subtitle = "Greatest eclipse " + When(greatestUt, zone) + " at " +
                         LatLon(path.greatest.latitude, path.greatest.longitude) + ", magnitude " +
                         svg::Fixed(row.magnitude, 3);
  std::string observer;
  if (settings.place) {
    observer = "Observer at " + LatLon(settings.place->latitude, settings.place->longitude);
    // A place without a maximum or a magnitude counts as having no eclipse. One with both still
    // gets its figures when the Sun is down, with a note that it is not seen.
    if (row.local && row.local->maximum && row.local->magnitude) {
      observer += ": maximum " + When(row.local->maximum->jd - row.deltaT / 86400.0, zone) + ", magnitude " +
                  svg::Fixed(*row.local->magnitude, 3) + (row.local->visible ? "" : ", not seen (Sun below the horizon)");
    } else {
      observer += ": no eclipse there";
    }
  }
  std::string out = svg::OpenDocument(G::kWidth, G::kHeight, title + " \u2013 " + subtitle);
  Text(out, G::kWidth / 2.0, 9.0, "middle", 6.0, title, " font-weight=\"bold\"");
  Text(out, G::kWidth / 2.0, 15.5, "middle", 3.6, subtitle);
  if (!observer.empty()) Text(out, G::kWidth / 2.0, 21.0, "middle", 3.2, observer, " fill=\"#333333\"");

  // The frame and the graticule every 30 degrees.
  out += "<rect x=\"" + Number(G::X(-180.0)) + "\" y=\"" + Number(G::Y(90.0)) +
         "\" width=\"360\" height=\"180\" fill=\"#f4f8fc\"/>\n<g stroke=\"#9aa8b8\" stroke-width=\"0.15\">\n";
  // Only the inner lines are drawn, 11 meridians and 5 parallels; the edges at 180 degrees and at
  // the poles are left to the frame. The label loops below do include the edges.
  for (int lon = -150; lon <= 150; lon += 30) {
    out += "<line x1=\"" + Number(G::X(lon)) + "\" y1=\"" + Number(G::Y(90.0)) + "\" x2=\"" + Number(G::X(lon)) +
           "\" y2=\"" + Number(G::Y(-90.0)) + "\"/>\n";
  }
  for (int lat = -60; lat <= 60; lat += 30) {
    out += "<line x1=\"" + Number(G::X(-180.0)) + "\" y1=\"" + Number(G::Y(lat)) + "\" x2=\"" + Number(G::X(180.0)) +
           "\" y2=\"" + Number(G::Y(lat)) + "\"/>\n";
  }
  out += "</g>\n<g font-size=\"2.6\" fill=\"#555555\">\n";
  for (int lon = -180; lon <= 180; lon += 30) {
    const std::string label = lon == 0 ? "0\u00b0" : std::to_string(std::abs(lon)) + "\u00b0" + (lon < 0 ? "W" : "E");
    out += "<text x=\"" + Number(G::X(lon)) + "\" y=\"" + Number(G::Y(-90.0) + 3.6) + "\" text-anchor=\"middle\">" +
           label + "</text>\n";
  }
  for (int lat = -90; lat <= 90; lat += 30) {
    const std::string label = lat == 0 ? "0\u00b0" : std::to_string(std::abs(lat)) + "\u00b0" + (lat < 0 ? "S" : "N");
    out += "<text x=\"" + Number(G::X(-180.0) - 1.0) + "\" y=\"" + Number(G::Y(lat) + 0.9) +
           "\" text-anchor=\"end\">" + label + "</text>\n";
  }
  out += "</g>\n";

  // The coastlines.
  out += "<g fill=\"none\" stroke=\"#4d4d4d\" stroke-width=\"0.22\" stroke-linejoin=\"round\">\n";
  for (const CoastRun& run : coastlines) {
    out += "<polyline points=\"";
    // Coordinates are stored in hundredths of a degree, so 1234 means 12.34. Unlike the path
    // curves, a run is neither reduced nor broken at the map's edge, so it must arrive already
    // split there or a line would cross the whole map.
    for (const CoastPoint& p : run) {
      out += Number(G::X(p.longitude / 100.0)) + "," + Number(G::Y(p.latitude / 100.0)) + " ";
    }
    out += "\"/>\n";
  }
  out += "</g>\n";

  // The curves: each run as a line broken where it crosses the map's edge at 180 degrees, and a
  // point at each minute with its title.
  for (PathCurve curve : kCurves) {
    const CurveStyle style = StyleOf(curve);
    const std::string words = PathCurveWords(curve, row.type);
    const std::string dash = style.dashes.empty() ? "" : " stroke-dasharray=\"" + std::string(style.dashes) + "\"";
    for (const events::PathRun& run : path.runs) {
      if (run.curve != curve) continue;
      out += "<g>\n";
      std::string points;
      double lastLongitude = 0.0;
      auto flush = [&]() {
        // Each point ends with one blank, so the first and last blank differ only when there are
        // two points or more. "12,26 " has a single blank and gives no line; an empty string finds
        // none at either end and is skipped too.
        if (points.find(' ') != points.rfind(' ')) {
          out += "<polyline fill=\"none\" stroke=\"" + std::string(style.colour) + "\" stroke-width=\"" +
                 Number(style.width) + "\"" + dash + " points=\"" + points + "\"/>\n";
        }
        points.clear();
      };
      for (const events::PathPoint& p : run.points) {
        const double lon = ephemeris::ReduceLongitude(p.longitude);
        // Neighbouring points more than 180 degrees apart on the map have gone round its edge:
        // from 179.5 to -179.5 the difference is 359. Ending the line here avoids a stroke across
        // the map, and the new point starts the next piece.
        if (!points.empty() && std::fabs(lon - lastLongitude) > 180.0) flush();
        points += Number(G::X(lon)) + "," + Number(G::Y(p.latitude)) + " ";
        lastLongitude = lon;
      }
      // Writes the last piece, which no edge crossing has ended.
      flush();
      // The dots come after the lines so that they lie on top and their titles can be hovered.
      // They also show a piece of one point, for which flush draws nothing.
      for (const events::PathPoint& p : run.points) {
        out += "<circle cx=\"" + Number(G::X(ephemeris::ReduceLongitude(p.longitude))) + "\" cy=\"" +
               Number(G::Y(p.latitude)) + "\" r=\"" + Number(style.width * 0.6) + "\" fill=\"" +
               std::string(style.colour) + "\"><title>" + words + ", " + When(p.ut, zone) + ", " +
               LatLon(p.latitude, p.longitude) + "</title></circle>\n";
      }
      out += "</g>\n";
    }
  }

  // The point of greatest eclipse and the observer.
  {
    const double x = G::X(ephemeris::ReduceLongitude(path.greatest.longitude)), y = G::Y(path.greatest.latitude);
    out += "<g id=\"greatest\"><title>greatest eclipse, " + When(path.greatest.ut, zone) + ", " +
           LatLon(path.greatest.latitude, path.greatest.longitude) + "</title>\n";
    // A diamond reaching 2.4 mm from the point each way, with a dot at its exact centre.
    out += "<path d=\"M " + Number(x) + " " + Number(y - 2.4) + " L " + Number(x + 2.4) + " " + Number(y) + " L " +
           Number(x) + " " + Number(y + 2.4) + " L " + Number(x - 2.4) + " " + Number(y) +
           " Z\" fill=\"#f0e442\" stroke=\"#000000\" stroke-width=\"0.35\"/>\n";
    out += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"0.4\" fill=\"#000000\"/>\n</g>\n";
  }
  if (settings.place) {
    const double x = G::X(ephemeris::ReduceLongitude(settings.place->longitude)), y = G::Y(settings.place->latitude);
    out += "<g id=\"observer\"><title>observer, " + LatLon(settings.place->latitude, settings.place->longitude) +
           (row.local && row.local->maximum ? ", maximum " + When(row.local->maximum->jd - row.deltaT / 86400.0, zone)
                                            : std::string()) +
           "</title>\n<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) +
           "\" r=\"1.5\" fill=\"#e69f00\" stroke=\"#000000\" stroke-width=\"0.35\"/>\n";
    // The cross reaches 2.4 mm from the centre, 0.9 mm beyond the circle of radius 1.5, so it
    // still marks the place among crowded curves.
    out += "<line x1=\"" + Number(x - 2.4) + "\" y1=\"" + Number(y) + "\" x2=\"" + Number(x + 2.4) + "\" y2=\"" +
           Number(y) + "\" stroke=\"#000000\" stroke-width=\"0.3\"/>\n";
    out += "<line x1=\"" + Number(x) + "\" y1=\"" + Number(y - 2.4) + "\" x2=\"" + Number(x) + "\" y2=\"" +
           Number(y + 2.4) + "\" stroke=\"#000000\" stroke-width=\"0.3\"/>\n</g>\n";
  }
  // The frame is stroked again without a fill, after the curves, so that line ends and dots at the
  // edge do not cover it.
  out += "<rect x=\"" + Number(G::X(-180.0)) + "\" y=\"" + Number(G::Y(90.0)) +
         "\" width=\"360\" height=\"180\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.4\"/>\n";

  // The key, under the map.
  double x = G::X(-180.0);
  double y = G::Y(-90.0) + 12.0;
  // One entry stands for each pair of limits, since north and south share a style. The loop's
  // bound of 7 must follow the length of this array.
  const PathCurve keyed[] = {PathCurve::kCentralLine,    PathCurve::kCentralNorth,  PathCurve::kPartialNorth,
                             PathCurve::kBeginsAtSunrise, PathCurve::kEndsAtSunrise, PathCurve::kBeginsAtSunset,
                             PathCurve::kEndsAtSunset};
  for (int i = 0; i < 7; ++i) {
    const PathCurve curve = keyed[i];
    const CurveStyle style = StyleOf(curve);
    std::string words = PathCurveWords(curve, row.type);
    // Turns "northern limit of totality" into "limits of totality" by dropping the prefix by its
    // length.
    if (curve == PathCurve::kCentralNorth) words = "limits of " + words.substr(std::string("northern limit of ").size());
    if (curve == PathCurve::kPartialNorth) words = "limits of the partial eclipse";
    // Four columns 92 mm apart and rows 7 mm apart: entry 5 falls in column 1 of the second row,
    // at x = 12 + 92 = 104 and y = 218 + 7 = 225.
    const double kx = x + (i % 4) * 92.0, ky = y + (i / 4) * 7.0;
    out += "<line x1=\"" + Number(kx) + "\" y1=\"" + Number(ky) + "\" x2=\"" + Number(kx + 10.0) + "\" y2=\"" +
           Number(ky) + "\" stroke=\"" + std::string(style.colour) + "\" stroke-width=\"" + Number(style.width) + "\"" +
           (style.dashes.empty() ? std::string() : " stroke-dasharray=\"" + std::string(style.dashes) + "\"") + "/>\n";
    Text(out, kx + 12.0, ky + 1.1, "start", 3.0, words);
  }
  {
    // Takes the eighth cell, which the seven curves leave free. The 5 mm centres the diamond on
    // where a 10 mm sample would lie, and the text 7 mm further on lines up with the other labels
    // at 12 mm.
    const double kx = x + 3 * 92.0 + 5.0, ky = y + 7.0;
    out += "<path d=\"M " + Number(kx) + " " + Number(ky - 2.0) + " L " + Number(kx + 2.0) + " " + Number(ky) + " L " +
           Number(kx) + " " + Number(ky + 2.0) + " L " + Number(kx - 2.0) + " " + Number(ky) +
           " Z\" fill=\"#f0e442\" stroke=\"#000000\" stroke-width=\"0.35\"/>\n";
    Text(out, kx + 7.0, ky + 1.1, "start", 3.0, "greatest eclipse");
  }
  // At y = 206 + 25 = 231 this clears the key's second row at 225 and stays inside the page height
  // of 236.
  Text(out, G::X(-180.0), G::Y(-90.0) + 25.0, "start", 2.6,
       "Equirectangular, 1 mm a degree; a point a minute on each curve. Coastlines: GSHHG 2.3.7 (Wessel and "
       "Smith), LGPL.",
       " fill=\"#555555\"");
  out += "</svg>\n";
  return out;
}

}  // namespace deskeph::cli
