// The input and output listings: loading, icons, the breakpoint toggle past continuations and
// the output lines at a break.
#include "DebuggerFixture.h"

#include "core/DebugCommands.h"
#include "debugger/Listings.h"
#include "debugger/StatementBreakpoints.h"

using namespace quintar;

namespace {

using Listings = DebuggerFixture;

TEST_F(Listings, ToggleWalksPastBlanksAndContinuationsAndTakesTheFirstLine) {
    // Lines are counted from 0, in the listing as in the document's breakpoints.
    InputListing input;
    input.lines = {"PARTNO X", "GOTO/1,$", "  2,3", "", "   ", "RAPID", "GOTO/4,$  "};
    // Row 1 ends in $ and moves on to its last line, 2. Rows 3 and 4 are blank and move on to 5.
    // Row 6 also continues, despite the spaces after its $, but no line follows, so it gives -1
    // like the rows out of range.
    const struct {
        int row, target;
    } cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 5}, {4, 5}, {6, -1}, {7, -1}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(input.ToggleTarget(c.row), c.target) << c.row;
    EXPECT_TRUE(input.ToggleBreakpoint(doc, 0));
    EXPECT_EQ(doc.IsAptBreakLine(0), 1);
    EXPECT_TRUE(input.ToggleBreakpoint(doc, 1));
    EXPECT_EQ(doc.IsAptBreakLine(2), 1);
    EXPECT_TRUE(input.ToggleBreakpoint(doc, 0));
    EXPECT_EQ(doc.IsAptBreakLine(0), 0);
    // Icons: before a run the first row is current.
    EXPECT_EQ(input.Icon(doc, 0, false), 0);
    EXPECT_EQ(input.Icon(doc, 0, true), 1);
    // Row 2 has a breakpoint: it shows icon 2 while another row is current and icon 4 once it is
    // current itself.
    EXPECT_EQ(input.Icon(doc, 2, false), 2);
    EXPECT_EQ(input.Icon(doc, 1, false), -1);
    input.current = 2;
    EXPECT_EQ(input.Icon(doc, 2, false), 4);
    EXPECT_EQ(input.Icon(doc, 9, false), -1);
    EXPECT_STREQ(InputListingCaption(true), OutputListingCaption(false));
    // Clear Breakpoints empties the document's list.
    EXPECT_TRUE(input.ToggleBreakpoint(doc, 5));
    EXPECT_TRUE(InputListing::ClearBreakpoints(doc));
    EXPECT_TRUE(doc.AptBreakLines().empty());
    EXPECT_FALSE(InputListing::ClearBreakpoints(doc));
}

TEST_F(Listings, InputAndOutputAtABreak) {
    SetStatementBreakpoint(Macro("COOLNT/*"), 2, 1, nullptr, 0);
    InputListing input;
    OutputListing output;
    std::vector<int> currents;
    std::vector<size_t> outputs;
    // The session calls these hooks, which refer to the locals above, so the listings must outlive
    // the run. They are loaded and moved here and merely read in the break loop.
    DebuggerHooks().loadInputListing = [&] { input.Load(Context(), false, false); };
    DebuggerHooks().showCurrentInputLine = [&] { input.ShowCurrent(Context(), false); };
    DebuggerHooks().refreshOutputListing = [&](int) { output.Refresh(Context()); };
    std::vector<std::pair<std::uintmax_t, std::uintmax_t>> sizes; // output file before and after a rebuild
    const std::string written = dir + "/out.nc";
    DebuggerHooks().breakLoop = [&](const std::function<bool()>&) {
        currents.push_back(input.current);
        outputs.push_back(output.lines.size());
        std::error_code error;
        // The overload with an error code does not throw out of the hook when the file cannot be
        // read.
        const std::uintmax_t before = std::filesystem::file_size(written, error);
        output.Refresh(Context());
        sizes.emplace_back(before, std::filesystem::file_size(written, error));
        // Going on, instead of stopping, is what lets the second break be reached.
        RunDebugCommand(ID_DEBUG_GO, Context());
    };
    RunDebugSession();
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_GT(sizes[1].first, 0u) << "blocks are on disk at the second break";
    for (const auto& [before, after] : sizes)
        EXPECT_EQ(after, before) << "a rebuild at a break leaves the run's output file alone";
    EXPECT_EQ(input.lines.size(), 5u);
    // COOLNT/ON and COOLNT/OFF are the input's lines 1 and 3.
    EXPECT_EQ(currents, (std::vector<int>{1, 3}));
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_GT(outputs[1], outputs[0]) << "the blocks written between the breaks are listed";
}

} // namespace
