// The geometry functions of a run (lines, circles, arcs, planes, their intersections, parallels,
// tangents, chord counts and deviations) and the SOLUTION statement of generated NURBS macros.
#include "run_fixture.h"

#include <cmath>

#include "project/controller.h"

namespace {

using runtest::RunFixture;
using Events = std::vector<std::string>;

// Turns macro expressions into comparable text: a test writes them into a small macro, the program
// is run once on a single FINI record, and the values come back from journal lines marked with a
// leading "=". The first three tests compare tables of expressions this way, one passes whole
// statements instead, and the two NURBS tests feed their own macro and records.
class GeometryFunctions : public RunFixture {
protected:
    // Each expression's text in a run ("failed" when it fails), and the other macro errors.
    Events Values(const std::vector<std::string>& exprs, const std::vector<std::string>& after = {}) {
        // The macro answers to FINI, the one record fed in below, so its body has a record to run
        // on.
        std::vector<std::string> lines = {"FINI/*"};
        for (const std::string& e : exprs) {
            // R is reset before each expression. One that fails leaves the text 'failed' in place,
            // so it still yields one entry, and a value from the expression before it cannot show
            // through.
            lines.push_back("R = 'failed'");
            lines.push_back("R = " + e);
            lines.push_back("DISPLAY ('=', R)");
        }
        // Extra statements run after the expressions, so what they display is appended behind the
        // expression results.
        lines.insert(lines.end(), after.begin(), after.end());
        lines.push_back("RETURN");
        // These pointers refer into the strings of lines, which must not be changed from here on;
        // adding a line could move the strings and leave the pointers dangling.
        std::vector<const char*> m;
        for (const std::string& l : lines)
            m.push_back(l.c_str());
        Macro(m);
        Input("FINI\n");
        Events seen;
        // The handler has to be in place before PostMain, since it collects during the run. Only
        // text starting with "=" counts, and the marker is cut off, so "=3.000000" is kept as
        // "3.000000" and other journal output is ignored.
        rec.onJournal = [&](const std::string& t) {
            if (t.rfind("=", 0) == 0) seen.push_back(t.substr(1));
        };
        // The run is expected to return 1 even when single expressions or statements in it fail.
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        return seen;
    }
};

TEST_F(GeometryFunctions, BuildIntersectAndMeasure) {
    // Results are compared as text with six decimals, so normalisation shows. PLANE(0,0,2,-4) is
    // divided by its normal's length 2 and gives 0,0,1,-2. A circle reads centre, unit normal,
    // radius; an arc reads start, centre, normal, end. An offset line moves along the cross
    // product of the reference vector and the line direction, with Z as the default: for a line
    // along X that is +Y, with VECTOR(0,1,0) it is -Z, and a line along Z has no such direction
    // and fails.
    struct Case {
        // Bad arguments give "failed", but a missing intersection is a value whose GETTYPE is 4,
        // as for parallel or skew lines. Points on a circle are numbered along the line's
        // direction: from x=-5 to 5 with radius 2 the first is -2 and the second 2. An arc counts
        // only points within its sweep, so the left half circle has no second one.
        const char* expr;
        // Tangent from (2,0,0) to the unit circle: the touching points lie at x = 1/2 and y =
        // ±0.866025, the negative one first. For CIR2LIN, radius 10 and tolerance 0.01 give
        // acos(0.999) = 0.044725 per half chord, so pi / 0.044725 = 70.2 rounds up to 71, and a
        // half circle needs 36. LINTOL measures to the segment, not the endless line: (13,4,0) is
        // 5 from the end (10,0,0), not 4.
        const char* want;
    } cases[] = {
        {"LINE(POINT(1,2,3), POINT(4,5,6))", "1.000000,2.000000,3.000000,4.000000,5.000000,6.000000"},
        {"LINE(POINT(1,0,0), VECTOR(0,2,0))", "1.000000,0.000000,0.000000,1.000000,2.000000,0.000000"},
        {"LINE(1,2)", "failed"},
        {"CIRCLE(POINT(1,0,0), POINT(0,1,0), POINT(-1,0,0))",
         "0.000000,0.000000,0.000000,0.000000,0.000000,1.000000,1.000000"},
        {"CIRCLE(1,2,3, 0,0,2, 5)", "1.000000,2.000000,3.000000,0.000000,0.000000,1.000000,5.000000"},
        {"CIRCLE(POINT(0,0,0), VECTOR(0,0,1), 0)", "failed"},
        {"CIRCLE(POINT(0,0,0), POINT(1,1,1), POINT(2,2,2))", "failed"},
        {"ARC(POINT(1,0,0), POINT(0,1,0), POINT(-1,0,0))",
         "1.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,1.000000,-1.000000,0."
         "000000,0.000000"},
        {"ARC(POINT(1,0,0), POINT(0,0,0), VECTOR(0,0,1), POINT(0,2,0))", "failed"},
        {"PLANE(0,0,2,-4)", "0.000000,0.000000,1.000000,-2.000000"},
        {"PLANE(POINT(0,0,3), VECTOR(0,0,5))", "0.000000,0.000000,1.000000,-3.000000"},
        {"PLANE(POINT(0,0,1), POINT(1,0,1), POINT(0,1,1))", "0.000000,0.000000,1.000000,-1.000000"},
        {"PLANE(0,0,0,1)", "failed"},
        {"PNTONPLN(POINT(1,2,7), PLANE(0,0,1,-2))", "1.000000,2.000000,2.000000"},
        {"PNT_LINE_INTRSC(LINE(0,0,0, 2,2,0), LINE(0,2,0, 2,0,0))", "1.000000,1.000000,0.000000"},
        {"GETTYPE(PNT_LINE_INTRSC(LINE(0,0,0, 1,0,0), LINE(0,1,0, 1,1,0)))", "4"},
        {"GETTYPE(PNT_LINE_INTRSC(LINE(0,0,0, 1,0,0), LINE(0,1,1, 0,2,1)))", "4"},
        {"PNT_LINE_INTRSC(LINE(POINT(1,1,0), VECTOR(0,0,1)), PLANE(0,0,1,-5))", "1.000000,1.000000,5.000000"},
        {"PNT_LINE_CIR_INTRSC(LINE(-5,0,0, 5,0,0), CIRCLE(POINT(0,0,0), VECTOR(0,0,1), 2))",
         "-2.000000,0.000000,0.000000"},
        {"PNT_LINE_CIR_INTRSC(LINE(-5,0,4, 5,0,4), CIRCLE(POINT(0,0,0), VECTOR(0,0,1), 2), 2)",
         "2.000000,0.000000,0.000000"},
        {"PNT_LINE_CIR_INTRSC(LINE(-5,2,0, 5,2,0), CIRCLE(POINT(0,0,0), VECTOR(0,0,1), 2), 2)",
         "0.000000,2.000000,0.000000"},
        {"GETTYPE(PNT_LINE_CIR_INTRSC(LINE(-5,3,0, 5,3,0), CIRCLE(POINT(0,0,0), VECTOR(0,0,1), 2)))", "4"},
        {"PNT_LINE_ARC_INTRSC(LINE(5,0,0, -5,0,0), ARC(POINT(0,2,0), POINT(0,0,0), VECTOR(0,0,1), "
         "POINT(0,-2,0)))",
         "-2.000000,0.000000,0.000000"},
        {"GETTYPE(PNT_LINE_ARC_INTRSC(LINE(5,0,0, -5,0,0), ARC(POINT(0,2,0), POINT(0,0,0), VECTOR(0,0,1), "
         "POINT(0,-2,0)), 2))",
         "4"},
        {"LINE_PARREL(LINE(0,0,0, 1,1,0), POINT(5,0,0))", "5.000000,0.000000,0.000000,6.000000,1.000000,0.000000"},
        {"LINE_DIST_PARREL(LINE(0,0,0, 4,0,0), 2)", "0.000000,2.000000,0.000000,4.000000,2.000000,0.000000"},
        {"LINE_DIST_PARREL(LINE(0,0,0, 4,0,0), 2, VECTOR(0,1,0))",
         "0.000000,0.000000,-2.000000,4.000000,0.000000,-2.000000"},
        {"LINE_DIST_PARREL(LINE(0,0,0, 0,0,4), 2)", "failed"},
        {"LINE_ANGLE_LINE(LINE(1,1,0, 3,1,0), 90)", "1.000000,1.000000,0.000000,1.000000,3.000000,0.000000"},
        {"LINE_PNT_TAN_CIR(POINT(2,0,0), CIRCLE(POINT(0,0,0), VECTOR(0,0,1), 1))",
         "2.000000,0.000000,0.000000,0.500000,-0.866025,0.000000"},
        {"LINE_PNT_TAN_CIR(POINT(2,0,3), CIRCLE(POINT(0,0,0), VECTOR(0,0,1), 1), 2)",
         "2.000000,0.000000,0.000000,0.500000,0.866025,0.000000"},
        {"LINE_PNT_TAN_CIR(POINT(0.5,0,0), CIRCLE(POINT(0,0,0), VECTOR(0,0,1), 1))", "failed"},
        {"CIR2LIN(CIRCLE(POINT(0,0,0), VECTOR(0,0,1), 10), 0.01)", "71"},
        {"CIR2LIN(ARC(POINT(10,0,0), POINT(0,10,0), POINT(-10,0,0)), 0.01)", "36"},
        {"CIR2LIN(ARC(POINT(10,0,0), POINT(0,10,0), POINT(-10,0,0)), 50)", "1"},
        {"CIR2LIN(CIRCLE(POINT(0,0,0), VECTOR(0,0,1), 10), 0)", "failed"},
        {"LINTOL(LINE(0,0,0, 10,0,0), POINT(5,3,0))", "3.000000"},
        {"LINTOL(POINT(0,0,0), POINT(10,0,0), POINT(13,4,0))", "5.000000"},
        {"LINTOL(POINT(0,0,0), POINT(10,0,0))", "failed"},
    };
    std::vector<std::string> exprs;
    for (const Case& c : cases)
        exprs.push_back(c.expr);
    Events seen = Values(exprs);
    // Must hold before the loop, which uses the same index for results and cases. Failed
    // expressions also deliver an entry, so a differing count means the two lists no longer line
    // up.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t k = 0; k < seen.size(); ++k)
        EXPECT_EQ(seen[k], cases[k].want) << cases[k].expr;
}

// A chord count from CIR2LIN keeps every chord of that arc within the tolerance.
TEST_F(GeometryFunctions, ChordCountHoldsTheTolerance) {
    // Kept as text so that the same digits go into the macro expression and, through stod, into
    // the check.
    const char* const radii[] = {"0.5", "3", "250"};
    std::vector<std::string> exprs;
    for (const char* r : radii)
        exprs.push_back(std::string("CIR2LIN(CIRCLE(POINT(0,0,0), VECTOR(0,0,1), ") + r + "), 0.002)");
    Events seen = Values(exprs);
    ASSERT_EQ(seen.size(), std::size(radii));
    for (size_t k = 0; k < seen.size(); ++k) {
        const char* r = radii[k];
        double rad = std::stod(r), n = std::stod(seen[k]);
        // Each of n equal chords spans 2*pi/n, so its greatest distance from the circle is r * (1
        // - cos(pi/n)). With radius 0.5, 36 chords give about 0.00190, inside 0.002.
        double sag = rad * (1 - std::cos(3.14159265358979323846 / n));
        // The count must also be the smallest that fits: for radius 0.5, 35 chords would give
        // about 0.00201. This needs n above 1, which these radii give by a wide margin.
        double sagFewer = rad * (1 - std::cos(3.14159265358979323846 / (n - 1)));
        EXPECT_LE(sag, 0.002) << r;
        EXPECT_GT(sagFewer, 0.002) << r << ": one chord fewer would do";
    }
}

// Profiles from points, lines, arcs and other profiles: their plane, reach along a direction and
// the points where a line meets them.
TEST_F(GeometryFunctions, ProfilesJoinReachAndMeetLines) {
    // The first point is repeated at the end to close the square. A line along y=5 therefore meets
    // two sides, and coming from x=20 it reaches x=10 first and x=0 second.
    const std::string sq = "PROFILE(POINT(0,0,0), POINT(10,0,0), POINT(10,10,0), POINT(0,10,0), POINT(0,0,0))";
    // The arc has centre (10,5,0) and radius 5, so it bulges to x=15 although no given point lies
    // beyond x=10. The profile stays open at x=0, so a line along y=5 meets it only at (15,5,0)
    // and a second point gives type 4.
    const std::string arc = "PROFILE(LINE(0,0,0, 10,0,0), ARC(POINT(10,0,0), POINT(10,5,0), VECTOR(0,0,1), "
                            "POINT(10,10,0)), POINT(0,10,0))";
    // The two parts do not touch. Merging joins them with an edge from (1,0,0) to (3,0,0), which
    // is where the line at x=2 meets the profile.
    const std::string two = "PROFILE_MERGE(PROFILE(POINT(0,0,0), POINT(1,0,0)), PROFILE(POINT(3,0,0), POINT(3,2,0)))";
    struct Case {
        // A std::string here, unlike in the first table, because these expressions are put
        // together from the profiles above. Reach is measured along the unit direction: the corner
        // (10,10,0) along VECTOR(1,1,0) gives 20 / sqrt(2) = 14.142136. The axis letter is taken
        // in either case, and an unknown letter fails.
        std::string expr;
        const char* want;
    } cases[] = {
        {sq, "0.000000,0.000000,1.000000,0.000000"},
        {"PROFILE(POINT(0,0,5), POINT(0,4,5), POINT(0,4,9))", "1.000000,0.000000,0.000000,0.000000"},
        {"PROFILE_GET_MAX(" + sq + ", 'X')", "10.000000"},
        {"PROFILE_GET_MIN(" + sq + ", VECTOR(1,1,0))", "0.000000"},
        {"PROFILE_GET_MAX(" + sq + ", VECTOR(1,1,0))", "14.142136"},
        {"PROFILE_GET_MAX(" + arc + ", 'x')", "15.000000"},
        {"PROFILE_GET_MIN(" + arc + ", 'Y')", "0.000000"},
        {"PROFILE_GET_MAX(" + arc + ", VECTOR(0,-1,0))", "0.000000"},
        {"PNT_LINE_PROFILE_INTRSC(LINE(-5,5,0, 20,5,0), " + arc + ")", "15.000000,5.000000,0.000000"},
        {"GETTYPE(PNT_LINE_PROFILE_INTRSC(LINE(-5,5,0, 20,5,0), " + arc + ", 2))", "4"},
        {"PNT_LINE_PROFILE_INTRSC(LINE(20,5,0, -5,5,0), " + sq + ", 2)", "0.000000,5.000000,0.000000"},
        {"PNT_LINE_PROFILE_INTRSC(LINE(2,-1,0, 2,1,0), " + two + ")", "2.000000,0.000000,0.000000"},
        {"PROFILE_GET_MAX(" + two + ", 'Y')", "2.000000"},
        {"PROFILE(POINT(1,1,1))", "failed"},
        {"PROFILE_MERGE(POINT(1,0,0))", "failed"},
        {"PROFILE_GET_MAX(" + sq + ", 'Q')", "failed"},
    };
    std::vector<std::string> exprs;
    for (const Case& c : cases)
        exprs.push_back(c.expr);
    Events seen = Values(exprs);
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t k = 0; k < seen.size(); ++k)
        EXPECT_EQ(seen[k], cases[k].want) << cases[k].expr;
}

// SOLUTION(GOTO/...) puts the point into the axis registers and the tool axis into SYSTEM.I/J/K.
TEST_F(GeometryFunctions, SolutionLoadsTheRegisters) {
    // The registers have to exist before the run, as the macro reads them back by name.
    for (const char* a : {"X", "Y", "Z"})
        zel::project::AddRegister(ctx, a);
    // The axis 0,2,2 is stored as a unit vector, hence 0.707107 for J and K. The second GOTO gives
    // no axis, and SYSTEM.K keeps its value. The three statements after it are refused, and the
    // last DISPLAY shows that X still holds 7.
    Events seen = Values({}, {"SOLUTION(GOTO/1.5,-2,30,0,2,2,\"MOVE\",\"REGISTER\")",
                              "DISPLAY ('=', REGISTER.X.VALUE, ',', REGISTER.Y.VALUE, ',', REGISTER.Z.VALUE)",
                              "DISPLAY ('=', SYSTEM.J, ',', SYSTEM.K)", "SOLUTION(GOTO/7,8,30)",
                              "DISPLAY ('=', REGISTER.X.VALUE, ',', SYSTEM.K)", "SOLUTION(GOTO/1,2)",
                              "SOLUTION(GOTO/1,2,3,0,0,0)", "SOLUTION(1,2,3)", "DISPLAY ('=', REGISTER.X.VALUE)"});
    EXPECT_EQ(seen, (Events{"1.500000,-2.000000,30.000000", "0.707107,0.707107", "7.000000,0.707107", "7.000000"}));
    int refused = 0;
    // Errors arrive in rec.events with the prefix "E:". The whole condition adds 0 or 1 per event,
    // so only errors that mention SOLUTION are counted.
    for (const std::string& e : rec.events)
        refused += e.rfind("E:", 0) == 0 && e.find("SOLUTION") != std::string::npos;
    EXPECT_EQ(refused, 3) << "two numbers, a zero tool axis and no GOTO are refused";
}

// The point line of a generated NURBS macro moves the registers to each pole.
TEST_F(GeometryFunctions, GeneratedNurbsPointLineSetsTheRegisters) {
    for (const char* a : {"X", "Y", "Z"})
        zel::project::AddRegister(ctx, a);
    // Only POINT records have a branch, so START and END display nothing and two poles give two
    // lines. The tool axis comes from SYSTEM.I/J/K; a zero axis would be refused by SOLUTION and
    // show up in the error check at the end.
    Macro({"NURBS/*", "CASE (CLDATAM)",
           "'POINT':SOLUTION(GOTO/CLDATAN.RIGHT.POINT.1,CLDATAN.RIGHT.POINT.2,CLDATAN.RIGHT.POINT.3,SYSTEM.I,"
           "SYSTEM.J,SYSTEM.K,\"MOVE\",\"REGISTER\")",
           "DISPLAY ('=', REGISTER.X.VALUE, ',', REGISTER.Y.VALUE, ',', REGISTER.Z.VALUE)", "ENDCASE", "RETURN"});
    Input("NURBS/START,ORDER,3\nNURBS/POINT,1,2,3,WEIGHT,1,KNOT,0\nNURBS/POINT,4,5.5,6,WEIGHT,1,KNOT,1\n"
          "NURBS/END\n");
    Events seen;
    rec.onJournal = [&](const std::string& t) {
        if (t.rfind("=", 0) == 0) seen.push_back(t.substr(1));
    };
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(seen, (Events{"1.000000,2.000000,3.000000", "4.000000,5.500000,6.000000"}));
    for (const std::string& e : rec.events)
        EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
}

// The knot line of the generated NURBS macro: a knot after the poles writes its own block, a pole
// that carries its knot does not write a second one.
TEST_F(GeometryFunctions, GeneratedNurbsKnotLineTakesTheKnotsAfterThePoles) {
    // K is needed as well, since the macro addresses that register through the name held in
    // GLOBAL.NURBS_KNOT.
    for (const char* a : {"X", "Y", "Z", "K"})
        zel::project::AddRegister(ctx, a);
    // The KNOT branch displays only when a register name is set and CLDATAM.POINT is 0. Poles and
    // knots are marked with different words, so the expected list also fixes their order.
    Macro({"NURBS/*", "GLOBAL.NURBS_KNOT = 'K'", "CASE (CLDATAM)",
           "'POINT':DISPLAY ('=pole ', CLDATAN.RIGHT.KNOT)",
           "'KNOT':IF (GLOBAL.NURBS_KNOT AND CLDATAM.POINT = 0)",
           "REGISTER.[GLOBAL.NURBS_KNOT].VALUE=CLDATAN.RIGHT.KNOT",
           "!REGISTER.[GLOBAL.NURBS_KNOT].MODAL='N'", "DISPLAY ('=knot ', REGISTER.K.VALUE)", "ENDIF",
           "'END':", "ENDCASE", "RETURN"});
    // Both poles carry their own knot, and the two KNOT records after them hold the same value on
    // purpose: a repeated knot must still be written.
    Input("NURBS/START,ORDER,2\nNURBS/POINT,1,2,3,WEIGHT,1,KNOT,0\nNURBS/POINT,4,5.5,6,WEIGHT,1,KNOT,0\n"
          "NURBS/KNOT,2.5\nNURBS/KNOT,2.5\nNURBS/END\n");
    Events seen;
    rec.onJournal = [&](const std::string& t) {
        if (t.rfind("=", 0) == 0) seen.push_back(t.substr(1));
    };
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    // Two poles and two knots, four lines in all: an extra knot line for a pole, or a dropped
    // repeat of 2.5, would break the match.
    EXPECT_EQ(seen, (Events{"pole 0.000000", "pole 0.000000", "knot 2.500000", "knot 2.500000"}));
    for (const std::string& e : rec.events)
        EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
}

} // namespace
