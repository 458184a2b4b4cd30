// The collision pairs tree over a small machine: pair order, object boxes, partner boxes on OK,
// Set All, Default and a model closed under the dialog.

#include "CollisionPairs.h"

#include "BuilderTestSupport.h"

#include "vexel/3dCollision.h"

using namespace dravik;

namespace {

// Keeps the objects in the order they were made, so the tests can name them by index.
class Collisions : public ActiveDocumentTest {
protected:
    void Machine(int count) {
        for (int i = 0; i < count; ++i) {
            CString name;
            name.Format("P%d", i);
            parts.push_back(Add(new C3dObjectCube, name.GetString()));
        }
    }
    // Looks the pair up by object name and takes the two in either order in these tests, as with
    // (2, 0) and (0, 1).
    int Check(int a, int b) {
        return World().m_PairCompArray.GetCheck(parts[static_cast<size_t>(a)]->Name,
                                                parts[static_cast<size_t>(b)]->Name);
    }
    std::vector<C3dObject*> parts;
};

TEST_F(Collisions, PairIndexesFollowTheDefaultTable) {
    Machine(5);
    World().m_PairCompArray.BuildDefault(&World(), 0);
    const CPairTable& table = World().m_PairCompArray.m_Pairs;
    // Five objects give 5 * 4 / 2 = 10 pairs.
    ASSERT_EQ(table.GetSize(), 10);
    for (int k = 0; k < 5; ++k)
        for (int m = k + 1; m < 5; ++m) {
            C3dObject *a = nullptr, *b = nullptr;
            table.ObjectsAt(PairIndex(5, k, m), a, b);
            EXPECT_EQ(a, parts[static_cast<size_t>(k)]) << k << m;
            EXPECT_EQ(b, parts[static_cast<size_t>(m)]) << k << m;
        }
    EXPECT_EQ(FirstPairIndex(5, 0), 0);
    // The rows of objects 0, 1 and 2 hold 4 + 3 + 2 = 9 pairs, so the first pair of object 3 is
    // index 9, the last one.
    EXPECT_EQ(FirstPairIndex(5, 3), 9);
}

TEST_F(Collisions, ObjectBoxesSetEveryPairAndPartnerBoxesWaitForOk) {
    Machine(4);
    CObjectsGrid dialog;
    dialog.OnInitDialog();
    // Each row lists the objects after its own, so the last of the four objects has no row.
    ASSERT_EQ(dialog.Rows.size(), 3u);
    // One partner entry stands in the row until it is expanded; then P1, P2 and P3 are there.
    EXPECT_EQ(dialog.Rows[0].Partners.size(), 1u);
    EXPECT_FLOAT_EQ(parts[0]->Color.m_fAlpha, 0.1f);
    // Starts from zero, so each 1 found below comes from the box being tested.
    dialog.OnClearAll();
    dialog.OnRowExpanded(0);
    ASSERT_EQ(dialog.Rows[0].Partners.size(), 3u);
    // The box of P2 sets its pairs with the objects before and after it.
    dialog.OnObjectBoxChanged(2, 1);
    EXPECT_EQ(Check(2, 0), 1);
    EXPECT_EQ(Check(2, 1), 1);
    EXPECT_EQ(Check(2, 3), 1);
    EXPECT_EQ(Check(0, 1), 0);
    // Row 0 lists P1, P2, P3, so index 1 is P2 and shows the change made through P2's own box.
    EXPECT_EQ(dialog.Rows[0].Partners[1].Box, 1);
    // A partner box of a row opened from the keyboard is written on OK.
    dialog.OnRowExpanded(1);
    ASSERT_EQ(dialog.Rows[1].Partners.size(), 2u);
    // Row 1 lists P2 and P3, so partner 1 is P3.
    dialog.OnPartnerBoxChanged(1, 1, 1);
    EXPECT_EQ(dialog.Highlighted[0], parts[1]);
    EXPECT_FLOAT_EQ(parts[3]->Color.m_fAlpha, 1.0f);
    EXPECT_EQ(Check(1, 3), 0);
    // Text that is not a number keeps the dialog open, yet the waiting partner box has been
    // written by then.
    EXPECT_FALSE(dialog.OnOK("abc"));
    EXPECT_FALSE(dialog.Closed);
    EXPECT_EQ(Check(1, 3), 1);
    EXPECT_TRUE(dialog.OnOK("0.5"));
    EXPECT_FLOAT_EQ(parts[3]->Color.m_fAlpha, 1.0f);
    EXPECT_FLOAT_EQ(parts[0]->Color.m_fAlpha, 1.0f);
}

TEST_F(Collisions, CancelAfterSetAllKeepsTheFlagsAndDefaultFollowsTheTree) {
    Machine(3);
    CObjectsGrid dialog;
    dialog.OnInitDialog();
    dialog.OnSetAll();
    // Set All writes the flags at once, and Cancel does not take them back.
    dialog.OnCancel();
    for (int i = 0; i < World().m_PairCompArray.m_Pairs.GetSize(); ++i)
        EXPECT_EQ(World().m_PairCompArray.m_Pairs.CheckAt(i), 1);
    CObjectsGrid again;
    again.OnInitDialog();
    // Added after the dialog was filled, so the rows must go from two to three when Default
    // rebuilds them.
    parts.push_back(Add(new C3dObjectCube, "P3"));
    again.OnDefault();
    EXPECT_EQ(again.Rows.size(), 3u);
    EXPECT_EQ(again.Objects.size(), 4u);
}

TEST_F(Collisions, FewObjectsAndAClosedModel) {
    // One object makes no pair, so there are no rows.
    Machine(1);
    CObjectsGrid dialog;
    bool forgotten = false;
    dialog.onClosed = [&] { forgotten = true; };
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.Rows.empty());
    dialog.OnSetAll();
    // Dropping the document and clearing the record must close the dialog and run onClosed; the
    // calls after that have no model to work on and must still return.
    doc.reset();
    ActiveModelRecord() = {};
    EXPECT_TRUE(dialog.Closed);
    EXPECT_TRUE(forgotten);
    dialog.OnSetAll();
    dialog.OnDefault();
    EXPECT_TRUE(dialog.OnOK("0"));
}

} // namespace
